// Relations between tables and the relation managers.
#include <deque>
#include <mutex>

#include "gadu/files.h"
#include "internal.h"

namespace gadu {
namespace {
// Keeps one process-wide list of table relations behind a mutex, and opens or closes a table
// together with the tables related to it. RelationManager looks the list up afresh on each Open
// and Close, so the lock is held for the lookup alone, not while files open.
struct Relations {
  std::mutex m;
  std::deque<RelationDef> all;  // stable addresses
};
Relations& relations() {
  static Relations r;
  return r;
}
}  // namespace

void registerRelation(RelationDef r) {
  Relations& rs = relations();
  std::lock_guard<std::mutex> g(rs.m);
  rs.all.push_back(std::move(r));
}

// The pointers outlive the lock because push_back on a deque moves no element and nothing here
// removes one.
std::vector<const RelationDef*> relationsOf(std::string_view prefix) {
  Relations& rs = relations();
  std::lock_guard<std::mutex> g(rs.m);
  std::vector<const RelationDef*> out;
  for (const RelationDef& r : rs.all)
    if (rt::sameText(r.parent, prefix) || rt::sameText(r.child, prefix)) out.push_back(&r);
  return out;
}

RelationManager::RelationManager(const std::string& prefix) : prefix_(prefix) {}

FileManager& RelationManager::file() const { return access(prefix_); }

// Goes one level deep: the relations of a related table are not followed.
int RelationManager::Open() {
  int level = file().Open();
  if (level != Benign) return level;
  if (openRelated_) {
    for (const RelationDef* r : relationsOf(prefix_)) {
      const std::string& other = rt::sameText(r->parent, prefix_) ? r->child : r->parent;
      // A relation may name a table that is not registered; it is skipped, not an error.
      if (!findTable(other)) continue;
      int l = access(other).Open();
      if (l != Benign) return l;
    }
  }
  return Benign;
}

// Related tables close first and the own file last, the reverse of Open; only the own file's
// result is returned.
int RelationManager::Close() {
  if (openRelated_) {
    for (const RelationDef* r : relationsOf(prefix_)) {
      const std::string& other = rt::sameText(r->parent, prefix_) ? r->child : r->parent;
      if (findTable(other)) access(other).Close();
    }
  }
  return file().Close();
}

}  // namespace gadu
