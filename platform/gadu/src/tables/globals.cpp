// The application and user-rights globals and the per-thread request.
#include "gadu/tables/globals.h"

namespace {
// Takes the field list as a callable so that each group can pass its own macro expansion. Every
// call allocates a new definition, so callers keep the result in a static reference.
template <class Fn>
const gadu::TableDef& group(const char* prefix, Fn fields) {
  static_assert(sizeof(Fn) > 0);
  gadu::TableDef* d = new gadu::TableDef;  // lives as long as the process
  d->prefix = prefix;
  d->group = true;
  d->fields = fields();
  return *d;
}
}  // namespace

// The function-local static is initialised once, on the first call, so later calls return the same
// definition.
const gadu::TableDef& GLO_def() {
  static const gadu::TableDef& d = group("GLO", [] { return std::vector<gadu::FieldDef>{GLO_FIELDS(GADU_FIELD_DEF)}; });
  return d;
}
const gadu::TableDef& KAJ_def() {
  static const gadu::TableDef& d = group("KAJ", [] { return std::vector<gadu::FieldDef>{KAJ_FIELDS(GADU_FIELD_DEF)}; });
  return d;
}
const gadu::TableDef& THREADGLOBALS_def() {
  static const gadu::TableDef& d =
      group("", [] { return std::vector<gadu::FieldDef>{THREADGLOBALS_FIELDS(GADU_FIELD_DEF)}; });
  return d;
}

GLO_Group GLO;
KAJ_Group KAJ;

namespace gadu {
THREADGLOBALS_Group& threadGlobals() {
  // Each thread gets its own group, built on that thread's first call and destroyed when the
  // thread ends, so the reference must not outlive the thread.
  thread_local THREADGLOBALS_Group g;
  return g;
}
}  // namespace gadu

namespace {
// Runs during static initialisation. The lambdas defer access: the request variables are looked up
// in the group of whichever thread calls the accessor.
const bool registered = [] {
  gadu::registerGroup("GLO", gadu::TableEntry{&GLO_def(), []() -> gadu::Record& { return GLO; }});
  gadu::registerGroup("KAJ", gadu::TableEntry{&KAJ_def(), []() -> gadu::Record& { return KAJ; }});
  gadu::registerVariable("GLOBALREQUEST", [] () -> gadu::Field& { return gadu::threadGlobals().GLOBALREQUEST; });
  gadu::registerVariable("GLOBALRESPONSE", [] () -> gadu::Field& { return gadu::threadGlobals().GLOBALRESPONSE; });
  gadu::registerVariable("VCRREQUEST", [] () -> gadu::Field& { return gadu::threadGlobals().VCRREQUEST; });
  return true;
}();
}  // namespace
