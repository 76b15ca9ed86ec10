// ACTEST: keeps the payroll employee (EMP) of a saved worker (SBCT) in step:
// the employee and its salary history, the withdrawal mark and its
// confirmation, a salary change and its confirmation, and after an insert
// the linking of the person's further registrations with a contractor to
// the first one.
#include <optional>
#include <string>
#include <vector>

#include "gadu/tables/billing.h"
#include "gadu/tables/globals.h"
#include "gadu/tables/works.h"
#include "gadu/tables/workers.h"
#include "roth/roth.h"
#include "runtime/window.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/workers/workers.h"

namespace tevra {

namespace {

using gadu::workers::payrollCode;
using gadu::workers::payrollType;

// A write that failed: the text for the stop routine.
struct SyncFailure {
  std::string text;
};

// A read that failed (the database refused it or was lost), not a missing
// row: what the routine was about to write is not written.
struct ReadFailure {
  const gadu::FileManager* file;
};

// Reads by key: whether the row is there. A failed read throws ReadFailure.
bool fetched(gadu::FileManager& file, const gadu::Key& key) {
  if (file.TryFetch(key) == gadu::Benign) return true;
  if (file.Failed()) throw ReadFailure{&file};
  return false;
}

// What is said when the employee was not brought in step.
constexpr const char* kEmployeeNotUpdated = "El empleado de nomina no se actualizo.";

// The five null fields of the employee: cleared, they are stored as SQL
// NULL.
void clearNullFields() {
  for (gadu::Field* f : {&EMP.NULO1, &EMP.NULO2, &EMP.NULO3, &EMP.NULO4, &EMP.NULO5}) f->clear();
}

// `added`: the employee is new. Its salary date is set only then or when
// blank: a later salary date is that of a confirmed salary change.
void fillEmployeeFromWorker(bool added) {
  EMP.APELLIDO = SBCT.APELLIDO;
  EMP.NOMBRE = SBCT.NOMBRE;
  EMP.FCH_ING = SBCT.FCH_ING;
  EMP.FCH_ING2 = SBCT.FCH_ING;
  EMP.DOCUMENTO = SBCT.IDF_SBC;
  EMP.TIPO_NOMINA = payrollType(SBCT.TP_CL.str());
  EMP.NOMINA = payrollCode(SBCT.TP_CL.str());
  EMP.TIPO_DOC = gadu::workers::kEmployeeDocumentType;
  if (added || EMP.FCH_SAL.n() == 0) EMP.FCH_SAL = EMP.FCH_ING2;
  EMP.VLR_CONST = SBCT.INDCONST == 1 ? gadu::workers::kConstructionValue : 0.0;
  if (!SBCT.CDG_CCF.clip().empty()) EMP.CDG_CCF = SBCT.CDG_CCF;
  OBR.clear();
  OBR.CDG_OBR = SBCT.CDG_OBR;
  if (!fetched(ACCESS_OBR, OBR.OBRLLAVE)) OBR.clear();
  EMP.CCOSTO = OBR.FAX_OBR.clip();  // the work's "PEP :" code
  if (EMP.CIUDAD.blank()) EMP.CIUDAD = OBR.CIU_OBR;
  if (EMP.CIUDAD2.blank()) EMP.CIUDAD2 = OBR.CIU_OBR;
  if (EMP.CIUDAD3.blank()) EMP.CIUDAD3 = OBR.CIU_OBR;  // a NULL reads blank
  if (EMP.GRUPO.blank()) EMP.GRUPO = gadu::workers::kEmployeeDefaultGroup;
  EMP.BANCO = SBCT.BANCO;
  EMP.SUCURSAL = SBCT.SUCURSAL;
  EMP.CTA_BCO = SBCT.CTA_BCO;
  EMP.TIPO_CTA = SBCT.TIPO_CTA;
  EMP.PROP_CTA = SBCT.PROP_CTA;
  clearNullFields();
}

void setHistoryValues(double salary) {
  HSL.SALARIO = salary;
  HSL.COD_MOTIVO = VSF.COD_MOTIVO;
  HSL.TIPO_NOMINA = EMP.TIPO_NOMINA;
}

// The salary of the employee's salary date in the history, and the
// employee's reference to that row. Without `rewrite` (nothing about the
// salary changed, or a change waits for its confirmation) a row already
// there for the date, and the reference, stay as they are; a missing row is
// added all the same, with `missingRowSalary` when given (the salary the
// worker had until a change that waits for its confirmation), else the
// worker's.
void writeSalaryHistory(bool rewrite, std::optional<double> missingRowSalary = std::nullopt) {
  const double workerSalary = SBCT.SLR_MNS.dec().toDouble();
  HSL.clear();
  HSL.EMPLEADO = EMP.EMPLEADO;
  HSL.FECHA = EMP.FCH_SAL;
  bool added = false;
  if (!fetched(ACCESS_HSL, HSL.HSLLLAVE)) {
    setHistoryValues(missingRowSalary.value_or(workerSalary));
    added = ACCESS_HSL.TryInsert() == gadu::Benign;
  }
  if (!rewrite && !added) return;
  HSL.clear();
  const std::int32_t prepared = O_CNSHSL();
  setHistoryValues(!rewrite && missingRowSalary ? *missingRowSalary : workerSalary);
  if (prepared != 0) {
    if (ACCESS_HSL.TryInsert() != gadu::Benign) return;  // not reported
    const std::int32_t identity = O_TRAE_IDENT("HSL", 1, 0);
    if (identity == -1) {
      rt::Message("ERROR BUSCANDO CNS DE LA TABLA HSL Proceso no realizado", "REVISE", rt::Icon::Question,
                  rt::BUTTON_OK, rt::BUTTON_OK);
      return;
    }
    EMP.CNSHSL = static_cast<std::int64_t>(identity);
    ACCESS_EMP.TryUpdate();
  } else {
    ACCESS_HSL.TryUpdate();
    // The row rewritten is the employee's current one: the employee points
    // at it (the first write of a date adds it above, so this is where a
    // new employee gets its reference).
    if (EMP.CNSHSL.n() != HSL.CNSHSL.n()) {
      EMP.CNSHSL = HSL.CNSHSL;
      ACCESS_EMP.TryUpdate();
    }
  }
}

// Whether the worker's employee is there; a failed read throws ReadFailure.
bool readEmployee() {
  EMP.clear();
  EMP.EMPLEADO = SBCT.CODIGOEMP;
  return fetched(ACCESS_EMP, EMP.EMPLLAVE);
}

void markEmployeeWithdrawal(const std::string& mark) {
  try {
    if (!readEmployee()) return;
  } catch (const ReadFailure& f) {
    ReportFailedRead(*f.file, kEmployeeNotUpdated);
    return;
  }
  EMP.ESTADO = mark;
  EMP.FCH_RET = SBCT.FCH_RET;
  ACCESS_EMP.TryUpdate();
}

void setSalaryDate() {
  try {
    gadu::Transaction t;
    if (readEmployee() && GLO.FECHA.n() > 0) {
      EMP.FCH_SAL = GLO.FECHA;
      ACCESS_EMP.TryUpdate();
      writeSalaryHistory(true);
    }
    t.commit();
  } catch (const ReadFailure& f) {
    ReportFailedRead(*f.file, kEmployeeNotUpdated);
  }
}

// The saved salary differs from the one the form opened with, and both are
// salaries: the change goes to the salary-change confirmation.
bool salaryChangeToConfirm() {
  const double salary = SBCT.SLR_MNS.dec().toDouble();
  const double before = Globals().SavedSalary;
  return salary != before && salary > 0 && before > 0;
}

int callConfirmation() {
  SetGlobalRequest(0);
  CallExported("TEVR:RETIRO@F");
  return GlobalResponse();
}

// Answers false when the payroll type is not defined (nothing written).
// `request`: what the worker form completed (insert or change).
bool syncPayrollEmployee(int request) {
  if (SBCT.CODIGOEMP.clip().empty()) return true;
  TNM.clear();
  TNM.TIPO_NOMINA = payrollType(SBCT.TP_CL.str());
  if (ACCESS_TNM.TryFetch(TNM.TNMLLAVE) != gadu::Benign) {
    if (ReportFailedRead(ACCESS_TNM, kEmployeeNotUpdated)) return false;
    rt::Message("Tipo de nomina no definida", " Debe revisar historia salarial", rt::Icon::Question, rt::BUTTON_OK,
                rt::BUTTON_OK);
    return false;
  }

  // The employee and its salary history, together.
  // A read that failed writes none of it: the employee is neither added
  // again nor left behind the worker without a word.
  std::optional<SyncFailure> failure;
  const gadu::FileManager* unread = nullptr;
  try {
    gadu::Transaction t;
    const bool present = readEmployee();
    const bool dateBlank = present && EMP.FCH_SAL.n() == 0;
    fillEmployeeFromWorker(!present);
    if (!present) {
      if (ACCESS_EMP.TryInsert() != gadu::Benign)
        throw SyncFailure{std::to_string(static_cast<int>(ACCESS_EMP.errorCode())) + " add emp " +
                          ACCESS_EMP.errorText()};
    } else {
      ACCESS_EMP.TryUpdate();  // not reported
    }
    // A salary change that goes to its confirmation leaves the row of the
    // salary in force as it is: the new salary gets the confirmation's date
    // (or, cancelled, that same date) once the confirmation answers. On a
    // change, a missing row of that date gets the salary the worker had
    // until then; a new worker's first row is the salary it was entered
    // with.
    const bool salaryChanged = SBCT.SLR_MNS.dec().toDouble() != Globals().SavedSalary;
    if (salaryChangeToConfirm())
      writeSalaryHistory(false, request == ChangeRecord ? std::optional<double>(Globals().SavedSalary) : std::nullopt);
    else
      writeSalaryHistory(!present || dateBlank || salaryChanged);
    t.commit();
  } catch (const SyncFailure& f) {
    failure = f;
  } catch (const ReadFailure& f) {
    unread = f.file;
  }
  if (unread) {
    ReportFailedRead(*unread, kEmployeeNotUpdated);
    return false;
  }
  if (failure) {
    rt::Stop(failure->text);
    return false;  // no employee: nothing further is done for it
  }

  ThreadGlobals& g = Globals();
  // A withdrawal date set, changed or not yet confirmed: the employee is
  // marked withdrawn once the confirmation is confirmed, and a cancelled one
  // comes again on the next save. A date cleared clears the mark.
  if (SBCT.FCH_RET.n() > 0) {
    const std::string withdrawn(gadu::workers::kEmployeeWithdrawn);
    const bool confirmed = EMP.ESTADO.clip() == withdrawn && EMP.FCH_RET.n() == SBCT.FCH_RET.n();
    if (SBCT.FCH_RET.n() != g.SavedWithdrawalDate || !confirmed) {
      g.NoveltyType = "R";
      if (callConfirmation() == RequestCompleted) markEmployeeWithdrawal(withdrawn);
    }
  } else if (SBCT.FCH_RET.n() != g.SavedWithdrawalDate) {
    markEmployeeWithdrawal("");
  }

  // A salary change.
  if (salaryChangeToConfirm()) {
    g.NoveltyType = "C";
    if (callConfirmation() != 1) GLO.FECHA = EMP.FCH_SAL;
    setSalaryDate();
  }
  return true;
}

struct WorkerRow {
  std::int64_t consecutive = 0;
  std::string identity, contractor, employee;
};

void linkAliasWorkers() {
  ThreadGlobals& g = Globals();
  const std::string statement =
      rt::clip("SELECT SBCT.CNSSBCT,SBCT.IDF_SBC,SBCT.IDF_CTR,SBCT.CODIGOEMP FROM SBCT  WHERE  SBCT.IDF_SBC = " +
               FNSQLFMT(SBCT.IDF_SBC.str()) + " " + " ORDER BY SBCT.IDF_SBC,SBCT.IDF_CTR,SBCT.CNSSBCT");
  if (ACCESS_WQBS.Sql(statement) != gadu::Benign) {
    StopRefusedStatement(ACCESS_WQBS, "WQBS", statement);
    return;
  }
  std::vector<WorkerRow> rows;
  while (ACCESS_WQBS.Next() == gadu::Benign) {
    WorkerRow r;
    try {
      r.consecutive = std::stoll(WQBS.CAMPO1.clip());
    } catch (const std::exception&) {
      r.consecutive = 0;
    }
    r.identity = WQBS.CAMPO2.clip();
    r.contractor = WQBS.CAMPO3.clip();
    r.employee = WQBS.CAMPO4.clip();
    rows.push_back(std::move(r));
  }
  if (ACCESS_WQBS.Failed()) {
    StopRefusedStatement(ACCESS_WQBS, "WQBS", statement);
    return;
  }

  // Every further registration is linked, or none is.
  std::optional<std::string> failure;
  try {
    gadu::Transaction t;
    std::string groupKey, previousGroupKey, firstCode;
    for (const auto& r : rows) {
      if (r.consecutive <= 0) continue;
      groupKey = r.identity + r.contractor;
      if (!rt::sameText(previousGroupKey, groupKey)) {
        g.FoundWorkerConsecutive = static_cast<std::int32_t>(r.consecutive);
        firstCode = r.employee;
        previousGroupKey = groupKey;
        continue;
      }
      SBCT.CNSSBCT = r.consecutive;
      if (!fetched(ACCESS_SBCT, SBCT.SBCTLLAVE0))
        throw SyncFailure{ACCESS_SBCT.errorText().empty() ? "Trabajador " + std::to_string(r.consecutive) +
                                                                 " no encontrado"
                                                           : ACCESS_SBCT.errorText()};
      SBCT.CNSSBCT_OR = static_cast<std::int64_t>(g.FoundWorkerConsecutive);
      SBCT.FCH_MOD = static_cast<std::int64_t>(rt::Today());
      SBCT.USUARIO = GLO.USUARIO.clip();
      if (ACCESS_SBCT.TryUpdate() != gadu::Benign) throw SyncFailure{ACCESS_SBCT.errorText()};
      EMP.clear();
      EMP.EMPLEADO = r.employee;
      if (fetched(ACCESS_EMP, EMP.EMPLLAVE)) {
        EMP.EMPLEADO_OR = firstCode;
        ACCESS_EMP.TryUpdate();
      }
    }
    t.commit();
  } catch (const SyncFailure& f) {
    failure = f.text;
  } catch (const ReadFailure& f) {
    ReportFailedRead(*f.file, "No se enlazo ningun registro del trabajador.");
    return;
  }
  if (failure) rt::Stop(*failure);
}

// The tables the routine reads and writes, open while it runs.
struct OpenTables {
  OpenTables() {
    for (auto* f : files) f->Open();
  }
  ~OpenTables() {
    for (auto* f : files) f->Close();
  }
  std::vector<gadu::FileManager*> files{&ACCESS_SBCT, &ACCESS_EMP, &ACCESS_HSL, &ACCESS_TNM, &ACCESS_OBR, &ACCESS_WQBS};
};

}  // namespace

void ACTEST(std::uint8_t request) {
  OpenTables open;
  if (!syncPayrollEmployee(request)) return;
  if (request == 1) linkAliasWorkers();
}

}  // namespace tevra

namespace {
// From the export table the request comes in GLOBALREQUEST.
void ACTEST_export() { tevra::ACTEST(static_cast<std::uint8_t>(tevra::GlobalRequest())); }
const tevra::ExportProcedure exportPayrollSync("TEVR:ACTEST@FUc", "ACTEST", 4, "Actualizacion de empleados",
                                               &ACTEST_export, false);
}  // namespace

// Other modules call it by this name.
extern "C" void tevra_ACTEST(unsigned char request) { tevra::ACTEST(request); }
