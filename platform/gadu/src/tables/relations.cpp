// The relations between the works, workers and social-security tables:
// a parent row with children cannot be deleted, and a changed parent code
// is carried into its children in the same transaction.
#include "gadu/files.h"

namespace {

const bool registered = [] {
  using gadu::RelationDef;
  // A work's assignments; a contractor's assignments.
  gadu::registerRelation(RelationDef{"OBR", "OBRLLAVE", "COB", "COBLLAVE", {{"CDG_OBR", "CDG_OBR"}}});
  gadu::registerRelation(RelationDef{"CTT", "CTTLLAVE", "COB", "COBLLAVE1", {{"IDF_CTR", "IDF_CTR"}}});
  // The workers of an assignment.
  gadu::registerRelation(RelationDef{"COB", "COBLLAVE1", "SBCT", "SBCTLLAVE5",
                                     {{"IDF_CTR", "IDF_CTR"}, {"CDG_OBR", "CDG_OBR"}}});
  // A client's works.
  gadu::registerRelation(RelationDef{"CLI", "CLILLAVE", "OBR", "OBRLLAVE2", {{"IDF_CLI", "IDF_CLI"}}});
  // The works of a grouping.
  gadu::registerRelation(RelationDef{"AOB", "AOBLLAVE", "AGO", "AGOLLAVE", {{"AGR_OBR", "AGR_OBR"}}});
  // The concepts of a concept grouping.
  gadu::registerRelation(RelationDef{"ACFF", "ACFFLLAVE", "AGFF", "AGFFLLAVE", {{"AGR_CPF", "AGR_CPF"}}});
  // An employee's affiliations.
  gadu::registerRelation(RelationDef{"EMP", "EMPLLAVE", "ESE", "ESELLAVE", {{"EMPLEADO", "EMPLEADO"}}});
  // The event codes allowed for a service.
  gadu::registerRelation(RelationDef{"SER", "SERLLAVE", "NPS", "NPSLLAVE", {{"SERVICIO", "SERVICIO"}}});
  // The events recorded in a self-assessment period (hand-entered events
  // name none: 0).
  gadu::registerRelation(RelationDef{"CAT", "CATLLAVE0", "NVS", "NVSLLAVE4", {{"CNSCAT", "CNSCAT"}}});
  // A compensation fund's family-subsidy parameters.
  gadu::registerRelation(RelationDef{"CCFF", "CCFFLLAVE", "PSF", "PSFLLAVE", {{"CDG_CCF", "CDG_CCF"}}});
  return true;
}();

}  // namespace
