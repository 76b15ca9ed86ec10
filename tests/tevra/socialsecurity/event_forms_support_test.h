// Rows and stand-ins shared by the tests of the event forms and queries: the
// employee, his affiliations, the entity-branch-service combinations, the
// event codes per service and the events themselves; and stand-ins for the
// two selection lists the forms open (the codes of a service and the
// entity-branch-service combinations), which answer what the test chose.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "support/dbtest.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/module.h"

namespace tevra::test::events {

// Replaces the procedure of an exported symbol while it lives (registering
// the symbol when the module has none), so a test decides what a list of
// another procedure answers.
class StandIn {
 public:
  StandIn(const char* symbol, void (*fn)()) {
    entry_ = const_cast<tevra_export*>(tevra::FindExport(symbol));
    if (!entry_) {
      // Lives as long as the table; without a procedure once the test ends,
      // the symbol is again one the module does not offer.
      new tevra::ExportProcedure(symbol, symbol, 3, "", nullptr);
      entry_ = const_cast<tevra_export*>(tevra::FindExport(symbol));
    }
    before_ = entry_->procedure;
    entry_->procedure = fn;
  }
  ~StandIn() { entry_->procedure = before_; }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

 private:
  tevra_export* entry_ = nullptr;
  void (*before_)() = nullptr;
};

// What the stand-in lists saw and answer.
struct Lookups {
  int codeCalls = 0, comboCalls = 0;
  int codeRequest = 0, comboRequest = 0;
  std::string codeService;  // SER:SERVICIO when the code list opened
  std::string pickCode;     // "" cancels
  std::string pickEntity, pickBranch, pickService;  // "" entity cancels
};
inline Lookups& lookups() {
  static Lookups l;
  return l;
}

inline void codeList() {
  Lookups& l = lookups();
  ++l.codeCalls;
  l.codeRequest = static_cast<int>(GLOBALREQUEST.n());
  l.codeService = SER.SERVICIO.clip();
  GLOBALREQUEST = 0;
  if (l.pickCode.empty()) {
    GLOBALRESPONSE = 2;
    return;
  }
  NPS.COD_NOVEDAD = l.pickCode;
  GLOBALRESPONSE = 1;
}

inline void comboList() {
  Lookups& l = lookups();
  ++l.comboCalls;
  l.comboRequest = static_cast<int>(GLOBALREQUEST.n());
  GLOBALREQUEST = 0;
  if (l.pickEntity.empty()) {
    GLOBALRESPONSE = 2;
    return;
  }
  ESV.EMP_SS = l.pickEntity;
  ESV.SUCURSAL = l.pickBranch;
  ESV.SERVICIO = l.pickService;
  GLOBALRESPONSE = 1;
}

class EventsTest : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    lookups() = Lookups{};
    tevra::GLO_NV_AUT.clear();
    GLO.ANO = "2007";
    GLO.MES = "03";
    employee("E1", "PEREZ GOMEZ", "ANA", "43111222");
  }

  static void employee(const char* code, const char* surname, const char* name, const char* document) {
    ACCESS_EMP.PrimeRecord();
    EMP.EMPLEADO = code;
    EMP.APELLIDO = surname;
    EMP.NOMBRE = name;
    EMP.DOCUMENTO = document;
    EMP.CCOSTO = "CC01";
    ASSERT_EQ(ACCESS_EMP.TryInsert(), gadu::Benign) << ACCESS_EMP.errorText();
  }
  static void affiliation(const char* entity, const char* branch, const char* service, const char* employee,
                          double salary) {
    ACCESS_ESE.PrimeRecord();
    ESE.EMP_SS = entity;
    ESE.SUCURSAL = branch;
    ESE.SERVICIO = service;
    ESE.EMPLEADO = employee;
    ESE.SAL_REP = salary;
    ESE.DOCUMENTO = "DOC-" + std::string(employee);
    ASSERT_EQ(ACCESS_ESE.TryInsert(), gadu::Benign) << ACCESS_ESE.errorText();
  }
  static void combination(const char* entity, const char* branch, const char* service) {
    ACCESS_ESV.PrimeRecord();
    ESV.EMP_SS = entity;
    ESV.SUCURSAL = branch;
    ESV.SERVICIO = service;
    ASSERT_EQ(ACCESS_ESV.TryInsert(), gadu::Benign) << ACCESS_ESV.errorText();
  }
  static void service(const char* code, const char* description) {
    ACCESS_SER.PrimeRecord();
    SER.SERVICIO = code;
    SER.DESCRIPCION = description;
    ASSERT_EQ(ACCESS_SER.TryInsert(), gadu::Benign) << ACCESS_SER.errorText();
  }
  static void allowed(const char* service, const char* code) {
    ACCESS_NPS.PrimeRecord();
    NPS.SERVICIO = service;
    NPS.COD_NOVEDAD = code;
    ASSERT_EQ(ACCESS_NPS.TryInsert(), gadu::Benign) << ACCESS_NPS.errorText();
  }
  static void codeName(const char* code, const char* description) {
    ACCESS_SNV.PrimeRecord();
    SNV.COD_NOVEDAD = code;
    SNV.DESCRIPCION = description;
    ASSERT_EQ(ACCESS_SNV.TryInsert(), gadu::Benign) << ACCESS_SNV.errorText();
  }
  static void event(const char* year, const char* month, const char* entity, const char* branch, const char* service,
                    const char* employee, const char* code, double salary = 0) {
    ACCESS_NVS.PrimeRecord();
    NVS.ANO = year;
    NVS.MES = month;
    NVS.EMP_SS = entity;
    NVS.SUCURSAL = branch;
    NVS.SERVICIO = service;
    NVS.EMPLEADO = employee;
    NVS.COD_NOVEDAD = code;
    NVS.SALARIO = salary;
    NVS.VALOR = salary;
    ASSERT_EQ(ACCESS_NVS.TryInsert(), gadu::Benign) << ACCESS_NVS.errorText();
  }
  // The affiliation browse's context: the employee and the highlighted
  // affiliation in their buffers.
  static void context(const char* employee, const char* entity, const char* branch, const char* service) {
    EMP.clear();
    EMP.EMPLEADO = employee;
    ASSERT_EQ(ACCESS_EMP.TryFetch(EMP.EMPLLAVE), gadu::Benign);
    ESE.clear();
    ESE.EMPLEADO = employee;
    ESE.SERVICIO = service;
    ESE.EMP_SS = entity;
    ESE.SUCURSAL = branch;
    ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  }
  // Events of `employee`, in the order they were added.
  static std::vector<std::string> codesOf(const char* employee) {
    std::vector<std::string> codes;
    NVS.clear();
    ACCESS_NVS.Set(NVS.NVSLLAVE0, false);
    while (ACCESS_NVS.Next() == gadu::Benign)
      if (NVS.EMPLEADO.clip() == employee) codes.push_back(NVS.COD_NOVEDAD.clip());
    return codes;
  }

  StandIn codes_{"TEVR:SLCNPS@F", &codeList};
  StandIn combos_{"TEVR:SLCESV@F", &comboList};
};

}  // namespace tevra::test::events
