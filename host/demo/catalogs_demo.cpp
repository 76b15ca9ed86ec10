// Demo rows of the reference catalogs.
#include <stdexcept>

#include "gadu/tables/catalogs.h"
#include "host/demo/demo.h"

namespace host::demo {

using namespace gadu;

namespace {
// Writes the record the file manager currently holds, so the caller primes it and sets its fields
// first. Any status other than Benign becomes an exception, which leaves fillCatalogs before its
// commit is reached.
void add(gadu::FileManager& fm) {
  if (fm.TryInsert() != gadu::Benign)
    throw std::runtime_error("No se pudo agregar a " + fm.prefix() + ": " + fm.errorText());
}
}  // namespace

// The codes here are used again by fillWorks: its works name these clients, cities and work types,
// and its workers name trades such as "ALB" and the cause "TC". Change a code in both places.
void fillCatalogs() {
  Transaction tx;
  struct { const char *code, *name; } deps[] = {{"05", "ANTIOQUIA"}, {"11", "BOGOTA D.C."}, {"76", "VALLE DEL CAUCA"}};
  for (auto& d : deps) {
    // Priming before each row starts a fresh record, so no value of the previous row carries over.
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = d.code;
    DEP.NOMBRE = d.name;
    DEP.PAIS = "COLOMBIA";
    add(ACCESS_DEP);
  }
  // Cities come after the departments because each row names its department: "05001" belongs to
  // "05", added above.
  struct { const char *code, *dep, *name; } cities[] = {
      {"05001", "05", "MEDELLIN"}, {"05088", "05", "BELLO"}, {"11001", "11", "BOGOTA"}, {"76001", "76", "CALI"}};
  for (auto& c : cities) {
    ACCESS_CIU.PrimeRecord();
    CIU.CIUDAD = c.code;
    CIU.DPTO = c.dep;
    CIU.NOMBRE = c.name;
    add(ACCESS_CIU);
  }
  struct { const char *code, *name; } causes[] = {{"RV", "RENUNCIA VOLUNTARIA"}, {"TC", "TERMINACION DE CONTRATO"}, {"JC", "JUSTA CAUSA"}};
  for (auto& c : causes) {
    ACCESS_CDS.PrimeRecord();
    CDS.CDG_CDS = c.code;
    CDS.DSC_CDS = c.name;
    add(ACCESS_CDS);
  }
  struct { const char *code, *name, *type; } trades[] = {
      {"ALB", "ALBAÑIL", "O"}, {"AYU", "AYUDANTE DE OBRA", "A"}, {"SEC", "SECRETARIA", "D"}, {"ELE", "ELECTRICISTA", "O"}};
  for (auto& t : trades) {
    ACCESS_OFC.PrimeRecord();
    OFC.CDG_OFC = t.code;
    OFC.DSC_OFC = t.name;
    OFC.TIP_OFC = t.type;
    add(ACCESS_OFC);
  }
  // The rate is a percentage as a plain number, so 6.0 means six percent. The contractors of
  // fillWorks use class "03".
  struct { const char *code, *name; double pct; } classes[] = {
      {"01", "SERVICIOS", 6.0}, {"02", "HONORARIOS", 10.0}, {"03", "CONSTRUCCION", 1.0}};
  for (auto& c : classes) {
    ACCESS_TRFM.PrimeRecord();
    TRFM.CDG_TRF = c.code;
    TRFM.DSC_TRF = c.name;
    TRFM.PRC_RFT = c.pct;
    add(ACCESS_TRFM);
  }
  struct { const char *id, *name, *addr, *tel; } clients[] = {
      {"800123456", "CONSTRUCTORA ANDINA S.A.", "CALLE 10 # 43-20", "6045550101"},
      {"860000002", "INVERSIONES BOGOTA LTDA", "CARRERA 7 # 72-41", "6015550202"},
      {"805000003", "Urbanizadora del Pacífico", "AVENIDA 6N # 23-50", "6025550303"}};
  for (auto& c : clients) {
    ACCESS_CLI.PrimeRecord();
    CLI.IDF_CLI = c.id;
    CLI.APL_NMB = c.name;
    CLI.DRC_CLI = c.addr;
    CLI.TLF_CLI = c.tel;
    add(ACCESS_CLI);
  }
  struct { const char *type, *name, *account; } types[] = {
      {"A", "ADMINISTRACION DELEGADA", "41551001"}, {"P", "PRECIO GLOBAL", "41551002"}, {"U", "PRECIOS UNITARIOS", "41551003"}};
  for (auto& t : types) {
    ACCESS_TIO.PrimeRecord();
    TIO.TIP_OBR = t.type;
    TIO.DSCTIO = t.name;
    TIO.COD_CONTABLE = t.account;
    add(ACCESS_TIO);
  }
  // Reached when all rows were accepted; until then the rows are pending in the transaction.
  tx.commit();
}

}  // namespace host::demo
