// FRMESE and FRMESEN: one affiliation of the current employee. FRMESE
// records the event the change means (an entry on insert, a salary change
// on change, the next period's entry after a transfer) together with the
// affiliation, and keeps entity, branch and service of an existing
// affiliation; FRMESEN corrects affiliations without events.
#include <cstdint>
#include <string>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "kajto/kajto.h"
#include "runtime/values.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/events.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

namespace {

// Keys of the two selection lists in Calls, used by Run and the lookup helpers.
enum : int { kCombinations = 1, kWorkCentres = 2 };

// One list serves both forms.
const std::vector<std::string> kRights = {"?ESE:EMP_SS",   "?CallLookup",   "?ESE:SUCURSAL",  "?ESE:SERVICIO",
                                          "?Button5",      "?ESE:CODIGO_CT", "?CallLookup:2", "?ESE:SAL_REP",
                                          "?ESE:SAL_ANT",  "?ESE:COT_VOLAF", "?ESE:COT_VOLAP", "?OK",
                                          "?Cancel",       "?Help"};

// The flag picks the procedure key and window; table, rights and history are shared.
FormFrame::Setup formSetup(bool withEvents) {
  FormFrame::Setup s;
  s.procedureKey = withEvents ? "Tevra:FrmESE" : "Tevr:FrmESEn";
  s.window = withEvents ? &res::TEVRA018() : &res::TEVRA004();
  s.table = "ESE";
  s.rightsList = kRights;
  s.history = &HistoryRecord("ESE");
  // Each control is paired with its own number, and the numbers do not follow the order of the
  // list, so move a pair only as a whole.
  s.historyFields = {{"?ESE:EMP_SS", 1},   {"?ESE:SUCURSAL", 2}, {"?ESE:SERVICIO", 3}, {"?ESE:F_VIGENCIA", 5},
                     {"?ESE:CODIGO_CT", 12}, {"?ESE:SAL_REP", 6}, {"?ESE:SAL_FIJO", 13}, {"?ESE:SAL_INT", 11},
                     {"?ESE:SAL_ANT", 7},  {"?ESE:COT_VOLAF", 8}, {"?ESE:COT_VOLAP", 9}};
  if (withEvents) s.historyFields.insert(s.historyFields.begin(), {"?ESE:EMPLEADO", 4});
  return s;
}

// Dates are held as day numbers, so they can be compared as integers.
std::int32_t day(const gadu::Field& f) { return static_cast<std::int32_t>(f.n()); }

class AffiliationForm : public FormFrame {
 public:
  explicit AffiliationForm(bool withEvents) : FormFrame(formSetup(withEvents)), withEvents_(withEvents) {
    Calls = {{kCombinations, SLCESV}, {kWorkCentres, BRWCTR}};
  }

  // Defaults of a new affiliation.
  void PrimeFields() override {
    // With events, an employee already in ESE is kept; without them, the current EMP record always
    // replaces it.
    if (!withEvents_ || ESE.EMPLEADO.blank()) ESE.EMPLEADO = EMP.EMPLEADO;
    if (!withEvents_ || ESE.DOCUMENTO.blank()) ESE.DOCUMENTO = EMP.DOCUMENTO;
    if (withEvents_ && Globals().NoveltyType == gadu::socialsecurity::kNoveltyTransfer) {
      ESE.F_VIGENCIA = static_cast<std::int64_t>(events::NextPeriod(GLO.ANO.str(), GLO.MES.str()).firstDay);
    } else {
      ESE.F_VIGENCIA = EMP.FCH_ING2;
      // The later of the two dates wins. With a period starting on day 80010, an entry on day
      // 80000 gives 80010, and one on day 80020 stays 80020.
      if (day(EMP.FCH_ING2) < day(CAT.F_INI)) ESE.F_VIGENCIA = CAT.F_INI;
    }
    // Current and previous salary start equal, so a new affiliation shows no salary change.
    ESE.SAL_REP = SBCT.SLR_MNS;
    ESE.SAL_ANT = SBCT.SLR_MNS;
    GLO.SALARIO = ESE.SAL_REP;
    FormFrame::PrimeFields();
  }

  int Ask() override {
    SER.clear();
    SER.SERVICIO = ESE.SERVICIO;
    if (ACCESS_SER.TryFetch(SER.SERLLAVE) != gadu::Benign) SER.clear();
    ESV.clear();
    copyCombination();
    if (!withEvents_ && ACCESS_ESV.TryFetch(ESV.ESVLLAVE) != gadu::Benign) {
      ESV.clear();
      copyCombination();
    }
    GLO.SALARIO = ESE.SAL_REP;
    if (REQUEST == ChangeRecord) ShowWorkCentreField();
    SetAffiliationEditable(!(withEvents_ && REQUEST == ChangeRecord));
    if (Window) Window->display();
    // These forms show no request text: the frame's own Ask, which puts it
    // in the status bar, is left out.
    return WINDOWMANAGER::Ask();
  }

  int TakeAccepted() override {
    const int c = ACCEPTED();
    const bool entity = c && (c == Control("?ESE:EMP_SS") || c == Control("?CallLookup"));
    if (entity) copyCombination();
    int answer = FormFrame::TakeAccepted();
    if (!c) return answer;
    if (c == Control("?ESE:EMP_SS")) return entityAccepted(c);
    if (c == Control("?CallLookup")) {
      entityButton();
    } else if (c == Control("?ESE:F_VIGENCIA")) {
      if (effectiveDateRefused()) {
        Select(c);
        return Level::Notify;
      }
    } else if (c == Control("?Button5")) {
      Update();
      ESE.F_VIGENCIA = static_cast<std::int64_t>(O_CALENDAR(day(ESE.F_VIGENCIA)));
      if (Window) Window->display();
      if (effectiveDateRefused()) {
        Select(Control("?ESE:F_VIGENCIA"));
        return Level::Notify;
      }
    } else if (c == Control("?ESE:CODIGO_CT")) {
      return EntryLookup(c, ESE.CODIGO_CT, CTR.CODIGO_CT, CTR.CTRLLAVE, kWorkCentres, workCentreRequired_);
    } else if (c == Control("?CallLookup:2")) {
      LookupButton(ESE.CODIGO_CT, CTR.CODIGO_CT, kWorkCentres);
    } else if (c == Control("?ESE:SAL_REP")) {
      salaryAccepted();
    }
    return answer;
  }

  // The event is written in the same transaction as the affiliation: both
  // are stored or neither. After a transfer that transaction also deletes
  // the old affiliation and records its transfer (held by the date dialog).
  int TakeCompleted() override {
    const bool transferEntry = withEvents_ && REQUEST == InsertRecord &&
                               Globals().NoveltyType == gadu::socialsecurity::kNoveltyTransfer;
    if ((REQUEST == InsertRecord || REQUEST == ChangeRecord) && entityMissing()) return Level::Notify;
    if (!withEvents_ || (REQUEST != InsertRecord && REQUEST != ChangeRecord))
      return FormFrame::TakeCompleted();
    try {
      gadu::Transaction tx;
      int answer = FormFrame::TakeCompleted();
      if (answer != Level::Benign || Response != RequestCompleted) return answer;
      // Only a transfer the date dialog holds for this employee is written
      // here; without one the form records the next period's entry alone.
      bool written = true;
      if (transferEntry && events::TransferHeld(EMP.EMPLEADO.str())) written = events::WriteHeldTransfer();
      if (written)
        written = transferEntry             ? events::WriteNextPeriodEntryNovelty()
                  : REQUEST == InsertRecord ? events::WriteEntryNovelty()
                                            : events::WriteFormSalaryChangeNovelty();
      if (written) {
        tx.commit();
        if (transferEntry) events::DropTransfer();
        return answer;
      }
      eventRefused(events::LastRefusal());
    } catch (const std::exception& e) {
      eventRefused(e.what());
    }
    SetResponse(RequestCancelled);
    return Level::Notify;
  }

  // Closes the tables only if OpeningCode opened them, and only once.
  int Kill() override {
    if (tablesOpened_) {
      gadu::relate("CTR").Close();
      gadu::relate("EMP").Close();
      gadu::relate("PSS").Close();
      tablesOpened_ = false;
    }
    return FormFrame::Kill();
  }

 protected:
  void OpeningCode() override {
    gadu::relate("CTR").Open();
    gadu::RelationManager& emp = gadu::relate("EMP");
    emp.SetOpenRelated();
    emp.Open();
    gadu::relate("PSS").Open();
    tablesOpened_ = true;
  }

 private:
  // The effective date of an entry or a salary change lies in the period,
  // so that no event gets a negative day count nor an entry more days than
  // its period; the entry after a transfer starts in the next period and
  // may lie after this one. Checked when the date is accepted or picked and
  // again in the pass of OK.
  bool effectiveDateRefused() {
    if (!withEvents_ || (REQUEST != InsertRecord && REQUEST != ChangeRecord)) return false;
    // Without the period's calendar row there are no days to count.
    if (GLO.ANO.blank() || GLO.MES.blank() || !events::CalendarRowStored()) {
      rt::Message("Seleccione primero el periodo de autoliquidacion", "Atencion", rt::Icon::Exclamation,
                  rt::BUTTON_OK, rt::BUTTON_OK);
      return true;
    }
    const char* why = nullptr;
    if (day(ESE.F_VIGENCIA) < day(CAT.F_INI))
      why = "Fecha menor a periodo inicial";
    else if (day(CAT.F_FIN) > 0 && day(ESE.F_VIGENCIA) > day(CAT.F_FIN) &&
             !(REQUEST == InsertRecord && Globals().NoveltyType == gadu::socialsecurity::kNoveltyTransfer))
      why = "Fecha mayor a periodo final";
    if (!why) return false;
    rt::Message(why, "", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
    return true;
  }

  // An affiliation names its entity and service; OK refuses one without.
  // A typed entity gets its branch and service in the pass of OK, where a
  // combination without a service is refused (entityAccepted).
  bool entityMissing() {
    Update();
    if (!ESE.EMP_SS.blank()) return false;
    serviceMissing("Entidad Administradora no Indicada Revise");
    return true;
  }
  void serviceMissing(const char* why) {
    rt::Message(why, "", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
    Select(Control("?ESE:EMP_SS"));
  }

  static void copyCombination() {
    ESV.EMP_SS = ESE.EMP_SS;
    ESV.SUCURSAL = ESE.SUCURSAL;
    ESV.SERVICIO = ESE.SERVICIO;
  }

  // The entity can be chosen only for a new affiliation (FRMESE); the date
  // and the salary always. Controls the user's rights rules took away stay so.
  void SetAffiliationEditable(bool entityEditable) {
    for (const char* l : {"?ESE:F_VIGENCIA:PROMPT", "?ESE:F_VIGENCIA", "?ESE:SAL_REP:PROMPT", "?ESE:SAL_REP"})
      EnableControl(l, true);
    for (const char* l : {"?ESE:EMP_SS:PROMPT", "?ESE:EMP_SS", "?CallLookup"}) EnableControl(l, entityEditable);
  }

  // The work centre shows, and is required, for services that carry one.
  // It takes the affiliation's branch only while it is blank: a stored work
  // centre, or one the user typed or chose, is never replaced. False when
  // the service could not be read (said so): whether it needs a work centre
  // is not known.
  bool ShowWorkCentreField() {
    SER.clear();
    SER.SERVICIO = ESE.SERVICIO;
    bool read = true;
    if (ACCESS_SER.TryFetch(SER.SERLLAVE) != gadu::Benign) {
      read = !ReportFailedRead(ACCESS_SER);
      SER.clear();
    }
    const bool on = SER.CON_CT == gadu::socialsecurity::kServiceWithWorkCentre;
    workCentreRequired_ = on;
    for (const char* l : {"?ESE:CODIGO_CT:PROMPT", "?ESE:CODIGO_CT", "?CallLookup:2"}) ShowControl(l, on);
    if (on && ESE.CODIGO_CT.blank()) ESE.CODIGO_CT = ESE.SUCURSAL;
    return read;
  }

  bool combinationChosen() {
    ESE.SUCURSAL = ESV.SUCURSAL;
    ESE.SERVICIO = ESV.SERVICIO;
    const bool read = ShowWorkCentreField();
    if (Window) Window->display();
    return read;
  }

  int entityAccepted(int c) {
    if (!ESE.EMP_SS.blank()) {
      ESV.EMP_SS = ESE.EMP_SS;
      gadu::Record before(ESV.def());
      before = ESV;
      if (ACCESS_ESV.TryFetch(ESV.ESVLLAVE) != gadu::Benign) {
        // An entity that could not be looked up is not a missing one: no list.
        if (ReportFailedRead(ACCESS_ESV)) {
          static_cast<gadu::Record&>(ESV) = before;
          Select(c);
          return Level::Notify;
        }
        if (Run(kCombinations, SelectRecord) == RequestCompleted) {
          ESE.EMP_SS = ESV.EMP_SS;
        } else {
          static_cast<gadu::Record&>(ESV) = before;
          Select(c);
          return Level::Notify;
        }
      }
    }
    if (Window) Window->display();
    if (!combinationChosen()) {
      Select(c);
      return Level::Notify;
    }
    if (InAcceptAll() && ESE.SERVICIO.blank()) {
      serviceMissing("Servicio no Indicado Revise");
      return Level::Notify;
    }
    return Level::Benign;
  }

  // A cancelled selection leaves the affiliation's combination as it was.
  void entityButton() {
    Update();
    // Done after Update, so a code just typed is part of what a cancelled selection restores.
    copyCombination();
    gadu::Record before(ESV.def());
    before = ESV;
    if (Run(kCombinations, SelectRecord) == RequestCompleted)
      ESE.EMP_SS = ESV.EMP_SS;
    else
      static_cast<gadu::Record&>(ESV) = before;
    Reset(true);
    combinationChosen();
  }

  void salaryAccepted() {
    if (REQUEST == InsertRecord) {
      ESE.SAL_ANT = ESE.SAL_REP;
      GLO.SALARIO = ESE.SAL_REP;
    } else if (REQUEST == ChangeRecord) {
      // In the pass of OK only a salary that was changed reactivates.
      if (!InAcceptAll() || ESE.SAL_REP.real() != GLO.SALARIO.real()) {
        // GLO.SALARIO is not moved on a change. From 1000, typing 1200 and then 1300 still leaves
        // 1000 as the previous salary. Accepting OK with 1000 untouched changes neither SAL_ANT
        // nor ESTADO.
        ESE.SAL_ANT = GLO.SALARIO;
        ESE.ESTADO = gadu::socialsecurity::kAffiliationActive;
      }
    }
    if (Window) Window->display();
  }

  static void eventRefused(const std::string& why) {
    rt::Message("No se pudo registrar la novedad; la afiliación no se guardó. " + why, "Error",
                rt::Icon::Exclamation, rt::BUTTON_OK, rt::BUTTON_OK);
  }

  // Fixed for the life of the form, so its branches cannot disagree.
  const bool withEvents_;
  bool workCentreRequired_ = false;
  bool tablesOpened_ = false;
};

}  // namespace

void FRMESE() {
  AffiliationForm wm(true);
  RunProcedure(wm);
}

void FRMESEN() {
  AffiliationForm wm(false);
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMESE;
using tevra::FRMESEN;
// The name and prefix must stay as spelled, since callers find the procedure by this text.
TEVRA_EXPORT("TEVRA:FRMESE@F", FRMESE, 3, "Registro de Empleados en Seguridad Social");
TEVRA_EXPORT("TEVR:FRMESEN@F", FRMESEN, 3, "Registro de Empleados en Seguridad Social sin Novedades");
