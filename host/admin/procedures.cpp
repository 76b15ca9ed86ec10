/*
 * Holds a fixed table of window procedure keys with their control labels and answers two lookups
 * over it. A caller goes from a typed key to a table entry with findProcedure, then passes that
 * entry to findControl with a label, so a label is judged within one procedure. Both lookups
 * ignore letter case and return pointers to the table's own entry or text, which gives the caller
 * the stored spelling whatever was typed. Null means no match and has to be tested before the
 * result is used. The table is built on first use and does not change afterwards.
 */
#include "host/admin/procedures.h"

#include "runtime/values.h"

namespace host {

// The table is a function-local static: the first call builds it, later calls return the same
// object, and the language makes that first construction happen once even when threads race for
// it. Keys and labels are string literals, so nothing here has to be freed. When adding an entry,
// keep its key different from the others by more than letter case, because findProcedure stops at
// the first match. Copy labels whole: a suffix is part of the label, so in "Tevr:BrwCIU" the
// labels "?Insert:3" and "?Insert" are two separate controls.
const std::vector<ProcedureControls>& procedureCatalogue() {
  // Each window procedure by the key it names itself with (letter case as
  // stored), with the controls its rights loop covers, in that order.
  static const std::vector<ProcedureControls> c = {
    {"Tevr:BrwCAT", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CAT:ANO", "?Close", "?Help"}},
    {"Tevr:BrwCCFF", {"?Select:2", "?CCFF:CDG_CCF", "?Insert", "?Change", "?Delete", "?Close", "?Help", "?Insert:2", "?Change:2", "?Delete:2"}},
    {"Tevr:BrwCIU", {"?DEP:DPTO", "?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CIU:CIUDAD", "?Insert", "?Change", "?Delete", "?Close", "?Help"}},
    {"Tevr:BrwCTR", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTR:CODIGO_CT", "?Close", "?Help"}},
    {"Tevr:BrwCTT", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTT:IDF_CTR", "?CTT:APL_NMB", "?CTT:CDG_OFC", "?Close", "?Help", "?COB:CDG_OBR"}},
    {"Tevr:BrwCTTM", {"?Select:2", "?CTTM:CDG_OBR", "?CTTM:IDF_CTR", "?Button7", "?Button8", "?Close", "?Help", "?Insert", "?Change", "?Delete"}},
    {"Tevr:BrwCTTS", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTT:IDF_CTR", "?CTT:APL_NMB", "?CTT:CDG_OFC", "?Close", "?Help"}},
    {"Tevr:BrwCttCob", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTT:IDF_CTR", "?CTT:APL_NMB", "?CTT:CDG_OFC", "?Close", "?Help", "?Insert", "?Change", "?Delete", "?Button10"}},
    {"Tevr:BrwSMR", {"?Select:2", "?SMR:IDF_SBC", "?Insert", "?Change", "?Delete", "?Close", "?Help"}},
    {"Tevr:BrwTIO", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?TIO:TIP_OBR", "?TIO:DSCTIO", "?Close", "?Help"}},
    {"Tevr:Fecha", {"?GLO:FECHA", "?Button3", "?Button1", "?Close"}},
    {"Tevr:FrmACFF", {"?ACFF:AGR_CPF", "?ACFF:DSC_ACF", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmACN", {"?ACN:IDF_CTR", "?CallLookup", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmAGFF", {"?AGFF:CDG_CPF", "?CallLookup", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmAGO", {"?AGO:CDG_OBR", "?CallLookup", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmAOB", {"?AOB:AGR_OBR", "?AOB:DSC_AOB", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCAT", {"?CAT:ANO", "?CAT:MES", "?CAT:DESCRIPCION", "?Button4", "?Button5", "?CAT:F_LGAP", "?CAT:F_LPAP", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCCFF", {"?CCFF:CDG_CCF", "?CCFF:DSC_CCF", "?CCFF:DRC_CCF", "?CCFF:CIU_UBC", "?CallLookup", "?CCFF:NRO_TLF", "?CCFF:NRO_FAX", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCDS", {"?CDS:CDG_CDS", "?CDS:DSC_CDS", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCIU", {"?CIU:CIUDAD", "?CIU:DPTO", "?CIU:NOMBRE", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCLI", {"?CLI:IDF_CLI", "?CLI:APL_NMB", "?CLI:DRC_CLI", "?CLI:TLF_CLI", "?CLI:FAX_CLI", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCOB", {"?COB:IDF_CTR", "?CallLookup", "?COB:VLR_CTR", "?Button4", "?Button6", "?COB:CDG_OFC", "?CallLookup:2", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCPRF", {"?CPRF:ANO_PRC", "?CPRF:MES_PRC", "?CPRF:PRD_PRC", "?CPRF:DSC_PRC", "?CPRF:MNS_FCT", "?Button4", "?Button5", "?Button6", "?CPRF:CND_PRD_01", "?CPRF:CND_PRD_02", "?CPRF:CND_PRD_03", "?CPRF:CND_PRD_04", "?CPRF:CND_PRD_05", "?CPRF:CND_PRD_06", "?CPRF:CND_PRD_07", "?CPRF:CND_PRD_08", "?CPRF:CND_PRD_09", "?CPRF:CND_PRD_10", "?CPRF:VRB_PRD_01", "?CPRF:VRB_PRD_02", "?CPRF:VRB_PRD_03", "?CPRF:VRB_PRD_04", "?CPRF:VRB_PRD_05", "?CPRF:VRB_PRD_06", "?CPRF:VRB_PRD_07", "?CPRF:VRB_PRD_08", "?CPRF:VRB_PRD_09", "?CPRF:VRB_PRD_10", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCRGF", {"?CRGF:TIPO", "?CRGF:RENGLON", "?CRGF:COLUMNA_1", "?CRGF:COLUMNA_2", "?CRGF:AGRUPA_NG", "?CallLookup", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCTR", {"?CTR:CODIGO_CT", "?CTR:DESCRIPCION", "?CTR:APORTE", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCTTM", {"?CTTM:CDG_OBR", "?CTTM:IDF_CTR", "?CTTM:VLR_CTR", "?CTTM:CDG_OFC", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCobCtt", {"?COB:CDG_OBR", "?CallLookup", "?COB:VLR_CTR", "?Button4", "?Button6", "?COB:CDG_OFC", "?CallLookup:2", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmCtt", {"?CTT:IDF_CTR", "?CTT:APL_NMB", "?CTT:DRC_CTR", "?CTT:TLF_CTR", "?Button7", "?Button9", "?Button8", "?Button10", "?Button11", "?CTT:CDG_CDS", "?CallLookup", "?CTT:CDG_RFT", "?CallLookup:2", "?CTT:CDG_OFC", "?CallLookup:3", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmDEP", {"?DEP:DPTO", "?DEP:NOMBRE", "?DEP:PAIS", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmESEn", {"?ESE:EMP_SS", "?CallLookup", "?ESE:SUCURSAL", "?ESE:SERVICIO", "?Button5", "?ESE:CODIGO_CT", "?CallLookup:2", "?ESE:SAL_REP", "?ESE:SAL_ANT", "?ESE:COT_VOLAF", "?ESE:COT_VOLAP", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmNVSes", {"?NVS:COD_NOVEDAD", "?CallLookup:2", "?Button6", "?NVS:DIAS", "?NVS:N_INCEG", "?NVS:N_LICMAT", "?NVS:VALOR", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmNVSpe", {"?NVS:EMP_SS", "?NVS:SUCURSAL", "?NVS:SERVICIO", "?CallLookup", "?NVS:COD_NOVEDAD", "?CallLookup:2", "?Button6", "?NVS:DIAS", "?NVS:N_INCEG", "?NVS:N_LICMAT", "?NVS:VALOR", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmOBR", {"?OBR:CDG_OBR", "?OBR:TIP_OBR", "?CallLookup:6", "?OBR:DSC_OBR", "?OBR:DRC_OBR", "?OBR:CIU_OBR", "?CallLookup:2", "?OBR:TLF_OBR", "?OBR:FAX_OBR", "?Button5", "?Button6", "?OBR:IDF_COO", "?CallLookup:3", "?OBR:IDF_DTR", "?CallLookup:4", "?OBR:IDF_CLI", "?CallLookup", "?OBR:IDF_ALM", "?CallLookup:5", "?OBR:FORMAPAGO", "?OBR:SOCIEDAD", "?OBR:ORGCOMPRAS", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmTIO", {"?TIO:TIP_OBR", "?TIO:DSCTIO", "?TIO:COD_CONTABLE", "?OK", "?Cancel", "?Help"}},
    {"Tevr:FrmVSF", {"?VSF:CIUDAD", "?CallLookup", "?VSF:SAL_MIN", "?VSF:JORNADA", "?VSF:TP_CL", "?VSF:COD_MOTIVO", "?VSF:CDG_CPF", "?VSF:TIPO", "?OK", "?Cancel", "?Help"}},
    {"Tevr:SlcESV", {"?Select:2", "?ESV:EMP_SS", "?ESV:SERVICIO", "?ESV:SUCURSAL", "?Close", "?Help"}},
    {"Tevr:SlcNPS", {"?Select:2", "?NPS:COD_NOVEDAD", "?Close", "?Help"}},
    {"Tevr:SlcNVSes", {"?Select:2", "?Insert", "?Change", "?Delete", "?Close", "?Help"}},
    {"Tevr:SlcNVSge", {"?Select:2", "?Insert", "?Change", "?Delete", "?Close", "?Help"}},
    {"Tevr:SlcNVSpe", {"?Select:2", "?Insert", "?Change", "?Delete", "?Close", "?Help"}},
    {"Tevr:SlcNVSul", {"?Select:2", "?Close", "?Help"}},
    {"Tevr:SlcSMR", {"?Select:2", "?Close", "?Help"}},
    {"Tevr:TagCtt", {"?Select:2", "?CTT:IDF_CTR", "?CTT:APL_NMB", "?CTT:CDG_OFC", "?Close", "?Help"}},
    {"Tevr:frmPSF", {"?PSF:FCH_SBS", "?Button4", "?PSF:SBS_BNF", "?PSF:MXM_SLR", "?PSF:DIA_MIN", "?OK", "?Cancel", "?Help"}},
    {"Tevra:FrmESE", {"?ESE:EMP_SS", "?CallLookup", "?ESE:SUCURSAL", "?ESE:SERVICIO", "?Button5", "?ESE:CODIGO_CT", "?CallLookup:2", "?ESE:SAL_REP", "?ESE:SAL_ANT", "?ESE:COT_VOLAF", "?ESE:COT_VOLAP", "?OK", "?Cancel", "?Help"}},
    {"tevr:BrwACFF", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Insert", "?Change", "?Delete", "?ACFF:AGR_CPF", "?Close", "?Help"}},
    {"tevr:BrwACTF", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close", "?Help", "?Insert", "?Change", "?Delete", "?Button10", "?ACTF:AGR_CTR", "?ACTF:DSC_CTR"}},
    {"tevr:BrwAOB", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close", "?Help", "?Insert", "?Change", "?Delete"}},
    {"tevr:BrwCDS", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CDS:CDG_CDS", "?CDS:DSC_CDS", "?Close", "?Help"}},
    {"tevr:BrwCLI", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close", "?CLI:IDF_CLI", "?CLI:APL_NMB", "?Help"}},
    {"tevr:BrwCPF", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CPF:CDG_CPF", "?CPF:DSC_CPF", "?CPF:PLT_CLC", "?Close", "?Help"}},
    {"tevr:BrwCPRF", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CPRF:PER_PRC", "?Close", "?Help"}},
    {"tevr:BrwCRGF", {"?Select:2", "?Insert:3", "?Change:3", "?CRGF:TIPO", "?Delete:3", "?Close", "?Help"}},
    {"tevr:BrwOBR", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?OBR:CDG_OBR", "?OBR:DSC_OBR", "?OBR:IDF_CLI", "?Close", "?Help"}},
    {"tevr:BrwOBRCOB", {"?Button13", "?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?OBR:CDG_OBR", "?OBR:DSC_OBR", "?OBR:IDF_CLI", "?Help", "?Insert:2", "?Change:2", "?Delete:2", "?COB:IDF_CTR", "?Button14", "?Close", "?Insert", "?Change", "?Delete", "?Button16", "?SBCT:IDF_SBC", "?Button15", "?SBCT:APL_NMB"}},
    {"tevr:BrwOFC", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?OFC:CDG_OFC", "?OFC:DSC_OFC", "?Close", "?Help"}},
    {"tevr:BrwTRFM", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?TRFM:CDG_TRF", "?TRFM:DSC_TRF", "?Close", "?Help"}},
    {"tevr:FrmACTF", {"?ACTF:AGR_CTR", "?ACTF:DSC_CTR", "?OK", "?Cancel", "?Help"}},
    {"tevr:FrmCPF", {"?CPF:CDG_CPF", "?CPF:DSC_CPF", "?CPF:PRD_CPF", "?CPF:PLT_CLC", "?CPF:AGR_CTR", "?CallLookup", "?CPF:AGR_OBR", "?CallLookup:2", "?CPF:AGR_CPF_HRP", "?CPF:AGR_CPF_VRP", "?CPF:AGR_CPF_HRA", "?CPF:AGR_CPF_VRA", "?CPF:CND_PRD", "?CPF:PRM_CPF1", "?CPF:PRM_CPF2", "?CPF:PRC_DFC", "?CPF:VLR_DFC", "?CPF:VLR_TOPE", "?OK", "?Cancel", "?Help"}},
    {"tevr:FrmSBCT", {"?SBCT:IDF_SBC", "?SBCT:APELLIDO", "?SBCT:NOMBRE", "?SBCT:IDF_CTR", "?CallLookup", "?SBCT:CDG_OBR", "?CallLookup:5", "?Button5", "?Button6", "?SBCT:CDG_CCF", "?CallLookup:6", "?Button8", "?Button7", "?SBCT:NRO_BNF", "?SBCT:DRC_SBC", "?SBCT:TLF_SBC", "?SBCT:HRS_DIA", "?SBCT:TP_CL", "?Button15", "?SBCT:SLR_MNS", "?SBCT:IND_P_LIQ", "?SBCT:CDG_OFC", "?CallLookup:2", "?SBCT:CDG_CDS", "?CallLookup:3", "?SBCT:BANCO", "?CallLookup:7", "?SBCT:SUCURSAL", "?SBCT:CTA_BCO", "?SBCT:TP_CONTR", "?CallLookup:8", "?OK", "?Cancel", "?Help"}},
    {"tevr:FrmSBCTCOB", {"?SBCT:IDF_SBC", "?SBCT:APELLIDO", "?SBCT:NOMBRE", "?Button5", "?Button6", "?SBCT:CDG_CCF", "?CallLookup", "?Button8", "?Button7", "?SBCT:NRO_BNF", "?SBCT:DRC_SBC", "?SBCT:TLF_SBC", "?SBCT:HRS_DIA", "?SBCT:TP_CL", "?Button13", "?SBCT:SLR_MNS", "?SBCT:IND_P_LIQ", "?SBCT:CDG_OFC", "?CallLookup:2", "?SBCT:CDG_CDS", "?CallLookup:3", "?SBCT:BANCO", "?CallLookup:5", "?SBCT:SUCURSAL", "?SBCT:CTA_BCO", "?SBCT:TP_CONTR", "?CallLookup:6", "?OK", "?Cancel", "?Help"}},
    {"tevr:FrmSMR", {"?SMR:IDF_SBC", "?CallLookup", "?SMR:IDF_CTR", "?SMR:CDG_OBR", "?SMR:SLR_MNS", "?SMR:DSC_OBR", "?SMR:CDG_CCF", "?SMR:NRO_BNF", "?SMR:TIPONOVEDADESE", "?OK", "?Cancel", "?Help"}},
    {"tevr:WinNVS", {"?Button2", "?Cancel"}},
    {"tevr:brwSBCT", {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Button7", "?SBCT:IDF_SBC", "?SBCT:APL_NMB", "?SBCT:IDF_CTR", "?SBCT:TP_CL", "?SBCT:CDG_OFC", "?Close", "?Help", "?Button9", "?Button8"}},
    {"tevr:frmOFC", {"?OFC:CDG_OFC", "?OFC:DSC_OFC", "?OK", "?Cancel", "?Help"}},
    {"tevr:frmTRFM", {"?TRFM:CDG_TRF", "?TRFM:DSC_TRF", "?OK", "?Cancel", "?Help"}},
    {"tevr:retiro", {"?GLO:ANO", "?GLO:MES", "?CallLookup", "?GLO:FECHA", "?Button3", "?Button1", "?Cancel"}},
    {"tevr:BrwESE", {"?GLO:ANO", "?GLO:MES", "?CallLookup", "?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Button13", "?Button9", "?Button7", "?Button8", "?Button11", "?Button12", "?Close", "?Help"}},
    // The rights editor itself (Alt+F12 in every window).
    {"KAJ045", {}},
  };
  // Returned by reference to const, so callers share one table and cannot alter it. findProcedure
  // depends on this: it returns the address of an element, which would dangle if the function
  // returned a copy of the vector. An entry may have an empty control list, as "KAJ045" does; such
  // a key is found, but no label is found in it.
  return c;
}

// The result points into the shared table: the caller does not own it, must not delete it, and may
// keep it while the program runs. Its key member has the stored spelling, which can differ from
// the argument. For example "TEVR:FRMDEP" yields the entry whose key is "Tevr:FrmDEP", so code
// that stores or compares keys exactly should take the key from the entry and not from the typed
// text. The prefix counts as part of the key: "FrmDEP" alone matches nothing.
const ProcedureControls* findProcedure(std::string_view key) {
  // A plain scan from the front is needed because the entries are not in a strict order: upper and
  // lower case prefixes form separate runs, and "tevr:BrwESE" stands after "tevr:retiro". A binary
  // search would miss keys. The loop variable has to stay a reference, since the address of a copy
  // would be invalid after the return.
  for (const ProcedureControls& p : procedureCatalogue())
    if (rt::sameText(p.key, key)) return &p;
  // Reached when the whole table was scanned without a match, which is also the outcome for an
  // empty key, as no entry has one. Null therefore means an unknown procedure, while a known
  // procedure without controls still gives a valid pointer.
  return nullptr;
}

// Takes an entry and not a key, so the caller has to resolve the procedure first and test that
// result for null; a reference cannot carry the missing case. The same label can belong to many
// procedures, which is why the search is limited to the entry passed in. With the entry
// "Tevr:FrmDEP", "?dep:dpto" returns "?DEP:DPTO", while "?CIU:CIUDAD" returns null although other
// procedures have that control.
const char* findControl(const ProcedureControls& p, std::string_view label) {
  // The whole label is compared, including the leading question mark and any number after the
  // colon. In "Tevr:FrmCOB", "?CallLookup" and "?CallLookup:2" therefore find different controls,
  // and "CallLookup" finds none. The pointer returned is the literal from the table, so it stays
  // valid after the caller's label text is gone.
  for (const char* c : p.controls)
    if (rt::sameText(c, label)) return c;
  // Also the direct result for an entry with an empty list, where the loop body does not run at
  // all. With "KAJ045" each label ends here, so rules can be looked up for that key but not for a
  // control of it.
  return nullptr;
}

}  // namespace host
