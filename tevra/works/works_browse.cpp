// BRWOBR: the list of works, with the works form behind its buttons. A work
// whose code was changed in the form has the new code carried into the
// tables that keep a work code of their own; the progress shows in the
// status string.
#include <memory>
#include <string>

#include "gadu/tables/works.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/frame/module.h"
#include "tevra/resources/works.h"
#include "tevra/works/works.h"

namespace tevra {

namespace {

ListFrame::Setup worksSetup() {
  ListFrame::Setup s;
  s.procedureKey = "tevr:BrwOBR";
  s.window = &res::TEVRA061();
  s.table = "OBR";
  s.rightsList = {"?Select:2",    "?Insert:3",    "?Change:3",    "?Delete:3", "?OBR:CDG_OBR",
                  "?OBR:DSC_OBR", "?OBR:IDF_CLI", "?Close",       "?Help"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "OBR";
  l.orders = {EntryOrder("OBRLLAVE1", "OBR:DSC_OBR", 1), EntryOrder("OBRLLAVE2", "OBR:IDF_CLI", 1),
              EntryOrder("OBRLLAVE", "OBR:CDG_OBR", 1)};
  l.fields = {"OBR:CDG_OBR", "OBR:TIP_OBR", "OBR:DSC_OBR", "OBR:DRC_OBR", "OBR:IDF_CLI",
              "OBR:CIU_OBR", "OBR:TLF_OBR", "OBR:FAX_OBR", "OBR:FCH_INI", "OBR:FCH_FNL"};
  StandardButtons(l);
  l.sheet = "?CURRENTTAB";
  l.tabOrders = {{2, 1}, {3, 2}};
  l.otherOrder = 3;
  return s;
}

// The works form itself carries a changed work code into the tables that
// keep it, in the transaction that stores the work.
class WorksBrowse : public ListFrame {
 public:
  WorksBrowse() : ListFrame(worksSetup()) {}

  int Ask() override {
    GLO_RIUDATE.clear();
    if (Window) Window->display();
    return ListFrame::Ask();
  }

  using ListFrame::Run;
  int Run(int number, int request) override {
    if (RightsSum == 0) request = ViewRecord;
    WINDOWMANAGER::Run(number, request);
    WorkCodeBeforeUpdate = OBR.CDG_OBR.clip();
    if (REQUEST == ViewRecord) return RequestCancelled;
    SetGlobalRequest(request);
    FRMOBR();
    return GlobalResponse();
  }

  int Kill() override {
    if (tablesOpened_) {
      RELATE_AFC.Close();
      gadu::relate("CLI").Close();
      gadu::relate("EMP").Close();
      RELATE_CTP.Close();
      RELATE_MVR.Close();
      gadu::relate("SMR").Close();
      ACCESS_CTT.Close();
      tablesOpened_ = false;
    }
    return ListFrame::Kill();
  }

  std::string WorkCodeBeforeUpdate;  // CSTRING(21)

 protected:
  void OpeningCode() override {
    for (const char* t : {"AFC", "CLI", "EMP"}) {
      gadu::RelationManager& rm = gadu::relate(t);
      rm.SetOpenRelated();
      rm.Open();
    }
    for (const char* t : {"CTP", "MVR", "SMR"}) gadu::relate(t).Open();
    ACCESS_CTT.Open();
    tablesOpened_ = true;
  }

 private:
  bool tablesOpened_ = false;
};

}  // namespace

void BRWOBR() {
  rt::Locals locals;
  locals.add(
      "GLO:RIUDATE", [] { return GLO_RIUDATE.str(); }, [](const std::string& v) { GLO_RIUDATE = v; }, 100);
  WorksBrowse wm;
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWOBR;
TEVRA_EXPORT("TEVR:BRWOBR@F", BRWOBR, 2, "Obras");
