// Rows and stand-ins for the worker forms and the workers browse tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "support/works_rows.h"
#include "runtime/values.h"
#include "tevra/frame/exports.h"

namespace tevra::test::workerforms {

// Day numbers are what the date columns hold, so dates can be compared as plain integers. The
// narrowing cast suits the 32-bit parameters of the helpers below.
inline std::int32_t day(int y, int m, int d) { return static_cast<std::int32_t>(rt::dayNumber(y, m, d)); }

// Returns void because ASSERT_EQ needs it. A failed insert ends this function alone: the caller
// goes on, with the failure recorded.
inline void insert(gadu::FileManager& f) { ASSERT_EQ(f.TryInsert(), gadu::Benign) << f.errorText(); }

// Takes the values as text so that a test can choose their decimals, and clears the buffer
// afterwards to make the windows read the stored row.
inline void systemVariables(const char* jornada, const char* salary, const char* payroll) {
  ACCESS_VSF.PrimeRecord();
  VSF.JORNADA = jornada;
  VSF.SAL_MIN = salary;
  VSF.TP_CL = payroll;
  VSF.COD_MOTIVO = "01";
  insert(ACCESS_VSF);
  VSF.clear();
}

using tevra::test::contractor;
using tevra::test::work;

// Writes the joining row alone; add the work and the contractor separately where a window has to
// show them.
inline void assignment(const char* workCode, const char* contractorId) {
  ACCESS_COB.PrimeRecord();
  COB.CDG_OBR = workCode;
  COB.IDF_CTR = contractorId;
  insert(ACCESS_COB);
}

// Contractor 900 assigned to work OB1, where the forms' workers go.
inline void contractorOnWork() {
  contractor("900", "CONSTRUCCIONES SA");
  work("OB1", "EDIFICIO CENTRAL");
  assignment("OB1", "900");
}

// What the worker-per-work form's caller leaves: the highlighted
// assignment, its contractor and its work, read into their buffers.
inline void highlightAssignment(const char* workCode, const char* contractorId) {
  COB.clear();
  COB.CDG_OBR = workCode;
  COB.IDF_CTR = contractorId;
  ASSERT_EQ(ACCESS_COB.TryFetch(COB.COBLLAVE), gadu::Benign);
  CTT.clear();
  CTT.IDF_CTR = contractorId;
  ASSERT_EQ(ACCESS_CTT.TryFetch(CTT.CTTLLAVE), gadu::Benign);
  OBR.clear();
  OBR.CDG_OBR = workCode;
  ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
}

// Both codes may be blank, which registers the pair carried by a worker without bank details.
inline void branch(const char* bank, const char* branchCode) {
  ACCESS_BCU.PrimeRecord();
  BCU.BANCO = bank;
  BCU.SUCURSAL = branchCode;
  insert(ACCESS_BCU);
}

inline void payrollType(const char* type) {
  ACCESS_TNM.PrimeRecord();
  TNM.TIPO_NOMINA = type;
  insert(ACCESS_TNM);
}

// Does not add the type it names, so a payroll can be stored whose type is unregistered.
inline void payroll(const char* type, const char* code) {
  ACCESS_NOM.PrimeRecord();
  NOM.TIPO_NOMINA = type;
  NOM.NOMINA = code;
  insert(ACCESS_NOM);
}

// Filled by position, as in {"300", "ALVAREZ", "ZOE", "C2", "OB1"}; the last two members may be
// left off, giving no employee and no withdrawal.
struct WorkerRow {
  const char* id;
  const char* surnames;
  const char* names;
  const char* contractor;
  const char* work;
  const char* employee = "";
  std::int32_t withdrawn = 0;
};

// Adds the worker and leaves it in SBCT, as a list does before its form.
inline void worker(const WorkerRow& w) {
  ACCESS_SBCT.PrimeRecord();
  SBCT.IDF_SBC = w.id;
  SBCT.APELLIDO = w.surnames;
  SBCT.NOMBRE = w.names;
  // Built by the program's own function, so the stored name has the form "GOMEZ ANA" that the
  // lists sort by.
  SBCT.APL_NMB = gadu::workers::workerFullName(w.surnames, w.names);
  SBCT.IDF_CTR = w.contractor;
  SBCT.CDG_OBR = w.work;
  SBCT.CODIGOEMP = w.employee;
  SBCT.FCH_RET = static_cast<std::int64_t>(w.withdrawn);
  insert(ACCESS_SBCT);
}

// Holds copies, because the next read overwrites SBCT. The order of the members must match the
// braces in workersWithId.
struct StoredWorker {
  std::int64_t consecutive = 0;
  std::string contractor, work, employee, fullName, user, payroll;
  std::int64_t modified = 0, withdrawn = 0;
  std::string hours, salary;
};

// The stored workers with this identity number, in consecutive order.
inline std::vector<StoredWorker> workersWithId(const char* id) {
  std::vector<StoredWorker> out;
  // Clears the rest of the key, so that reading starts at the first worker with this number. A
  // blank id is valid and finds the workers saved without one.
  SBCT.clear();
  SBCT.IDF_SBC = id;
  ACCESS_SBCT.Set(SBCT.SBCTLLAVE);
  // Equal numbers stand together in this key, so the first different one ends the search.
  while (ACCESS_SBCT.Next() == gadu::Benign && SBCT.IDF_SBC == id)
    out.push_back({SBCT.CNSSBCT.n(), SBCT.IDF_CTR.clip(), SBCT.CDG_OBR.clip(), SBCT.CODIGOEMP.clip(),
                   SBCT.APL_NMB.clip(), SBCT.USUARIO.clip(), SBCT.TP_CL.clip(), SBCT.FCH_MOD.n(), SBCT.FCH_RET.n(),
                   rt::trim(SBCT.HRS_DIA.str()), rt::trim(SBCT.SLR_MNS.str())});
  return out;
}

// Also filled by position, by withdrawalRows.
struct StoredWithdrawal {
  std::int64_t consecutive = 0, withdrawn = 0;
  std::string id, work, health, risk, pension, workName;
};

// Reads the whole register in key order. It leaves the SMR buffer changed.
inline std::vector<StoredWithdrawal> withdrawalRows() {
  std::vector<StoredWithdrawal> out;
  SMR.clear();
  ACCESS_SMR.Set(SMR.SMRLLAVE1);
  while (ACCESS_SMR.Next() == gadu::Benign)
    out.push_back({SMR.CNSSBCT.n(), SMR.FCH_RET.n(), SMR.IDF_SBC.clip(), SMR.CDG_OBR.clip(), SMR.EPS.clip(),
                   SMR.ARP.clip(), SMR.AFP.clip(), SMR.DSC_OBR.clip()});
  return out;
}

// The stand-ins installed so far: each symbol's export calls the function
// that the last test to install one there gave (tests of several files may
// stand in for the same sibling procedure in one program).
struct StandInSlot {
  std::string symbol;
  void (*fn)() = nullptr;
};
inline std::vector<StandInSlot>& standInSlots() {
  static std::vector<StandInSlot> slots;
  return slots;
}
template <std::size_t N>
void standInCall() {
  standInSlots()[N].fn();
}

// Installs `fn` under `symbol` unless the module has a procedure of its own
// there; kept for the program's life.
inline void standIn(const char* symbol, void (*fn)()) {
  static std::vector<std::unique_ptr<ExportProcedure>> kept;
  static void (*const calls[])() = {&standInCall<0>, &standInCall<1>, &standInCall<2>, &standInCall<3>,
                                     &standInCall<4>, &standInCall<5>, &standInCall<6>, &standInCall<7>};
  std::vector<StandInSlot>& slots = standInSlots();
  for (StandInSlot& s : slots)
    if (s.symbol == symbol) {
      s.fn = fn;
      return;
    }
  if (FindExport(symbol)) return;
  ASSERT_LT(slots.size(), std::size(calls)) << "more stand-ins than calls for them";
  slots.push_back({symbol, fn});
  kept.push_back(std::make_unique<ExportProcedure>(symbol, symbol, 0, "", calls[slots.size() - 1]));
}

}  // namespace tevra::test::workerforms
