#include "tevra/works/contractor_lookups.h"

#include "runtime/values.h"

namespace tevra::works {

namespace {
void copyCut(gadu::Field& to, const gadu::Field& from) { to.setCut(from.clip()); }
}  // namespace

int entryLookupCut(WINDOWMANAGER& wm, int entry, gadu::Field& formField, gadu::Field& lookedUpField,
                   gadu::Key& key, int dispatchNumber, bool required) {
  if (!formField.blank() || required) {
    lookedUpField = formField;
    gadu::FileManager& file = gadu::access(lookedUpField.record().prefix());
    if (file.TryFetch(key) != gadu::Benign) {
      if (ReportFailedRead(file)) {
        wm.Select(entry);
        return gadu::Notify;
      }
      if (wm.Run(dispatchNumber, SelectRecord) == RequestCompleted) {
        copyCut(formField, lookedUpField);
      } else {
        wm.Select(entry);
        return gadu::Notify;
      }
    }
  }
  if (wm.Window) wm.Window->display();
  return gadu::Benign;
}

void lookupButtonCut(WINDOWMANAGER& wm, gadu::Field& formField, gadu::Field& lookedUpField, int dispatchNumber) {
  wm.Update();
  lookedUpField = formField;
  if (wm.Run(dispatchNumber, SelectRecord) == RequestCompleted) copyCut(formField, lookedUpField);
  wm.Reset(true);
}

void calendarButton(WINDOWMANAGER& wm, gadu::Field& date) {
  wm.Update();
  date = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(date.n())));
  if (wm.Window) wm.Window->display();
}

bool sameCode(const gadu::Field& field, const std::string& saved) { return field.clip() == rt::clip(saved); }

}  // namespace tevra::works
