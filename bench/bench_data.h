// The data files the benchmarks share the handling of: where they are
// kept, making one once (under a temporary name, so an interrupted run
// leaves no half-made file behind), and filling tables by multi-row
// inserts on the schema the data module made.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"

namespace bench {

// The folder of the data files, made when missing.
inline std::string cacheDir() {
  std::filesystem::path p = std::filesystem::path(TEVRA_BENCH_CACHE);
  std::filesystem::create_directories(p);
  return p.string();
}

// The data file "<stem>-<rows>.sqlite" in that folder.
inline std::string cacheFile(const std::string& stem, long rows) {
  return cacheDir() + "/" + stem + "-" + std::to_string(rows) + ".sqlite";
}

// Puts the data module on the SQLite file at `path`; when the file is
// missing, `fill` first makes it on a temporary file that takes its name
// once filled (fill opens and closes the tables it writes).
inline void useDataFile(const std::string& path, const std::function<void()>& fill) {
  if (!std::filesystem::exists(path)) {
    const std::string tmp = path + ".part";
    std::filesystem::remove(tmp);
    gadu::setDatabase("sqlite:" + tmp);
    gadu::resetThread();
    fill();
    gadu::resetThread();
    std::filesystem::rename(tmp, path);
  }
  gadu::setDatabase("sqlite:" + path);
  gadu::resetThread();
}

// Makes the SQLite file at `path` again from nothing: the data module
// creates its tables there through `makeTables` and lets go of the file,
// which the caller then fills directly.
inline void remakeFile(const std::string& path, const std::function<void()>& makeTables) {
  std::filesystem::remove(path);
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  gadu::setDatabase("sqlite:" + path);
  gadu::resetThread();
  makeTables();
  gadu::resetThread();
}

// Rows into one table of the data module's connection, `kBatch` rows to a
// statement; what is left goes in at finish() (call it before the commit).
class RowInserter {
 public:
  static constexpr std::size_t kBatch = 200;

  RowInserter(const std::string& table, const std::vector<std::string>& cols) : width_(cols.size()) {
    head_ = "INSERT INTO " + table + " (";
    one_ = "(";
    for (std::size_t i = 0; i < cols.size(); ++i) {
      head_ += (i ? "," : "") + cols[i];
      one_ += i ? ",?" : "?";
    }
    head_ += ") VALUES ";
    one_ += ")";
  }

  void add(std::vector<std::string> row) {
    for (std::string& v : row) values_.push_back(std::move(v));
    if (values_.size() == kBatch * width_) {
      if (!full_) full_ = statement(kBatch);
      write(*full_);
    }
  }

  void finish() {
    if (values_.empty()) return;
    write(*statement(values_.size() / width_));
  }

 private:
  std::unique_ptr<gadu::db::Statement> statement(std::size_t rows) {
    std::string sql = head_;
    for (std::size_t i = 0; i < rows; ++i) sql += (i ? "," : "") + one_;
    return gadu::db::connection().prepareNew(sql);
  }
  void write(gadu::db::Statement& st) {
    st.reset();
    int p = 0;
    for (const std::string& v : values_) st.bindText(p++, v);
    st.step();
    values_.clear();
  }

  std::size_t width_;
  std::string head_, one_;
  std::unique_ptr<gadu::db::Statement> full_;
  std::vector<std::string> values_;
};

// All of `rows` rows, row(i) for each, into one table.
inline void insertRows(const std::string& table, const std::vector<std::string>& cols,
                       const std::function<std::vector<std::string>(long)>& row, long rows) {
  RowInserter in(table, cols);
  for (long i = 0; i < rows; ++i) in.add(row(i));
  in.finish();
}

}  // namespace bench
