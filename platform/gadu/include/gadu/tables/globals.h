// The application globals, the user-rights globals and the per-thread
// request and response.
//
//   GLO.ANO, GLO.MES      the working period (texts of 4 and 2 characters)
//   GLO.FECHA             the effective date of the event being recorded (day number)
//   GLO.SALARIO           a salary carried between procedures (REAL)
//   GLO.USUARIO           the current user
//   KAJ.USUARIO, KAJ.APLICACION, KAJ.GRUPO, KAJ.PROCESO, KAJ.CNFOPCION
//   KAJ.A_ADI, KAJ.A_MOD, KAJ.A_BOR, KAJ.A_VERONLY   one-byte rights
//
// GLO and KAJ exist once for the whole process, shared by all threads; each
// access of one of their fields is locked, so two threads never see half a
// value (what they hold is unchanged). GLOBALREQUEST, GLOBALRESPONSE and
// VCRREQUEST exist once per thread. All are found by name too:
// gadu::findField("GLO:ANO"), gadu::findField("GLOBALREQUEST").
#pragma once

#include "gadu/record.h"

#define GLO_FIELDS(F) \
  F(ANO, STRING, 4, 0) F(MES, STRING, 2, 0) F(FECHA, DATE, 0, 0) F(SALARIO, REAL, 0, 0) F(USUARIO, STRING, 30, 0)
#define KAJ_FIELDS(F)                                                                                      \
  F(USUARIO, STRING, 30, 0) F(APLICACION, STRING, 12, 0) F(GRUPO, STRING, 4, 0) F(PROCESO, STRING, 25, 0) \
  F(CNFOPCION, STRING, 60, 0) F(A_ADI, BYTE, 0, 0) F(A_MOD, BYTE, 0, 0) F(A_BOR, BYTE, 0, 0)             \
  F(A_VERONLY, BYTE, 0, 0)
#define THREADGLOBALS_FIELDS(F) F(GLOBALREQUEST, BYTE, 0, 0) F(GLOBALRESPONSE, BYTE, 0, 0) F(VCRREQUEST, LONG, 0, 0)

const gadu::TableDef& GLO_def();
const gadu::TableDef& KAJ_def();
const gadu::TableDef& THREADGLOBALS_def();

struct GLO_Group : gadu::Record {
  GLO_Group() : gadu::Record(GLO_def()) { makeShared(); }
  GLO_FIELDS(GADU_FIELD_MEMBER)
};
struct KAJ_Group : gadu::Record {
  KAJ_Group() : gadu::Record(KAJ_def()) { makeShared(); }
  KAJ_FIELDS(GADU_FIELD_MEMBER)
};
struct THREADGLOBALS_Group : gadu::Record {
  THREADGLOBALS_Group() : gadu::Record(THREADGLOBALS_def()) {}
  THREADGLOBALS_FIELDS(GADU_FIELD_MEMBER)
};

extern GLO_Group GLO;  // process-wide
extern KAJ_Group KAJ;  // process-wide

namespace gadu {
THREADGLOBALS_Group& threadGlobals();  // the calling thread's
}

inline thread_local gadu::Field& GLOBALREQUEST = gadu::threadGlobals().GLOBALREQUEST;
inline thread_local gadu::Field& GLOBALRESPONSE = gadu::threadGlobals().GLOBALRESPONSE;
inline thread_local gadu::Field& VCRREQUEST = gadu::threadGlobals().VCRREQUEST;
