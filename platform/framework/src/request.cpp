// The record an insert request brings along.
#include "framework/request.h"

namespace {
thread_local const gadu::Record *primedForInsert = nullptr;
}

void MarkPrimedForInsert(const gadu::Record *record) { primedForInsert = record; }

bool TakePrimedForInsert(const gadu::Record *record) {
  bool marked = record && primedForInsert == record;
  primedForInsert = nullptr;
  return marked;
}
