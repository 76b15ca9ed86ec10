// FRMNVSES and FRMNVSPE: events (novelties) registered by hand, in the
// working period (GLO:ANO, GLO:MES) and for the employee in EMP. FRMNVSES
// records events of the affiliation in ESE; FRMNVSPE lets the user pick the
// entity, branch and service and, on insert, demands that the employee be
// affiliated to that service.
//
// Neither form fills the employee snapshot, the user, the fixed-salary flag,
// the work centre or the calendar of the event: a new event keeps there what
// the record priming gives and a changed one what it had.
#include <cstdint>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "kajto/kajto.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

namespace {

const char* const kInsertText = "Insertando Novedades de Seg. Social por ";
const char* const kChangeText = "Cambiando Novedades de Seg. Social por E";

// What the two forms share: the extra tables, the change opening, the event
// code lookups and the date button.
class EventForm : public FormFrame {
 public:
  EventForm(Setup setup, int codeDispatch) : FormFrame(std::move(setup)), codeDispatch_(codeDispatch) {}

  int Ask() override {
    if (REQUEST == ChangeRecord) {
      loadService();
      NPS.clear();
      NPS.SERVICIO = NVS.SERVICIO;
      NPS.COD_NOVEDAD = NVS.COD_NOVEDAD;
      (void)ACCESS_NPS.TryFetch(NPS.NPSLLAVE);
    }
    return FormFrame::Ask();
  }

  // An event belongs to a period: none is added while there is none.
  int PrimeUpdate() override {
    if (REQUEST == InsertRecord && (GLO.ANO.blank() || GLO.MES.blank())) {
      rt::Message("Seleccione primero el periodo de autoliquidacion", "Atencion", rt::Icon::Exclamation,
                  rt::BUTTON_OK, rt::BUTTON_OK);
      return Level::Notify;
    }
    return FormFrame::PrimeUpdate();
  }

  int TakeAccepted() override {
    const int accepted = ACCEPTED();
    const bool codeEntry = accepted && accepted == Control("?NVS:COD_NOVEDAD");
    const bool codeButton = accepted && accepted == Control("?CallLookup:2");
    // The code list shows the codes of the event's own service.
    if (codeEntry || codeButton) {
      NPS.SERVICIO = NVS.SERVICIO;
      loadService();
    }
    beforeFramework(accepted);
    int answer = FormFrame::TakeAccepted();
    if (!accepted) return answer;
    if (codeEntry) {
      if (EntryLookup(accepted, NVS.COD_NOVEDAD, NPS.COD_NOVEDAD, NPS.NPSLLAVE, codeDispatch_) != Level::Benign)
        return Level::Notify;
    } else if (codeButton) {
      LookupButton(NVS.COD_NOVEDAD, NPS.COD_NOVEDAD, codeDispatch_);
    } else if (accepted == Control("?Button6")) {
      Update();
      NVS.F_INI = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(NVS.F_INI.n())));
      if (Window) Window->display();
    } else {
      return afterFramework(accepted, answer);
    }
    return answer;
  }

  // The code is checked against the event's service once more before the
  // event is stored, whichever way it and the service were filled.
  int TakeCompleted() override {
    if ((REQUEST == InsertRecord || REQUEST == ChangeRecord) && !codeAllowed()) return Level::Notify;
    return FormFrame::TakeCompleted();
  }

  int Kill() override {
    if (extrasOpened_) {
      gadu::relate("EMP").Close();
      gadu::relate("CAT").Close();
      extrasOpened_ = false;
    }
    return FormFrame::Kill();
  }

 protected:
  void OpeningCode() override {
    gadu::relate("CAT").Open();
    gadu::RelationManager& emp = gadu::relate("EMP");
    emp.SetOpenRelated();
    emp.Open();
    extrasOpened_ = true;
  }

  // The form's own controls: before and after the framework's handling.
  virtual void beforeFramework(int /*accepted*/) {}
  virtual int afterFramework(int /*accepted*/, int answer) { return answer; }

  // SER for the event's service (SLCNPS lists the codes of that service);
  // a service that is not there keeps only its code, so the list shows the
  // codes of that service and nothing for a blank one.
  static void loadService() {
    SER.clear();
    SER.SERVICIO = NVS.SERVICIO;
    (void)ACCESS_SER.TryFetch(SER.SERLLAVE);
  }

  // The event code checked against the event's service, the code list
  // offered when the service does not allow it. False when the list was
  // cancelled (the focus is back on the code).
  bool codeAllowed() {
    const int entry = Control("?NVS:COD_NOVEDAD");
    NPS.SERVICIO = NVS.SERVICIO;
    loadService();
    return EntryLookup(entry, NVS.COD_NOVEDAD, NPS.COD_NOVEDAD, NPS.NPSLLAVE, codeDispatch_) == Level::Benign;
  }

 private:
  int codeDispatch_;
  bool extrasOpened_ = false;
};

// FRMNVSES: the affiliation is the one in ESE.
class SpecificEventForm : public EventForm {
 public:
  using EventForm::EventForm;

  // An event belongs to an affiliation: none is added for an employee
  // without the one in ESE (no affiliation highlighted, or gone since).
  int PrimeUpdate() override {
    if (REQUEST == InsertRecord && !affiliationStored()) return Level::Notify;
    return EventForm::PrimeUpdate();
  }
  int TakeCompleted() override {
    if (REQUEST == InsertRecord && !affiliationStored()) return Level::Notify;
    return EventForm::TakeCompleted();
  }
  void PrimeFields() override {
    NVS.ANO = GLO.ANO.clip();
    NVS.MES = GLO.MES.clip();
    NVS.EMP_SS = ESE.EMP_SS;
    NVS.SUCURSAL = ESE.SUCURSAL;
    NVS.SERVICIO = ESE.SERVICIO;
    NVS.EMPLEADO = ESE.EMPLEADO;
    NVS.DOCUMENTO = ESE.DOCUMENTO;
    EventForm::PrimeFields();
  }

 private:
  // The affiliation in ESE is a stored one of the employee in EMP; ESE is
  // left as it was. When not, the user is told: the employee has no such
  // affiliation, or it could not be read.
  static bool affiliationStored() {
    bool found = !ESE.EMP_SS.blank() && !ESE.SERVICIO.blank() && !ESE.EMPLEADO.blank() &&
                 ESE.EMPLEADO.clip() == EMP.EMPLEADO.clip();
    if (found) {
      gadu::Record before(ESE.def());
      before = ESE;
      found = ACCESS_ESE.TryFetch(ESE.ESELLAVE) == Level::Benign;
      static_cast<gadu::Record&>(ESE) = before;
      if (!found && ReportFailedRead(ACCESS_ESE)) return false;
    }
    if (!found)
      rt::Message("Empleado no matriculado en servicio", "", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
    return found;
  }
};

// FRMNVSPE: the affiliation is chosen by entity, branch and service.
class PeriodEventForm : public EventForm {
 public:
  PeriodEventForm(Setup setup) : EventForm(std::move(setup), 2), callerAffiliation_(ESE.def()) {
    callerAffiliation_ = ESE;
  }

  void PrimeFields() override {
    NVS.ANO = GLO.ANO.clip();
    NVS.MES = GLO.MES.clip();
    NVS.EMPLEADO = EMP.EMPLEADO;
    NVS.DOCUMENTO = EMP.DOCUMENTO;
    EventForm::PrimeFields();
  }

  // A new event needs the employee's affiliation to its service, however
  // the entity was filled (the entry or its list button).
  int TakeCompleted() override {
    if (REQUEST == InsertRecord) {
      double salary = 0;
      if (const Affiliation a = findAffiliation(salary); a != Affiliation::Found) {
        if (a == Affiliation::Missing)
          rt::Message("Empleado no matriculado en servicio", "", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
        Select(Control("?NVS:EMP_SS"));
        return Level::Notify;
      }
    }
    return EventForm::TakeCompleted();
  }

  // The affiliation the caller left in ESE is its context (the highlighted
  // one): the reads of this form do not leave another one there.
  int Kill() override {
    int answer = EventForm::Kill();
    static_cast<gadu::Record&>(ESE) = callerAffiliation_;
    return answer;
  }

 protected:
  void beforeFramework(int accepted) override {
    if (accepted == Control("?NVS:EMP_SS") || accepted == Control("?CallLookup")) {
      ESV.SUCURSAL = NVS.SUCURSAL;
      ESV.SERVICIO = NVS.SERVICIO;
    }
  }

  int afterFramework(int accepted, int answer) override {
    if (accepted == Control("?NVS:EMP_SS")) {
      if (EntryLookup(accepted, NVS.EMP_SS, ESV.EMP_SS, ESV.ESVLLAVE, 1) != Level::Benign) return Level::Notify;
      return takeEntity(accepted) ? answer : Level::Notify;
    }
    if (accepted == Control("?CallLookup")) {
      LookupButton(NVS.EMP_SS, ESV.EMP_SS, 1);
      if (!takeEntity(Control("?NVS:EMP_SS"))) return Level::Notify;
    }
    return answer;
  }

 private:
  // Branch and service from the chosen combination; on insert the salary of
  // the employee's affiliation to that service. False when the employee has
  // none (the focus is back on the entity).
  bool takeEntity(int entityEntry) {
    NVS.SUCURSAL = ESV.SUCURSAL;
    NVS.SERVICIO = ESV.SERVICIO;
    if (REQUEST == InsertRecord) {
      double salary = 0;
      if (const Affiliation a = findAffiliation(salary); a != Affiliation::Found) {
        if (Window) Window->display();
        if (a == Affiliation::Missing)
          rt::Message("Empleado no matriculado en servicio", "", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
        Select(entityEntry);
        return false;
      }
      NVS.SALARIO = salary;
    }
    loadService();
    if (Window) Window->display();
    // The code chosen before must be one the new service allows.
    return codeAllowed();
  }

  // The employee's affiliation to the event's service: the one through the
  // chosen entity and branch when there is one, else the first; its salary
  // is answered. ESE is given back as the caller left it whatever is found:
  // the search does not change the form's context. Unread (said with the
  // driver's text) when the affiliations could not be read.
  enum class Affiliation { Found, Missing, Unread };
  static Affiliation findAffiliation(double& salary) {
    gadu::Record before(ESE.def());
    before = ESE;
    ESE.EMPLEADO = NVS.EMPLEADO;
    ESE.SERVICIO = NVS.SERVICIO;
    ESE.EMP_SS = NVS.EMP_SS;
    ESE.SUCURSAL = NVS.SUCURSAL;
    bool found = ACCESS_ESE.TryFetch(ESE.ESELLAVE) == Level::Benign;
    bool unread = !found && ACCESS_ESE.Failed();
    if (!found && !unread) {
      ESE.EMP_SS = "";
      ESE.SUCURSAL = "";
      ACCESS_ESE.Set(ESE.ESELLAVE);
      found = ACCESS_ESE.Next() == Level::Benign;
      unread = !found && ACCESS_ESE.Failed();
      found = found && ESE.EMPLEADO.clip() == NVS.EMPLEADO.clip() && ESE.SERVICIO.clip() == NVS.SERVICIO.clip();
    }
    if (found) salary = ESE.SAL_REP.real();
    static_cast<gadu::Record&>(ESE) = before;
    if (unread) {
      ReportFailedRead(ACCESS_ESE);
      return Affiliation::Unread;
    }
    return found ? Affiliation::Found : Affiliation::Missing;
  }

  gadu::Record callerAffiliation_;
};

FormFrame::Setup eventSetup(const char* key, const rt::WindowDef& window, std::vector<std::string> rights) {
  return {.procedureKey = key,
          .window = &window,
          .table = "NVS",
          .insertText = kInsertText,
          .changeText = kChangeText,
          .rightsList = std::move(rights)};
}

}  // namespace

void FRMNVSES() {
  SpecificEventForm wm(eventSetup("Tevr:FrmNVSes", res::TEVRA009(),
                                  {"?NVS:COD_NOVEDAD", "?CallLookup:2", "?Button6", "?NVS:DIAS", "?NVS:N_INCEG",
                                   "?NVS:N_LICMAT", "?NVS:VALOR", "?OK", "?Cancel", "?Help"}),
                       1);
  wm.CallSymbols = {{1, "TEVR:SLCNPS@F"}};
  RunProcedure(wm);
}

void FRMNVSPE() {
  PeriodEventForm wm(eventSetup("Tevr:FrmNVSpe", res::TEVRA012(),
                                {"?NVS:EMP_SS", "?NVS:SUCURSAL", "?NVS:SERVICIO", "?CallLookup", "?NVS:COD_NOVEDAD",
                                 "?CallLookup:2", "?Button6", "?NVS:DIAS", "?NVS:N_INCEG", "?NVS:N_LICMAT",
                                 "?NVS:VALOR", "?OK", "?Cancel", "?Help"}));
  wm.CallSymbols = {{1, "TEVR:SLCESV@F"}, {2, "TEVR:SLCNPS@F"}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMNVSES;
using tevra::FRMNVSPE;
TEVRA_EXPORT("TEVR:FRMNVSES@F", FRMNVSES, 3, "Registro de Novedades por Empleado Especificas");
TEVRA_EXPORT("TEVR:FRMNVSPE@F", FRMNVSPE, 3, "Registro de Novedades por Periodo");
