// The lists of the reference catalogs.
#include "gadu/tables/catalogs.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/catalogs.h"

namespace tevra {

namespace {

// A catalog list: one list on one table, sorted by code on the first tab
// and by description on the second, with Select (select mode only),
// Insert, Change and Delete calling the catalog's form.
struct CatalogList {
  const char* procedureKey;
  // Held by reference and passed on by address, so the definition must outlive the window's run.
  const rt::WindowDef& window;
  const char* table;
  bool openRelated;
  std::array<int, 3> resize;
  SortOrderSpec byDescription;  // sort order 1, the second tab's
  SortOrderSpec byCode;         // sort order 2, every other tab's
  std::vector<QueueField> columns;
  std::vector<std::string> rightsList;
  ProcedureFn form;
};

// Turns one description into a ListFrame and runs it; the procedures that call it differ only in
// the data they pass.
void runCatalogList(const CatalogList& c) {
  ListFrame::Setup s;
  s.procedureKey = c.procedureKey;
  s.window = &c.window;
  s.table = c.table;
  s.openRelated = c.openRelated;
  s.rightsList = c.rightsList;
  s.resize = c.resize;
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = c.table;
  // The order matters: tabOrders and otherOrder below name these two by position, counted from 1.
  l.orders = {c.byDescription, c.byCode};
  l.fields = c.columns;
  StandardButtons(l);
  l.sheet = "?CURRENTTAB";
  // Tab 2 picks order 1, the description. Tab 1, or a sheet that is not found (tab 0), falls to
  // otherOrder, 2, the code.
  l.tabOrders = {{2, 1}};
  l.otherOrder = 2;
  ListFrame wm(s);
  wm.Calls = {{1, c.form}};
  RunProcedure(wm);
}

}  // namespace

namespace {
// Select hands back the city highlighted in the cities list; under a
// department without cities there is none, and nothing is handed back.
class CitiesWindow : public ListFrame {
 public:
  using ListFrame::ListFrame;
  // In select mode, the Select button or the departments list needs a highlighted city. Without
  // one the event stops here and does not reach ListFrame::TakeEvent.
  int TakeEvent() override {
    bool selects = EVENT() == rt::EventKind::Accepted && REQUEST == SelectRecord &&
                   (FIELD() == Control("?Select:2") || FIELD() == Control("?BROWSE:1"));
    if (selects && Lists.size() > 1 && !list(1).Highlighted()) {
      rt::Message("Seleccione una ciudad en la lista de ciudades", "Atencion", rt::Icon::Information);
      return Level::Notify;
    }
    return ListFrame::TakeEvent();
  }
};
}  // namespace

// Departments and, linked to the highlighted one, its cities.
void BRWCIU() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:BrwCIU";
  s.window = &res::TEVRA021();
  s.table = "CIU";
  s.openRelated = true;
  s.resize = {0, 0, 0};
  s.rightsList = {"?DEP:DPTO", "?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CIU:CIUDAD",
                  "?Insert",   "?Change",   "?Delete",   "?Close",    "?Help"};
  // The parent list has to come first: ReadListsAgain rereads in this order, and CallersRows
  // passes a parent code only to an earlier list.
  ListSpec& deps = s.lists.emplace_back();
  deps.list = "?BROWSE:1";
  deps.table = "DEP";
  deps.orders = {EntryOrder("DEPLLAVE", "DEP:DPTO", 0)};
  deps.fields = {"DEP:DPTO", "DEP:NOMBRE", "DEP:PAIS"};
  StandardButtons(deps);
  ListSpec& cities = s.lists.emplace_back();
  cities.list = "?LIST";
  cities.table = "CIU";
  SortOrderSpec byCity = EntryOrder("CIULLAVE1", "CIU:CIUDAD", 0);
  // Ties CIU:DPTO to the department highlighted in the other list. The same link lets
  // EmptyParentOf refuse a new city while no department is highlighted.
  byCity.rangeField = "CIU:DPTO";
  byCity.rangeParent = "DEP";
  cities.orders = {byCity};
  cities.fields = {"CIU:CIUDAD", "CIU:NOMBRE", "CIU:DPTO"};
  cities.insert = "?Insert";
  cities.change = "?Change";
  cities.remove = "?Delete";
  cities.dispatch = 2;
  // This list names no select button, so without the flag CallersRows would pass over it unless
  // another list marked it. With it, the caller's city is read first and its DPTO then opens the
  // departments list on that city's department.
  cities.opensOnCallersCode = true;  // callers look up a city
  cities.parentMissing = "Seleccione primero un Departamento: una ciudad pertenece a uno.";
  CitiesWindow wm(s);
  // The keys are the lists' dispatch numbers: the cities were given 2 above, so their buttons run
  // FRMCIU.
  wm.Calls = {{1, FRMDEP}, {2, FRMCIU}};
  RunProcedure(wm);
}

void BRWCDS() {
  // The description order is passed before the code order; swapping them would swap what the two
  // tabs sort by.
  runCatalogList({"tevr:BrwCDS", res::TEVRA030(), "CDS", false, {0, 1, 0},
                  EntryOrder("CDSLLAVE1", "CDS:DSC_CDS", 1), EntryOrder("CDSLLAVE", "CDS:CDG_CDS", 1),
                  {"CDS:CDG_CDS", "CDS:DSC_CDS"},
                  {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CDS:CDG_CDS", "?CDS:DSC_CDS", "?Close", "?Help"},
                  FRMCDS});
}

void BRWOFC() {
  // The true makes Init open the related tables along with OFC; the other catalogs run through
  // runCatalogList pass false.
  runCatalogList({"tevr:BrwOFC", res::TEVRA032(), "OFC", true, {0, 1, 0},
                  EntryOrder("OFCLLAVE1", "OFC:DSC_OFC", 1), EntryOrder("OFCLLAVE", "OFC:CDG_OFC", 1),
                  {"OFC:CDG_OFC", "OFC:DSC_OFC", "OFC:TIP_OFC"},
                  {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?OFC:CDG_OFC", "?OFC:DSC_OFC", "?Close", "?Help"},
                  FRMOFC});
}

void BRWTRFM() {
  runCatalogList({"tevr:BrwTRFM", res::TEVRA035(), "TRFM", false, {0, 1, 0},
                  EntryOrder("TRFMLLAVE1", "TRFM:DSC_TRF", 0), EntryOrder("TRFMLLAVE", "TRFM:CDG_TRF", 0),
                  {"TRFM:CDG_TRF", "TRFM:DSC_TRF", "TRFM:PRC_RFT"},
                  {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?TRFM:CDG_TRF", "?TRFM:DSC_TRF", "?Close",
                   "?Help"},
                  FRMTRFM});
}

void BRWCLI() {
  // CLI:APL_NMB takes the description's place here, so tab 2 sorts by it.
  runCatalogList({"tevr:BrwCLI", res::TEVRA039(), "CLI", false, {0, 1, 0},
                  EntryOrder("CLILLAVE1", "CLI:APL_NMB", 1), EntryOrder("CLILLAVE", "CLI:IDF_CLI", 1),
                  {"CLI:IDF_CLI", "CLI:APL_NMB", "CLI:DRC_CLI", "CLI:TLF_CLI", "CLI:FAX_CLI"},
                  {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close", "?CLI:IDF_CLI", "?CLI:APL_NMB", "?Help"},
                  FRMCLI});
}

void BRWTIO() {
  // The {1, 3} gives each order its own STEPSTRINGCLASS, initialised with 1 and 3;
  // AddOrdersAndFields makes one when either number is not 0.
  runCatalogList({"Tevr:BrwTIO", res::TEVRA041(), "TIO", false, {1, 1, 0},
                  EntryOrder("TIOLLAVE1", "TIO:DSCTIO", 1, {1, 3}), EntryOrder("TIOLLAVE", "TIO:TIP_OBR", 1, {1, 3}),
                  {"TIO:TIP_OBR", "TIO:DSCTIO", "TIO:COD_CONTABLE"},
                  {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?TIO:TIP_OBR", "?TIO:DSCTIO", "?Close", "?Help"},
                  FRMTIO});
}

}  // namespace tevra

using tevra::BRWCDS;
using tevra::BRWCIU;
using tevra::BRWCLI;
using tevra::BRWOFC;
using tevra::BRWTIO;
using tevra::BRWTRFM;
// Registration order is not menu order: kMenu places BRWCIU 1st, BRWCLI 2nd, BRWTIO 3rd, BRWOFC
// 4th, BRWCDS 5th and BRWTRFM 6th. The macro turns the bare name into the exported string, which
// is why the using lines bring the names to global scope.
TEVRA_EXPORT("TEVR:BRWCIU@F", BRWCIU, 1, "Ciudades");
TEVRA_EXPORT("TEVR:BRWCDS@F", BRWCDS, 1, "Causales de Despido");
TEVRA_EXPORT("TEVR:BRWOFC@F", BRWOFC, 1, "Oficios");
TEVRA_EXPORT("TEVR:BRWTRFM@F", BRWTRFM, 1, "Tabla de Retencion en la Fuente");
TEVRA_EXPORT("TEVR:BRWCLI@F", BRWCLI, 1, "Clientes");
TEVRA_EXPORT("TEVR:BRWTIO@F", BRWTIO, 1, "Tipos de Obra");
