// Definitions of the works groupings and the system variables.
#include "gadu/tables/billing.h"

using gadu::KeyDef;

GADU_TABLE(AOB, AOB_FIELDS,
           (KeyDef{"AOBLLAVE", {"AGR_OBR"}, true, true, true},
            KeyDef{"AOBLLAVE1", {"DSC_AOB"}, false, true, false}))
GADU_TABLE(AGO, AGO_FIELDS, (KeyDef{"AGOLLAVE", {"AGR_OBR", "CDG_OBR"}, true, true, true}))
GADU_TABLE(VSF, VSF_FIELDS, ())
