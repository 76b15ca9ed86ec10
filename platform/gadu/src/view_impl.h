// A view's state and the pieces its files share. A view's work is spread
// over files by what it does:
//   view.cpp           the calls a list makes: joins, orders, ranges,
//                      filters, pages, one row again, the thread's records
//   view_position.cpp  a row's position, written from its records
//   view_sql.cpp       the SQL of a configuration: the select and its
//                      joins, the range, the keyset condition and the order
//   view_columns.cpp   an order by columns: its key, the index that serves
//                      its leading terms, its keyset condition
//   view_read.cpp      reading a page: the statement prepared and bound,
//                      the rows read into, a record filter's chunks
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gadu/files.h"
#include "internal.h"

namespace gadu {

// Rows of pages the list no longer shows that a view keeps to read into.
inline constexpr std::size_t kSpareRows = 64;

namespace detail {

// The records a row's position is written from: each table's (0 the
// primary one, j + 1 the j-th join), or one record for every table.
struct PositionRecords {
  const std::unique_ptr<Record>* rows = nullptr;
  const Record* one = nullptr;
  const Record& operator()(std::size_t table) const { return one ? *one : *rows[table]; }
};

// How the positions of one sort order are written: per key component its
// table (0 the primary one, j + 1 the j-th join), field and case, and
// whether it is a text compared as stored ('T') or an integer ('I'); any
// other component ('G') takes the general way.
struct PositionPlan {
  struct Part {
    std::size_t table = 0, field = 0;
    char kind = 'G';
    bool nocase = false;
    bool operator==(const Part&) const = default;
  };
  std::vector<Part> parts;
  bool inPlace = true;      // every part 'T' or 'I'
  bool primaryOnly = true;  // every part from the primary table
  std::string noDate;       // the engine's key text of a blank date
  bool operator==(const PositionPlan&) const = default;

  // Plans live as long as the program, since the positions left unwritten
  // in rows refer to them: an equal one is kept once.
  static const PositionPlan& keep(PositionPlan plan);

  // The position of the row whose records are `records`.
  void write(const PositionRecords& records, std::int64_t rowId, std::string& out) const;

  // Texts compared as stored and integers, the common keys, are written in
  // place; false when the position does not fit the buffer.
  bool writeInPlace(const PositionRecords& records, std::int64_t rowId, std::string& out) const;
};

}  // namespace detail

struct View::Impl {
  // Where a page reads from: nothing (the start or the end), or a keyset
  // condition on the first `count` components (-1: all) of the order.
  struct Anchor {
    enum Op : unsigned { None = 0, After, AtOrAfter, Before, AtOrBefore } op = None;
    int count = -1;
    bool withId = false;
    std::int64_t id = 0;
    std::vector<detail::KeyValue> vals;
    // The keyset condition's operator: ">", ">=", "<", "<=" ("" for None).
    const char* opText() const;
  };

  std::string primary;
  const TableDef* def = nullptr;
  std::vector<ViewJoin> joins;
  std::vector<const TableDef*> joinDefs;
  const KeyDef* order = nullptr;
  // An order by columns (setOrderTerms) instead of a key.
  std::vector<OrderTerm> terms;
  std::vector<std::size_t> termTable;  // 0 the primary table, j + 1 the j-th join
  KeyDef termKey{"", {}, false, false, false};
  std::vector<std::pair<int, std::string>> range;  // field index, value
  std::string filter;
  std::function<bool(const ViewRow&)> keep;
  std::string error;

  // A statement of a shape, prepared once per connection.
  struct Stmt {
    std::string sql;
    std::vector<int> binds;  // of an order by columns: what each placeholder of its keyset condition takes
    db::Statement* st = nullptr;
    std::uint64_t serial = 0;
  };
  // The SQL of one configuration (order, range fields, filter) for one
  // engine, kept while the view lives: a list switching between its sort
  // orders builds each one's statements once.
  struct Shape {
    detail::KeySql key;
    std::vector<bool> descending, nocase;  // per component
    std::vector<std::size_t> table;         // per component: 0 the primary table, j + 1 a join
    bool joinedOrder = false;
    // Of an order by columns: how many leading terms an index orders by.
    std::size_t indexed = 0;
    // Per component: the range entry that holds it to one value, or -1.
    // Rows of a range share those values, so the keyset condition and the
    // order leave them out: the index is sought on the range's values and
    // the row comparison starts at the first free component.
    std::vector<int> fixed;
    // Fixed components whose own expression differs from the range's
    // (a case-ignoring key): also bound to the range value in the key's
    // form, so that the index on that expression is sought.
    std::vector<std::size_t> seekExtra;
    // Range entries also compared folded (bound to rangeFoldedVals).
    std::vector<std::size_t> rangeFolded;
    std::string select;  // SELECT ... FROM ... JOIN ...
    std::string where;   // range and filter, "" or "cond AND cond"
    std::unordered_map<unsigned, Stmt> stmts;
    // How a row's position is written (kept for the life of the program).
    const detail::PositionPlan* plan = nullptr;
  };
  std::map<std::string, std::unique_ptr<Shape>> shapes;
  Shape* cur = nullptr;
  bool dirty = true;
  db::Engine engine = db::Engine::SQLite;
  // The range values as bound, and each fixed component's value in the
  // key's form; made on the first read after setRange.
  bool rangeReady = false;
  std::vector<detail::KeyValue> rangeVals;
  std::vector<detail::KeyValue> fixedVals;
  std::vector<detail::KeyValue> rangeFoldedVals;
  // Rows of pages the list no longer shows, read into again.
  std::vector<ViewRow> spare;
  // Records that convert typed values to key values (0 the primary table).
  std::vector<std::unique_ptr<Record>> scratches;
  Record& scratch(std::size_t table) {
    if (scratches.size() <= table) scratches.resize(table + 1);
    if (!scratches[table]) scratches[table] = std::make_unique<Record>(table ? *joinDefs[table - 1] : *def);
    return *scratches[table];
  }

  // The SQL of a configuration (view_sql.cpp).
  void build(const db::Dialect& d);
  void makeShape(Shape& s, const db::Dialect& d) const;
  // SELECT ... FROM the primary table and its joins.
  void selectFrom(Shape& s, const db::Dialect& d) const;
  // The key components the range holds to one value, and the range
  // entries whose value a key expression seeks instead.
  std::vector<bool> fixRange(Shape& s, const db::Dialect& d) const;
  // The WHERE of every read: the range and the SQL filter.
  void whereOf(Shape& s, const db::Dialect& d, const std::vector<bool>& sought) const;
  // Components a condition compares: the first `count`, less the fixed ones
  // when `free` is set.
  std::vector<std::size_t> compared(int count, bool free) const;
  // The order's key reduced to the components `comps`.
  detail::KeySql comparedKey(const std::vector<std::size_t>& comps) const;
  // The keyset condition; for an order by columns `binds` gets, per
  // placeholder, the compared component (an index into `comps`) or -1 for
  // the row identity.
  std::string anchor(const std::string& op, const std::vector<std::size_t>& comps, bool withId,
                     std::vector<int>* binds = nullptr) const;
  std::string orderBy(bool forward) const;
  std::string sqlFor(const Anchor& a, const std::vector<std::size_t>& comps, bool forward,
                     std::vector<int>* binds) const;
  // The ON condition of the j-th join, written so that an index of the
  // joined table finds its rows.
  std::string joinCondition(const db::Dialect& d, std::size_t j, const std::string& alias) const;
  // Whether the range holds field `field` of table `table` to one value.
  bool rangeHolds(std::size_t table, int field) const {
    if (table) return false;
    for (const auto& r : range)
      if (r.first == field) return true;
    return false;
  }

  // An order by columns (view_columns.cpp).
  void termsKey(Shape& s, const db::Dialect& d) const;
  // How many leading order terms an index of the primary table orders by,
  // in the expression it holds (the range's fields aside, which the index
  // is sought on).
  std::size_t indexedTerms() const;
  // Range fields that only a case-ignoring key leads with, compared folded.
  void foldRange(Shape& s, std::vector<bool>& sought) const;
  std::string termsAnchor(const std::string& op, const std::vector<std::size_t>& comps, bool withId,
                          std::vector<int>* binds) const;
  bool termNocase(std::size_t i) const { return cur->nocase[i]; }

  // Positions (view_position.cpp).
  const detail::PositionPlan* planOf(const Shape& s, const db::Dialect& d) const;
  // Sets the row's position: left to be written on first read when it
  // comes from the primary record alone.
  void position(const db::Dialect& d, ViewRow& row) const;

  // Reading (view_read.cpp).
  void ensureTables(db::Connection& c) const;
  void readyRange(const db::Dialect& d);
  bool fits(const ViewRow& row) const;
  ViewRow newRow() const;
  void readRow(const db::Statement& st, const db::Dialect& d, ViewRow& row) const;
  ViewRow freshRow();
  // Whether a keyset condition from `a` may leave out the fixed components.
  bool freeOfRange(const Anchor& a) const;
  // The statement of a read from `a`, and the components it compares.
  Stmt& statementFor(const Anchor& a, bool forward, std::vector<std::size_t>& comps);
  void bindRead(db::Statement& st, const Stmt& s, const Anchor& a, const std::vector<std::size_t>& comps,
                std::size_t limit) const;
  // Steps the statement, reading into `rows` where they stand; answers how
  // many were read.
  std::size_t readInto(db::Statement& st, const db::Dialect& d, std::vector<ViewRow>& rows) const;
  std::vector<ViewRow> query(const Anchor& a, bool forward, std::size_t limit);
  std::vector<ViewRow> collect(Anchor a, bool forward, std::size_t n);
  void failed(const std::string& what, const std::string& sql);
};

}  // namespace gadu
