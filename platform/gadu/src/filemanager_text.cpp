// File managers: SQL statements an application sends as text, and the
// rows they give.
#include "filemanager_impl.h"

namespace gadu {

namespace {

// The rows of an application statement, read to their end as soon as it
// runs: no statement stays open on the connection while the caller takes
// them one by one (an open read on SQLite would hold its snapshot and keep
// the session from writing after another one wrote).
class TakenRows final : public db::Statement {
 public:
  explicit TakenRows(const db::Statement& from) {
    sql_ = from.sql();
    for (int c = 0; c < from.columnCount(); ++c) names_.push_back(from.columnName(c));
  }
  void take(const db::Statement& st) {
    std::vector<Cell>& row = rows_.emplace_back(names_.size());
    for (std::size_t c = 0; c < names_.size(); ++c) {
      const int i = static_cast<int>(c);
      Cell& cell = row[c];
      cell.kind = st.columnKind(i);
      if (cell.kind == 'N') continue;
      // numbers before the text: SQLite converts a column's value in place
      cell.i = st.getInt(i);
      cell.r = st.getReal(i);
      cell.t.assign(st.getText(i));
    }
  }
  bool step() override {
    if (at_ + 1 >= static_cast<std::ptrdiff_t>(rows_.size())) {
      at_ = static_cast<std::ptrdiff_t>(rows_.size());
      return false;
    }
    ++at_;
    return true;
  }
  void reset() override { at_ = -1; }
  void bindNull(int) override { refuse(); }
  void bindInt(int, std::int64_t) override { refuse(); }
  void bindReal(int, double) override { refuse(); }
  void bindText(int, std::string_view) override { refuse(); }
  void bindDecimal(int, const rt::Decimal&) override { refuse(); }
  int columnCount() const override { return static_cast<int>(names_.size()); }
  std::string columnName(int c) const override { return names_[static_cast<std::size_t>(c)]; }
  bool isNull(int c) const override { return cell(c).kind == 'N'; }
  char columnKind(int c) const override { return cell(c).kind; }
  std::int64_t getInt(int c) const override { return cell(c).i; }
  double getReal(int c) const override { return cell(c).r; }
  std::string_view getText(int c) const override { return cell(c).t; }
  rt::Decimal getDecimal(int c, int decimals) const override {
    const Cell& v = cell(c);
    switch (v.kind) {
      case 'N': return rt::Decimal::fromUnits(0, decimals);
      case 'I': return rt::Decimal(v.i).rescaled(decimals);
      case 'R': return rt::Decimal::fromDouble(v.r, decimals);
      default:
        try {
          return rt::Decimal::parse(rt::trim(v.t)).rescaled(decimals);
        } catch (const rt::ValueError&) {
          return rt::Decimal::fromDouble(v.r, decimals);
        }
    }
  }
  std::int64_t affected() const override { return 0; }

 private:
  struct Cell {
    char kind = 'N';
    std::int64_t i = 0;
    double r = 0;
    std::string t;
  };
  const Cell& cell(int c) const {
    return rows_[static_cast<std::size_t>(at_)][static_cast<std::size_t>(c)];
  }
  [[noreturn]] void refuse() const {
    throw db::DbError(db::DbError::Kind::Other, 0, "las filas leídas no admiten parámetros", sql_);
  }
  std::vector<std::string> names_;
  std::vector<std::vector<Cell>> rows_;
  std::ptrdiff_t at_ = -1;
};

}  // namespace

// ---- SQL statements sent as text ---------------------------------------------------------

namespace {

// Runs the statement in a savepoint of its own (inside an open transaction);
// a statement with columns is read to its end at once. `row` says whether
// it gave a first row, which the answer stands on.
std::unique_ptr<db::Statement> runTaken(db::Connection& c, const std::string& text, bool& row) {
  OpTx tx(c, false);
  std::unique_ptr<db::Statement> run = c.prepareNew(text);
  bool more = run->step();
  std::unique_ptr<db::Statement> st;
  row = false;
  if (run->columnCount() > 0) {
    auto rows = std::make_unique<TakenRows>(*run);
    for (; more; more = run->step()) rows->take(*run);
    run.reset();  // finalized: the read ends here
    row = rows->step();
    st = std::move(rows);
  } else {
    st = std::move(run);
  }
  tx.commit();
  return st;
}

// The field each result column goes into (-2 the row identity, -3 its
// version, -1 none). "SELECT *" of this very table maps columns by name (a
// column a later definition added sits after the hidden ones); otherwise
// by position.
std::vector<int> columnMap(db::Connection& c, const TableDef& t, const std::vector<std::string>& columns) {
  const std::size_t cols = columns.size();
  std::vector<int> map(cols, -1);
  const auto& phys = c.physicalColumns[t.prefix];
  bool byName = phys.size() == cols;
  for (std::size_t i = 0; byName && i < cols; ++i) byName = rt::sameText(phys[i], columns[i]);
  int pos = 0;
  for (std::size_t i = 0; i < cols; ++i) {
    const std::string& name = columns[i];
    int& to = map[i];
    if (rt::sameText(name, "TV_ID"))
      to = -2;
    else if (rt::sameText(name, "TV_VERSION"))
      to = -3;
    else if (byName)
      to = t.fieldIndex(name);
    else
      to = pos < static_cast<int>(t.fields.size()) ? pos++ : -1;
  }
  return map;
}

}  // namespace

int FileManager::Sql(const std::string& text) {
  setError(Err::None);
  Impl& m = *impl_;
  m.resetCursor();
  m.resultColumns.clear();
  m.resultRow.clear();
  try {
    db::Connection& c = db::connection();
    if (def()) detail::ensureSchema(c, *def());
    bool row = false;
    std::unique_ptr<db::Statement> st = runTaken(c, text, row);
    int cols = st->columnCount();
    m.resultDone = !row;
    if (!row && cols == 0) return Benign;
    for (int i = 0; i < cols; ++i) m.resultColumns.push_back(st->columnName(i));
    if (def())
      m.resultMap = columnMap(c, *def(), m.resultColumns);
    else
      m.resultMap.assign(static_cast<std::size_t>(cols), -1);
    if (!row) return Benign;  // a query without rows: Next answers the end
    m.result = std::move(st);
    m.resultPending = true;
    return Benign;
  } catch (const db::DbError& e) {
    setError(Err::Sql, e.what());
    return Fatal;
  }
}

int FileManager::sqlNext() {
  Impl& m = *impl_;
  try {
    // The rows were all taken when the statement ran: they are read to
    // their end even when the connection was opened again since.
    if (!m.resultPending && !m.result->step()) {
      m.result.reset();
      m.resultDone = true;
      return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
    }
    m.resultPending = false;
    db::Statement& st = *m.result;
    int cols = st.columnCount();
    m.resultRow.resize(static_cast<std::size_t>(cols));
    for (int i = 0; i < cols; ++i) m.resultRow[static_cast<std::size_t>(i)].assign(st.getText(i));
    if (def()) {
      Record& r = record();
      bool idSeen = false;
      for (int i = 0; i < cols; ++i) {
        int to = m.resultMap[static_cast<std::size_t>(i)];
        if (to >= 0)
          detail::readValue(st, i, r, static_cast<std::size_t>(to));
        else if (to == -2) {
          r.rowId = st.getInt(i);
          idSeen = true;
        } else if (to == -3)
          r.rowVersion = st.getInt(i);
      }
      if (!idSeen) {
        r.rowId = 0;
        r.rowVersion = 0;
      }
    }
    return Benign;
  } catch (const db::DbError& e) {
    m.result.reset();
    setError(Err::Sql, e.what());
    return Fatal;
  }
}

const std::vector<std::string>& FileManager::resultColumns() const { return impl_->resultColumns; }
const std::vector<std::string>& FileManager::resultRow() const { return impl_->resultRow; }

}  // namespace gadu
