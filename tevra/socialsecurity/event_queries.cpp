// WINNVS and its four lists of events (NVS rows) of the current employee:
// SLCNVSPE (the working period, any affiliation), SLCNVSES (the affiliation
// in ESE in the period), SLCNVSGE (every period) and SLCNVSUL (the entry
// events of the affiliation in the period, read-only). Their context is what
// the affiliation browse leaves in the thread: EMP, ESE, GLO:ANO and GLO:MES,
// and the parameters row in PSS.
#include <string>
#include <vector>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "roth/roth.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

namespace {

// ---- the SQL filters ---------------------------------------------------------------
// Each piece is a column and the value it must equal; the pieces are joined
// by " AND " as written, so a joint shows two blanks.
using Piece = std::pair<const char*, std::string>;

// The first piece gets no joint: ANO and MES give " ANO = x AND  MES = y". A blank value is not
// skipped, so its column still gets a condition; BuildCalendarSqlFilter, by contrast, drops blank
// ones.
std::string conditions(const std::vector<Piece>& pieces) {
  std::string text;
  for (const auto& [column, value] : pieces) {
    if (!text.empty()) text += " AND ";
    text += std::string(" ") + column + " = " + FNSQLFMT(rt::clip(value));
  }
  return rt::clip(text);
}

// Reads the thread's buffers on every call, so the text follows the period and employee current at
// that moment.
std::string periodFilter() {
  return conditions({{"ANO", GLO.ANO.clip()}, {"MES", GLO.MES.clip()}, {"EMPLEADO", EMP.EMPLEADO.clip()}});
}

// The employee comes from ESE here, not EMP, so that all parts of the affiliation are taken from
// one record.
std::string specificFilter() {
  return conditions({{"ANO", GLO.ANO.clip()},
                     {"MES", GLO.MES.clip()},
                     {"EMP_SS", ESE.EMP_SS.clip()},
                     {"SUCURSAL", ESE.SUCURSAL.clip()},
                     {"SERVICIO", ESE.SERVICIO.clip()},
                     {"EMPLEADO", ESE.EMPLEADO.clip()}});
}

std::string generalFilter() { return conditions({{"EMPLEADO", EMP.EMPLEADO.clip()}}); }

// The specific filter plus the entry event code, which is taken from the parameters row: PSS must
// hold that row before this is called.
std::string entryFilter() {
  return conditions({{"ANO", GLO.ANO.clip()},
                     {"MES", GLO.MES.clip()},
                     {"EMP_SS", ESE.EMP_SS.clip()},
                     {"SUCURSAL", ESE.SUCURSAL.clip()},
                     {"SERVICIO", ESE.SERVICIO.clip()},
                     {"COD_NOVEDAD", PSS.NOVED_ING.clip()},
                     {"EMPLEADO", ESE.EMPLEADO.clip()}});
}

// ---- the lists ------------------------------------------------------------------------

// The description of the row's event code, looked up for each row.
struct Description {
  std::string text;  // LOC:DESCRIPCION, STRING(20)
  // SNV is cleared again when the fetch fails, so a code without a catalogue row shows a blank and
  // not the description of the row before.
  void lookUp() {
    SNV.clear();
    SNV.COD_NOVEDAD = NVS.COD_NOVEDAD;
    if (ACCESS_SNV.TryFetch(SNV.SNVLLAVE) != gadu::Benign) SNV.clear();
    text = rt::u8cut(SNV.DESCRIPCION.clip(), 20);
  }
};

// Filled by position in the SLCNVS procedures below, so a new or moved member must be matched in
// each of them.
struct EventListSpec {
  const char* procedureKey;
  const rt::WindowDef& window;
  std::vector<const char*> tables;  // relation managers opened besides CAT ("EMP" with its related)
  const char* key;
  const char* locatorField;
  bool step;
  std::vector<std::string> columns;  // "LOC:DESCRIPCION" is the looked-up description
  std::vector<std::string> hidden;
  std::string (*filter)();
  bool updates;  // insert, change and delete through dispatch 1
  // Null for a read-only list; with updates set it must name a procedure, since dispatch 1 calls
  // it.
  ProcedureFn form;
};

class EventList : public ListFrame {
 public:
  EventList(Setup setup, std::vector<const char*> tables) : ListFrame(std::move(setup)), tables_(std::move(tables)) {}

  // Closes in reverse order just what OpeningCode opened. Emptying the list keeps a second Kill
  // from closing a table twice.
  int Kill() override {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) gadu::relate(*it).Close();
    opened_.clear();
    return ListFrame::Kill();
  }

 protected:
  void OpeningCode() override {
    for (const char* t : tables_) {
      gadu::RelationManager& rm = gadu::relate(t);
      // Compared as a string, because comparing the pointers would not compare the names. The
      // related tables are asked for before Open.
      if (std::string(t) == "EMP") rm.SetOpenRelated();
      rm.Open();
      opened_.push_back(t);
    }
  }

 private:
  std::vector<const char*> tables_;
  std::vector<const char*> opened_;
};

// The description and the locals are declared before the frame, so they are destroyed after it:
// the frame's column and row hook keep references to the description.
void runEventList(const EventListSpec& e) {
  Description description;
  rt::Locals locals;
  locals.add("loc:descripcion", description.text, 20);

  ListFrame::Setup s;
  s.procedureKey = e.procedureKey;
  s.window = &e.window;
  s.table = "CAT";
  s.resize = {1, 1, 0};
  s.updateButtons = e.updates;
  s.rightsList = e.updates ? std::vector<std::string>{"?Select:2", "?Insert", "?Change", "?Delete", "?Close", "?Help"}
                           : std::vector<std::string>{"?Select:2", "?Close", "?Help"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "NVS";
  SortOrderSpec order = LocatorOrder(e.key, Locator::Step, nullptr, e.locatorField, 0);
  if (e.step) order.step = {9, 3};
  l.orders = {order};
  for (const auto& c : e.columns) {
    // This column has no table field behind it: its getter returns the text that the row hook
    // below last filled.
    if (c == "LOC:DESCRIPCION")
      l.fields.emplace_back(c, [&description] { return description.text; });
    else
      l.fields.emplace_back(c);
  }
  for (const auto& h : e.hidden) l.fields.emplace_back(h);
  l.select = "?Select:2";
  // These names go with updateButtons and the longer rights list above; all three follow the same
  // flag and must change together.
  if (e.updates) {
    l.insert = "?Insert";
    l.change = "?Change";
    l.remove = "?Delete";
    l.dispatch = 1;
  }
  l.sqlFilter = e.filter;
  l.setQueueRecord = [&description] { description.lookUp(); };

  EventList wm(s, e.tables);
  // The key 1 must stay equal to l.dispatch, as it ties the list's update buttons to the form.
  if (e.form) wm.Calls = {{1, e.form}};
  RunProcedure(wm);
}

const std::vector<std::string> kEventColumns = {"NVS:COD_NOVEDAD", "LOC:DESCRIPCION", "NVS:F_INI",  "NVS:DIAS",
                                                "NVS:SALARIO",     "NVS:VALOR",       "NVS:ANO",    "NVS:MES"};

// The first list is taken by value, so the shared constant is copied and stays unchanged: the 8
// event columns with NVS:EMPLEADO added give 9.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::string> kGeneralColumns = {
    "NVS:COD_NOVEDAD", "LOC:DESCRIPCION", "NVS:F_INI", "NVS:EMP_SS", "NVS:SUCURSAL", "NVS:SERVICIO",
    "NVS:ANO",         "NVS:MES",         "NVS:DIAS",  "NVS:SALARIO", "NVS:VALOR"};

// ---- WINNVS ---------------------------------------------------------------------------

class QueryWindow : public Frame {
 public:
  QueryWindow() : Frame("tevr:WinNVS", res::TEVRA011(), {"?Button2", "?Cancel"}, {0, 1, 0}) {}

  int Init() override {
    int answer = Level::Benign;
    if (int stop = StartInit(answer)) return stop;
    AddItem(Control("?Cancel"), RequestCancelled);
    OpenRelation("EMP", true);
    gadu::relate("PSS").Open();
    // Set only after Open, so that Kill does not close PSS when StartInit stopped the window
    // earlier.
    pssOpened_ = true;
    Open();
    // Ends as Frame::FinishInit does, less its display before the hot key
    // and its resizer: this window registers no resizer.
    if (Window) Window->alert(rt::KeyAltF12);
    if (!ControlRightsLoop()) return Level::Fatal;
    SetAlerts();
    return answer;
  }

  int Ask() override {
    // Only a blank choice gets the default, and before the display, so the window shows it; a
    // choice already there is kept.
    if (GLO_NV_AUT.clip().empty()) GLO_NV_AUT = "Periodo";
    if (Window) Window->display();
    return WINDOWMANAGER::Ask();
  }

  int TakeAccepted() override {
    int answer = Frame::TakeAccepted();
    if (ACCEPTED() && ACCEPTED() == Control("?Button2")) {
      // Brings the choice on screen into GLO_NV_AUT before it is read.
      Update();
      const std::string choice = GLO_NV_AUT.clip();
      ProcedureFn query = nullptr;
      if (choice == "Periodo")
        query = SLCNVSPE;
      else if (choice == "Especifica")
        query = SLCNVSES;
      else if (choice == "General")
        query = SLCNVSGE;
      else if (choice == "Ultimo Ingreso")
        query = SLCNVSUL;
      // The choice must match one of the four texts exactly, case included; with another text no
      // list opens and the window stays.
      if (query) {
        // Clears the request so that one left from an earlier call does not carry over into the
        // list.
        SetGlobalRequest(0);
        query();
        if (Window) Window->display();
      }
    }
    return answer;
  }

  int Kill() override {
    if (pssOpened_) gadu::relate("PSS").Close();
    pssOpened_ = false;
    return Frame::Kill();
  }

 private:
  bool pssOpened_ = false;
};

}  // namespace

void WINNVS() {
  rt::Locals locals;
  locals.addText("GLO:NV_AUT", GLO_NV_AUT, 20);
  QueryWindow wm;
  RunProcedure(wm);
}

// FRMNVSES primes a new event with the same six values this filter tests, from GLO and ESE, so the
// event starts out as one this list shows.
void SLCNVSES() {
  runEventList({"Tevr:SlcNVSes", res::TEVRA010(), {"ESE"}, "NVSLLAVE", "NVS:ANO", true,
                with(kEventColumns, {"NVS:EMP_SS", "NVS:SUCURSAL", "NVS:SERVICIO", "NVS:EMPLEADO"}),
                {"NVS:CNSNVS"}, specificFilter, true, FRMNVSES});
}

// The form primes year, month and employee from GLO and EMP, the three values the filter tests;
// the user picks the entity there, so the event may belong to another affiliation than the one in
// ESE.
void SLCNVSPE() {
  runEventList({"Tevr:SlcNVSpe", res::TEVRA013(), {"ESE"}, "NVSLLAVE1", "NVS:ANO", true,
                with(kEventColumns, {"NVS:EMPLEADO"}),
                {"NVS:CNSNVS", "NVS:SERVICIO", "NVS:EMP_SS", "NVS:SUCURSAL"}, periodFilter, true, FRMNVSPE});
}

// Lists every period, yet an insert still goes to the working one: FRMNVSPE takes it from GLO and
// refuses to add when year or month is blank.
void SLCNVSGE() {
  runEventList({"Tevr:SlcNVSge", res::TEVRA014(), {"EMP"}, "NVSLLAVE3", "NVS:EMPLEADO", false,
                with(kGeneralColumns, {"NVS:EMPLEADO"}), {"NVS:CNSNVS"}, generalFilter, true, FRMNVSPE});
}

// Opens PSS itself, since it can also be started by its own export, without WINNVS having opened
// that table.
void SLCNVSUL() {
  runEventList({"Tevr:SlcNVSul", res::TEVRA015(), {"EMP", "PSS"}, "NVSLLAVE3", "NVS:EMPLEADO", true,
                with(kGeneralColumns,
                     {"NVS:ANO", "NVS:MES", "NVS:EMP_SS", "NVS:SUCURSAL", "NVS:SERVICIO", "NVS:EMPLEADO"}),
                {"PSS:NOVED_ING", "NVS:CNSNVS"}, entryFilter, false, nullptr});
}

}  // namespace tevra

using tevra::SLCNVSES;
using tevra::SLCNVSGE;
using tevra::SLCNVSPE;
using tevra::SLCNVSUL;
using tevra::WINNVS;
// The lists are exported beside the menu, so a caller that starts one directly must first have set
// the buffers its filter reads.
TEVRA_EXPORT("TEVR:WINNVS@F", WINNVS, 3, "Novedades de Autoliquidacion por Empleado");
TEVRA_EXPORT("TEVR:SLCNVSES@F", SLCNVSES, 3, "Consulta de Novedades Especificas");
TEVRA_EXPORT("TEVR:SLCNVSPE@F", SLCNVSPE, 3, "Consulta de Novedades Periodo");
TEVRA_EXPORT("TEVR:SLCNVSGE@F", SLCNVSGE, 3, "Consulta de Novedades General");
TEVRA_EXPORT("TEVR:SLCNVSUL@F", SLCNVSUL, 3, "Consulta de Novedades de Ingreso");
