// O_VALIDE_SBCT: the check a worker form runs on a new worker. It refuses a
// second registration of an identity number for the same contractor and
// work, offers an alias when the person is registered elsewhere, and on
// acceptance fills the worker's employee code, assignment and defaults.
#include <cstdio>
#include <set>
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

// Sends `statement` to WQBS and answers the first two columns of every row;
// a statement the database refuses goes to the clipboard and the stop
// routine.
struct ResultRow {
  std::string first, second;
};
// A statement refused while its rows are read is refused as well: the rows
// read so far answer nothing.
bool resultRows(const std::string& statement, std::vector<ResultRow>& out) {
  const std::string text = rt::clip(statement);
  gadu::FileManager& wqbs = ACCESS_WQBS;
  bool refused = wqbs.Sql(text) != gadu::Benign;
  if (!refused) {
    while (wqbs.Next() == gadu::Benign) out.push_back({WQBS.CAMPO1.clip(), WQBS.CAMPO2.clip()});
    refused = wqbs.errorCode() == gadu::Err::Sql;
  }
  if (refused) {
    StopRefusedStatement(wqbs, "WQBS", text);
  }
  return !refused;
}

long long asNumber(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::uint8_t O_VALIDE_SBCT() {
  ThreadGlobals& g = Globals();
  std::uint8_t result = 0;
  const std::string identity = SBCT.IDF_SBC.str();  // the literal keeps what is stored

  // A person registered already on this contractor and work is refused; the
  // message names the assignment the check looked at.
  std::vector<ResultRow> rows;
  const std::string repeated = "SELECT SBCT.CNSSBCT FROM SBCT  WHERE  SBCT.IDF_SBC = " + FNSQLFMT(identity) +
                               " AND " + " SBCT.IDF_CTR = " + FNSQLFMT(COB.IDF_CTR.str()) + " AND " +
                               " SBCT.CDG_OBR = " + FNSQLFMT(COB.CDG_OBR.str());
  if (!resultRows(repeated, rows)) return 1;  // nothing checked: nothing accepted
  for (const auto& row : rows) {
    if (row.first.empty()) continue;
    rt::Message("Trabajador YA existe para el contratista " + COB.IDF_CTR.str() + " obra " + COB.CDG_OBR.str(),
                " Atencion " + g.SavedWorkerId.clip() + " " + SBCT.APL_NMB.clip(), rt::Icon::Question, rt::BUTTON_OK,
                rt::BUTTON_OK);
    return 1;
  }

  // The identity number is stored with at most 12 characters, and the
  // employee code is made from it as stored.
  const std::string stored = rt::clip(rt::u8cut(SBCT.IDF_SBC.clip(), 12));
  g.NewEmployeeCode = stored;
  int count = 0;
  rows.clear();
  const std::string registrations = "SELECT SBCT.CNSSBCT,SBCT.CODIGOEMP FROM SBCT  WHERE  SBCT.IDF_SBC = " +
                                    FNSQLFMT(identity) + " " + " ORDER BY SBCT.CNSSBCT ";
  if (!resultRows(registrations, rows)) return 1;
  std::set<std::string> codes;  // the employee codes the person's registrations hold
  for (const auto& row : rows) {
    if (asNumber(row.first) <= 0) continue;
    ++count;
    codes.insert(rt::upper(row.second));
  }

  if (count > 0) {
    const int answer = rt::Message(" Este Trabajador " + SBCT.IDF_SBC.clip() + " ya existe para Otras Obras |" +
                                       " Para Otros Contratstas, |",
                                   "Sera Creado como Alias | Continua : ? ", rt::Icon::Information,
                                   rt::BUTTON_YES | rt::BUTTON_CANCEL, rt::BUTTON_YES);
    if (answer != rt::BUTTON_YES) {
      result = 1;
      rt::Message("Trabajador YA existe " + SBCT.IDF_SBC.clip() + " " + SBCT.APL_NMB.clip(), "NO SE CREO COMO ALIAS",
                  rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
      return result;
    }
    // The first suffix that none of the person's registrations holds: a
    // registration deleted or a code changed leaves gaps that a count
    // would step on.
    for (int n = 1;; ++n) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "_%03d", n);
      if (!codes.count(rt::upper(stored + suffix))) {
        g.NewEmployeeCode = stored + suffix;
        break;
      }
    }
  }

  // Accepted.
  g.SavedWorkerId = stored;
  SBCT.CODIGOEMP = g.NewEmployeeCode;
  SBCT.IDF_SBC = g.SavedWorkerId.clip();
  SBCT.CDG_OBR = COB.CDG_OBR;
  SBCT.IDF_CTR = COB.IDF_CTR;
  SBCT.HRS_DIA = VSF.JORNADA;
  SBCT.SLR_MNS = VSF.SAL_MIN.dec().rescaled(0);  // the worker's salary has no cents
  SBCT.TP_CL = VSF.TP_CL;
  return result;
}

}  // namespace tevra

namespace {
// From the export table the answer comes back in GLOBALRESPONSE.
void O_VALIDE_SBCT_export() { tevra::SetGlobalResponse(tevra::O_VALIDE_SBCT()); }
const tevra::ExportProcedure exportWorkerCheck("O_VALIDE_SBCT@F", "O_VALIDE_SBCT", 4, "Validacion de trabajador nuevo",
                                               &O_VALIDE_SBCT_export, false);
}  // namespace

// Other modules call it by this name.
extern "C" unsigned char tevra_O_VALIDE_SBCT() { return tevra::O_VALIDE_SBCT(); }
