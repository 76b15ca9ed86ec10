// FRMCTT: the contractor form. Besides the contractor it keeps the
// contractor's mirror row in the branches table SUC, written with the
// contractor when the form completes.
#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/works.h"
#include "tevra/billing/billing.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/works.h"
#include "tevra/works/contractor_lookups.h"
#include "tevra/works/works.h"

namespace tevra {

namespace {

// The relation managers the form opens besides its own.
const char* const kOtherTables[] = {"CDS", "CIU", "SUC", "TRFM", "VSF"};

// Reads the table's record by `key` from the code put into it; clears the
// record when no row has that code.
void showTitle(gadu::Record& rec, gadu::Field& code, const gadu::Field& from, gadu::Key& key) {
  rec.clear();
  code = from;
  // The second clear removes the code put in above, so a code without a row shows neither code nor
  // title.
  if (gadu::access(rec.prefix()).TryFetch(key) != gadu::Benign) rec.clear();
}

class ContractorForm : public FormFrame {
 public:
  using FormFrame::FormFrame;

  void OpeningCode() override {
    for (const char* t : kOtherTables) gadu::relate(t).Open();
    othersOpened_ = true;
    if (REQUEST != InsertRecord) {
      Globals().SavedContractorId = CTT.IDF_CTR.clip();
      showTitle(OFC, OFC.CDG_OFC, CTT.CDG_OFC, OFC.OFCLLAVE);
      showTitle(CDS, CDS.CDG_CDS, CTT.CDG_CDS, CDS.CDSLLAVE);
      showTitle(TRFM, TRFM.CDG_TRF, CTT.CDG_RFT, TRFM.TRFMLLAVE);
      if (Window) Window->display();
    }
    readVariables();
  }

  // The single system-variables row, for the mirror row's city. A missing
  // row leaves the buffer as it was; a read that failed is no missing row:
  // it is shown, and the contractor is not saved without it.
  bool readVariables() {
    gadu::FileManager& vsf = gadu::access("VSF");
    variablesRead_ = vsf.Sql(kSystemVariablesRow) == gadu::Benign;
    if (variablesRead_)
      vsf.Next();
    else
      ReportFailedRead(vsf, "Sin las variables del sistema no se graba el contratista.");
    return variablesRead_;
  }

  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    const int accepted = ACCEPTED();
    if (!accepted) return answer;
    if (accepted == Control("?CTT:IDF_CTR")) {
      if (REQUEST == ChangeRecord && !InAcceptAll() && !works::sameCode(CTT.IDF_CTR, Globals().SavedContractorId.str()))
        rt::Message("Se intenta Cambiar Codigo de Contratista", "", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
    } else if (accepted == Control("?CTT:CDG_CDS")) {
      return EntryLookup(accepted, CTT.CDG_CDS, CDS.CDG_CDS, CDS.CDSLLAVE, 1);
    } else if (accepted == Control("?CallLookup")) {
      LookupButton(CTT.CDG_CDS, CDS.CDG_CDS, 1);
    } else if (accepted == Control("?CTT:CDG_RFT")) {
      return EntryLookup(accepted, CTT.CDG_RFT, TRFM.CDG_TRF, TRFM.TRFMLLAVE, 2);
    } else if (accepted == Control("?CallLookup:2")) {
      LookupButton(CTT.CDG_RFT, TRFM.CDG_TRF, 2);
    } else if (accepted == Control("?CTT:CDG_OFC")) {
      return EntryLookup(accepted, CTT.CDG_OFC, OFC.CDG_OFC, OFC.OFCLLAVE, 3, false, TakeCode::Cut);
    } else if (accepted == Control("?CallLookup:3")) {
      works::lookupButtonCut(*this, CTT.CDG_OFC, OFC.CDG_OFC, 3);
    } else if (accepted == Control("?Button7")) {
      works::calendarButton(*this, CTT.FCH_ING);
    } else if (accepted == Control("?Button9")) {
      works::calendarButton(*this, CTT.FCH_NCM);
    } else if (accepted == Control("?Button8")) {
      works::calendarButton(*this, CTT.FCH_RET);
    } else if (accepted == Control("?Button10")) {
      works::calendarButton(*this, CTT.FCH_INGCAJ);
    } else if (accepted == Control("?Button11")) {
      works::calendarButton(*this, CTT.FCH_RETCAJ);
    }
    return answer;
  }

  // The contractor and its mirror row are written together: when the
  // mirror row cannot be written the contractor is not stored either, the
  // error is shown and the form stays open with the user's input.
  int TakeCompleted() override {
    if (REQUEST != InsertRecord && REQUEST != ChangeRecord && REQUEST != DeleteRecord)
      return FormFrame::TakeCompleted();
    if (!AcceptAll()) return Level::Notify;
    if (REQUEST != DeleteRecord && !variablesRead_ && !readVariables()) return Level::Notify;
    if (REQUEST == DeleteRecord &&
        rt::Message("¿Está seguro de que desea borrar este registro?", "Confirmar borrado", rt::Icon::Question,
                    rt::BUTTON_YES | rt::BUTTON_NO, rt::BUTTON_NO) != rt::BUTTON_YES)
      return Level::Notify;
    gadu::FileManager& file = gadu::access("CTT");
    gadu::Record& rec = file.record();
    const std::int64_t rowId = rec.rowId, rowVersion = rec.rowVersion;
    int rc = Level::Benign;
    bool mirrored = false;
    std::string mirrorError;
    {
      // Nothing is shown while the transaction is open.
      gadu::Transaction t;
      rc = REQUEST == InsertRecord ? file.TryInsert() : REQUEST == ChangeRecord ? file.TryUpdate() : file.TryDelete();
      if (rc == Level::Benign) {
        mirrored = gadu::works::saveContractorBranch() == gadu::Benign;
        if (mirrored)
          t.commit();
        else
          mirrorError = gadu::access("SUC").errorText();
      }
    }
    if (rc != Level::Benign) {
      if (gadu::ErrorSink* sink = file.errors() ? file.errors() : Errors) sink->report(Level::Notify, file.errorText());
      return Level::Notify;
    }
    if (!mirrored) {
      // Rolled back: the record is again the one read.
      rec.rowId = rowId;
      rec.rowVersion = rowVersion;
      std::string text = "No se pudo grabar la sucursal del contratista " + CTT.IDF_CTR.clip() +
                         "; el contratista no se grabó: " + mirrorError;
      if (Errors)
        Errors->report(Level::Notify, text);
      else
        rt::Message(text, "Registro de Contratistas", rt::Icon::Exclamation);
      return Level::Notify;
    }
    if (S.history) *S.history = rec;
    SetResponse(RequestCompleted);
    return Level::Benign;
  }

  int Kill() override {
    // Calls WINDOWMANAGER::Kill directly, past FormFrame, so the tables have to be closed here.
    // Any answer but Benign returns before the closing, and the flags are lowered afterwards so
    // that a repeated call does not close the tables twice.
    int answer = WINDOWMANAGER::Kill();
    if (answer != Level::Benign) return answer;
    if (othersOpened_)
      for (const char* t : kOtherTables) gadu::relate(t).Close();
    othersOpened_ = false;
    if (FilesOpened && Relation) Relation->Close();
    FilesOpened = false;
    if (ERRORCLASS* e = ActiveErrorManager()) e->SetProcedureName();
    return Level::Benign;
  }

 private:
  bool othersOpened_ = false;
  bool variablesRead_ = false;
};

}  // namespace

// Builds the form on the stack for one run. The history pointer refers to the CTT record that
// TakeCompleted fills after a successful save.
void FRMCTT() {
  ContractorForm wm({.procedureKey = "Tevr:FrmCtt",
                     .window = &res::TEVRA033(),
                     .table = "CTT",
                     .openRelated = true,
                     .insertText = "Insertando Contratistas",
                     .changeText = "Cambiando Contratistas",
                     .rightsList = {"?CTT:IDF_CTR", "?CTT:APL_NMB", "?CTT:DRC_CTR", "?CTT:TLF_CTR", "?Button7",
                                    "?Button9", "?Button8", "?Button10", "?Button11", "?CTT:CDG_CDS", "?CallLookup",
                                    "?CTT:CDG_RFT", "?CallLookup:2", "?CTT:CDG_OFC", "?CallLookup:3", "?OK",
                                    "?Cancel", "?Help"},
                     .history = &HistoryRecord("CTT"),
                     .historyFields = {{"?CTT:IDF_CTR", 1},
                                       {"?CTT:APL_NMB", 2},
                                       {"?CTT:DRC_CTR", 3},
                                       {"?CTT:TLF_CTR", 4},
                                       {"?CTT:FCH_ING", 5},
                                       {"?CTT:FCH_NCM", 6},
                                       {"?CTT:FCH_RET", 7},
                                       {"?CTT:FCH_INGCAJ", 13},
                                       {"?CTT:FCH_RETCAJ", 14},
                                       {"?CTT:CDG_CDS", 8},
                                       {"?CTT:REG_IVA", 10},
                                       {"?CTT:CDG_RFT", 9},
                                       {"?CTT:CDG_OFC", 12},
                                       {"?CTT:CLF_CTR", 11}}});
  // These numbers must agree with the ones TakeAccepted passes: 1 for CDG_CDS, 2 for CDG_RFT and 3
  // for CDG_OFC.
  wm.Calls = {{1, BRWCDS}, {2, BRWTRFM}, {3, BRWOFC}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMCTT;
TEVRA_EXPORT("TEVR:FRMCTT@F", FRMCTT, 2, "Registro de Contratistas");
