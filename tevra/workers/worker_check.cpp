// O_VALIDE_SBCT: the check a worker form runs on a new worker. It refuses a
// second registration of an identity number for the same contractor and
// work, offers an alias when the person is registered elsewhere, and on
// acceptance fills the worker's employee code, assignment and defaults.
#include <cstdio>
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

// Sends `statement` to WQBS and answers the first column of every row; a
// statement the database refuses goes to the clipboard and the stop routine.
bool firstColumns(const std::string& statement, std::vector<std::string>& out) {
  const std::string text = rt::clip(statement);
  if (ACCESS_WQBS.Sql(text) != gadu::Benign) {
    rt::SetClipboard(text);
    rt::Stop(std::to_string(static_cast<int>(ACCESS_WQBS.errorCode())) + " WQBS " + ACCESS_WQBS.errorText() + " " +
             text);
    return false;
  }
  while (ACCESS_WQBS.Next() == gadu::Benign) out.push_back(WQBS.CAMPO1.clip());
  return true;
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

  // A person registered already on this contractor and work is refused.
  std::vector<std::string> rows;
  const std::string repeated = "SELECT SBCT.CNSSBCT FROM SBCT  WHERE  SBCT.IDF_SBC = " + FNSQLFMT(identity) +
                               " AND " + " SBCT.IDF_CTR = " + FNSQLFMT(COB.IDF_CTR.str()) + " AND " +
                               " SBCT.CDG_OBR = " + FNSQLFMT(COB.CDG_OBR.str());
  if (!firstColumns(repeated, rows)) return 1;  // nothing checked: nothing accepted
  for (const auto& first : rows) {
    if (first.empty()) continue;
    rt::Message("Trabajador YA existe para el contratista " + SBCT.IDF_CTR.str() + " obra " + SBCT.CDG_OBR.str(),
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
  const std::string registrations = "SELECT SBCT.CNSSBCT FROM SBCT  WHERE  SBCT.IDF_SBC = " + FNSQLFMT(identity) +
                                    " " + " ORDER BY SBCT.CNSSBCT ";
  if (!firstColumns(registrations, rows)) return 1;
  for (const auto& first : rows)
    if (asNumber(first) > 0) ++count;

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
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%03d", count);
    g.NewEmployeeCode = stored + suffix;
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
