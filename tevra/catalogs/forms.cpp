// The update forms of the reference catalogs.
#include "gadu/tables/catalogs.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/catalogs.h"

namespace tevra {

// Adds nothing to the frame's own form handling: the settings alone define it. No history record
// is given, so no field is tied to a previous value.
void FRMDEP() {
  FormFrame wm({.procedureKey = "Tevr:FrmDEP",
                .window = &res::TEVRA020(),
                .table = "DEP",
                .insertText = "Insertando Departamentos",
                .changeText = "Cambiando Departamentos",
                .rightsList = {"?DEP:DPTO", "?DEP:NOMBRE", "?DEP:PAIS", "?OK", "?Cancel", "?Help"},
                .resize = {0, 0, 0}});
  RunProcedure(wm);
}

// Opened from the cities list of BRWCIU as dispatch 2. It has no lookup button, and like FRMDEP it
// names no history record.
void FRMCIU() {
  FormFrame wm({.procedureKey = "Tevr:FrmCIU",
                .window = &res::TEVRA022(),
                .table = "CIU",
                .openRelated = true,
                .insertText = "Insertando Ciudades",
                .changeText = "Cambiando Ciudades",
                .rightsList = {"?CIU:CIUDAD", "?CIU:DPTO", "?CIU:NOMBRE", "?OK", "?Cancel", "?Help"},
                .resize = {0, 0, 0}});
  RunProcedure(wm);
}

// Each number in historyFields is the position of the field in the history record, not of the
// control in the window; a wrong one would pair an entry with another field's value.
void FRMCDS() {
  FormFrame wm({.procedureKey = "Tevr:FrmCDS",
                .window = &res::TEVRA029(),
                .table = "CDS",
                .insertText = "Insertando Causales de Despido",
                .changeText = "Cambiando Causales de Despido",
                .rightsList = {"?CDS:CDG_CDS", "?CDS:DSC_CDS", "?OK", "?Cancel", "?Help"},
                .history = &HistoryRecord("CDS"),
                .historyFields = {{"?CDS:CDG_CDS", 1}, {"?CDS:DSC_CDS", 2}}});
  RunProcedure(wm);
}

// Trades: a new trade is Administrativo, and a stored "C" shows and saves
// as "D".
class TradeForm : public FormFrame {
 public:
  using FormFrame::FormFrame;
  // The default is set before the frame's priming, which therefore already runs with "D" in the
  // field.
  void PrimeFields() override {
    OFC.TIP_OFC = "D";
    FormFrame::PrimeFields();
  }
  // Expects the record to be loaded by now. Only "C" is replaced, whatever the request is, and
  // only in the record buffer: nothing here writes to the table.
  void OpeningCode() override {
    if (OFC.TIP_OFC == "C") OFC.TIP_OFC = "D";
  }
};

// TIP_OFC is in historyFields but not in rightsList, so the two lists are not meant to mirror each
// other when a field is added.
void FRMOFC() {
  TradeForm wm({.procedureKey = "tevr:frmOFC",
                .window = &res::TEVRA031(),
                .table = "OFC",
                .openRelated = true,
                .insertText = "Insertando Oficios",
                .changeText = "Cambiando Oficios",
                .rightsList = {"?OFC:CDG_OFC", "?OFC:DSC_OFC", "?OK", "?Cancel", "?Help"},
                .history = &HistoryRecord("OFC"),
                .historyFields = {{"?OFC:CDG_OFC", 1}, {"?OFC:DSC_OFC", 2}, {"?OFC:TIP_OFC", 3}}});
  RunProcedure(wm);
}

// As in FRMOFC, the third history field, PRC_RFT, has no counterpart in rightsList.
void FRMTRFM() {
  FormFrame wm({.procedureKey = "tevr:frmTRFM",
                .window = &res::TEVRA034(),
                .table = "TRFM",
                .insertText = "Insertando Tabla de Retencion en la Fuente",
                .changeText = "Cambiando Tabla de Retencion en la Fuente",
                .rightsList = {"?TRFM:CDG_TRF", "?TRFM:DSC_TRF", "?OK", "?Cancel", "?Help"},
                .history = &HistoryRecord("TRFM"),
                .historyFields = {{"?TRFM:CDG_TRF", 1}, {"?TRFM:DSC_TRF", 2}, {"?TRFM:PRC_RFT", 3}}});
  RunProcedure(wm);
}

// Clients: changing the code of an existing client is warned about, once
// per acceptance of the code; the new code is kept.
class ClientForm : public FormFrame {
 public:
  using FormFrame::FormFrame;
  // Keeps the code as it was before any editing, for the comparison in TakeAccepted. The value
  // lives in the globals, not in the form; an insert leaves the earlier one there, which does no
  // harm because only a change compares it.
  void OpeningCode() override {
    if (REQUEST != InsertRecord) Globals().SavedClientId = CLI.IDF_CLI.clip();
  }
  // With "100" saved, accepting "200" brings up the message and accepting "100" again does not.
  // The saved code is not updated, so accepting "200" a second time warns once more.
  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    // The InAcceptAll test keeps the message from returning when OK runs over all the entries.
    // Both codes are clipped, so trailing blanks do not count as a change.
    if (ACCEPTED() && ACCEPTED() == Control("?CLI:IDF_CLI") && REQUEST == ChangeRecord && !InAcceptAll() &&
        CLI.IDF_CLI.clip() != Globals().SavedClientId.clip())
      rt::Message("Se intenta Cambiar Codigo de Cliente", "Atencion", rt::Icon::Information, rt::BUTTON_OK,
                  rt::BUTTON_OK);
    // The message is information only: the frame's answer goes back as it was, and the event is
    // not refused.
    return answer;
  }
};

// The control named first here, ?CLI:IDF_CLI, is the one ClientForm watches by name; renaming it
// in the window would silence the warning.
void FRMCLI() {
  ClientForm wm({.procedureKey = "Tevr:FrmCLI",
                 .window = &res::TEVRA038(),
                 .table = "CLI",
                 .insertText = "Insertando Clientes",
                 .changeText = "Cambiando Clientes",
                 .rightsList = {"?CLI:IDF_CLI", "?CLI:APL_NMB", "?CLI:DRC_CLI", "?CLI:TLF_CLI", "?CLI:FAX_CLI", "?OK",
                                "?Cancel", "?Help"},
                 .history = &HistoryRecord("CLI"),
                 .historyFields = {{"?CLI:IDF_CLI", 1},
                                   {"?CLI:APL_NMB", 2},
                                   {"?CLI:DRC_CLI", 3},
                                   {"?CLI:TLF_CLI", 4},
                                   {"?CLI:FAX_CLI", 5}}});
  RunProcedure(wm);
}

// Work types show their request text in the window title, in English.
void FRMTIO() {
  // The only form here that sets requestTextInTitle, so insertText and changeText are what the
  // user reads in the title bar.
  FormFrame wm({.procedureKey = "Tevr:FrmTIO",
                .window = &res::TEVRA040(),
                .table = "TIO",
                .insertText = "Adding a TIO Record",
                .changeText = "Changing a TIO Record",
                .requestTextInTitle = true,
                .rightsList = {"?TIO:TIP_OBR", "?TIO:DSCTIO", "?TIO:COD_CONTABLE", "?OK", "?Cancel", "?Help"},
                .resize = {1, 1, 0},
                .history = &HistoryRecord("TIO"),
                .historyFields = {{"?TIO:TIP_OBR", 1}, {"?TIO:DSCTIO", 2}, {"?TIO:COD_CONTABLE", 3}}});
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMCDS;
using tevra::FRMCIU;
using tevra::FRMCLI;
using tevra::FRMDEP;
using tevra::FRMOFC;
using tevra::FRMTIO;
using tevra::FRMTRFM;
// The lists of these catalogs call the forms by function pointer, so these names matter only to
// callers that go by symbol.
TEVRA_EXPORT("TEVR:FRMDEP@F", FRMDEP, 1, "Registro de Departamentos");
TEVRA_EXPORT("TEVR:FRMCIU@F", FRMCIU, 1, "Registro de Ciudades");
TEVRA_EXPORT("TEVR:FRMCDS@F", FRMCDS, 1, "Registro de Causales de Despido");
TEVRA_EXPORT("TEVR:FRMOFC@F", FRMOFC, 1, "Registro de Oficios");
TEVRA_EXPORT("TEVR:FRMTRFM@F", FRMTRFM, 1, "Registro de Tabla de Retencion en la Fuente");
TEVRA_EXPORT("TEVR:FRMCLI@F", FRMCLI, 1, "Registro de Clientes");
TEVRA_EXPORT("TEVR:FRMTIO@F", FRMTIO, 1, "Registro de Tipos de Obra");
