// The layouts of the works, workers and social-security records: every
// field in record order with its type and capacity, every key with its
// components, uniqueness and case rule.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gadu/tables/billing.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"

namespace {

// One field as "NAME Tn": C CSTRING(n), D DATE, L LONG, S SHORT, R REAL,
// N DECIMAL(digits.decimals).
std::string describeFields(const gadu::TableDef& t) {
  // Builds one line of text from t.fields in stored order, so a moved, renamed, added or dropped
  // field changes the result. The first two fields of OBR come out as "CDG_OBR:C21 TIP_OBR:C2".
  std::ostringstream out;
  for (const gadu::FieldDef& f : t.fields) {
    // tellp() is still 0 before the first field, so the blank goes between fields and never in
    // front; the expected strings start directly with a name.
    if (out.tellp() > 0) out << ' ';
    out << f.name << ':';
    // Size is written for CSTRING, STRING and DECIMAL; the other types are a bare letter, so their
    // size plays no part in the comparison. There is no default branch: a type not listed would
    // leave just "NAME:", which matches no expected entry.
    switch (f.type) {
      case gadu::Type::CSTRING: out << 'C' << f.size; break;
      // Two letters, because S alone already stands for SHORT and T for TIME.
      case gadu::Type::STRING: out << "ST" << f.size; break;
      case gadu::Type::DATE: out << 'D'; break;
      case gadu::Type::LONG: out << 'L'; break;
      case gadu::Type::SHORT: out << 'S'; break;
      case gadu::Type::BYTE: out << 'B'; break;
      case gadu::Type::REAL: out << 'R'; break;
      case gadu::Type::TIME: out << 'T'; break;
      // Both numbers count: size 11 with 2 decimals gives "N11.2", as in VSF's SAL_MIN, while
      // COB's VLR_CTR with none still shows them as "N11.0".
      case gadu::Type::DECIMAL: out << 'N' << f.size << '.' << f.decimals; break;
    }
  }
  return out.str();
}

// One key as "NAME(A,B)" followed by "!" when unique and "~" when it
// ignores letter case.
std::string describeKeys(const gadu::TableDef& t) {
  // A table without keys leaves the stream empty and returns "", which is what the WQBS, VSF and
  // PSS rows expect.
  std::ostringstream out;
  for (const gadu::KeyDef& k : t.keys) {
    if (out.tellp() > 0) out << ' ';
    out << k.name << '(';
    // Components keep their declared order, since that is what tells some keys apart:
    // COBLLAVE(CDG_OBR,IDF_CTR) and COBLLAVE1(IDF_CTR,CDG_OBR) hold the same two fields. The comma
    // is written before every component except the first.
    for (std::size_t i = 0; i < k.fields.size(); ++i) out << (i ? "," : "") << k.fields[i];
    // The marks come in a fixed order, "!" before "~", so a key with both ends in "!~" as OBRLLAVE
    // does, and one with neither ends at the parenthesis, as SBCTLLAVE does.
    out << ')' << (k.unique ? "!" : "") << (k.nocase ? "~" : "");
  }
  return out.str();
}

// One table's expected layout, and the parameter of one test. The pointers refer to string
// literals, which live as long as the program, so copies of a row stay valid.
struct Layout {
  const char* prefix;
  // Must match the output of describeFields character for character, blanks included.
  const char* fields;
  const char* keys;
};

// Adjacent literals are joined with nothing in between, so each piece that continues on the next
// line has to end in a blank; without it two entries would run together, as in
// "FCH_INI:DFCH_FNL:D". A layout change in a table definition needs the same change here, in the
// same position.
const Layout kLayouts[] = {
    {"OBR",
     "CDG_OBR:C21 TIP_OBR:C2 DSC_OBR:C41 DRC_OBR:C36 CIU_OBR:C6 TLF_OBR:C13 FAX_OBR:C13 FCH_INI:D "
     "FCH_FNL:D IDF_COO:C21 IDF_DTR:C21 IDF_CLI:C13 IDF_ALM:C21 FORMAPAGO:C21 SOCIEDAD:C21 "
     "ORGCOMPRAS:C21",
     "OBRLLAVE(CDG_OBR)!~ OBRLLAVE1(DSC_OBR)~ OBRLLAVE2(IDF_CLI)~"},
    {"CTT",
     "IDF_CTR:C13 APL_NMB:C36 DRC_CTR:C36 TLF_CTR:C13 FCH_ING:D FCH_NCM:D FCH_RET:D CDG_CDS:C5 "
     "CDG_RFT:C3 REG_IVA:C2 CLF_CTR:C2 CDG_OFC:C5 FCH_INGCAJ:D FCH_RETCAJ:D",
     "CTTLLAVE(IDF_CTR)!~ CTTLLAVE1(APL_NMB)~ CTTLLAVE2(CDG_OFC)~"},
    {"COB", "CDG_OBR:C21 IDF_CTR:C13 VLR_CTR:N11.0 FCH_INI:D FCH_FNL:D CDG_OFC:C5 CLF_CTR:C2",
     "COBLLAVE(CDG_OBR,IDF_CTR)!~ COBLLAVE1(IDF_CTR,CDG_OBR)!~"},
    {"CTTM", "CDG_OBR:C21 IDF_CTR:C13 FCH_FNL:D VLR_CTR:N11.0 FCH_INI:D CDG_OFC:C5 CLF_CTR:C2",
     "CTTMLLAVE(CDG_OBR,IDF_CTR,FCH_FNL)~ CTTMLLAVE1(IDF_CTR,CDG_OBR,FCH_FNL)~"},
    {"SUC",
     "SUCURSAL:C21 NIT:C16 CLASE_SUC:C2 NOMBRE_LARGO:C201 DIRECCION:C31 TELEFONO:C36 DPTO:C3 "
     "CIUDAD:C6 NOMBRE_CORTO:C31 CODIGO_SUC:C13 NOMBRE_SUC:C161 INDICADOR_SUC:C2",
     "SUCLLAVE(SUCURSAL)!"},
    {"AOB", "AGR_OBR:C5 DSC_AOB:C31", "AOBLLAVE(AGR_OBR)!~ AOBLLAVE1(DSC_AOB)~"},
    {"AGO", "AGR_OBR:C5 CDG_OBR:C21", "AGOLLAVE(AGR_OBR,CDG_OBR)!~"},
    {"MVR", "CDG_OBR:C21 IDF_SBC:C21", "MVRLLAVE(CDG_OBR)~"},
    {"CTP", "CDG_OBR:C21 IDF_CTR:C13 IDF_SBC:C21", "CTPLLAVE(CDG_OBR)~"},
    {"AFC", "CDG_OBR:C21 IDF_CTR:C13 IDF_SBC:C21", "AFCLLAVE(CDG_OBR)~"},
    {"SBCT",
     "CNSSBCT:L IDF_SBC:C21 APELLIDO:C161 NOMBRE:C161 APL_NMB:C255 IDF_CTR:C13 FCH_ING:D FCH_RET:D "
     "FCH_NCM:D DRC_SBC:C36 TLF_SBC:C13 HRS_DIA:N5.2 TP_CL:C9 CDG_OBR:C21 SLR_MNS:N9.0 CDG_CDS:C5 "
     "CDG_CCF:C5 FCH_CMF:D NRO_BNF:S IDF_PAP:C2 CLF_SBC:C2 CDG_OFC:C5 IDF_CNT:C2 IND_P_LIQ:C2 "
     "INDCONST:S SUBSEMBARGO:S BANCO:C5 SUCURSAL:C21 CTA_BCO:C21 TIPO_CTA:C2 PROP_CTA:C2 "
     "TP_CONTR:C5 RESERVADO1:L CNSSBCT_OR:L RESERVADO2:C21 CODIGOEMP:C21 RESERVADO3:C21 FCH_MOD:D "
     "RESERVADO4:L USUARIO:C31",
     "SBCTLLAVE(IDF_SBC) SBCTLLAVE0(CNSSBCT)! SBCTLLAVE1(APL_NMB) SBCTLLAVE2(IDF_CTR) "
     "SBCTLLAVE3(TP_CL) SBCTLLAVE4(CDG_OFC) SBCTLLAVE5(IDF_CTR,CDG_OBR,IDF_SBC)"},
    {"SMR",
     "CNSSBCT:L IDF_SBC:C21 FCH_RET:D CDG_OBR:C21 IDF_CTR:C13 FCH_ING:D HRS_DIA:N5.2 TP_CL:C9 "
     "SLR_MNS:N9.0 CDG_CDS:C5 CDG_CCF:C5 FCH_CMF:D NRO_BNF:S IDF_PAP:C2 CLF_SBC:C2 CDG_OFC:C5 "
     "IDF_CNT:C2 EPS:C5 ARP:C5 AFP:C5 INDCONST:S SUBSEMBARGO:S DSC_OBR:C41 TIPONOVEDADESE:C2 "
     "RESERVADO2:C21 RESERVADO3:C21 CODIGOEMP:C21",
     "SMRLLAVE1(IDF_SBC,FCH_RET) SMRLLAVE2(CDG_OBR)~"},
    {"EMP",
     "EMPLEADO:C21 APELLIDO:C161 NOMBRE:C161 FCH_ING:D FCH_ING2:D DEPENDENCIA:C21 SECCION:C21 "
     "TIPO_NOMINA:C5 NOMINA:C5 CARGO:C21 PROFESION:C21 ESTADO_CIVIL:C21 LUGAR_NAC:C21 "
     "DOCUMENTO:C21 TIPO_DOC:C7 BANCO:C5 SUCURSAL:C21 CTA_BCO:C21 TIPO_CTA:C2 PROP_CTA:C2 "
     "AREA:C21 CCOSTO:C21 ESTADO:C2 NULO1:L FCH_RET:D FCH_SAL:D NULO2:L NULO3:L NULO4:L NULO5:L "
     "CDG_CCF:C5 APELLIDO1:C21 APELLIDO2:C21 NOMBRE1:C21 NOMBRE2:C21 CIUDAD:C6 VLR_CONST:R "
     "CIUDAD2:C6 TIPO_COTIZANTE:C21 SUBTIPO_COTIZANTE:C21 EXTRANJERO:C21 RESIDENTE_EXT:C21 "
     "CATEGORIA:C21 ACTIVIDAD:C5 EMPLEADO_OR:C21 GRUPO:C21 SUBGRUPO:C21 CIUDAD3:C6 CNSHSL:L",
     "EMPLLAVE(EMPLEADO)! EMPLLAVE1(CCOSTO)~"},
    {"HSL", "CNSHSL:L EMPLEADO:C21 FECHA:D SALARIO:R COD_MOTIVO:C3 TIPO_NOMINA:C5",
     "HSLLLAVE(EMPLEADO,FECHA)! HSLLLAVE0(CNSHSL)!"},
    {"TNM", "CNSTNM:L TIPO_NOMINA:C5 DESCRIPCION:C31", "TNMLLAVE(TIPO_NOMINA)!"},
    {"NOM", "TIPO_NOMINA:C5 NOMINA:C5 DESCRIPCION:C31", "NOMLLAVE(TIPO_NOMINA,NOMINA)!"},
    {"BCO", "BANCO:C5 DESCRIPCION:C31", "BCOLLAVE(BANCO)!"},
    {"BCU", "BANCO:C5 SUCURSAL:C21 DESCRIPCION:C31", "BCULLAVE(BANCO,SUCURSAL)!"},
    {"CTB", "TP_CONTR:C5 DESCRIPCION:C31", "CTBLLAVE(TP_CONTR)!"},
    {"NMN", "CODIGO:C21", "NMNLLAVE(CODIGO)!"},
    {"BCT", "CODIGO:C21", "BCTLLAVE(CODIGO)!"},
    {"WQBS", "CAMPO1:C257 CAMPO2:C257 CAMPO3:C257 CAMPO4:C257", ""},
    {"VSF",
     "RESERVADO1:L CIUDAD:C6 SAL_MIN:N11.2 JORNADA:N7.2 TP_CL:C5 COD_MOTIVO:C3 CDG_CPF:C5 TIPO:C2 "
     "RESERVADO2:C21 MNJ_INDEPENDIENTES:C2",
     ""},
    {"ESE",
     "EMP_SS:C7 SUCURSAL:C21 SERVICIO:C3 EMPLEADO:C21 F_VIGENCIA:D SAL_REP:R SAL_ANT:R COT_VOLAF:L "
     "COT_VOLAP:L ESTADO:C2 SAL_INT:C2 CODIGO_CT:C21 SAL_FIJO:S DOCUMENTO:C21",
     "ESELLAVE(EMPLEADO,SERVICIO,EMP_SS,SUCURSAL)"},
    {"ESS", "EMP_SS:C7 DESCRIPCION:C101", "ESSLLAVE(EMP_SS)!"},
    {"SER", "SERVICIO:C3 DESCRIPCION:C31 TIPO:C2 CON_CT:S", "SERLLAVE(SERVICIO)!"},
    {"ESV", "EMP_SS:C7 SUCURSAL:C21 SERVICIO:C3 APORTE:R APORTE_TR:R",
     "ESVLLAVE(EMP_SS,SUCURSAL,SERVICIO)! ESVLLAVE1(SERVICIO,EMP_SS,SUCURSAL) "
     "ESVLLAVE2(SUCURSAL,EMP_SS,SERVICIO)"},
    {"NVS",
     "CNSNVS:L ANO:C5 MES:C3 EMP_SS:C7 SUCURSAL:C21 SERVICIO:C3 EMPLEADO:C21 COD_NOVEDAD:C4 F_INI:D "
     "DIAS:L SALARIO:R VALOR:R N_INCEG:C17 N_LICMAT:C17 CODIGO_CT:C21 TIPO_NOMINA:C5 NOMINA:C5 "
     "CARGO:C21 PROFESION:C21 ESTADO_CIVIL:C21 LUGAR_NAC:C21 DEPENDENCIA:C21 SECCION:C21 AREA:C21 "
     "CCOSTO:C21 CDG_CCF:C5 APELLIDO1:C21 APELLIDO2:C21 NOMBRE1:C21 NOMBRE2:C21 "
     "TIPO_COTIZANTE:C21 SUBTIPO_COTIZANTE:C21 EXTRANJERO:C21 RESIDENTE_EXT:C21 CATEGORIA:C21 "
     "ACTIVIDAD:C5 USUARIO:C31 GRUPO:C21 SUBGRUPO:C21 SAL_FIJO:S DOCUMENTO:C21 CNSCAT:L "
     "TIPO_PLANILLA:C4",
     "NVSLLAVE(ANO,MES,EMP_SS,SUCURSAL,SERVICIO,EMPLEADO,COD_NOVEDAD) NVSLLAVE0(CNSNVS)! "
     "NVSLLAVE1(ANO,MES,EMPLEADO) NVSLLAVE3(EMPLEADO,ANO,MES) NVSLLAVE4(CNSCAT)"},
    {"PSS",
     "NOVED_ING:C4 NOVED_RET:C4 NOVED_TRA:C4 NOVED_TAE:C4 NOVED_VSP:C4 NOVED_VST:C4 NOVED_IGE:C4 "
     "NOVED_LMA:C4",
     ""},
    {"CAT",
     "CNSCAT:L ANO:C5 MES:C3 DESCRIPCION:C16 F_INI:D F_FIN:D F_LGAP:D F_LPAP:D RESERVADO:L "
     "ESTADO:C2 TIPO_PLANILLA:C4",
     "CATLLAVE(ANO,MES,TIPO_PLANILLA)! CATLLAVE0(CNSCAT)!"},
    {"NPS", "SERVICIO:C3 COD_NOVEDAD:C4 COLUMNA:S", "NPSLLAVE(SERVICIO,COD_NOVEDAD)!"},
    {"SNV", "COD_NOVEDAD:C4 DESCRIPCION:C26", "SNVLLAVE(COD_NOVEDAD)!"},
    {"CTR", "CODIGO_CT:C21 DESCRIPCION:C31 APORTE:R CODIGO_CT_EQ:C21", "CTRLLAVE(CODIGO_CT)!"},
    {"CCFF", "CDG_CCF:C5 DSC_CCF:C46 DRC_CCF:C31 CIU_UBC:C6 NRO_TLF:C11 NRO_FAX:C11 RESERVADO:R",
     "CCFFLLAVE(CDG_CCF)!~"},
    {"PSF", "CDG_CCF:C5 FCH_SBS:D SBS_BNF:N7.0 MXM_SLR:N9.0 DIA_MIN:R MES_RET:L",
     "PSFLLAVE(CDG_CCF,FCH_SBS)~"},
};

// Derives from the plain parameterized fixture and not from a database one: the checks read the
// table definitions and the record buffer, and run no SQL.
class RecordsLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(RecordsLayout, FieldsAndKeysAsDeclared) {
  const Layout& l = GetParam();
  const gadu::TableEntry* t = gadu::findTable(l.prefix);
  // ASSERT leaves the test here when the entry or its definition is absent, so the dereferences
  // below are reached only with both present.
  ASSERT_TRUE(t && t->def) << l.prefix << " is not registered with a definition";
  EXPECT_EQ(describeFields(*t->def), l.fields);
  EXPECT_EQ(describeKeys(*t->def), l.keys);
  // The thread's buffer binds its members in the same order.
  gadu::Record& r = t->record();
  // The sizes have to agree before the loop, which walks the buffer alone and would not notice a
  // definition with more fields than the record has members.
  ASSERT_EQ(r.size(), t->def->fields.size());
  // Each slot must report its own position; a member bound out of turn would carry another field's
  // index. The cast brings the unsigned counter to the int it is compared as.
  for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r.at(i).index(), static_cast<int>(i));
}

// The prefix becomes the last part of the test's name, so a failure shows its table. GoogleTest
// requires these names to be unique and made of letters, digits or underscores, hence one row per
// prefix in kLayouts.
INSTANTIATE_TEST_SUITE_P(Tables, RecordsLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.prefix); });

// Addresses are compared, not values: the named member and the slot must be the same object, so
// that a value set through one is seen through the other.
TEST(RecordsLayoutMembers, NamedMembersAreTheirFields) {
  // A few members checked by name against their place in the record.
  EXPECT_EQ(&SBCT.CODIGOEMP, &SBCT.at(35));
  // Positions count from 0, so USUARIO, the fortieth and last field in SBCT's layout, is at 39.
  EXPECT_EQ(&SBCT.USUARIO, &SBCT.at(39));
  EXPECT_EQ(&NVS.USUARIO, NVS.field("USUARIO"));
  EXPECT_EQ(&EMP.CCOSTO, EMP.field("CCOSTO"));
  EXPECT_EQ(&VSF.MNJ_INDEPENDIENTES, &VSF.at(9));
}

TEST(RecordsLayoutCodes, InitialValuesAndIdentities) {
  // Looks up the initial value in the definition, not in a buffer, so no record has to be primed
  // first. The prefix must be registered and the field must exist in it, as both results are used
  // directly.
  auto initial = [](const char* prefix, const char* field) {
    const gadu::TableDef& d = *gadu::findTable(prefix)->def;
    return d.fields[d.fieldIndex(field)].initial;
  };
  EXPECT_EQ(initial("OBR", "TIP_OBR"), "A");
  EXPECT_EQ(initial("SBCT", "IDF_PAP"), "N");
  EXPECT_EQ(initial("SBCT", "IDF_CNT"), "N");
  // Initial values are compared as text even for numeric fields: INDCONST is a SHORT and its 1 is
  // written "1".
  EXPECT_EQ(initial("SBCT", "INDCONST"), "1");
  EXPECT_EQ(initial("SBCT", "TIPO_CTA"), "A");
  EXPECT_EQ(initial("SBCT", "PROP_CTA"), "P");
  EXPECT_EQ(initial("SBCT", "CLF_SBC"), "");
  EXPECT_EQ(initial("CAT", "TIPO_PLANILLA"), "");  // the calendar form primes it
  // Naming std::pair lets every element deduce to a pair of const char*, which gives the braced
  // list the single type it needs. Each of these fields is also the only component of a unique
  // key, such as CATLLAVE0(CNSCAT)!.
  for (const auto& [prefix, field] : {std::pair{"SBCT", "CNSSBCT"}, std::pair{"NVS", "CNSNVS"},
                                      std::pair{"CAT", "CNSCAT"}, std::pair{"HSL", "CNSHSL"}}) {
    const gadu::TableDef& d = *gadu::findTable(prefix)->def;
    // The flag belongs to the field within its table, and CNSSBCT and CNSHSL also occur in SMR and
    // EMP, so the message gives the prefix along with the field.
    EXPECT_TRUE(d.fields[d.fieldIndex(field)].identity) << prefix << ":" << field;
  }
}

}  // namespace
