// Work centres: their form (FRMCTR) and their list (BRWCTR), which is also
// the work-centre lookup of the affiliation forms.
#include "gadu/tables/socialsecurity.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

// Each procedure describes its window, table CTR and controls in a setup, builds a frame from it
// and hands that frame to RunProcedure. The list also registers the form as its procedure 1, so
// the form is reached from the list as well as by its own exported name.
void FRMCTR() {
  FormFrame wm({.procedureKey = "Tevr:FrmCTR",
                .window = &res::TEVRA002(),
                .table = "CTR",
                .insertText = "Insertando Centros de Trabajo",
                .changeText = "Cambiando Centros de Trabajo",
                .rightsList = {"?CTR:CODIGO_CT", "?CTR:DESCRIPCION", "?CTR:APORTE", "?OK", "?Cancel", "?Help"},
                .history = &HistoryRecord("CTR"),
                .historyFields = {{"?CTR:CODIGO_CT", 1}, {"?CTR:DESCRIPCION", 2}, {"?CTR:APORTE", 3}}});
  RunProcedure(wm);
}

void BRWCTR() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:BrwCTR";
  s.window = &res::TEVRA003();
  s.table = "CTR";
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTR:CODIGO_CT", "?Close", "?Help"};
  // A reference into s, so what is set through it must be in place before wm is built from s.
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "CTR";
  SortOrderSpec byCode = EntryOrder("CTRLLAVE", "CTR:CODIGO_CT", 0);
  l.orders = {byCode};
  l.fields = {"CTR:CODIGO_CT", "CTR:DESCRIPCION", "CTR:APORTE", "CTR:CODIGO_CT_EQ"};
  StandardButtons(l);
  ListFrame wm(s);
  // Set between building the frame and running it, since RunProcedure is the last step here.
  wm.Calls = {{1, FRMCTR}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWCTR;
using tevra::FRMCTR;
// Callers that go through the export table use the quoted name, so renaming the function does not
// affect them but changing the string does.
TEVRA_EXPORT("TEVR:FRMCTR@F", FRMCTR, 3, "Registro de Centros de Trabajo");
TEVRA_EXPORT("TEVR:BRWCTR@F", BRWCTR, 3, "Centros de Trabajo");
