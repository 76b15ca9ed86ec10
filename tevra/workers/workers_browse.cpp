// BRWSBCT: the list of all contractors' workers, with the worker form
// behind its buttons, the worker's social-security affiliations and two
// windows of sibling modules.
#include "gadu/tables/catalogs.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "runtime/window.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/workers.h"
#include "tevra/workers/workers.h"

namespace tevra {

namespace {

ListFrame::Setup workersSetup() {
  ListFrame::Setup s;
  s.procedureKey = "tevr:brwSBCT";
  s.window = &res::TEVRA024();
  s.table = "SBCT";
  s.rightsList = {"?Select:2",     "?Insert:3",     "?Change:3",     "?Delete:3", "?Button7",
                  "?SBCT:IDF_SBC", "?SBCT:APL_NMB", "?SBCT:IDF_CTR", "?SBCT:TP_CL", "?SBCT:CDG_OFC",
                  "?Close",        "?Help",         "?Button9",      "?Button8"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "SBCT";
  // Orders count from 1 in the sequence given here, and tabOrders below refers to them by that
  // number: tab 2 takes order 1 (SBCT:APL_NMB), tab 5 takes order 4 (SBCT:CDG_OFC), and a tab
  // without a pair falls to otherOrder, 5 (SBCT:IDF_SBC). Moving an entry means renumbering the
  // pairs.
  l.orders = {EntryOrder("SBCTLLAVE1", "SBCT:APL_NMB", 0), EntryOrder("SBCTLLAVE2", "SBCT:IDF_CTR", 0),
              EntryOrder("SBCTLLAVE3", "SBCT:TP_CL", 0), EntryOrder("SBCTLLAVE4", "SBCT:CDG_OFC", 0),
              EntryOrder("SBCTLLAVE", "SBCT:IDF_SBC", 0)};
  l.fields = {"SBCT:IDF_SBC", "SBCT:APL_NMB", "SBCT:IDF_CTR",   "SBCT:CDG_OBR",    "SBCT:FCH_ING",
              "SBCT:FCH_RET", "SBCT:FCH_NCM", "SBCT:SLR_MNS",   "SBCT:DRC_SBC",    "SBCT:TLF_SBC",
              "SBCT:HRS_DIA", "SBCT:CODIGOEMP", "SBCT:CNSSBCT_OR", "SBCT:CNSSBCT", "SBCT:TP_CL",
              "SBCT:CDG_OFC"};
  StandardButtons(l);
  l.toolbar = false;
  l.sheet = "?CURRENTTAB";
  l.tabOrders = {{2, 1}, {3, 2}, {4, 3}, {5, 4}};
  l.otherOrder = 5;
  return s;
}

class WorkersBrowse : public ListFrame {
 public:
  WorkersBrowse() : ListFrame(workersSetup()) { Calls = {{1, FRMSBCT}}; }

  int TakeAccepted() override {
    const int accepted = ACCEPTED();
    // The affiliations are those of the highlighted worker's payroll
    // employee: without one nothing opens.
    if (accepted && accepted == Control("?Button7")) {
      // Clearing the buffer first leaves EMPLEADO as the one value set for the key. The check runs
      // ahead of ListFrame::TakeAccepted, so a failed fetch returns Notify before the base class
      // or callOther sees the button.
      EMP.clear();
      EMP.EMPLEADO = SBCT.CODIGOEMP;
      if (ACCESS_EMP.TryFetch(EMP.EMPLLAVE) != gadu::Benign) {
        rt::Message("Empleado no definido", "Atencion", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
        return Level::Notify;
      }
    }
    int answer = ListFrame::TakeAccepted();
    if (!accepted) return answer;
    if (accepted == Control("?Button7")) {
      callOther("TEVR:BRWESE@F");
    } else if (accepted == Control("?Button9")) {
      callOther("PILO:WINCTP");
    } else if (accepted == Control("?Button8")) {
      callOther("DUNA:WINACT");
    }
    return answer;
  }

  int Kill() override {
    // The flag keeps Kill from closing tables that OpeningCode never opened, and resetting it
    // keeps a second Kill from closing them twice.
    if (tablesOpened_) {
      gadu::relate("CTT").Close();
      gadu::relate("EMP").Close();
      ACCESS_OFC.Close();
      tablesOpened_ = false;
    }
    return ListFrame::Kill();
  }

 protected:
  void OpeningCode() override {
    for (const char* t : {"CTT", "EMP"}) {
      gadu::RelationManager& rm = gadu::relate(t);
      rm.SetOpenRelated();
      rm.Open();
    }
    // OFC is opened through its own access object rather than its relations, and Kill closes it
    // the same way; the two lists of tables must stay matched.
    ACCESS_OFC.Open();
    tablesOpened_ = true;
  }

 private:
  // Update comes first, while the highlighted row is still the one the user acted on. The global
  // request is zeroed so that the called procedure does not start with a request left from an
  // earlier call, and the list is reset once it returns.
  void callOther(const char* symbol) {
    Update();
    SetGlobalRequest(0);
    CallExported(symbol);
    Reset(false);
  }
  bool tablesOpened_ = false;
};

}  // namespace

void BRWSBCT() {
  WorkersBrowse wm;
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWSBCT;
TEVRA_EXPORT("TEVR:BRWSBCT@F", BRWSBCT, 4, "Trabajadores");
