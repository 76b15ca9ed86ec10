// Event codes allowed per service (SLCNPS): the lookup of the event forms,
// listing the codes of the service in the SER record buffer with their
// descriptions from the event catalogue. A code without a catalogue row is
// listed with a blank description.
#include "gadu/tables/socialsecurity.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

void SLCNPS() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:SlcNPS";
  s.window = &res::TEVRA008();
  s.table = "NPS";
  s.openRelated = true;
  s.rightsList = {"?Select:2", "?NPS:COD_NOVEDAD", "?Close", "?Help"};
  s.updateButtons = false;
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "NPS";
  l.joins = {gadu::ViewJoin{"SNV", {{"COD_NOVEDAD", "COD_NOVEDAD"}}, false}};
  SortOrderSpec byCode = EntryOrder("NPSLLAVE", "NPS:COD_NOVEDAD", 0);
  byCode.rangeField = "NPS:SERVICIO";
  byCode.rangeParent = "SER";
  l.orders = {byCode};
  l.fields = {"NPS:COD_NOVEDAD", "SNV:DESCRIPCION", "NPS:COLUMNA", "NPS:SERVICIO", "SNV:COD_NOVEDAD"};
  l.select = "?Select:2";
  ListFrame wm(s);
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::SLCNPS;
TEVRA_EXPORT("TEVR:SLCNPS@F", SLCNPS, 3, "Consultar Novedades por Servicio");
