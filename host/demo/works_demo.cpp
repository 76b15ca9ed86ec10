// Demo rows of the works, workers and social-security tables.
#include <stdexcept>
#include <string>

#include "gadu/tables/billing.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "host/demo/demo.h"
#include "runtime/values.h"

namespace host::demo {

using namespace gadu;

namespace {

// Opens the file for the rows that follow and primes its record.
FileManager& prime(std::string_view prefix) {
  // Finds the manager by prefix and returns it, so catalogRow can reach the record without a
  // second lookup. Opening is skipped when the file is already open, as most files are primed for
  // several rows.
  FileManager& f = access(prefix);
  if (!f.opened()) f.Open();
  // Starts a new row in the thread's shared record. Whatever the previous row left there is gone,
  // so code that still needs those values must copy them before priming the same file again.
  f.PrimeRecord();
  return f;
}

// Inserts whatever the file's shared record holds at this moment, so it belongs after prime and
// the field assignments. The record stays loaded afterwards, and later steps read from it. A
// refused row throws past the commit in fillWorks.
void add(std::string_view prefix) {
  FileManager& f = access(prefix);
  if (f.TryInsert() != Benign)
    throw std::runtime_error("demo " + std::string(prefix) + ": " + f.errorText());
}

// Dates are kept as day numbers, so subtracting two gives a number of days. Zero stands for no
// date in this data, as the withdrawal of an active worker shows.
std::int64_t day(int y, int m, int d) { return rt::dayNumber(y, m, d); }

// Adds the contractor and then its branch row. The CTT record must still hold the new contractor
// when the branch is saved, since saveContractorBranch is called without arguments.
void contractor(const char* id, const char* name, const char* address, const char* phone,
                std::int64_t entry, const char* vat, const char* rating, const char* trade) {
  prime("CTT");
  CTT.IDF_CTR = id;
  CTT.APL_NMB = name;
  CTT.DRC_CTR = address;
  CTT.TLF_CTR = phone;
  CTT.FCH_ING = entry;
  CTT.FCH_NCM = day(1975, 6, 14);
  CTT.REG_IVA = vat;
  CTT.CLF_CTR = rating;
  CTT.CDG_OFC = trade;
  CTT.CDG_RFT = "03";
  add("CTT");
  // This call reports its failure as a status and does not go through add, so it is turned into an
  // exception here, with the error text taken from the SUC manager.
  if (works::saveContractorBranch() != Benign)
    throw std::runtime_error("demo SUC: " + access("SUC").errorText());
}

// Adds the work and its membership in the works grouping, whose AOB row fillContractorsAndWorks
// has already added. The pep code is stored in FAX_OBR, and worker later copies it from there into
// the employee's CCOSTO.
void work(const char* code, const char* type, const char* description, const char* address,
          const char* city, const char* client, const char* pep, std::int64_t start) {
  prime("OBR");
  OBR.CDG_OBR = code;
  OBR.TIP_OBR = type;
  OBR.DSC_OBR = description;
  OBR.DRC_OBR = address;
  OBR.CIU_OBR = city;
  OBR.TLF_OBR = "6044440000";
  OBR.FAX_OBR = pep;
  OBR.FCH_INI = start;
  OBR.FCH_FNL = day(2027, 12, 31);
  OBR.IDF_CLI = client;
  OBR.FORMAPAGO = "30 DIAS";
  add("OBR");
  prime("AGO");
  AGO.AGR_OBR = billing::kWorksGroupingCode;
  AGO.CDG_OBR = code;
  add("AGO");
}

// Links a contractor to a work by their codes, so both rows should be added before. The parameters
// work and contractor hide the functions of the same names inside this body.
void assignment(const char* work, const char* contractor, std::int64_t value, const char* rating,
                const char* trade) {
  prime("COB");
  COB.CDG_OBR = work;
  COB.IDF_CTR = contractor;
  COB.VLR_CTR = rt::Decimal(value);
  COB.FCH_INI = day(2026, 1, 5);
  COB.FCH_FNL = day(2026, 12, 18);
  COB.CLF_CTR = rating;
  COB.CDG_OFC = trade;
  add("COB");
}

// One registration of a worker on a work, not one human being: two entries may share an id but
// need different employee codes. A withdrawal of 0 means still active. The pointers refer to
// string literals and own nothing. The demo rows are initialised by position, so reordering the
// members would silently move values between fields of the same type.
struct Person {
  const char* id;
  const char* employee;
  const char* surnames;
  const char* names;
  const char* work;
  const char* contractor;
  std::int64_t salary;
  std::int64_t entry;
  std::int64_t withdrawal;
  const char* trade;
};

// Adds three linked rows, each built partly from the one before: SBCT, then EMP from SBCT, then
// HSL from EMP. It also reads the shared VSF and OBR records, so the system variables must be
// loaded and OBR must hold the worker's own work before the call.
void worker(const Person& p) {
  prime("SBCT");
  SBCT.IDF_SBC = p.id;
  SBCT.APELLIDO = p.surnames;
  SBCT.NOMBRE = p.names;
  SBCT.APL_NMB = workers::workerFullName(p.surnames, p.names);
  SBCT.IDF_CTR = p.contractor;
  SBCT.CDG_OBR = p.work;
  SBCT.FCH_ING = p.entry;
  SBCT.FCH_RET = p.withdrawal;
  SBCT.FCH_NCM = day(1990, 3, 21);
  SBCT.DRC_SBC = "CALLE 10 # 43-21";
  SBCT.TLF_SBC = "3001234567";
  // The hours and the TP_CL value come from the system variables loaded by fillPayrollCatalogs:
  // here 8.00 and "0101".
  SBCT.HRS_DIA = VSF.JORNADA.dec();
  SBCT.TP_CL = VSF.TP_CL.clip();
  SBCT.SLR_MNS = rt::Decimal(p.salary);
  SBCT.CDG_CCF = "01";
  SBCT.CDG_OFC = p.trade;
  // A cause is set for withdrawn workers alone; the others keep the primed value. "TC" is one of
  // the causes fillCatalogs adds.
  if (p.withdrawal > 0) SBCT.CDG_CDS = "TC";
  SBCT.FCH_CMF = p.entry;
  SBCT.BANCO = "07";
  SBCT.SUCURSAL = "01";
  SBCT.CTA_BCO = "10020030040";
  SBCT.TP_CONTR = "01";
  SBCT.CODIGOEMP = p.employee;
  SBCT.FCH_MOD = p.entry;
  SBCT.USUARIO = "demo";
  add("SBCT");

  // The payroll employee, as the synchronisation keeps it.
  prime("EMP");
  // The employee code identifies this row, while DOCUMENTO below keeps the person's id. For an
  // alias the two differ: "98765432_001" here and "98765432" there.
  EMP.EMPLEADO = p.employee;
  EMP.APELLIDO = p.surnames;
  EMP.NOMBRE = p.names;
  EMP.FCH_ING = p.entry;
  EMP.FCH_ING2 = p.entry;
  EMP.TIPO_NOMINA = workers::payrollType(SBCT.TP_CL.clip());
  EMP.NOMINA = workers::payrollCode(SBCT.TP_CL.clip());
  EMP.DOCUMENTO = p.id;
  EMP.TIPO_DOC = workers::kEmployeeDocumentType;
  EMP.BANCO = SBCT.BANCO.clip();
  EMP.SUCURSAL = SBCT.SUCURSAL.clip();
  EMP.CTA_BCO = SBCT.CTA_BCO.clip();
  EMP.TIPO_CTA = SBCT.TIPO_CTA.clip();
  EMP.PROP_CTA = SBCT.PROP_CTA.clip();
  // FAX_OBR holds the pep code that work stored, so an employee on "OB-001" gets "PEP-001".
  EMP.CCOSTO = OBR.FAX_OBR.clip();
  // An active employee keeps the primed ESTADO, while FCH_RET below is written in both cases, with
  // 0 for an active one.
  if (p.withdrawal > 0) EMP.ESTADO = workers::kEmployeeWithdrawn;
  EMP.FCH_RET = p.withdrawal;
  EMP.FCH_SAL = p.entry;
  EMP.CDG_CCF = "01";
  EMP.CIUDAD = OBR.CIU_OBR.clip();
  EMP.CIUDAD2 = OBR.CIU_OBR.clip();
  EMP.CIUDAD3 = OBR.CIU_OBR.clip();
  EMP.VLR_CONST = workers::kConstructionValue;
  EMP.GRUPO = workers::kEmployeeDefaultGroup;
  add("EMP");

  // The first salary history row is dated on the entry day. It takes TIPO_NOMINA from EMP, which
  // is still loaded from the insert above.
  prime("HSL");
  HSL.EMPLEADO = p.employee;
  HSL.FECHA = p.entry;
  HSL.SALARIO = static_cast<double>(p.salary);
  HSL.COD_MOTIVO = VSF.COD_MOTIVO.clip();
  HSL.TIPO_NOMINA = EMP.TIPO_NOMINA.clip();
  add("HSL");
}

// Adds a row to a catalog that has one code field, given by name. Files keyed by two codes, such
// as NOM and BCU, are filled field by field instead.
void catalogRow(const char* prefix, const char* codeField, const char* code, const char* name) {
  FileManager& f = prime(prefix);
  Record& r = f.record();
  *r.field(codeField) = code;
  // The name is stored when the file has a DESCRIPCION field and is dropped otherwise.
  if (Field* d = r.field("DESCRIPCION")) *d = name;
  add(prefix);
}

// Adds the affiliation and its entry event. Besides the arguments it reads three shared records
// that must already be loaded: EMP for this same person, CAT for the period and PSS for the event
// code.
void affiliation(const char* entity, const char* branch, const char* service, const Person& p,
                 double salary, const char* workCentre) {
  prime("ESE");
  ESE.EMP_SS = entity;
  ESE.SUCURSAL = branch;
  ESE.SERVICIO = service;
  ESE.EMPLEADO = p.employee;
  ESE.F_VIGENCIA = p.entry;
  ESE.SAL_REP = salary;
  ESE.SAL_ANT = salary;
  ESE.SAL_INT = socialsecurity::kIntegralNo;
  ESE.CODIGO_CT = workCentre;
  ESE.DOCUMENTO = p.id;
  add("ESE");

  // Its entry event in the demo period.
  prime("NVS");
  NVS.ANO = CAT.ANO.clip();
  NVS.MES = CAT.MES.clip();
  NVS.EMP_SS = entity;
  NVS.SUCURSAL = branch;
  NVS.SERVICIO = service;
  NVS.EMPLEADO = p.employee;
  // The code comes from the parameters, not from a literal, so the event follows whatever
  // NOVED_ING holds, here "ING".
  NVS.COD_NOVEDAD = PSS.NOVED_ING.clip();
  NVS.F_INI = p.entry;
  // Counts both the entry day and the last day of the period, hence the plus one. An entry on 13
  // January in a period ending on the 31st gives 31 - 13 + 1 = 19 days.
  NVS.DIAS = CAT.F_FIN.n() - p.entry + 1;
  NVS.SALARIO = salary;
  NVS.VALOR = salary;
  NVS.CODIGO_CT = workCentre;
  // Copies from the EMP record, so a stale employee there would put another person's data on this
  // event. The fields assigned below are set after the copy and keep their own values.
  socialsecurity::copyEmployeeSnapshot(NVS, EMP);
  NVS.USUARIO = "demo";
  NVS.DOCUMENTO = p.id;
  // CNSCAT is not assigned by the demo; its value comes from the period row that
  // fillPeriodAndAffiliations reads back before calling here.
  NVS.CNSCAT = CAT.CNSCAT.n();
  NVS.TIPO_PLANILLA = CAT.TIPO_PLANILLA.clip();
  add("NVS");
}

// Reads into SBCT the worker `id` registered with `contractor` on `work`.
void readWorker(const char* contractor, const char* work, const char* id) {
  // Clearing first keeps values of an earlier row out of the key. All three fields are needed:
  // contractor "900456789" has person "98765432" on both works, and the work tells the two rows
  // apart.
  SBCT.clear();
  SBCT.IDF_CTR = contractor;
  SBCT.CDG_OBR = work;
  SBCT.IDF_SBC = id;
  if (access("SBCT").TryFetch(SBCT.SBCTLLAVE5) != Benign) throw std::runtime_error("demo SBCT");
}

// Reads into EMP the payroll employee `employee`.
void readEmployee(const char* employee) {
  // The lookup is by employee code and not by the person's id, so "98765432" and "98765432_001"
  // read two different rows.
  EMP.clear();
  EMP.EMPLEADO = employee;
  if (access("EMP").TryFetch(EMP.EMPLLAVE) != Benign) throw std::runtime_error("demo EMP");
}

// The demo's workers. The same person on two works of one contractor is an
// alias.
struct People {
  Person maria, jose, joseAlias, luis;
};
// Built on the first call and shared afterwards, so fillWorkers and fillPeriodAndAffiliations work
// from the same persons, dates and salaries.
const People& people() {
  static const People p{
      {"1017123456", "1017123456", "LOPEZ RUIZ", "MARIA FERNANDA", "OB-001",
       "71234567", 1800000, day(2026, 1, 13), 0, "ALB"},
      {"98765432", "98765432", "RESTREPO ÑUSTES", "JOSE DAVID", "OB-001",
       "900456789", 1423500, day(2026, 1, 8), 0, "AYU"},
      {"98765432", "98765432_001", "RESTREPO ÑUSTES", "JOSE DAVID", "OB-002",
       "900456789", 1423500, day(2026, 1, 20), 0, "AYU"},
      {"80111222", "80111222", "MARTINEZ", "LUIS ALBERTO", "OB-002", "900456789",
       1500000, day(2026, 1, 12), day(2026, 1, 30), "ELE"}};
  return p;
}

// Has to run first: it leaves the VSF record loaded, and worker takes hours, TP_CL and COD_MOTIVO
// from it. No later step primes VSF again.
void fillPayrollCatalogs() {
  // System variables, payroll, banks and contract types.
  prime("VSF");
  VSF.CIUDAD = "05001";
  // Parsed from text, so the amount is an exact decimal. Two of the demo's workers earn exactly
  // this figure.
  VSF.SAL_MIN = rt::Decimal::parse("1423500.00");
  VSF.JORNADA = rt::Decimal::parse("8.00");
  VSF.TP_CL = "0101";
  VSF.COD_MOTIVO = "01";
  VSF.CDG_CPF = "HE01";
  VSF.TIPO = billing::kOvertimeType;
  VSF.MNJ_INDEPENDIENTES = billing::kIndependentsNotHandled;
  add("VSF");
  catalogRow("TNM", "TIPO_NOMINA", "01", "QUINCENAL");
  // Uses the payroll type "01" added just above, as BCU below uses the bank "07".
  prime("NOM");
  NOM.TIPO_NOMINA = "01";
  NOM.NOMINA = "01";
  NOM.DESCRIPCION = "OBRA QUINCENAL";
  add("NOM");
  catalogRow("BCO", "BANCO", "07", "BANCO DE LA MONTAÑA");
  prime("BCU");
  BCU.BANCO = "07";
  BCU.SUCURSAL = "01";
  BCU.DESCRIPCION = "OFICINA PRINCIPAL";
  add("BCU");
  catalogRow("CTB", "TP_CONTR", "01", "OBRA O LABOR");
}

// Runs from the referenced rows to the referring ones: grouping, contractors, works, then
// assignments. The clients, cities and trades named here come from fillCatalogs.
void fillContractorsAndWorks() {
  // The works grouping every confirmed work joins.
  prime("AOB");
  AOB.AGR_OBR = billing::kWorksGroupingCode;
  AOB.DSC_AOB = billing::kWorksGroupingName;
  add("AOB");

  // Contractors (each with its branch mirror row) and works.
  contractor("71234567", "GOMEZ PEREZ JUAN CARLOS", "CARRERA 50 # 45-12", "6042345678",
             day(2025, 2, 3), std::string(works::kVatSimplificado).c_str(),
             std::string(works::kRatingExcelente).c_str(), "ALB");
  // The temporary strings live until the end of the full call expression, so their c_str pointers
  // stay valid while contractor runs. It must not keep those pointers.
  contractor("900456789", "CONSTRUCCIONES EL ROBLE Y ASOCIADOS",
             "AVENIDA CALLE 26 # 68-91 BODEGA 4", "6013456789", day(2024, 8, 1),
             std::string(works::kVatComun).c_str(), std::string(works::kRatingBueno).c_str(),
             "ELE");
  work("OB-001", "A", "EDIFICIO LOS PINOS", "CALLE 10 SUR # 48-30", "05001", "800123456", "PEP-001",
       day(2026, 1, 5));
  work("OB-002", "P", "CENTRO COMERCIAL LA SABANA", "AUTOPISTA NORTE # 170-20", "11001", "860000002",
       "PEP-002", day(2026, 1, 12));
  // The second contractor is assigned to both works, which is what lets one person be registered
  // twice with it, as the alias needs.
  assignment("OB-001", "71234567", 180000000, "E", "ALB");
  assignment("OB-001", "900456789", 450000000, "B", "ELE");
  assignment("OB-002", "900456789", 320000000, "B", "ELE");
}

void fillWorkers() {
  // The names bind by position to the members of People, so their order has to follow the struct.
  const auto& [maria, jose, joseAlias, luis] = people();
  // Workers on those assignments, with their payroll employees.
  for (const Person* p : {&maria, &jose, &joseAlias, &luis}) {
    // Loads the worker's own work, because worker copies its city and pep code. Without this, OBR
    // would still hold "OB-002", the last work added, and employees on "OB-001" would get
    // "PEP-002" and city "11001".
    OBR.clear();
    OBR.CDG_OBR = p->work;
    access("OBR").TryFetch(OBR.OBRLLAVE);
    worker(*p);
  }
  // The alias points at the first registration of the person with the contractor.
  readWorker("900456789", "OB-001", "98765432");
  // Copied to a local variable because the next readWorker overwrites the shared SBCT record.
  const std::int64_t first = SBCT.CNSSBCT.n();
  readWorker("900456789", "OB-002", "98765432");
  // The record now holds the registration on "OB-002", so the link is written to the alias and the
  // first registration stays as it was.
  SBCT.CNSSBCT_OR = first;
  if (access("SBCT").TryUpdate() != Benign)
    throw std::runtime_error("demo SBCT: " + access("SBCT").errorText());
  // The same link on the payroll side, made by employee code: "98765432_001" points to "98765432".
  readEmployee("98765432_001");
  EMP.EMPLEADO_OR = "98765432";
  if (access("EMP").TryUpdate() != Benign)
    throw std::runtime_error("demo EMP: " + access("EMP").errorText());

  // The withdrawn worker's row in the register of withdrawals.
  readWorker("900456789", "OB-002", "80111222");
  prime("SMR");
  // Must follow prime, which would wipe the copied values, and needs SBCT to hold the withdrawn
  // worker read just above.
  workers::copyWorkerByName(SMR, SBCT);
  // These three codes are the entities fillSocialSecurity adds afterwards for health, pensions and
  // risks.
  SMR.EPS = "10";
  SMR.AFP = "20";
  SMR.ARP = "30";
  SMR.DSC_OBR = "CENTRO COMERCIAL LA SABANA";
  add("SMR");
}

void fillSocialSecurity() {
  // Social security: parameters, events, services, entities, work centres.
  prime("PSS");
  // These codes must agree with the events list below. PSS also stays loaded after the insert, and
  // affiliation reads NOVED_ING from it later.
  PSS.NOVED_ING = "ING";
  PSS.NOVED_RET = "RET";
  PSS.NOVED_TRA = "TDE";
  PSS.NOVED_TAE = "TAE";
  PSS.NOVED_VSP = "VSP";
  PSS.NOVED_VST = "VST";
  PSS.NOVED_IGE = "IGE";
  PSS.NOVED_LMA = "LMA";
  add("PSS");
  const struct {
    const char* code;
    const char* name;
  } events[] = {{"ING", "Ingreso"},
                {"RET", "Retiro"},
                {"TDE", "Traslado desde otra"},
                {"TAE", "Traslado a otra"},
                {"VSP", "Variacion permanente sal"},
                {"VST", "Variacion transitoria sal"},
                {"IGE", "Incapacidad general"},
                {"LMA", "Licencia de maternidad"}};
  for (const auto& e : events) catalogRow("SNV", "COD_NOVEDAD", e.code, e.name);

  const struct {
    const char* code;
    const char* name;
    std::string_view kind;
    int workCentre;
    const char* entity;
    const char* entityName;
  } services[] = {
      {"01", "Salud", socialsecurity::kServiceHealth, 0, "10", "EPS VIDA SANA"},
      {"02", "Pensiones", socialsecurity::kServicePensions, 0, "20", "FONDO DE PENSIONES FUTURO"},
      {"03", "Riesgos Profesionales", socialsecurity::kServiceRisks, 1, "30",
       "ADMINISTRADORA DE RIESGOS PROTECCION LABORAL"}};
  // Each service brings one entity, its permitted events and a branch row per contractor.
  for (const auto& s : services) {
    prime("SER");
    SER.SERVICIO = s.code;
    SER.DESCRIPCION = s.name;
    SER.TIPO = s.kind;
    SER.CON_CT = s.workCentre;
    add("SER");
    catalogRow("ESS", "EMP_SS", s.entity, s.entityName);
    for (const char* code : {"ING", "RET", "TDE", "TAE", "VSP", "VST", "IGE", "LMA"}) {
      const std::string c = code;
      // Events IGE and LMA belong to health alone. Health therefore gets eight NPS rows and the
      // other two services six each, 20 in all. The std::string makes the test compare text and
      // not pointers.
      if ((c == "IGE" || c == "LMA") && s.kind != socialsecurity::kServiceHealth) continue;
      prime("NPS");
      NPS.SERVICIO = s.code;
      NPS.COD_NOVEDAD = code;
      NPS.COLUMNA = 15;
      add("NPS");
    }
    // The branch codes are the contractors' ids, which is how an affiliation can pass a worker's
    // contractor as its branch.
    for (const char* branch : {"71234567", "900456789"}) {
      prime("ESV");
      ESV.EMP_SS = s.entity;
      ESV.SUCURSAL = branch;
      ESV.SERVICIO = s.code;
      // Health takes 12.5; of the others, the service with a work centre takes 6.96 and the
      // remaining one, pensions, 16.0.
      ESV.APORTE = s.kind == socialsecurity::kServiceHealth ? 12.5 : (s.workCentre ? 6.96 : 16.0);
      ESV.APORTE_TR = s.kind == socialsecurity::kServiceRisks ? 0.0 : 4.0;
      add("ESV");
    }
  }
  const struct {
    const char* code;
    const char* name;
    double rate;
  } workCentres[] = {{"1", "RIESGO I OFICINAS", 0.522}, {"5", "RIESGO V CONSTRUCCION", 6.96}};
  // Code "5" is the work centre given to the risk affiliations, and its rate of 6.96 equals the
  // one set for that service above.
  for (const auto& w : workCentres) {
    prime("CTR");
    CTR.CODIGO_CT = w.code;
    CTR.DESCRIPCION = w.name;
    CTR.APORTE = w.rate;
    CTR.CODIGO_CT_EQ = w.code;
    add("CTR");
  }
}

// Code "01" is the fund that worker has already written on the workers and employees, so the two
// must stay equal.
void fillFund() {
  // Compensation fund and its family-subsidy parameters.
  prime("CCFF");
  CCFF.CDG_CCF = "01";
  CCFF.DSC_CCF = "CAJA DE COMPENSACION FAMILIAR ANDINA";
  CCFF.DRC_CCF = "CARRERA 48 # 20-114";
  CCFF.CIU_UBC = "05001";
  CCFF.NRO_TLF = "6045112233";
  add("CCFF");
  prime("PSF");
  PSF.CDG_CCF = "01";
  PSF.FCH_SBS = day(2026, 1, 1);
  PSF.SBS_BNF = rt::Decimal(64000);
  // Four times the SAL_MIN of the system variables: 4 x 1423500 = 5694000. It is a separate
  // literal and does not follow a change there.
  PSF.MXM_SLR = rt::Decimal(5694000);
  PSF.DIA_MIN = 96.0;
  PSF.MES_RET = 3;
  add("PSF");
}

// Comes last because it needs the employees, the PSS record, and the entities and branches to be
// in place.
void fillPeriodAndAffiliations() {
  const People& d = people();
  // The open period, and the affiliations of the active workers with their
  // entry events.
  prime("CAT");
  CAT.ANO = "2026";
  CAT.MES = "01";
  CAT.DESCRIPCION = "Enero 2026";
  CAT.F_INI = day(2026, 1, 1);
  CAT.F_FIN = day(2026, 1, 31);
  CAT.F_LGAP = day(2026, 2, 2);
  CAT.F_LPAP = day(2026, 2, 2);
  CAT.TIPO_PLANILLA = socialsecurity::kPlanillaNormales;
  add("CAT");
  // Reads the new period back by its key, so that CAT holds the row as stored, including CNSCAT,
  // for the events that follow.
  CAT.clear();
  CAT.ANO = "2026";
  CAT.MES = "01";
  CAT.TIPO_PLANILLA = socialsecurity::kPlanillaNormales;
  if (access("CAT").TryFetch(CAT.CATLLAVE) != Benign) throw std::runtime_error("demo CAT");
  // The alias and the withdrawn worker get no affiliations. Two workers with three services each
  // give six ESE and six NVS rows.
  for (const Person* p : {&d.maria, &d.jose}) {
    // Needed for each worker, since affiliation copies employee data from EMP, which would
    // otherwise still hold the last employee read.
    readEmployee(p->employee);
    const double salary = static_cast<double>(p->salary);
    // The entity and service codes pair up as in the services table. A work centre is passed for
    // risks alone, the service marked there as having one.
    affiliation("10", p->contractor, "01", *p, salary, "");
    affiliation("20", p->contractor, "02", *p, salary, "");
    affiliation("30", p->contractor, "03", *p, salary, "5");
  }
}

}  // namespace

// The order matters because the steps hand over loaded records as well as rows: VSF goes from the
// first to the workers, and PSS from social security to the affiliations. An exception in any step
// skips the commit.
void fillWorks() {
  Transaction tx;
  fillPayrollCatalogs();
  fillContractorsAndWorks();
  fillWorkers();
  fillSocialSecurity();
  fillFund();
  fillPeriodAndAffiliations();
  tx.commit();
}

}  // namespace host::demo
