// FRMCTT: the contractor form. Besides the contractor it keeps the
// contractor's mirror row in the branches table SUC, written when the form
// completes.
#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/works.h"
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
    // The single system-variables row, for the mirror row's city. A missing
    // row leaves the buffer as it was.
    gadu::FileManager& vsf = gadu::access("VSF");
    if (vsf.Sql("SELECT * FROM VSF") == gadu::Benign) vsf.Next();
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
      return works::entryLookupCut(*this, accepted, CTT.CDG_OFC, OFC.CDG_OFC, OFC.OFCLLAVE, 3);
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

  int Kill() override {
    int answer = WINDOWMANAGER::Kill();
    if (Response == RequestCompleted) writeMirrorRow();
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
  // The contractor's row in SUC, added or rewritten. The contractor is
  // already stored; a mirror row that cannot be written is reported so the
  // user knows the branch is missing.
  void writeMirrorRow() {
    if (gadu::works::saveContractorBranch() == gadu::Benign) return;
    std::string text = "No se pudo grabar la sucursal del contratista " + CTT.IDF_CTR.clip() + ": " +
                       gadu::access("SUC").errorText();
    if (ERRORCLASS* e = ActiveErrorManager())
      e->report(Level::Notify, text);
    else
      rt::Message(text, "Registro de Contratistas", rt::Icon::Exclamation);
  }

  bool othersOpened_ = false;
};

}  // namespace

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
  wm.Calls = {{1, BRWCDS}, {2, BRWTRFM}, {3, BRWOFC}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMCTT;
TEVRA_EXPORT("TEVR:FRMCTT@F", FRMCTT, 2, "Registro de Contratistas");
