// The register of finished contracts: its list (BRWCTTM) and its form
// (FRMCTTM).
#include "gadu/tables/works.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/works.h"
#include "tevra/works/contractor_lookups.h"
#include "tevra/works/works.h"

namespace tevra {

namespace {

// The text of `shown` in the row of `table` whose code `code` names, read by
// `key`; blank when there is no such row. The table's record buffer keeps
// what it held: the work or contractor the user chose for a range stays
// chosen while the list looks up the names of its rows.
std::string lookedUp(const char* table, const char* codeField, const std::string& code, const char* key,
                     const char* shown) {
  // The record is the table's shared buffer, so the order matters: save it, clear it so that no
  // old value is left in the key's fields, fetch, copy the text out, and only then restore it. A
  // return before the restore would leave the looked-up row in place of the user's choice.
  gadu::FileManager& file = gadu::access(table);
  gadu::Record& rec = file.record();
  gadu::Record saved(rec.def());
  saved = rec;
  rec.clear();
  *rec.field(codeField) = code;
  std::string text;
  if (file.TryFetch(gadu::Key(&rec, key)) == gadu::Benign) text = rec.field(shown)->clip();
  rec = saved;
  return text;
}

// A finished contract names a stored work and a stored contractor.
class FinishedContractForm : public FormFrame {
 public:
  using FormFrame::FormFrame;
  bool SaveAllowed() override {
    return works::assignmentPartiesStored(*this, CTTM.CDG_OBR, Control("?CTTM:CDG_OBR"), CTTM.IDF_CTR,
                                          Control("?CTTM:IDF_CTR"));
  }
};

// Lists the register and lets two buttons choose the work or contractor that ranges it. CTT is
// opened here because the name column reads it for the rows shown.
class FinishedContractsList : public ListFrame {
 public:
  using ListFrame::ListFrame;

  void OpeningCode() override {
    gadu::RelationManager& ctt = gadu::relate("CTT");
    // Has to come before Open, which is the call that acts on it.
    ctt.SetOpenRelated();
    ctt.Open();
    cttOpened_ = true;
  }

  int TakeAccepted() override {
    int answer = ListFrame::TakeAccepted();
    int accepted = ACCEPTED();
    if (!accepted) return answer;
    const char* lookup = nullptr;
    if (accepted == Control("?Button7")) lookup = "PILO:SLCOBR";
    if (accepted == Control("?Button8")) lookup = "PILO:SLCCTT";
    if (lookup) {
      Update();
      // The request is global and is read by the procedure called next, so it is set right before
      // the call. Reset then follows whatever the user did in the selection list, as the response
      // is not looked at.
      SetGlobalRequest(SelectRecord);
      CallExported(lookup);
      Reset(false);
    }
    return answer;
  }

  int Kill() override {
    // The flag pairs this Close with the Open in OpeningCode, so a second Kill does not close CTT
    // twice.
    if (cttOpened_) gadu::relate("CTT").Close();
    cttOpened_ = false;
    return ListFrame::Kill();
  }

 private:
  bool cttOpened_ = false;
};

}  // namespace

void BRWCTTM() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:BrwCTTM";
  s.window = &res::TEVRA070();
  s.table = "CTTM";
  s.resize = {1, 1, 0};
  s.rightsList = {"?Select:2", "?CTTM:CDG_OBR", "?CTTM:IDF_CTR", "?Button7", "?Button8",
                  "?Close",    "?Help",         "?Insert",       "?Change",  "?Delete"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "CTTM";
  // CTTMLLAVE starts with the work, so inside one work's range the rows run by contractor, the
  // field this locator steps through. CTTMLLAVE1 serves the opposite case: one contractor, located
  // by work.
  SortOrderSpec byWork = LocatorOrder("CTTMLLAVE", Locator::Step, nullptr, "CTTM:IDF_CTR", 1);
  byWork.rangeField = "CTTM:CDG_OBR";
  byWork.rangeParent = "OBR";
  SortOrderSpec byContractor = LocatorOrder("CTTMLLAVE1", Locator::Step, nullptr, "CTTM:CDG_OBR", 1);
  byContractor.rangeField = "CTTM:IDF_CTR";
  byContractor.rangeParent = "CTT";
  // The position in this list is the order's number in tabOrders: 1 is the whole register by
  // contractor, 2 one work, 3 one contractor, 4 the whole register by work. Inserting an order in
  // between shifts the numbers.
  l.orders = {LocatorOrder("CTTMLLAVE1", Locator::Entry, "?CTTM:IDF_CTR", "CTTM:IDF_CTR", 1, {1, 3}), byWork,
              byContractor, LocatorOrder("CTTMLLAVE", Locator::Entry, "?CTTM:CDG_OBR", "CTTM:CDG_OBR", 1, {1, 3})};
  l.fields = {"CTTM:CDG_OBR",
              {"OBR:DSC_OBR",
               [] { return lookedUp("OBR", "CDG_OBR", CTTM.CDG_OBR.clip(), "OBRLLAVE", "DSC_OBR"); }},
              "CTTM:IDF_CTR",
              {"CTT:APL_NMB",
               [] { return lookedUp("CTT", "IDF_CTR", CTTM.IDF_CTR.clip(), "CTTLLAVE", "APL_NMB"); }},
              "CTTM:FCH_FNL",
              "CTTM:VLR_CTR",
              "CTTM:FCH_INI",
              "CTTM:CDG_OFC",
              "CTTM:CLF_CTR"};
  StandardButtons(l, 1, "");
  l.sheet = "?CURRENTTAB";
  // Tab 3, for example, takes order 2 and shows the finished contracts of the work held in OBR; a
  // tab not named here, such as 1, takes order 4.
  l.tabOrders = {{2, 1}, {3, 2}, {4, 3}};
  l.otherOrder = 4;
  l.setQueueRecord = [] {};  // the looked-up names need the row in the buffers
  FinishedContractsList wm(s);
  // The 1 is the number given to StandardButtons above; the two must stay equal for the buttons to
  // reach the form.
  wm.Calls = {{1, FRMCTTM}};
  RunProcedure(wm);
}

void FRMCTTM() {
  // Designated initializers must keep the order in which the setup type declares its members. The
  // history numbers run from 1 to 7 and tie each control to a field of the CTTM history record, so
  // they have to follow a change in the record's layout.
  FinishedContractForm wm({.procedureKey = "Tevr:FrmCTTM",
                .window = &res::TEVRA071(),
                .table = "CTTM",
                .insertText = "Record Will Be Added",
                .changeText = "Record Will Be Changed",
                .rightsList = {"?CTTM:CDG_OBR", "?CTTM:IDF_CTR", "?CTTM:VLR_CTR", "?CTTM:CDG_OFC", "?OK", "?Cancel",
                               "?Help"},
                .resize = {1, 1, 0},
                .history = &HistoryRecord("CTTM"),
                .historyFields = {{"?CTTM:CDG_OBR", 1},
                                  {"?CTTM:IDF_CTR", 2},
                                  {"?CTTM:FCH_FNL", 3},
                                  {"?CTTM:VLR_CTR", 4},
                                  {"?CTTM:FCH_INI", 5},
                                  {"?CTTM:CDG_OFC", 6},
                                  {"?CTTM:CLF_CTR", 7}}});
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWCTTM;
using tevra::FRMCTTM;
// Exported procedures are called by name, as TakeAccepted does with CallExported, so changing the
// string breaks such callers without a compile error.
TEVRA_EXPORT("TEVR:BRWCTTM@F", BRWCTTM, 2, "Mutiples Retiros de Contratistas");
TEVRA_EXPORT("TEVR:FRMCTTM@F", FRMCTTM, 2, "Registro Multiples Retiros de Contratistas");
