// BRWCTT and BRWCTTS: the contractor lists. BRWCTT also shows the works
// the highlighted contractor is assigned to.
#include "gadu/tables/works.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/works.h"
#include "tevra/works/works.h"

namespace tevra {

namespace {

// The contractors list of both procedures: by name on the second tab, by
// speciality on the third, by identification on any other.
ListSpec contractorsList(std::vector<QueueField> fields) {
  ListSpec l;
  l.list = "?BROWSE:1";
  l.table = "CTT";
  // tabOrders and otherOrder count these entries from 1, so moving one means renumbering there.
  l.orders = {EntryOrder("CTTLLAVE1", "CTT:APL_NMB", 1), EntryOrder("CTTLLAVE2", "CTT:CDG_OFC", 1),
              EntryOrder("CTTLLAVE", "CTT:IDF_CTR", 1)};
  l.fields = std::move(fields);
  StandardButtons(l);
  l.sheet = "?CURRENTTAB";
  // Each pair is tab, then order: {2, 1} gives the second tab CTTLLAVE1 and {3, 2} gives the third
  // CTTLLAVE2.
  l.tabOrders = {{2, 1}, {3, 2}};
  l.otherOrder = 3;
  return l;
}

// Every dispatch number runs the contractor form.
class ContractorsWindow : public ListFrame {
 public:
  using ListFrame::ListFrame;

 protected:
  // The number can be ignored because the form tells insert, change and delete apart by its own
  // REQUEST.
  bool CallProcedure(int) override {
    FRMCTT();
    return true;
  }
};

}  // namespace

void BRWCTT() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:BrwCTT";
  s.window = &res::TEVRA036();
  s.table = "COB";
  s.openRelated = true;
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTT:IDF_CTR",
                  "?CTT:APL_NMB", "?CTT:CDG_OFC", "?Close", "?Help", "?COB:CDG_OBR"};
  s.lists.push_back(contractorsList({"CTT:IDF_CTR", "CTT:APL_NMB", "CTT:DRC_CTR", "CTT:CDG_OFC", "CTT:TLF_CTR",
                                     "CTT:FCH_ING", "CTT:FCH_NCM", "CTT:FCH_RET", "CTT:FCH_INGCAJ",
                                     "CTT:FCH_RETCAJ", "CTT:CDG_CDS", "CTT:CDG_RFT"}));
  // Filled through a reference into s.lists, so finish it before adding another list, which may
  // move the elements. Unlike the contractors list it gets no StandardButtons.
  ListSpec& works = s.lists.emplace_back();
  works.list = "?List";
  works.table = "COB";
  // Joins each assignment to its work by code, which supplies OBR:DSC_OBR to the list.
  works.joins = {gadu::ViewJoin{"OBR", {{"CDG_OBR", "CDG_OBR"}}}};
  SortOrderSpec byWork = EntryOrder("COBLLAVE1", "COB:CDG_OBR", 1);
  // Limits the list to assignments whose COB:IDF_CTR is that of the current CTT record; without
  // the range it would show those of every contractor.
  byWork.rangeField = "COB:IDF_CTR";
  byWork.rangeParent = "CTT";
  works.orders = {byWork};
  works.fields = {"COB:CDG_OBR", "OBR:DSC_OBR", "COB:FCH_INI", "COB:FCH_FNL", "COB:IDF_CTR", "OBR:CDG_OBR"};
  ContractorsWindow wm(s);
  RunProcedure(wm);
}

// FRMCOB runs this list as its lookup 1, to choose the contractor of an assignment.
void BRWCTTS() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:BrwCTTS";
  s.window = &res::TEVRA044();
  s.table = "CTT";
  s.openRelated = true;
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTT:IDF_CTR",
                  "?CTT:APL_NMB", "?CTT:CDG_OFC", "?Close", "?Help"};
  // CTT:FCH_INGCAJ and CTT:FCH_RETCAJ, which BRWCTT includes, are left out here.
  s.lists.push_back(contractorsList({"CTT:IDF_CTR", "CTT:APL_NMB", "CTT:DRC_CTR", "CTT:CDG_OFC", "CTT:TLF_CTR",
                                     "CTT:FCH_ING", "CTT:FCH_NCM", "CTT:FCH_RET", "CTT:CDG_CDS", "CTT:CDG_RFT"}));
  ContractorsWindow wm(s);
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWCTT;
using tevra::BRWCTTS;
TEVRA_EXPORT("TEVR:BRWCTT@F", BRWCTT, 2, "Contratistas");
TEVRA_EXPORT("TEVR:BRWCTTS@F", BRWCTTS, 2, "Contratistas");
