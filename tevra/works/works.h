// The procedures of works and contractors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class WINDOWMANAGER;

namespace tevra {
class Frame;
void FRMOBR();     // works form
void BRWOBR();     // works browse
void FRMCTT();     // contractor form
void BRWCTT();     // contractor lists
void BRWCTTS();
void FRMCOB();     // contractor-on-work forms
void FRMCOBCTT();
void BRWOBRCOB();  // central works-and-contractors browse
void BRWCTTCOB();  // contractors per work
void BRWCTTM();    // register of finished contracts
void FRMCTTM();
}  // namespace tevra

// Carries a changed work code into the tables that keep a work code of
// their own (SMR, MVR, CTP, EMP's cost centre, AFC): every row holding the
// old code (letter case and trailing blanks ignored, letters folded as the
// case-ignoring keys fold them: "obra-ñ" is "OBRA-Ñ") gets the new one and
// a new row version, all in one transaction; the progress shows in
// GLO:RIUDATE. Exported as
// "ORIUDATEOBR@Fsbsb". A blank old code rewrites nothing.
void ORIUDATEOBR(const std::string& newCode, const std::string& oldCode);

namespace tevra {
// The same carrying, inside the caller's transaction when one is open (the
// works form stores the work and carries its new code as one change):
// answers why it failed, empty when every row was carried. The caller
// rolls back on a failure; nothing is reported here.
std::string CarryWorkCode(const std::string& newCode, const std::string& oldCode);
// The rows the carrying writes with one statement; GLO:RIUDATE shows the
// first row of each such page.
inline constexpr std::size_t kWorkCodePage = 1000;
// The statements that carry the code through one of those tables on the
// calling thread's engine: the longest stored code between two folded codes
// (the most trailing blanks to seek), the identities of a page (folded code,
// after identity) and its UPDATE (new code; folded code, first and last
// identity).
struct WorkCodeStatements {
  std::string longest;
  std::string page;
  std::string update;
};
WorkCodeStatements WorkCodeStatementsFor(const std::string& table);
}  // namespace tevra

// Finishing the contract of the assignment in COB:RECORD into the register
// of finished contracts. The Confirm forms ask first ("Acepta Finalizacion
// de Obra - Continuar ?"); a declined question puts the focus on the
// window's finishing button. The central browse looks at the workers by SQL
// (the statement is kept in FinishSqlText), the contractors-per-work browse
// by walking SBCT:SBCTLLAVE5.
namespace tevra {
std::string FinishWorkersSql();  // the workers statement for COB:RECORD
void FinishContractBySql(std::string& FinishSqlText, std::int32_t& ActiveWorkerCount);
void FinishContractByKey(std::int32_t& ActiveWorkerCount);
void ConfirmFinishBySql(WINDOWMANAGER& wm, int finishButton, std::string& FinishSqlText,
                        std::int32_t& ActiveWorkerCount);
void ConfirmFinishByKey(WINDOWMANAGER& wm, int finishButton, std::int32_t& ActiveWorkerCount);
// Whether the window may finish contracts, as its lists may change rows:
// not opened to view, and with the change right its own gate read.
bool MayFinishContracts(const Frame& window);
}  // namespace tevra
