// What a window procedure is asked to do, and the record an insert request
// brings along.
#pragma once

namespace gadu {
class Record;
}

// Request and response codes.
enum : int {
  InsertRecord = 1,
  ChangeRecord = 2,
  DeleteRecord = 3,
  SelectRecord = 4,
  ViewRecord = 6,
  RequestCompleted = 1,
  RequestCancelled = 2,
};

// A list that primes its table's record for an insert sends the record
// with the request, so the form it calls keeps what the list put there (a
// linked list's range code) instead of priming it blank again. The mark
// lasts while the request is being answered (PrimedInsert) and is the
// calling thread's.
void MarkPrimedForInsert(const gadu::Record *record);
bool TakePrimedForInsert(const gadu::Record *record);  // answers and clears the mark

// Marks `record` (none when null) for the request made in its scope and
// clears the mark at its end, whether the called form took it or not.
class PrimedInsert {
 public:
  explicit PrimedInsert(const gadu::Record *record) { MarkPrimedForInsert(record); }
  ~PrimedInsert() { TakePrimedForInsert(nullptr); }
  PrimedInsert(const PrimedInsert &) = delete;
  PrimedInsert &operator=(const PrimedInsert &) = delete;
};
