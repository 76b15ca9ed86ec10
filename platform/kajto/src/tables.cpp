/*
 * Builds the four table definitions from the header's field lists, sets the field order of each
 * key and marks every table as administered. Scans depend on that order: KCTLLLAVE starts with
 * APLICACION and PROCESO, so one procedure's rules lie together.
 */
#include "kajto/tables.h"

using gadu::KeyDef;

namespace {
// Only administrators change users and rights; the server enforces it.
void administered(gadu::TableDef& d) { d.administered = true; }
}  // namespace

GADU_TABLE_EX(KUSR, KUSR_FIELDS,
              (KeyDef{"KUSRLLAVE", {"USUARIO"}, true, false, true},
               KeyDef{"KUSRLLAVE1", {"GRUPO", "USUARIO"}, false, false, false}),
              administered)
GADU_TABLE_EX(KGRP, KGRP_FIELDS, (KeyDef{"KGRPLLAVE", {"GRUPO"}, true, false, true}), administered)
GADU_TABLE_EX(KDER, KDER_FIELDS, (KeyDef{"KDERLLAVE", {"APLICACION", "GRUPO", "PROCESO"}, true, true, true}),
              administered)
GADU_TABLE_EX(KCTL, KCTL_FIELDS,
              (KeyDef{"KCTLLLAVE", {"APLICACION", "PROCESO", "GRUPO", "CONTROL"}, true, true, true},
               KeyDef{"KCTLLLAVE1", {"APLICACION", "PROCESO"}, false, true, false}),
              administered)
