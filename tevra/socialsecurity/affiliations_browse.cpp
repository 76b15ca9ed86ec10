// BRWESE: the affiliations of one payroll employee to the administering
// entities, with the self-assessment period in force and every operation
// on an affiliation: with events (enrolment, salary change, transfer,
// withdrawal) and without them (the plain form).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/works.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/events.h"
#include "tevra/socialsecurity/period.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

namespace {

// Numbers under which the constructor enters the procedures in Calls; Run and the list's dispatch
// refer to them.
enum : int { kCalendarList = 1, kAffiliationForm = 2 };

// Entries of Calls take no arguments, so this wrapper supplies the calendar group that BRWCAT
// needs.
void calendarList() { BRWCAT(Globals().GIN); }

// A record of another table looked up by its key; cleared when missing.
void lookUp(gadu::Record& rec, gadu::Field& code, const gadu::Field& value, const gadu::Key& key) {
  // The clear must come first: code is a field of rec and would be wiped by a later one. The
  // second clear, after a failed fetch, keeps the name of an earlier row from showing beside a
  // code that has none.
  rec.clear();
  code = value;
  if (gadu::access(rec.prefix()).TryFetch(key) != gadu::Benign) rec.clear();
}

ListFrame::Setup browseSetup() {
  ListFrame::Setup s;
  s.procedureKey = "tevr:BrwESE";
  s.window = &res::TEVRA006();
  s.table = "EMP";
  s.openRelated = true;
  s.rightsList = {"?GLO:ANO",  "?GLO:MES",   "?CallLookup", "?Select:2", "?Insert:3",
                  "?Change:3", "?Delete:3",  "?Button13",   "?Button9",  "?Button7",
                  "?Button8",  "?Button11",  "?Button12",   "?Close",    "?Help"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "ESE";
  SortOrderSpec o = LocatorOrder("ESELLAVE", Locator::Step, nullptr, "ESE:SERVICIO", 0);
  o.rangeField = "ESE:EMPLEADO";
  o.rangeParent = "EMP";
  l.orders = {o};
  // The names are looked up for each row (setQueueRecord) in tables that are
  // not in the view.
  auto looked = [](const char* name, gadu::Field& f) { return QueueField(name, [&f] { return f.str(); }); };
  l.fields = {"ESE:EMP_SS",    looked("ESS:DESCRIPCION", ESS.DESCRIPCION), "ESE:SUCURSAL",
              looked("SUC:NOMBRE_SUC", SUC.NOMBRE_SUC), "ESE:SERVICIO", looked("SER:DESCRIPCION", SER.DESCRIPCION),
              "ESE:ESTADO",    "ESE:F_VIGENCIA", "ESE:SAL_REP", "ESE:SAL_ANT", "ESE:COT_VOLAF", "ESE:COT_VOLAP",
              "ESE:EMPLEADO"};
  StandardButtons(l, kAffiliationForm);
  l.setQueueRecord = [] {
    lookUp(ESS, ESS.EMP_SS, ESE.EMP_SS, ESS.ESSLLAVE);
    lookUp(SUC, SUC.SUCURSAL, ESE.SUCURSAL, SUC.SUCLLAVE);
    lookUp(SER, SER.SERVICIO, ESE.SERVICIO, SER.SERLLAVE);
  };
  return s;
}

class AffiliationsBrowse : public ListFrame {
 public:
  AffiliationsBrowse() : ListFrame(browseSetup()) {
    Calls = {{kCalendarList, calendarList}, {kAffiliationForm, FRMESE}};
    // The operations of the window's own buttons need the rights of what
    // they write: a transfer deletes the affiliation and adds another, a
    // withdrawal and "Cambiar" change it, "Insertar" adds one.
    RightsActions = {{.label = "?Button7", .add = true, .erase = true},
                     {.label = "?Button8", .change = true},
                     {.label = "?Button11", .change = true},
                     {.label = "?Button12", .add = true}};
  }

  int Init() override {
    CalendarGroup& gin = Globals().GIN;
    gin.TIPO_PLANILLA.clear();
    gin.ESTADO.clear();
    gin.ACCION.clear();
    // Set after the group is cleared, because Ask, yearAccepted and the calendar button copy this
    // value into CAT before they look up a period.
    gin.TIPO_PLANILLA = gadu::socialsecurity::kPlanillaNormales;
    events::ReadParameters();
    // Each of the four event codes is required. With one blank the procedure ends before
    // ListFrame::Init runs; Kill copes with that, since tablesOpened_ is still false.
    if (PSS.NOVED_ING.blank() || PSS.NOVED_RET.blank() || PSS.NOVED_VSP.blank() || PSS.NOVED_TRA.blank()) {
      rt::Message("Diligencie Parámetros de Seguridad Social", "", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
      Response = RequestCancelled;
      return Level::Fatal;
    }
    return ListFrame::Init();
  }

  int Ask() override {
    // A transfer is held only between this window's date dialog and the
    // form that follows it; one left from elsewhere is never written here.
    events::DropTransfer();
    CAT.clear();
    CAT.ANO = GLO.ANO;
    CAT.MES = GLO.MES;
    CAT.TIPO_PLANILLA = Globals().GIN.TIPO_PLANILLA.str();
    const bool read = ACCESS_CAT.TryFetch(CAT.CATLLAVE) == gadu::Benign;
    if (!read) ReportFailedRead(ACCESS_CAT);
    if (!read || !CAT.ESTADO.blank()) {
      CAT.clear();
      GLO.ANO = "";
      GLO.MES = "";
    }
    Globals().CurrentCalendarId = static_cast<std::int32_t>(CAT.CNSCAT.n());
    keepPeriod();
    enableButtons();
    if (Window) Window->display();
    return ListFrame::Ask();
  }

  int TakeEvent() override {
    enableButtons();
    if (EVENT() == rt::EventKind::Accepted && FIELD() && FIELD() == Control("?Delete:3")) {
      const EventsInPeriod events = affiliationEventsInPeriod();
      if (events == EventsInPeriod::Some)
        rt::Message("Trabajador con Novedades en el Periodo " + GLO.ANO.str() + GLO.MES.str(),
                    "Debe borrar Novedades", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
      if (events != EventsInPeriod::None) {
        Select(Control("?Delete:3"));
        return Level::Notify;
      }
    }
    int answer = ListFrame::TakeEvent();
    // What the event changed (the highlighted row, the period) shows at once.
    enableButtons();
    return answer;
  }

  int TakeAccepted() override {
    int answer = ListFrame::TakeAccepted();
    const int c = ACCEPTED();
    if (!c) return answer;
    if (c == Control("?GLO:ANO")) return yearAccepted(c);
    if (c == Control("?CallLookup")) {
      keepPeriod();  // what a cancelled lookup gives back: the period as it is now
      Update();
      CAT.TIPO_PLANILLA = Globals().GIN.TIPO_PLANILLA.str();
      CAT.ANO = GLO.ANO;
      if (Run(kCalendarList, SelectRecord) != RequestCompleted) {
        restorePeriod();
        return answer;
      }
      GLO.ANO = CAT.ANO;
      Reset(true);
      periodChosen();
    } else if (c == Control("?Button7")) {
      // The date dialog writes at once: it runs only with the rights to.
      if (ActionRequest("?Button7", ChangeRecord) == ChangeRecord) transfer();
    } else if (c == Control("?Button8")) {
      if (ActionRequest("?Button8", ChangeRecord) != ChangeRecord) return answer;
      Update();
      Globals().NoveltyType = gadu::socialsecurity::kNoveltyWithdrawal;
      FECHA();
      keepPeriod();  // a period the dialog refused is no longer in force
      reload();
    } else if (c == Control("?Button11") || c == Control("?Button12")) {
      const bool change = c == Control("?Button11");
      const int request = ActionRequest(change ? "?Button11" : "?Button12", change ? ChangeRecord : InsertRecord);
      if (!request) return answer;
      Update();
      if (change) list(0).UpdateViewRecord();
      SetGlobalRequest(request);
      FRMESEN();
      reload();
    } else if (c == Control("?Button13")) {
      Update();
      CallExported("TEVR:SLCSMR@F");
      Reset(false);
    } else if (c == Control("?Button9")) {
      Update();
      CallExported("TEVR:WINNVS@F");
      Reset(false);
    }
    return answer;
  }

  int Kill() override {
    events::DropTransfer();
    if (tablesOpened_) {
      gadu::relate("CAT").Close();
      gadu::relate("CTT").Close();
      gadu::relate("PSS").Close();
      tablesOpened_ = false;
    }
    return ListFrame::Kill();
  }

 protected:
  void OpeningCode() override {
    gadu::relate("CAT").Open();
    gadu::RelationManager& ctt = gadu::relate("CTT");
    ctt.SetOpenRelated();
    ctt.Open();
    gadu::relate("PSS").Open();
    tablesOpened_ = true;
  }

 private:
  // The buttons the user's control rights took away stay that way.
  void enableButtons() {
    if (!Window) return;
    const bool affiliation = !ESE.EMP_SS.blank();
    const bool period = !GLO.ANO.blank() && !GLO.MES.blank();
    EnableControl("?Insert:3", period);
    EnableControl("?Change:3", affiliation && period);
    EnableControl("?Delete:3", affiliation);
    EnableControl("?Button9", true);
    EnableControl("?Button7", affiliation && period);
    EnableControl("?Button8", affiliation && period);
    EnableControl("?Button11", affiliation);
    EnableControl("?Button12", true);
  }

  // The period in force: what a lookup that was not answered 1 leaves.
  void keepPeriod() { inForce_.Keep(); }
  void restorePeriod() {
    inForce_.Restore();
    enableButtons();
    if (Window) Window->display();
  }

  // Whether the highlighted affiliation has an event in the period shown;
  // Unread (said with the driver's text) when the events could not be read.
  enum class EventsInPeriod { None, Some, Unread };
  static EventsInPeriod affiliationEventsInPeriod() {
    events::StartEventOfAffiliation();
    const std::string year = NVS.ANO.clip(), month = NVS.MES.clip(), entity = NVS.EMP_SS.clip(),
                      branch = NVS.SUCURSAL.clip(), service = NVS.SERVICIO.clip(), employee = NVS.EMPLEADO.clip();
    ACCESS_NVS.Set(NVS.NVSLLAVE);
    if (ACCESS_NVS.Next() != gadu::Benign)
      return ReportFailedRead(ACCESS_NVS, "No se borró la afiliación.") ? EventsInPeriod::Unread : EventsInPeriod::None;
    const bool same = NVS.ANO.clip() == year && NVS.MES.clip() == month && NVS.EMP_SS.clip() == entity &&
                      NVS.SUCURSAL.clip() == branch && NVS.SERVICIO.clip() == service &&
                      NVS.EMPLEADO.clip() == employee;
    return same ? EventsInPeriod::Some : EventsInPeriod::None;
  }

  // A typed year whose period is missing or closed opens the period list.
  int yearAccepted(int c) {
    if (!TakeTypedYear(*this, kCalendarList)) {
      restorePeriod();
      Select(c);
      return Level::Notify;
    }
    Reset(false);
    periodChosen();
    return Level::Benign;
  }

  void periodChosen() {
    GLO.MES = CAT.MES;
    Globals().CurrentCalendarId = static_cast<std::int32_t>(CAT.CNSCAT.n());
    keepPeriod();
    enableButtons();
    if (Window) Window->display();
  }

  void transfer() {
    Update();
    NPS.clear();
    NPS.SERVICIO = ESE.SERVICIO;
    NPS.COD_NOVEDAD = PSS.NOVED_TRA;
    if (ACCESS_NPS.TryFetch(NPS.NPSLLAVE) != gadu::Benign) {
      if (!ReportFailedRead(ACCESS_NPS, "No se hizo el traslado."))
        rt::Message("Novedad no definida para servicio", "", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
      return;
    }
    // However the sequence ends, nothing of it is left held.
    struct Ended {
      ~Ended() {
        events::DropTransfer();
        Globals().NoveltyType.clear();
      }
    } ended;
    Globals().NoveltyType = gadu::socialsecurity::kNoveltyTransfer;
    FECHA();
    keepPeriod();  // a period the dialog refused is no longer in force
    // The dialog only held the transfer: the form writes it with the new
    // affiliation, or nothing is written.
    if (!rt::clip(Globals().NoveltyType.str()).empty()) {
      REQUEST = InsertRecord;
      SetGlobalRequest(InsertRecord);
      FRMESE();
    }
    reload();
  }

  void reload() {
    list(0).Reset(true);
    Reset(true);
  }

  bool tablesOpened_ = false;
  PeriodInForce inForce_;
};

}  // namespace

void BRWESE() {
  AffiliationsBrowse wm;
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWESE;
// Publishes the procedure under the name that other modules call it by.
TEVRA_EXPORT("TEVR:BRWESE@F", BRWESE, 3, "Empleado por Entidad Administradora");
