/*
 * Defines the tables and the keys whose field order the store's walks rely on: KCTLLLAVE sorts by
 * application, procedure, group and control, keeping each procedure's rules together.
 */
#include "kajto/tables.h"

using gadu::KeyDef;

GADU_TABLE(KUSR, KUSR_FIELDS,
           (KeyDef{"KUSRLLAVE", {"USUARIO"}, true, false, true},
            KeyDef{"KUSRLLAVE1", {"GRUPO", "USUARIO"}, false, false, false}))
GADU_TABLE(KGRP, KGRP_FIELDS, (KeyDef{"KGRPLLAVE", {"GRUPO"}, true, false, true}))
GADU_TABLE(KDER, KDER_FIELDS, (KeyDef{"KDERLLAVE", {"APLICACION", "GRUPO", "PROCESO"}, true, true, true}))
GADU_TABLE(KCTL, KCTL_FIELDS,
           (KeyDef{"KCTLLLAVE", {"APLICACION", "PROCESO", "GRUPO", "CONTROL"}, true, true, true},
            KeyDef{"KCTLLLAVE1", {"APLICACION", "PROCESO"}, false, true, false}))
