// SLCESV: the entity-branch-service combinations whose branch is the
// current worker's contractor, with the names and the contribution rates;
// the affiliation forms choose from it.
#include <string>

#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "roth/roth.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

namespace {

// The second clear also wipes the code just assigned, so a row whose code has no match shows a
// blank name instead of the one left by the row before.
void lookUp(gadu::Record& rec, gadu::Field& code, const gadu::Field& value, const gadu::Key& key) {
  rec.clear();
  code = value;
  if (gadu::access(rec.prefix()).TryFetch(key) != gadu::Benign) rec.clear();
}

ListFrame::Setup selectionSetup() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:SlcESV";
  s.window = &res::TEVRA005();
  s.table = "ESS";
  s.openRelated = true;
  s.rightsList = {"?Select:2", "?ESV:EMP_SS", "?ESV:SERVICIO", "?ESV:SUCURSAL", "?Close", "?Help"};
  s.updateButtons = false;
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "ESV";
  l.joins = {gadu::ViewJoin{"SUC", {{"SUCURSAL", "SUCURSAL"}}, false}};
  // Tabs pick these by position, counted from 1: tab 2 takes order 1 (service), tab 3 order 2
  // (branch), and other tabs order 3 (entity). Reordering this list means changing tabOrders and
  // otherOrder too.
  l.orders = {EntryOrder("ESVLLAVE1", "ESV:SERVICIO", 0, {9, 3}), EntryOrder("ESVLLAVE2", "ESV:SUCURSAL", 0, {9, 3}),
              EntryOrder("ESVLLAVE", "ESV:EMP_SS", 0, {9, 3})};
  // Entity and service names are looked up for each row (setQueueRecord);
  // the branch comes with the view.
  auto looked = [](const char* name, gadu::Field& f) { return QueueField(name, [&f] { return f.str(); }); };
  l.fields = {"ESV:EMP_SS",   looked("ESS:DESCRIPCION", ESS.DESCRIPCION), "ESV:SUCURSAL", "SUC:NOMBRE_SUC",
              "SUC:NIT",      "ESV:SERVICIO", looked("SER:DESCRIPCION", SER.DESCRIPCION), "ESV:APORTE",
              "ESV:APORTE_TR", looked("SBCT:IDF_CTR", SBCT.IDF_CTR), "SUC:SUCURSAL"};
  l.select = "?Select:2";
  l.sheet = "?CURRENTTAB";
  l.tabOrders = {{2, 1}, {3, 2}};
  l.otherOrder = 3;
  // Built from SBCT when the filter is called, not during setup, so the worker's record must
  // already be in the buffer.
  l.sqlFilter = [] { return " A.SUCURSAL = " + FNSQLFMT(SBCT.IDF_CTR.clip()); };
  // Fills the shared ESS and SER buffers that the looked fields read by reference; afterwards they
  // hold the last row looked up, not necessarily the highlighted one.
  l.setQueueRecord = [] {
    lookUp(ESS, ESS.EMP_SS, ESV.EMP_SS, ESS.ESSLLAVE);
    lookUp(SER, SER.SERVICIO, ESV.SERVICIO, SER.SERLLAVE);
  };
  return s;
}

class BranchServicesList : public ListFrame {
 public:
  BranchServicesList() : ListFrame(selectionSetup()) {}

  int Kill() override {
    // The flag pairs the close with an open that really happened, and a second Kill closes nothing
    // more.
    if (workersOpened_) {
      gadu::relate("SBCT").Close();
      workersOpened_ = false;
    }
    return ListFrame::Kill();
  }

 protected:
  void OpeningCode() override {
    gadu::RelationManager& sbct = gadu::relate("SBCT");
    sbct.SetOpenRelated();
    sbct.Open();
    workersOpened_ = true;
  }

 private:
  bool workersOpened_ = false;
};

}  // namespace

// The choice travels back in the ESV buffer: on RequestCompleted the affiliation form copies
// entity, branch and service from it, otherwise it restores its saved ESV.
void SLCESV() {
  BranchServicesList wm;
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::SLCESV;
TEVRA_EXPORT("TEVR:SLCESV@F", SLCESV, 3, "Administradoras Sucursales Servicios");
