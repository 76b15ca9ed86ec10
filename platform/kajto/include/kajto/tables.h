// The tables of the user-rights module.
//
//   KUSR  users: the user's name (ruling of the host: the operating-system
//         account on the embedded database, the authenticated role on a
//         server) and the group of four characters it belongs to.
//   KGRP  groups; a group marked ADMIN is a group of administrators.
//   KDER  rights of a group for one procedure key of an application:
//         run, add, change, delete, view only.
//   KCTL  control rules of a group for one control label of a procedure:
//         the two characters SCCNOEJEC and SCCVER.
//
// Procedure keys and control labels compare ignoring letter case, as the
// windows do.
#pragma once

#include "gadu/files.h"
#include "gadu/record.h"

#define KUSR_FIELDS(F)          \
  F(USUARIO, CSTRING, 31, 0)    \
  F(GRUPO, CSTRING, 5, 0)
#define KUSR_KEYS(K) K(KUSRLLAVE) K(KUSRLLAVE1)
GADU_RECORD(KUSR, KUSR_FIELDS, KUSR_KEYS)

#define KGRP_FIELDS(F)          \
  F(GRUPO, CSTRING, 5, 0)       \
  F(NOMBRE, CSTRING, 41, 0)     \
  F(ADMIN, BYTE, 0, 0)
#define KGRP_KEYS(K) K(KGRPLLAVE)
GADU_RECORD(KGRP, KGRP_FIELDS, KGRP_KEYS)

#define KDER_FIELDS(F)          \
  F(APLICACION, CSTRING, 13, 0) \
  F(GRUPO, CSTRING, 5, 0)       \
  F(PROCESO, CSTRING, 26, 0)    \
  F(EJECUTAR, BYTE, 0, 0)       \
  F(A_ADI, BYTE, 0, 0)          \
  F(A_MOD, BYTE, 0, 0)          \
  F(A_BOR, BYTE, 0, 0)          \
  F(A_VERONLY, BYTE, 0, 0)
#define KDER_KEYS(K) K(KDERLLAVE)
GADU_RECORD(KDER, KDER_FIELDS, KDER_KEYS)

#define KCTL_FIELDS(F)          \
  F(APLICACION, CSTRING, 13, 0) \
  F(PROCESO, CSTRING, 26, 0)    \
  F(GRUPO, CSTRING, 5, 0)       \
  F(CONTROL, CSTRING, 42, 0)    \
  F(SCCNOEJEC, CSTRING, 2, 0)   \
  F(SCCVER, CSTRING, 2, 0)
#define KCTL_KEYS(K) K(KCTLLLAVE) K(KCTLLLAVE1)
GADU_RECORD(KCTL, KCTL_FIELDS, KCTL_KEYS)
