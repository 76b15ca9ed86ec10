// The file managers and relation managers of each thread.
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "gadu/files.h"
#include "internal.h"

namespace gadu {

using detail::upperAscii;

namespace {

// The managers are held by pointer, so the references that access and relate return stay valid
// when a map grows. Each thread has its own maps, and no lock is needed.
struct ThreadFiles {
  std::unordered_map<std::string, std::unique_ptr<FileManager>> files;
  std::unordered_map<std::string, std::unique_ptr<RelationManager>> relations;
};
thread_local ThreadFiles threadFiles;

}  // namespace

// The manager is made on first use and found again later in any letter case, since the map key is
// in upper case: "obr" and "OBR" give the same one.
FileManager& access(std::string_view prefix) {
  std::string key = upperAscii(prefix);
  auto it = threadFiles.files.find(key);
  if (it != threadFiles.files.end()) return *it->second;
  const TableEntry* e = findTable(key);
  if (!e) throw std::invalid_argument("El módulo de datos no tiene la tabla " + std::string(prefix));
  std::string name = e->def ? e->def->prefix : key;
  auto fm = std::make_unique<FileManager>(name);
  FileManager& ref = *fm;
  threadFiles.files.emplace(key, std::move(fm));
  return ref;
}

RelationManager& relate(std::string_view prefix) {
  std::string key = upperAscii(prefix);
  auto it = threadFiles.relations.find(key);
  if (it != threadFiles.relations.end()) return *it->second;
  access(prefix);  // unknown tables are refused there
  auto rm = std::make_unique<RelationManager>(key);
  RelationManager& ref = *rm;
  threadFiles.relations.emplace(key, std::move(rm));
  return ref;
}

// File managers are reset but not destroyed, so references already held stay usable. The
// connection is closed last, after the managers and the record buffers are cleared.
void resetThread() {
  for (auto& [k, fm] : threadFiles.files) fm->resetState();
  for (const std::string& n : tableNames()) {
    const TableEntry* e = findTable(n);
    if (e && e->def && e->record) e->record().clear();
  }
  db::closeConnection();
}

}  // namespace gadu
