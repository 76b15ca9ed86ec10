// The selection lists of the sibling modules: works, contractors, a
// contractor's works, workers, contract types, payrolls and banks.
#include <string>
#include <utility>

#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "roth/roth.h"
#include "siblings/siblings.h"
#include "tevra/frame/list.h"
#include "tevra/siblings/lookups.h"

namespace tevra::lookups {

namespace {

// One list on one table, sorted by the first order on the first tab and by
// the second (when there is one) on the second; Select only in select mode,
// no update buttons.
ListFrame::Setup selectionSetup(const char* procedureKey, const rt::WindowDef& window, const char* table,
                                std::vector<SortOrderSpec> orders, std::vector<QueueField> columns) {
  ListFrame::Setup s;
  s.procedureKey = procedureKey;
  s.window = &window;
  s.table = table;
  s.openRelated = true;
  s.resize = {0, 1, 0};
  s.updateButtons = false;
  s.rightsList = {"?Select:2"};
  for (const auto& o : orders) s.rightsList.push_back(o.locatorControl);
  s.rightsList.insert(s.rightsList.end(), {"?Close", "?Help"});
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = table;
  l.orders = std::move(orders);
  l.fields = std::move(columns);
  l.select = "?Select:2";
  l.sheet = "?CURRENTTAB";
  if (l.orders.size() > 1) l.tabOrders = {{2, 2}};
  l.otherOrder = 1;
  return s;
}

void runList(ListFrame::Setup s) {
  ListFrame wm(std::move(s));
  RunProcedure(wm);
}

}  // namespace

void SLCOBR() {
  runList(selectionSetup("Pilo:SlcOBR", res::SLCOBR(), "OBR",
                         {EntryOrder("OBRLLAVE", "OBR:CDG_OBR", 1), EntryOrder("OBRLLAVE1", "OBR:DSC_OBR", 1)},
                         {"OBR:CDG_OBR", "OBR:DSC_OBR", "OBR:TIP_OBR", "OBR:CIU_OBR"}));
}

void SLCCTT() {
  runList(selectionSetup("Pilo:SlcCTT", res::SLCCTT(), "CTT",
                         {EntryOrder("CTTLLAVE", "CTT:IDF_CTR", 1), EntryOrder("CTTLLAVE1", "CTT:APL_NMB", 1)},
                         {"CTT:IDF_CTR", "CTT:APL_NMB", "CTT:TLF_CTR"}));
}

// The assignments of the contractor the caller left in COB:IDF_CTR (all of
// them when it is blank), in work order, with the work's and the
// contractor's names. A worker's work is chosen here: offering another
// contractor's works would put the worker on a work his contractor is not
// assigned to.
void SLCCOB() {
  ListFrame::Setup s = selectionSetup("Pilo:SlcCOB", res::SLCCOB(), "COB", {EntryOrder("COBLLAVE", "COB:CDG_OBR", 1)},
                                      {"COB:CDG_OBR", "OBR:DSC_OBR", "COB:IDF_CTR", "CTT:APL_NMB", "COB:FCH_INI",
                                       "COB:FCH_FNL"});
  ListSpec& l = s.lists.front();
  l.joins = {gadu::ViewJoin{"OBR", {{"CDG_OBR", "CDG_OBR"}}, false},
             gadu::ViewJoin{"CTT", {{"IDF_CTR", "IDF_CTR"}}, false}};
  const std::string contractor = COB.IDF_CTR.clip();
  if (!contractor.empty()) l.sqlFilter = [contractor] { return " A.IDF_CTR = " + FNSQLFMT(contractor); };
  runList(std::move(s));
}

void SLCSBCT() {
  runList(selectionSetup("Pilo:SlcSBCT", res::SLCSBCT(), "SBCT",
                         {EntryOrder("SBCTLLAVE", "SBCT:IDF_SBC", 0), EntryOrder("SBCTLLAVE1", "SBCT:APL_NMB", 0)},
                         {"SBCT:IDF_SBC", "SBCT:APL_NMB", "SBCT:IDF_CTR", "SBCT:CDG_OBR", "SBCT:FCH_ING",
                          "SBCT:FCH_RET"}));
}

void BRWCTB() {
  runList(selectionSetup("Lirb:BrwCTB", res::BRWCTB(), "CTB", {EntryOrder("CTBLLAVE", "CTB:TP_CONTR", 0)},
                         {"CTB:TP_CONTR", "CTB:DESCRIPCION"}));
}

void BRWNOM() {
  runList(selectionSetup("Nom:BrwNOM", res::BRWNOM(), "NOM", {EntryOrder("NOMLLAVE", "NOM:TIPO_NOMINA", 0)},
                         {"NOM:TIPO_NOMINA", "NOM:NOMINA", "NOM:DESCRIPCION"}));
}

// Banks and, linked to the highlighted bank, its branches: the chosen bank
// is left in BCO and the branch highlighted under it in BCU (blank when the
// bank has none), so a worker's bank and branch are chosen together.
void BRWBCO() {
  ListFrame::Setup s = selectionSetup("Fenta:BrwBCO", res::BRWBCO(), "BCO", {EntryOrder("BCOLLAVE", "BCO:BANCO", 0)},
                                      {"BCO:BANCO", "BCO:DESCRIPCION"});
  ListSpec& branches = s.lists.emplace_back();
  branches.list = "?LIST";
  branches.table = "BCU";
  SortOrderSpec bySucursal;
  bySucursal.key = "BCULLAVE";
  bySucursal.rangeField = "BCU:BANCO";
  bySucursal.rangeParent = "BCO";
  branches.orders = {bySucursal};
  branches.fields = {"BCU:SUCURSAL", "BCU:DESCRIPCION"};
  branches.toolbar = false;
  runList(std::move(s));
}

namespace {
const ::siblings::ProcedureRegistration registrations[] = {
    {"PILO:SLCOBR", &SLCOBR}, {"PILO:SLCCTT", &SLCCTT}, {"PILO:SLCCOB", &SLCCOB},  {"PILO:SLCSBCT", &SLCSBCT},
    {"LIRB:BRWCTB", &BRWCTB}, {"NOM:BRWNOM", &BRWNOM},  {"FENTA:BRWBCO", &BRWBCO},
};
}  // namespace

}  // namespace tevra::lookups
