// FRMCOB and FRMCOBCTT: a contractor's assignment to a work, from the
// work's side (the contractor is entered) and from the contractor's side
// (the work is entered).
#include "gadu/tables/catalogs.h"
#include "gadu/tables/works.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/works.h"
#include "tevra/works/contractor_lookups.h"
#include "tevra/works/works.h"

namespace tevra {

namespace {

// What differs between the two forms: the entered side.
struct EnteredSide {
  const char* label;               // its entry
  // These are functions, not stored references, so the record buffers are reached only when the
  // form asks for them and not while the constants below are being set up.
  gadu::Field& (*code)();          // COB:IDF_CTR or COB:CDG_OBR
  gadu::Field& (*lookedUp)();      // CTT:IDF_CTR or OBR:CDG_OBR
  gadu::Key& (*key)();             // CTT:CTTLLAVE or OBR:OBRLLAVE
  // Ask writes through this one and warnOnChange reads back through saved, so both must name the
  // same module variable.
  void (*save)(const std::string&);  // into the saved code of the module
  std::string (*saved)();
  const char* warning;
};

class AssignmentForm : public FormFrame {
 public:
  AssignmentForm(Setup setup, const EnteredSide& side) : FormFrame(std::move(setup)), side_(side) {}

  int Ask() override {
    // The code is saved before the base Ask, so that warnOnChange compares with the code the
    // record came with and not with one left over from an earlier form.
    side_.save(side_.code().clip());
    OFC.clear();
    OFC.CDG_OFC = COB.CDG_OFC;
    // On a failed read the whole OFC record is blanked, including the code just copied in as the
    // key, so no details of another trade stay on the window.
    if (ACCESS_OFC.TryFetch(OFC.OFCLLAVE) != gadu::Benign) OFC.clear();
    if (Window) Window->display();
    return FormFrame::Ask();
  }

  // An assignment is stored only with its work and its contractor: both
  // must name stored rows (a blank contractor would also be carried into
  // the assignment's workers).
  bool SaveAllowed() override {
    const bool workEntered = &side_.code() == &COB.CDG_OBR;
    return works::assignmentPartiesStored(*this, COB.CDG_OBR, workEntered ? Control(side_.label) : 0, COB.IDF_CTR,
                                          workEntered ? 0 : Control(side_.label));
  }

  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    const int accepted = ACCEPTED();
    if (!accepted) return answer;
    if (accepted == Control("?CallLookup")) {
      LookupButton(side_.code(), side_.lookedUp(), 1);
      warnOnChange();
    } else if (accepted == Control("?CallLookup:2")) {
      works::lookupButtonCut(*this, COB.CDG_OFC, OFC.CDG_OFC, 2);
    } else if (accepted == Control("?COB:CDG_OFC")) {
      return EntryLookup(accepted, COB.CDG_OFC, OFC.CDG_OFC, OFC.OFCLLAVE, 2, false, TakeCode::Cut);
    } else if (accepted == Control("?Button4")) {
      works::calendarButton(*this, COB.FCH_INI);
    } else if (accepted == Control("?Button6")) {
      works::calendarButton(*this, COB.FCH_FNL);
    } else if (accepted == Control(side_.label)) {
      if (EntryLookup(accepted, side_.code(), side_.lookedUp(), side_.key(), 1) != Level::Benign)
        return Level::Notify;
      warnOnChange();
    }
    return answer;
  }

 private:
  // Changing the entered code of an existing assignment is warned about;
  // the new code is kept.
  void warnOnChange() {
    // A new assignment has no earlier code to compare with, and the pass that accepts all the
    // controls again would only repeat a warning already shown.
    if (REQUEST != ChangeRecord || InAcceptAll()) return;
    // The saved code is not updated here: with "C1" saved, "C2" warns each time it is accepted,
    // and going back to "C1" is silent.
    if (works::sameCode(side_.code(), side_.saved())) return;
    rt::Message(side_.warning, "", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
  }

  // Only a reference is kept, so the side must outlive the form; the two constants below last as
  // long as the program.
  const EnteredSide& side_;
};

const EnteredSide kContractorEntered{
    "?COB:IDF_CTR",
    [] () -> gadu::Field& { return COB.IDF_CTR; },
    [] () -> gadu::Field& { return CTT.IDF_CTR; },
    [] () -> gadu::Key& { return CTT.CTTLLAVE; },
    [](const std::string& code) { Globals().SavedContractorId = code; },
    [] { return Globals().SavedContractorId.str(); },
    "Se intenta Cambiar Codigo de Contratista"};

const EnteredSide kWorkEntered{
    "?COB:CDG_OBR",
    [] () -> gadu::Field& { return COB.CDG_OBR; },
    [] () -> gadu::Field& { return OBR.CDG_OBR; },
    [] () -> gadu::Key& { return OBR.OBRLLAVE; },
    [](const std::string& code) { Globals().SavedWorkCode = code; },
    [] { return Globals().SavedWorkCode.str(); },
    "Se intenta Cambiar Codigo de Obra"};

// The entered control is the only one that differs in the rights and history lists. Its history
// field number is 2 for COB:IDF_CTR and 1 for COB:CDG_OBR, which leaves 3 to 7 for the shared
// fields.
FormFrame::Setup assignmentSetup(const char* key, const rt::WindowDef& window, const char* entered,
                                 int enteredField) {
  return {.procedureKey = key,
          .window = &window,
          .table = "COB",
          .openRelated = true,
          .insertText = "Insertando Contratistas Obras",
          .changeText = "Cambiando Contratistas Obras",
          .rightsList = {entered, "?CallLookup", "?COB:VLR_CTR", "?Button4", "?Button6", "?COB:CDG_OFC",
                         "?CallLookup:2", "?OK", "?Cancel", "?Help"},
          .history = &HistoryRecord("COB"),
          .historyFields = {{entered, enteredField},
                            {"?COB:VLR_CTR", 3},
                            {"?COB:FCH_INI", 4},
                            {"?COB:FCH_FNL", 5},
                            {"?COB:CDG_OFC", 6},
                            {"?COB:CLF_CTR", 7}}};
}

}  // namespace

void FRMCOB() {
  AssignmentForm wm(assignmentSetup("Tevr:FrmCOB", res::TEVRA043(), "?COB:IDF_CTR", 2), kContractorEntered);
  wm.Calls = {{1, BRWCTTS}, {2, BRWOFC}};
  RunProcedure(wm);
}

void FRMCOBCTT() {
  AssignmentForm wm(assignmentSetup("Tevr:FrmCobCtt", res::TEVRA062(), "?COB:CDG_OBR", 1), kWorkEntered);
  wm.Calls = {{2, BRWOFC}};
  // List 1 is reached by its export name instead of a function, so a change of that name shows up
  // at run time and not when this is compiled.
  wm.CallSymbols = {{1, "TEVR:BRWOBR@F"}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMCOB;
using tevra::FRMCOBCTT;
TEVRA_EXPORT("TEVR:FRMCOB@F", FRMCOB, 2, "Registro de Obras Contratistas");
TEVRA_EXPORT("TEVR:FRMCOBCTT@F", FRMCOBCTT, 2, "Registro de Contratistas Obras");
