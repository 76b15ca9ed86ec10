// The salary history's rows: new row or update, and the identity of the
// row just added.
#include <memory>

#include "gadu/files.h"
#include "gadu/tables/workers.h"
#include "roth/roth.h"

namespace {

// The record's values, identity and version, kept aside and put back (a
// record assignment copies all three).
class Saved {
 public:
  explicit Saved(gadu::Record& r) : rec_(r), copy_(std::make_unique<gadu::Record>(r.def())) { *copy_ = r; }
  void restore() { rec_ = *copy_; }

 private:
  gadu::Record& rec_;
  std::unique_ptr<gadu::Record> copy_;
};

}  // namespace

int O_CNSHSL() {
  gadu::FileManager& file = ACCESS_HSL;
  bool opened = false;
  if (!file.opened()) {
    if (file.Open() != gadu::Benign) return 1;
    opened = true;
  }
  HSL.clear();
  HSL.EMPLEADO = EMP.EMPLEADO;
  HSL.FECHA = EMP.FCH_SAL;
  Saved primed(HSL);
  int answer = 0;
  if (file.TryFetch(HSL.HSLLLAVE) != gadu::Benign) {
    primed.restore();  // a new row: only its employee and date
    answer = 1;
  }
  if (opened) file.Close();
  return answer;
}

std::int32_t O_TRAE_IDENT(std::string_view table, int, int) {
  const gadu::TableEntry* entry = gadu::findTable(table);
  if (!entry || !entry->def || !entry->record) return -1;
  const gadu::TableDef& def = *entry->def;
  int identity = -1;
  for (std::size_t i = 0; i < def.fields.size(); ++i)
    if (def.fields[i].identity) identity = static_cast<int>(i);
  if (identity < 0) return -1;
  gadu::Record& rec = entry->record();
  std::int64_t id = rec.at(identity).n();
  if (id > 0) return static_cast<std::int32_t>(id);

  // The buffer did not get its identity back: read the row again by the
  // first unique key that does not hold the identity.
  const gadu::KeyDef* byValue = nullptr;
  for (const auto& k : def.keys) {
    bool holdsIdentity = false;
    for (const auto& f : k.fields)
      if (def.fieldIndex(f) == identity) holdsIdentity = true;
    if (k.unique && !holdsIdentity) {
      byValue = &k;
      break;
    }
  }
  if (!byValue) return -1;
  gadu::FileManager& file = gadu::access(def.prefix);
  bool opened = false;
  if (!file.opened()) {
    if (file.Open() != gadu::Benign) return -1;
    opened = true;
  }
  Saved saved(rec);
  gadu::Key key(&rec, byValue->name);
  std::int32_t answer = -1;
  if (file.TryFetch(key) == gadu::Benign && rec.at(identity).n() > 0)
    answer = static_cast<std::int32_t>(rec.at(identity).n());
  saved.restore();
  if (opened) file.Close();
  return answer;
}
