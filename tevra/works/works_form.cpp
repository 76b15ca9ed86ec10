// FRMOBR: the works form. A new work is of type "A"; the type, city and
// client are looked up in their catalogs and the coordinator, director and
// storekeeper among the workers, whose names are read by SQL when a work is
// opened; changing the code of an existing work is warned about; and every
// confirmed work joins the works grouping "OBDC".
#include <cstdint>
#include <string>

#include "gadu/db.h"
#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "kajto/kajto.h"
#include "roth/roth.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/works.h"
#include "tevra/works/works.h"

namespace tevra {

namespace {

constexpr const char* kWorksGrouping = "OBDC";
constexpr const char* kWorksGroupingName = "Agrupacion de Obras";

// Dispatch numbers of the lists the form looks codes up in.
enum : int { kWorkTypes = 1, kCities = 2, kWorkers = 3, kClients = 5 };

class WorksForm : public FormFrame {
 public:
  WorksForm()
      : FormFrame({.procedureKey = "Tevr:FrmOBR",
                   .window = &res::TEVRA023(),
                   .table = "OBR",
                   .insertText = "Insertando Obras",
                   .changeText = "Cambiando Obras",
                   .rightsList = {"?OBR:CDG_OBR", "?OBR:TIP_OBR", "?CallLookup:6", "?OBR:DSC_OBR", "?OBR:DRC_OBR",
                                  "?OBR:CIU_OBR", "?CallLookup:2", "?OBR:TLF_OBR", "?OBR:FAX_OBR", "?Button5",
                                  "?Button6", "?OBR:IDF_COO", "?CallLookup:3", "?OBR:IDF_DTR", "?CallLookup:4",
                                  "?OBR:IDF_CLI", "?CallLookup", "?OBR:IDF_ALM", "?CallLookup:5", "?OBR:FORMAPAGO",
                                  "?OBR:SOCIEDAD", "?OBR:ORGCOMPRAS", "?OK", "?Cancel", "?Help"},
                   .history = &HistoryRecord("OBR"),
                   .historyFields = {{"?OBR:CDG_OBR", 1},
                                     {"?OBR:TIP_OBR", 2},
                                     {"?OBR:DSC_OBR", 3},
                                     {"?OBR:DRC_OBR", 4},
                                     {"?OBR:CIU_OBR", 5},
                                     {"?OBR:TLF_OBR", 6},
                                     {"?OBR:FAX_OBR", 7},
                                     {"?OBR:FCH_INI", 8},
                                     {"?OBR:FCH_FNL", 9},
                                     {"?OBR:IDF_COO", 10},
                                     {"?OBR:IDF_DTR", 11},
                                     {"?OBR:IDF_CLI", 12},
                                     {"?OBR:IDF_ALM", 13},
                                     {"?OBR:FORMAPAGO", 14},
                                     {"?OBR:SOCIEDAD", 15},
                                     {"?OBR:ORGCOMPRAS", 16}}}) {
    Calls = {{kWorkTypes, BRWTIO}, {kCities, BRWCIU}, {kClients, BRWCLI}};
    CallSymbols = {{kWorkers, "TEVR:BRWSBCT@F"}};
    locals_.add("LOC:COO", COO, 30);
    locals_.add("LOC:DTR", DTR, 35);
    locals_.add("LOC:ALM", ALM, 35);
  }

  void PrimeFields() override {
    OBR.TIP_OBR = gadu::works::kNewWorkType;
    FormFrame::PrimeFields();
  }

  // The tables the form reads besides its own, and the two required
  // workers (not required while there are no workers at all).
  void OpeningCode() override {
    RELATE_AGO.SetOpenRelated();
    RELATE_AGO.Open();
    RELATE_CIU.SetOpenRelated();
    RELATE_CIU.Open();
    RELATE_TIO.Open();
    ACCESS_CLI.Open();
    ACCESS_SBCT.Open();
    ACCESS_AOB.Open();
    lookupsOpened_ = true;

    directorRequired_ = storekeeperRequired_ = true;
    ACCESS_SBCT.Set(SBCT.SBCTLLAVE, false);
    gadu::Record saved(SBCT.def());
    saved = SBCT;
    // Not required only when there are no workers; when that cannot be
    // read they stay required and the form says why.
    if (ACCESS_SBCT.Next() != gadu::Benign && !ReportFailedRead(ACCESS_SBCT))
      directorRequired_ = storekeeperRequired_ = false;
    static_cast<gadu::Record&>(SBCT) = saved;
  }

  int Ask() override {
    if (REQUEST != InsertRecord) {
      Globals().SavedWorkCode = OBR.CDG_OBR.clip();
      title(CIU, CIU.CIUDAD, OBR.CIU_OBR, CIU.CIULLAVE);
      title(TIO, TIO.TIP_OBR, OBR.TIP_OBR, TIO.TIOLLAVE);
      title(CLI, CLI.IDF_CLI, OBR.IDF_CLI, CLI.CLILLAVE);
      COO = workerName(OBR.IDF_COO, 30);
      ALM = workerName(OBR.IDF_ALM, 35);
      DTR = workerName(OBR.IDF_DTR, 35);
      if (Window) Window->display();
    }
    return FormFrame::Ask();
  }

  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    const int c = ACCEPTED();
    if (!c) return answer;
    if (c == Control("?OBR:CDG_OBR")) {
      if (REQUEST == ChangeRecord && !InAcceptAll() && OBR.CDG_OBR.clip() != Globals().SavedWorkCode.clip())
        rt::Message("Se intenta Cambiar Codigo de Obra", "", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
    } else if (c == Control("?OBR:TIP_OBR")) {
      return EntryLookup(c, OBR.TIP_OBR, TIO.TIP_OBR, TIO.TIOLLAVE, kWorkTypes);
    } else if (c == Control("?CallLookup:6")) {
      LookupButton(OBR.TIP_OBR, TIO.TIP_OBR, kWorkTypes);
    } else if (c == Control("?OBR:CIU_OBR")) {
      return EntryLookup(c, OBR.CIU_OBR, CIU.CIUDAD, CIU.CIULLAVE, kCities);
    } else if (c == Control("?CallLookup:2")) {
      LookupButton(OBR.CIU_OBR, CIU.CIUDAD, kCities);
    } else if (c == Control("?OBR:IDF_COO")) {
      return EntryLookup(c, OBR.IDF_COO, SBCT.IDF_SBC, SBCT.SBCTLLAVE, kWorkers);
    } else if (c == Control("?CallLookup:3")) {
      LookupButton(OBR.IDF_COO, SBCT.IDF_SBC, kWorkers);
    } else if (c == Control("?OBR:IDF_DTR")) {
      return EntryLookup(c, OBR.IDF_DTR, SBCT.IDF_SBC, SBCT.SBCTLLAVE, kWorkers, directorRequired_);
    } else if (c == Control("?CallLookup:4")) {
      LookupButton(OBR.IDF_DTR, SBCT.IDF_SBC, kWorkers);
    } else if (c == Control("?OBR:IDF_CLI")) {
      return EntryLookup(c, OBR.IDF_CLI, CLI.IDF_CLI, CLI.CLILLAVE, kClients);
    } else if (c == Control("?CallLookup")) {
      LookupButton(OBR.IDF_CLI, CLI.IDF_CLI, kClients);
    } else if (c == Control("?OBR:IDF_ALM")) {
      return EntryLookup(c, OBR.IDF_ALM, SBCT.IDF_SBC, SBCT.SBCTLLAVE, kWorkers, storekeeperRequired_);
    } else if (c == Control("?CallLookup:5")) {
      LookupButton(OBR.IDF_ALM, SBCT.IDF_SBC, kWorkers);
    } else if (c == Control("?Button5")) {
      pickDate(OBR.FCH_INI);
    } else if (c == Control("?Button6")) {
      pickDate(OBR.FCH_FNL);
    }
    return answer;
  }

  // The work joins the grouping "OBDC" when it is confirmed, in the same
  // transaction as the work itself: when the membership cannot be written
  // the work is not stored either, the error is shown and the form stays
  // open with the user's input. A save that did not store the work (a code
  // another work holds, a change another user made first, a busy or
  // read-only database) writes no membership either, and a work being
  // deleted leaves none behind.
  int TakeCompleted() override {
    if (REQUEST != InsertRecord && REQUEST != ChangeRecord) return FormFrame::TakeCompleted();
    if (REQUEST == ChangeRecord && original_ && OBR.CDG_OBR.clip() != original_->field("CDG_OBR")->clip())
      return CompleteCodeChange(original_->field("CDG_OBR")->clip());
    if (!AcceptAll()) return Level::Notify;
    gadu::FileManager& file = gadu::access("OBR");
    gadu::Record& rec = file.record();
    const std::int64_t rowId = rec.rowId, rowVersion = rec.rowVersion;
    const std::string code = OBR.CDG_OBR.clip();
    int rc = Level::Benign;
    bool joined = true;
    std::string groupingError, saveError;
    try {
      // Nothing is shown while the transaction is open.
      gadu::Transaction t;
      rc = REQUEST == InsertRecord ? file.TryInsert() : file.TryUpdate();
      saveError = file.errorText();
      if (rc == Level::Benign) {
        joined = joinWorksGrouping(code, groupingError);
        if (joined) t.commit();
      }
    } catch (const gadu::db::DbError& e) {
      rc = Level::Notify;  // busy, read-only or gone: nothing was stored
      saveError = gadu::db::writeRefusal(e);
    } catch (const std::exception& e) {
      joined = false;
      groupingError = e.what();
    }
    if (!joined) {
      // Rolled back: the record is again the one read.
      rec.rowId = rowId;
      rec.rowVersion = rowVersion;
      report("No se pudo agregar la obra " + code + " a la agrupación " + kWorksGrouping +
             "; la obra no se grabó: " + groupingError);
      return Level::Notify;
    }
    if (rc != Level::Benign) {
      report(saveError, file.errors());
      return Level::Notify;
    }
    if (S.history) *S.history = rec;
    SetResponse(RequestCompleted);
    return Level::Benign;
  }

  // A work saved under a new code: the work, the rows that follow it by
  // relation and the tables that keep the code of their own change in one
  // transaction, or none of them do and the form stays open with what the
  // user typed. The checks of every entry run before the transaction, so
  // nothing waits on the user while it is open.
  int CompleteCodeChange(const std::string& oldCode) {
    if (!AcceptAll()) return Level::Notify;
    const std::string newCode = OBR.CDG_OBR.clip();
    const std::int64_t version = OBR.rowVersion;
    std::string failure;
    try {
      gadu::Transaction tx;
      if (ACCESS_OBR.TryUpdate() != gadu::Benign)
        failure = ACCESS_OBR.errorText();
      else
        failure = CarryWorkCode(newCode, oldCode);
      std::string groupingError;
      if (failure.empty() && !joinWorksGrouping(newCode, groupingError))
        failure = "No se pudo agregar la obra " + newCode + " a la agrupación " + kWorksGrouping + ": " + groupingError;
      if (failure.empty()) tx.commit();
    } catch (const gadu::db::DbError& e) {
      failure = gadu::db::writeRefusal(e);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      OBR.rowVersion = version;
      rt::Message("No se guardo el cambio del codigo de obra " + oldCode + " por " + newCode +
                      "; no se cambio ninguna fila. " + failure,
                  "Registro de Obras", rt::Icon::Exclamation, rt::BUTTON_OK, rt::BUTTON_OK);
      return Level::Notify;
    }
    if (historyRecord_ && historyBuffer_) *historyBuffer_ = *historyRecord_;
    SetResponse(RequestCompleted);
    return Level::Benign;
  }

  int Kill() override {
    if (lookupsOpened_) {
      RELATE_AGO.Close();
      RELATE_CIU.Close();
      RELATE_TIO.Close();
      ACCESS_CLI.Close();
      ACCESS_SBCT.Close();
      ACCESS_AOB.Close();
      lookupsOpened_ = false;
    }
    return FormFrame::Kill();
  }

  std::string COO, DTR, ALM;  // LOC:COO, LOC:DTR, LOC:ALM

 private:
  // The looked-up record of a code, or a blank one when the code is unknown.
  static void title(gadu::Record& rec, gadu::Field& code, const gadu::Field& value, gadu::Key& key) {
    rec.clear();
    code = value;
    if (gadu::access(rec.prefix()).TryFetch(key) != gadu::Benign) rec.clear();
  }

  // The name of the worker with this identity number, cut to `width`
  // characters, read by SQL into SBCT; blank (and SBCT cleared) when there
  // is no such worker.
  static std::string workerName(const gadu::Field& identity, std::size_t width) {
    const std::string id = identity.clip();  // IN:IDF_SBC
    std::string statement = " SELECT * FROM SBCT  WHERE  SBCT.IDF_SBC = " + FNSQLFMT(id);
    bool found = false;
    if (ACCESS_SBCT.Sql(rt::clip(statement)) != gadu::Benign) {
      StopRefusedStatement(ACCESS_SBCT, "ESE", rt::clip(statement));
    } else if (ACCESS_SBCT.Next() == gadu::Benign) {
      found = true;
    }
    if (!found) {
      SBCT.clear();
      return {};
    }
    return rt::u8cut(SBCT.APL_NMB.clip(), width);
  }

  void pickDate(gadu::Field& date) {
    Update();
    date = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(date.n())));
    if (Window) Window->display();
  }

  // Adds the grouping "OBDC" when it is missing and the work to it when it
  // is not there yet, inside the caller's transaction. Answers false, with
  // the error, when a row cannot be added.
  static bool joinWorksGrouping(const std::string& code, std::string& error) {
    AOB.clear();
    AOB.AGR_OBR = kWorksGrouping;
    if (ACCESS_AOB.TryFetch(AOB.AOBLLAVE) != gadu::Benign) {
      AOB.DSC_AOB = kWorksGroupingName;
      if (ACCESS_AOB.TryInsert() != gadu::Benign) {
        error = ACCESS_AOB.errorText();
        return false;
      }
    }
    AGO.clear();
    AGO.AGR_OBR = AOB.AGR_OBR;
    AGO.CDG_OBR = code;
    if (ACCESS_AGO.TryFetch(AGO.AGOLLAVE) != gadu::Benign && ACCESS_AGO.TryInsert() != gadu::Benign) {
      error = ACCESS_AGO.errorText();
      return false;
    }
    return true;
  }

  // Through the error manager (the file's own when it has one).
  void report(const std::string& text, gadu::ErrorSink* sink = nullptr) {
    if (!sink) sink = Errors;
    if (sink)
      sink->report(Level::Notify, text);
    else
      rt::Message(text, "Registro de Obras", rt::Icon::Exclamation);
  }

  rt::Locals locals_;
  bool lookupsOpened_ = false;
  bool directorRequired_ = true, storekeeperRequired_ = true;
};

}  // namespace

void FRMOBR() {
  WorksForm wm;
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMOBR;
TEVRA_EXPORT("TEVR:FRMOBR@F", FRMOBR, 2, "Registro de Obras");
