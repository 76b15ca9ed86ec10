// The registry of tables, groups of variables and single variables, and
// the names of all the data module's tables in their order.
#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "gadu/record.h"
#include "internal.h"

namespace gadu {
namespace {

// The data module's tables, in the order the module attaches its error
// manager to them.
const char* const kTableNames[] = {
    "EXLS", "AOB", "AGO", "AGFF", "AFC", "ACTF", "ACN", "ACFF", "WQBS", "ACE", "DFR", "ACEC", "ACC",
    "ADMA", "ETA", "CPVA", "CPVP", "ACT", "FCTI", "MSPE", "FCT", "CUAD", "MSPA", "CUAC", "ARH", "WAD",
    "ART", "CDH", "CLI", "CDS", "CCFF", "PROT", "CDJ", "CCJ", "CAI", "BDG", "ARTL", "AXEB", "CTR",
    "CESC", "HVA", "CCC", "ITT", "ACU", "AGC", "AGF", "RED", "NDCI", "RIS", "AHE", "AJE", "APE", "CNVR",
    "APT", "AUL", "ASCP", "ASE", "ASO", "CRGF", "CTTM", "CTT", "CPRF", "CPF", "COB", "AXE", "CCH",
    "BCO", "BCT", "CVR", "BCU", "BRR", "CAD", "CCS", "CCO", "CCU", "CDT", "CEP", "CES", "CTZ", "CPBC",
    "CTP", "CPB", "CIGH", "CIGD", "CIG", "CMP", "CNV", "CNM", "CPC", "CPR", "CCOV", "CPS", "CSS", "EPT",
    "PCD", "CPV", "CTB", "HAB", "DCT", "DEE", "EDCT", "MVR", "CTZC", "CUA", "CTZI", "DEP", "CUGH",
    "DFRP", "DES", "CUG", "CUEX", "CUEF", "DOE", "DFRI", "VEP", "ECSC", "DTE", "EBE", "DGE", "EHC",
    "ESR", "EMB", "EMP", "SOL", "EMR", "DTUP", "ENF", "ECG", "CDG", "EBM", "DGC", "EQC", "ENC", "EDX",
    "EXL", "TET", "EHCU", "CURN", "EMPH", "EOHV", "EHCV", "EMPM", "EMPT", "EPR", "EMPB", "RMU", "EMPC",
    "ESRC", "EMMP", "OFX", "FEM", "EMPU", "EMX", "EMD", "EMPV", "EDG", "EPRX", "ARTP", "HEVP", "ARTX",
    "HEVE", "EPX", "CHA", "FPF", "PMR", "CEVO", "CEVP", "EXC", "CEVV", "FCTA", "FAIJ", "EMPF", "FAF",
    "FACJ", "HSL", "CVRV", "CPTV", "CUE", "MCH", "HEPA", "MCP", "HEPD", "CUI", "HEVM", "TRC", "SAC",
    "CUZ", "PLT", "INC", "PLX", "INE", "HOE", "SPEP", "HMT", "SPVX", "HMP", "HIN", "HEVV", "HEVX",
    "HCD", "GSAP", "GSA", "LIB", "HOEX", "LQD", "LQE", "MBC", "EHA", "OID", "INS", "IND", "ASOL", "MSI",
    "MVA", "MTRA", "MTB", "SPE", "CPBR", "MAQX", "MSP", "CDTX", "CDTP", "NGP", "MAQP", "MBCD", "MAT",
    "MAQA", "MAQ", "MAI", "LIV", "JFP", "NOM", "NTU", "NVP", "OFI", "MSPG", "OSA", "OFC", "OBR", "MVFP",
    "PMTG", "MAM", "EMM", "MLC", "NPS", "NAC", "EOH", "OHAC", "POHA", "POHC", "OHAV", "OIDI", "RDC",
    "MVM", "MVI", "MVF", "PUC", "CUR", "PMQ", "PPD", "POL", "PIN", "OCPI", "PDP", "PCU", "PCRR", "PFEV",
    "CURR", "OCPC", "OCP", "NRP", "NOC", "NDCH", "NDC", "PGD", "HCU", "PSS", "CAT", "SNV", "NVS", "PCR",
    "HLB", "PTU", "PRO", "ORD", "OHA", "REE", "AFD", "GRF", "TJE", "PFE", "PGC", "PMAC", "PMAP", "PMAV",
    "PORP", "PSLF", "PSLC", "SMR", "SBCT", "PSF", "PORE", "PORA", "PORC", "PMOR", "RSI", "PMO", "PGH",
    "CSL", "PSL", "ECS", "PLM", "SUC", "SER", "ESV", "ESS", "ESE", "RFP", "HEV", "RFPC", "EXLC", "CIU",
    "TNM", "PUCR", "SSL", "RFM", "VAC", "IDD", "RMR", "RQUI", "SACX", "RQUZ", "RQU", "VSF", "TRFM",
    "TIO", "SAI", "RMRI", "SCE", "TCO", "SAIL", "TCT", "TCU", "TCJ", "SBC", "CPT", "HCC", "HCM", "PSLE",
    "TMA", "TIN", "INER", "INEX", "TRA", "TPZ", "TPE", "TRR", "TMB", "SPL", "SPV", "DTS", "DTX", "DTR",
    "TMBC", "UTJ", "USJ", "UOP", "TRCP", "NMN", "UOM", "TUJ", "TTR", "CIM", "INA", "AEP", "CFT", "STP",
    "VACL", "VACT", "VCT", "CST", "ACS", "TPP", "CBS", "SPEV", "EMV", "ZON", "ATP", "ACF", "DLC", "DLE",
    "DRS", "EBB"
};

// One reader-writer mutex guards the four containers: the register functions take it exclusively,
// the lookups shared. Maps are keyed by upper-case names, so every lookup must pass its name
// through upperAscii first. The order vector keeps the sequence that the sorted maps lose.
struct Registry {
  std::shared_mutex m;
  std::vector<std::string> order;
  std::map<std::string, TableEntry> tables;  // by upper-case prefix
  std::map<std::string, TableEntry> groups;
  std::map<std::string, Field& (*)()> variables;
  Registry() {
    for (const char* n : kTableNames) {
      order.emplace_back(n);
      // An empty entry makes the name known before its table is registered. An entry found later
      // may therefore still lack its record function, and a caller has to test for that.
      tables.emplace(n, TableEntry{});
    }
  }
};

// Built on the first call, which C++ makes safe between threads, so registrations made while other
// static objects are being initialized already find it ready.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::string detail::upperAscii(std::string_view s) {
  std::string out(s);
  // Bytes of accented letters are left alone, unlike in fold: "ñ" stays small, so names that
  // differ in the case of such a letter are different keys.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

using detail::upperAscii;

// Registering a known prefix, one of the built-in names for example, replaces its entry and keeps
// its place in the order. An unknown one goes to the end, listed with the spelling given here
// although its key is in capitals.
void registerTable(const std::string& prefix, TableEntry entry) {
  Registry& r = registry();
  std::unique_lock<std::shared_mutex> g(r.m);
  std::string key = upperAscii(prefix);
  auto it = r.tables.find(key);
  if (it == r.tables.end()) {
    r.order.push_back(prefix);
    r.tables.emplace(key, entry);
  } else {
    it->second = entry;
  }
}

// The pointer outlives the lock: a std::map doesn't move its nodes when others are added, and
// nothing here erases one. Null means the name is unknown, which differs from an entry that is
// still empty.
const TableEntry* findTable(std::string_view prefix) {
  Registry& r = registry();
  std::shared_lock<std::shared_mutex> g(r.m);
  auto it = r.tables.find(upperAscii(prefix));
  return it == r.tables.end() ? nullptr : &it->second;
}

// Answers a copy, since the vector may grow and move its contents once the lock is released.
std::vector<std::string> tableNames() {
  Registry& r = registry();
  std::shared_lock<std::shared_mutex> g(r.m);
  return r.order;
}

// Groups have a map of their own and aren't added to the order, so tableNames doesn't list them. A
// second registration of a prefix replaces the first, as it does for variables.
void registerGroup(const std::string& prefix, TableEntry entry) {
  Registry& r = registry();
  std::unique_lock<std::shared_mutex> g(r.m);
  r.groups[upperAscii(prefix)] = entry;
}

void registerVariable(const std::string& name, Field& (*accessor)()) {
  Registry& r = registry();
  std::unique_lock<std::shared_mutex> g(r.m);
  r.variables[upperAscii(name)] = accessor;
}

// Resolves "cli:nombre" as "CLI:NOMBRE": first as a whole among the single variables, then as
// field "NOMBRE" of whatever "CLI" stands for. Null when the name has no colon and is no variable,
// when the prefix leads to no record, or when the record has no such field.
Field* findField(std::string_view qualified) {
  Registry& r = registry();
  std::string name = upperAscii(qualified);
  Record& (*record)() = nullptr;
  std::string fieldName;
  {
    std::shared_lock<std::shared_mutex> g(r.m);
    auto v = r.variables.find(name);
    if (v != r.variables.end()) return &v->second();
    // The first colon splits the name; later ones stay in the field's part, so "A:B:C" asks A for
    // the field "B:C".
    std::size_t colon = name.find(':');
    if (colon == std::string::npos) return nullptr;
    std::string prefix = name.substr(0, colon);
    fieldName = name.substr(colon + 1);
    auto t = r.tables.find(prefix);
    // A table that is known but has no record function yet doesn't hide a group of the same
    // prefix; once it has one, the table wins.
    if (t != r.tables.end() && t->second.record) {
      record = t->second.record;
    } else {
      auto gr = r.groups.find(prefix);
      if (gr != r.groups.end()) record = gr->second.record;
    }
  }
  if (!record) return nullptr;
  // Called after the block above has released the lock, so a record function that itself uses the
  // registry doesn't wait on this thread.
  return record().field(fieldName);
}

}  // namespace gadu
