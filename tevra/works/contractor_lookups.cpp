/*
 * Moves picked codes and dates into form fields and checks, before an assignment is saved, that
 * its work and contractor exist. The pickers first bring the controls into the variables, then run
 * a list or the calendar, then refresh the window. The check reads through the shared table
 * buffers and puts them back.
 */
#include "tevra/works/contractor_lookups.h"

#include "gadu/tables/works.h"
#include "runtime/values.h"

namespace tevra::works {

namespace {
// A code of 6 characters, "PINTOR", enters a 4-character field as "PINT".
void copyCut(gadu::Field& to, const gadu::Field& from) { to.setCut(from.clip()); }
}  // namespace

void lookupButtonCut(WINDOWMANAGER& wm, gadu::Field& formField, gadu::Field& lookedUpField, int dispatchNumber) {
  wm.Update();
  lookedUpField = formField;
  // Any other answer leaves the form's field as it was; the window is reset either way.
  if (wm.Run(dispatchNumber, SelectRecord) == RequestCompleted) copyCut(formField, lookedUpField);
  wm.Reset(true);
}

void calendarButton(WINDOWMANAGER& wm, gadu::Field& date) {
  wm.Update();
  date = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(date.n())));
  if (wm.Window) wm.Window->display();
}

// Case still counts: "OB-1 " matches "OB-1", "ob-1" does not.
bool sameCode(const gadu::Field& field, const std::string& saved) { return field.clip() == rt::clip(saved); }

namespace {

// Whether a row with `code` is stored in the table of `lookedUp`, read by
// `key`; the table's buffer comes back as it was. -1: the read failed (and
// was reported).
int stored(gadu::Field& lookedUp, gadu::Key& key, const std::string& code) {
  gadu::Record& buffer = lookedUp.record();
  // The whole record is kept, since setting the code and fetching both overwrite the shared
  // buffer.
  gadu::Record saved(buffer.def());
  saved = buffer;
  gadu::FileManager& file = gadu::access(buffer.prefix());
  lookedUp = code;
  int answer = 1;
  if (file.TryFetch(key) != gadu::Benign) answer = ReportFailedRead(file) ? -1 : 0;
  buffer = saved;
  return answer;
}

bool partyStored(WINDOWMANAGER& wm, const gadu::Field& code, int entry, gadu::Field& lookedUp, gadu::Key& key,
                 const char* blankText, const std::string& unknownText) {
  // A blank code counts as not found without a read. On -1 no message is added, as the failure was
  // already reported, but the focus still moves.
  int found = code.blank() ? 0 : stored(lookedUp, key, code.clip());
  if (found == 1) return true;
  if (found == 0)
    rt::Message(code.blank() ? std::string(blankText) : unknownText, "Revise", rt::Icon::Exclamation, rt::BUTTON_OK,
                rt::BUTTON_OK);
  if (entry) wm.Select(entry);
  return false;
}

}  // namespace

// The contractor is checked only once the work is found, so one call shows at most one refusal.
bool assignmentPartiesStored(WINDOWMANAGER& wm, const gadu::Field& work, int workEntry,
                             const gadu::Field& contractor, int contractorEntry) {
  return partyStored(wm, work, workEntry, OBR.CDG_OBR, OBR.OBRLLAVE,
                     "Falta la Obra: indique la obra del contrato; no se grabo nada.",
                     "La Obra " + work.clip() + " no existe; no se grabo nada.") &&
         partyStored(wm, contractor, contractorEntry, CTT.IDF_CTR, CTT.CTTLLAVE,
                     "Falta el Contratista: indique el contratista del contrato; no se grabo nada.",
                     "El Contratista " + contractor.clip() + " no existe; no se grabo nada.");
}

}  // namespace tevra::works
