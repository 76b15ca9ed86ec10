// Views: pages of rows of a primary table and its joins, by keyset.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "gadu/files.h"
#include "internal.h"

namespace gadu {

using detail::KeySql;
using detail::KeyValue;

namespace {

// Where a page reads from: nothing (the start or the end), or a keyset
// condition on the first `count` components (-1: all) of the order.
struct Anchor {
  enum Op : unsigned { None = 0, After, AtOrAfter, Before, AtOrBefore } op = None;
  int count = -1;
  bool withId = false;
  std::int64_t id = 0;
  std::vector<KeyValue> vals;
};

const char* opText(Anchor::Op op) {
  switch (op) {
    case Anchor::After: return ">";
    case Anchor::AtOrAfter: return ">=";
    case Anchor::Before: return "<";
    case Anchor::AtOrBefore: return "<=";
    default: return "";
  }
}

bool sameValue(const KeyValue& a, const KeyValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case KeyValue::Int: return a.i == b.i;
    case KeyValue::Real: return a.r == b.r;
    case KeyValue::Text: return a.t == b.t;
    case KeyValue::Dec: return a.d == b.d;
    default: return true;
  }
}

std::string_view clipped(std::string_view t) {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// A position being written: in a buffer on the stack while it fits.
class PositionWriter {
 public:
  void put(const char* s, std::size_t len) {
    if (!spilled_ && n_ + len <= sizeof buf_) {
      std::memcpy(buf_ + n_, s, len);
      n_ += len;
      return;
    }
    if (!spilled_) {
      big_.assign(buf_, n_);
      spilled_ = true;
    }
    big_.append(s, len);
  }
  void put(std::string_view s) { put(s.data(), s.size()); }
  void put(char c) { put(&c, 1); }
  void finish(std::string& out) const {
    if (spilled_)
      out = big_;
    else
      out.assign(buf_, n_);
  }

 private:
  char buf_[384];
  std::size_t n_ = 0;
  bool spilled_ = false;
  std::string big_;
};

// One key component of a position, in the form decodePosition reads: the
// same text encodePosition writes for keyValue(field), taken straight from
// the stored value.
void appendComponent(PositionWriter& out, std::string_view noDate, const Record& r, std::size_t i, bool nocase) {
  const FieldDef& fd = r.def().fields[i];
  const Record::Slot& sl = r.slot(i);
  char buf[64];
  auto text = [&](std::string_view t) {
    buf[0] = 'T';
    auto n = std::to_chars(buf + 1, buf + sizeof buf - 1, t.size());
    *n.ptr++ = ':';
    out.put(buf, static_cast<std::size_t>(n.ptr - buf));
    out.put(t);
  };
  switch (fd.type) {
    case Type::STRING:
    case Type::CSTRING:
      if (nocase)
        text(fold(clipped(sl.text)));
      else
        text(clipped(sl.text));
      break;
    case Type::DATE:
      if (sl.integer == 0)
        text(noDate);
      else
        text(rt::isoDate(static_cast<std::int32_t>(sl.integer)));
      break;
    case Type::REAL: {
      buf[0] = 'R';
      auto n = std::to_chars(buf + 1, buf + sizeof buf, sl.real);
      out.put(buf, static_cast<std::size_t>(n.ptr - buf));
      break;
    }
    case Type::DECIMAL:
      out.put('D');
      out.put(sl.decimal.str());
      break;
    default: {
      buf[0] = 'I';
      auto n = std::to_chars(buf + 1, buf + sizeof buf, sl.integer);
      out.put(buf, static_cast<std::size_t>(n.ptr - buf));
    }
  }
  out.put(';');
}

void appendId(PositionWriter& out, std::int64_t id) {
  char buf[32];
  buf[0] = 'K';
  auto n = std::to_chars(buf + 1, buf + sizeof buf, id);
  out.put(buf, static_cast<std::size_t>(n.ptr - buf));
}

thread_local std::vector<detail::ViewStatement>* statementTrace = nullptr;

// Bounds of what a view keeps between reads: rows to read into again, and
// configurations whose statements it holds.
constexpr std::size_t kSpareRows = 64;
constexpr std::size_t kShapes = 32;

}  // namespace

namespace detail {
void traceViewStatements(std::vector<ViewStatement>* sink) { statementTrace = sink; }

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
  static const PositionPlan& keep(PositionPlan plan) {
    static std::mutex lock;
    static std::deque<PositionPlan> plans;
    std::lock_guard<std::mutex> l(lock);
    for (const PositionPlan& p : plans)
      if (p == plan) return p;
    plans.push_back(std::move(plan));
    return plans.back();
  }

  // The position of the row whose records `recordOf(table)` answers.
  template <class RecordOf>
  void write(RecordOf recordOf, std::int64_t rowId, std::string& out) const {
    if (inPlace && writeInPlace(recordOf, rowId, out)) return;
    PositionWriter w;
    for (const Part& p : parts) appendComponent(w, noDate, recordOf(p.table), p.field, p.nocase);
    appendId(w, rowId);
    w.finish(out);
  }

  // Texts compared as stored and integers, the common keys, are written in
  // place; false when the position does not fit the buffer.
  template <class RecordOf>
  bool writeInPlace(RecordOf recordOf, std::int64_t rowId, std::string& out) const {
    char buf[256];
    char* p = buf;
    char* const end = buf + sizeof buf;
    for (const Part& part : parts) {
      const Record::Slot& sl = recordOf(part.table).slot(part.field);
      if (part.kind == 'T') {
        const char* t = sl.text.data();
        std::size_t n = sl.text.size();
        while (n && t[n - 1] == ' ') --n;
        if (static_cast<std::size_t>(end - p) < n + 48) return false;
        *p++ = 'T';
        if (n < 10)
          *p++ = static_cast<char>('0' + n);
        else
          p = std::to_chars(p, end, n).ptr;
        *p++ = ':';
        std::memcpy(p, t, n);
        p += n;
        *p++ = ';';
      } else {
        if (end - p < 48) return false;
        *p++ = 'I';
        p = std::to_chars(p, end, sl.integer).ptr;
        *p++ = ';';
      }
    }
    if (end - p < 24) return false;
    *p++ = 'K';
    p = std::to_chars(p, end, rowId).ptr;
    out.assign(buf, static_cast<std::size_t>(p - buf));
    return true;
  }
};
}  // namespace detail

struct View::Impl {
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
    KeySql key;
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
  std::vector<KeyValue> rangeVals;
  std::vector<KeyValue> fixedVals;
  std::vector<KeyValue> rangeFoldedVals;
  // Rows of pages the list no longer shows, read into again.
  std::vector<ViewRow> spare;
  // Records that convert typed values to key values (0 the primary table).
  std::vector<std::unique_ptr<Record>> scratches;
  Record& scratch(std::size_t table) {
    if (scratches.size() <= table) scratches.resize(table + 1);
    if (!scratches[table]) scratches[table] = std::make_unique<Record>(table ? *joinDefs[table - 1] : *def);
    return *scratches[table];
  }

  void build(const db::Dialect& d);
  void makeShape(Shape& s, const db::Dialect& d) const;
  void readyRange(const db::Dialect& d);
  // Sets the row's position: left to be written on first read when it
  // comes from the primary record alone.
  void position(const db::Dialect& d, ViewRow& row) const;
  bool fits(const ViewRow& row) const;
  ViewRow newRow() const;
  void readRow(const db::Statement& st, const db::Dialect& d, ViewRow& row) const;
  ViewRow freshRow();
  std::vector<ViewRow> query(const Anchor& a, bool forward, std::size_t limit);
  std::vector<ViewRow> collect(Anchor a, bool forward, std::size_t n);
  void failed(const std::string& what, const std::string& sql);
  // Components a condition compares: the first `count`, less the fixed ones
  // when `free` is set.
  std::vector<std::size_t> compared(int count, bool free) const;
  // The keyset condition; for an order by columns `binds` gets, per
  // placeholder, the compared component (an index into `comps`) or -1 for
  // the row identity.
  std::string anchor(const std::string& op, const std::vector<std::size_t>& comps, bool withId,
                     std::vector<int>* binds = nullptr) const;
  std::string orderBy(bool forward) const;
  std::string sqlFor(const Anchor& a, const std::vector<std::size_t>& comps, bool forward,
                     std::vector<int>* binds) const;
  bool termNocase(std::size_t i) const { return cur->nocase[i]; }
  // Whether the range holds field `field` of table `table` to one value.
  bool rangeHolds(std::size_t table, int field) const {
    if (table) return false;
    for (const auto& r : range)
      if (r.first == field) return true;
    return false;
  }
  // How many leading order terms an index of the primary table orders by,
  // in the expression it holds (the range's fields aside, which the index
  // is sought on).
  std::size_t indexedTerms() const;
  // The ON condition of the j-th join, written so that an index of the
  // joined table finds its rows.
  std::string joinCondition(const db::Dialect& d, std::size_t j, const std::string& alias) const;
};

std::string View::Impl::joinCondition(const db::Dialect& d, std::size_t j, const std::string& alias) const {
  const ViewJoin& join = joins[j];
  const TableDef& jd = *joinDefs[j];
  // The key whose leading components are the joined columns: when it
  // ignores case its index holds the folded texts, which the condition
  // then compares too (the columns stay compared as stored).
  const KeyDef* folded = nullptr;
  bool raw = false;
  for (const KeyDef& key : jd.keys) {
    if (key.fields.size() < join.on.size()) continue;
    bool leads = true;
    for (const auto& on : join.on) {
      bool in = false;
      for (std::size_t c = 0; c < join.on.size(); ++c) in = in || rt::sameText(key.fields[c], on.second);
      leads = leads && in;
    }
    if (!leads) continue;
    bool anyText = false;
    for (const auto& on : join.on) {
      int i = jd.fieldIndex(on.second);
      anyText = anyText || (i >= 0 && jd.fields[static_cast<std::size_t>(i)].isText());
    }
    if (key.nocase && anyText) {
      if (!folded) folded = &key;
    } else {
      raw = true;
    }
  }
  std::string out;
  for (std::size_t k = 0; k < join.on.size(); ++k)
    out += (k ? " AND " : "") + std::string("A.") + d.ident(join.on[k].first) + " = " + alias + "." +
           d.ident(join.on[k].second);
  if (raw || !folded) return out;
  for (const auto& [mine, theirs] : join.on) {
    int i = jd.fieldIndex(theirs);
    int p = def->fieldIndex(mine);
    if (i < 0 || p < 0) continue;
    const FieldDef& f = jd.fields[static_cast<std::size_t>(i)];
    if (!f.isText() || !def->fields[static_cast<std::size_t>(p)].isText()) continue;
    out += " AND " + detail::componentExpr(d, def->fields[static_cast<std::size_t>(p)], true, "A.") + " = " +
           detail::componentExpr(d, f, true, alias + ".");
  }
  return out;
}

std::size_t View::Impl::indexedTerms() const {
  std::size_t best = 0;
  for (const KeyDef& key : def->keys) {
    std::vector<int> comps;
    for (const std::string& name : key.fields) {
      int i = def->fieldIndex(name);
      if (!rangeHolds(0, i)) comps.push_back(i);
    }
    std::size_t c = 0, k = 0;
    for (; k < terms.size(); ++k) {
      if (termTable[k] == 0 && rangeHolds(0, def->fieldIndex(terms[k].field))) continue;
      if (c == comps.size() || termTable[k] != 0) break;
      int i = def->fieldIndex(terms[k].field);
      const FieldDef& f = def->fields[static_cast<std::size_t>(i)];
      if (i != comps[c] || (f.isText() && terms[k].nocase != key.nocase)) break;
      ++c;
    }
    if (c > 0) best = std::max(best, k);
  }
  return best;
}

void View::Impl::makeShape(Shape& s, const db::Dialect& d) const {
  static const KeyDef byId{"", {}, true, false, false};
  if (!terms.empty()) {
    s.key.def = &termKey;
    s.key.withId = true;
    std::size_t served = indexedTerms();
    s.indexed = served;
    for (std::size_t k = 0; k < terms.size(); ++k) {
      const OrderTerm& t = terms[k];
      std::size_t table = termTable[k];
      const TableDef* td = table ? joinDefs[table - 1] : def;
      int i = td->fieldIndex(t.field);
      const FieldDef& f = td->fields[static_cast<std::size_t>(i)];
      s.key.fields.push_back(i);
      std::string alias(1, static_cast<char>('A' + table));
      std::string e = detail::componentExpr(d, f, t.nocase, alias + ".");
      // A case-ignoring text no index orders by: the engine folds it for
      // every row, the fastest way the connection has.
      if (t.nocase && f.isText() && k >= served && !rangeHolds(table, i))
        e = d.unindexedFoldExpr(alias + "." + d.ident(f.name));
      // a joined table without a matching row reads as blank
      if (table && f.isText()) e = "COALESCE(" + e + ",'')";
      else if (table && f.type != Type::DATE) e = "COALESCE(" + e + ",0)";
      s.key.exprs.push_back(e);
      s.descending.push_back(t.descending);
      s.nocase.push_back(t.nocase);
      s.table.push_back(table);
      if (table) s.joinedOrder = true;
    }
  } else {
    s.key = detail::keySql(d, *def, order ? *order : byId, "A.");
    if (!order) s.key.withId = true;
    s.descending.assign(s.key.exprs.size(), false);
    s.nocase.assign(s.key.exprs.size(), s.key.def->nocase);
    s.table.assign(s.key.exprs.size(), 0);
  }
  s.select = "SELECT " + detail::columnList(d, *def, "A.");
  std::string from = " FROM " + d.ident(def->prefix) + " A";
  for (std::size_t j = 0; j < joins.size(); ++j) {
    std::string alias(1, static_cast<char>('B' + j));
    s.select += ", " + detail::columnList(d, *joinDefs[j], alias + ".");
    from += (joins[j].inner ? " JOIN " : " LEFT JOIN ") + d.ident(joinDefs[j]->prefix) + " " + alias + " ON ";
    from += joinCondition(d, j, alias);
  }
  s.select += from;
  s.fixed.assign(s.key.exprs.size(), -1);
  for (std::size_t k = 0; k < s.key.exprs.size(); ++k) {
    if (s.table[k]) continue;
    for (std::size_t r = 0; r < range.size() && s.fixed[k] < 0; ++r)
      if (range[r].first == s.key.fields[k]) s.fixed[k] = static_cast<int>(r);
  }
  std::vector<bool> sought(range.size(), false);  // range entries a key expression seeks instead
  for (std::size_t k = 0; k < s.key.exprs.size(); ++k) {
    if (s.fixed[k] < 0) continue;
    const FieldDef& f = def->fields[static_cast<std::size_t>(s.key.fields[k])];
    if (s.key.exprs[k] == detail::componentExpr(d, f, false, "A.")) continue;
    s.seekExtra.push_back(k);
    sought[static_cast<std::size_t>(s.fixed[k])] = true;
  }
  // An order by columns may leave out a range field that only a
  // case-ignoring key leads with: the range then also compares the folded
  // text, so that the key's index is sought on it.
  if (!terms.empty())
    for (std::size_t r = 0; r < range.size(); ++r) {
      const FieldDef& f = def->fields[static_cast<std::size_t>(range[r].first)];
      if (sought[r] || !f.isText()) continue;
      bool raw = false, folded = false;
      for (const KeyDef& key : def->keys) {
        if (key.fields.empty() || def->fieldIndex(key.fields.front()) != range[r].first) continue;
        (key.nocase ? folded : raw) = true;
      }
      if (raw || !folded) continue;
      s.rangeFolded.push_back(r);
      sought[r] = true;
    }
  for (std::size_t r = 0; r < range.size(); ++r) {
    std::string e = detail::componentExpr(d, def->fields[static_cast<std::size_t>(range[r].first)], false, "A.");
    // The engine must not put the range's value in place of the column
    // inside the key's expression (it would no longer match the index).
    if (sought[r]) e = d.keptColumn(e);
    s.where += (s.where.empty() ? "" : " AND ") + e + " = ?";
  }
  for (std::size_t k : s.seekExtra) s.where += " AND " + s.key.exprs[k] + " = ?";
  for (std::size_t r : s.rangeFolded)
    s.where += " AND " + detail::componentExpr(d, def->fields[static_cast<std::size_t>(range[r].first)], true, "A.") +
               " = ?";
  if (!filter.empty()) s.where += (s.where.empty() ? "(" : " AND (") + filter + ")";
  detail::PositionPlan plan;
  plan.noDate = d.noDateKeyValue();
  for (std::size_t k = 0; k < s.key.fields.size(); ++k) {
    detail::PositionPlan::Part part;
    part.table = s.table[k];
    part.field = static_cast<std::size_t>(s.key.fields[k]);
    part.nocase = s.nocase[k];
    const TableDef& td = part.table ? *joinDefs[part.table - 1] : *def;
    Type type = td.fields[part.field].type;
    if ((type == Type::STRING || type == Type::CSTRING) && !part.nocase)
      part.kind = 'T';
    else if (type == Type::LONG || type == Type::SHORT || type == Type::BYTE)
      part.kind = 'I';
    else
      plan.inPlace = false;
    if (part.table) plan.primaryOnly = false;
    plan.parts.push_back(part);
  }
  s.plan = &detail::PositionPlan::keep(std::move(plan));
}

void View::Impl::build(const db::Dialect& d) {
  if (!dirty && engine == d.engine() && cur) return;
  if (engine != d.engine()) rangeReady = false;
  engine = d.engine();
  std::string sig(1, d.engine() == db::Engine::SQLite ? 'S' : 'P');
  if (terms.empty()) {
    sig += "K" + (order ? order->name : std::string());
  } else {
    for (std::size_t k = 0; k < terms.size(); ++k)
      sig += "T" + std::to_string(termTable[k]) + terms[k].field + (terms[k].descending ? "-" : "+") +
             (terms[k].nocase ? "i" : "c");
  }
  sig += "|R";
  for (const auto& r : range) sig += std::to_string(r.first) + ",";
  sig += "|F" + filter;
  if (shapes.size() >= kShapes && !shapes.count(sig)) {
    shapes.clear();  // many SQL filters typed in turn: start over
    cur = nullptr;
  }
  auto& slot = shapes[sig];
  if (!slot) {
    auto s = std::make_unique<Shape>();
    makeShape(*s, d);
    slot = std::move(s);
  }
  if (cur != slot.get()) rangeReady = false;
  cur = slot.get();
  dirty = false;
}

void View::Impl::readyRange(const db::Dialect& d) {
  if (rangeReady) return;
  rangeVals.clear();
  fixedVals.assign(cur->key.exprs.size(), KeyValue{});
  Record scratch(*def);
  for (const auto& [i, v] : range) {
    Field& f = scratch.at(static_cast<std::size_t>(i));
    f.setCut(v);
    rangeVals.push_back(detail::keyValue(d, f, false));
  }
  for (std::size_t k = 0; k < cur->fixed.size(); ++k) {
    if (cur->fixed[k] < 0) continue;
    Field& f = scratch.at(static_cast<std::size_t>(cur->key.fields[k]));
    f.setCut(range[static_cast<std::size_t>(cur->fixed[k])].second);
    fixedVals[k] = detail::keyValue(d, f, cur->nocase[k]);
  }
  rangeFoldedVals.clear();
  for (std::size_t r : cur->rangeFolded) {
    Field& f = scratch.at(static_cast<std::size_t>(range[r].first));
    f.setCut(range[r].second);
    rangeFoldedVals.push_back(detail::keyValue(d, f, true));
  }
  rangeReady = true;
}

std::vector<std::size_t> View::Impl::compared(int count, bool free) const {
  std::size_t n = count < 0 ? cur->key.exprs.size() : static_cast<std::size_t>(count);
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < n; ++i)
    if (!free || cur->fixed[i] < 0) out.push_back(i);
  return out;
}

std::string View::Impl::anchor(const std::string& op, const std::vector<std::size_t>& comps, bool withId,
                               std::vector<int>* binds) const {
  const KeySql& key = cur->key;
  if (terms.empty()) {
    KeySql sub;
    sub.def = key.def;
    for (std::size_t i : comps) sub.exprs.push_back(key.exprs[i]);
    return detail::keysetCondition(sub, op, -1, withId, "A.TV_ID");
  }
  // Each run of terms in one direction is compared as a row value, so that
  // the engine evaluates each term once per row (a folded text no index
  // holds costs a call per evaluation): with runs R1, R2, ..., Rn
  //   R1 >= (?) AND (R1 > (?) OR (R2 <= (?) AND (R2 < (?) OR ... Rn op (?))))
  // since a row that is not past R1's values but not before them shares them.
  // A run of several terms also bounds its first term alone when an index
  // orders by it: SQLite seeks an index on an expression no other way.
  bool forward = op[0] == '>';
  bool inclusive = op.size() > 1;
  struct Part {
    std::string expr;
    bool ascending;
    int value;  // index into comps, -1 the row identity
  };
  std::vector<Part> parts;
  for (std::size_t i = 0; i < comps.size(); ++i)
    parts.push_back({key.exprs[comps[i]], !cur->descending[comps[i]], static_cast<int>(i)});
  if (withId) parts.push_back({"A.TV_ID", true, -1});
  if (binds) binds->clear();
  std::string out, close;
  for (std::size_t i = 0; i < parts.size();) {
    std::size_t j = i;
    while (j < parts.size() && parts[j].ascending == parts[i].ascending) ++j;
    bool after = parts[i].ascending == forward;
    bool last = j == parts.size();
    std::string lhs = "(", rhs = "(";
    for (std::size_t k = i; k < j; ++k) {
      lhs += (k > i ? ", " : "") + parts[k].expr;
      rhs += k > i ? ", ?" : "?";
    }
    lhs += ")";
    rhs += ")";
    auto values = [&] {
      if (binds)
        for (std::size_t k = i; k < j; ++k) binds->push_back(parts[k].value);
    };
    if (j - i > 1 && i == 0 && cur->indexed > 0) {
      out += parts[i].expr + (after ? " >= ?" : " <= ?") + " AND ";
      if (binds) binds->push_back(parts[i].value);
    }
    if (last) {
      out += lhs + (after ? " >" : " <") + (inclusive ? "= " : " ") + rhs;
      values();
    } else {
      out += lhs + (after ? " >= " : " <= ") + rhs + " AND (" + lhs + (after ? " > " : " < ") + rhs + " OR ";
      values();
      values();
      close += ")";
    }
    i = j;
  }
  out += close;
  return "(" + out + ")";
}

std::string View::Impl::orderBy(bool forward) const {
  const KeySql& key = cur->key;
  std::string out;
  for (std::size_t i = 0; i < key.exprs.size(); ++i) {
    if (cur->fixed[i] >= 0) continue;  // the same in every row of the range
    out += key.exprs[i] + ((cur->descending[i] == forward) ? " DESC, " : " ASC, ");
  }
  if (!key.withId) {
    if (out.empty()) return detail::orderBy(key, forward, "A.TV_ID");
    out.resize(out.size() - 2);
    return out;
  }
  return out + "A.TV_ID" + (forward ? " ASC" : " DESC");
}

std::string View::Impl::sqlFor(const Anchor& a, const std::vector<std::size_t>& comps, bool forward,
                               std::vector<int>* binds) const {
  std::string w = cur->where;
  if (a.op != Anchor::None) w += (w.empty() ? "" : " AND ") + anchor(opText(a.op), comps, a.withId, binds);
  return cur->select + (w.empty() ? "" : " WHERE " + w) + " ORDER BY " + orderBy(forward) + " LIMIT ?";
}

void View::Impl::position(const db::Dialect&, ViewRow& row) const {
  if (cur->plan->primaryOnly)
    row.position.defer(*cur->plan, *row.records.front());
  else
  {
    std::string text;
    cur->plan->write([&](std::size_t t) -> const Record& { return *row.records[t]; }, row.records.front()->rowId,
                     text);
    row.position = std::move(text);
  }
}

bool View::Impl::fits(const ViewRow& r) const {
  if (r.records.size() != joinDefs.size() + 1 || &r.records.front()->def() != def) return false;
  for (std::size_t j = 0; j < joinDefs.size(); ++j)
    if (&r.records[j + 1]->def() != joinDefs[j]) return false;
  return true;
}

ViewRow View::Impl::newRow() const {
  ViewRow row;
  row.records.reserve(joinDefs.size() + 1);
  row.records.push_back(std::make_unique<Record>(*def));
  for (const TableDef* jd : joinDefs) row.records.push_back(std::make_unique<Record>(*jd));
  return row;
}

ViewRow View::Impl::freshRow() {
  while (!spare.empty()) {
    ViewRow& r = spare.back();
    if (fits(r)) {
      ViewRow out = std::move(r);
      spare.pop_back();
      return out;
    }
    spare.pop_back();
  }
  return newRow();
}

void View::Impl::readRow(const db::Statement& st, const db::Dialect& d, ViewRow& row) const {
  {
    Record& rec = *row.records.front();
    const std::vector<FieldDef>& fields = def->fields;
    const int n = static_cast<int>(fields.size());
    for (int i = 0; i < n; ++i) {
      const FieldDef& fd = fields[static_cast<std::size_t>(i)];
      Record::Slot& sl = rec.slot(static_cast<std::size_t>(i));
      // the common columns in place: a text that fits, an integer
      if (fd.type == Type::CSTRING) {
        std::string_view t = st.getText(i);
        if (t.size() <= static_cast<std::size_t>(fd.capacity())) {
          // clear and append: copies in place when the text fits, without
          // the general replace's checks
          sl.text.clear();
          sl.text.append(t.data(), t.size());
          continue;
        }
      } else if (fd.type == Type::LONG || fd.type == Type::SHORT || fd.type == Type::BYTE) {
        sl.integer = st.getInt(i);
        continue;
      }
      detail::readSlot(st, i, fd, sl);
    }
    rec.rowId = st.getInt(n);
    rec.rowVersion = st.getInt(n + 1);
  }
  int col = static_cast<int>(def->fields.size()) + 2;
  for (std::size_t j = 0; j < joinDefs.size(); ++j) {
    Record& rec = *row.records[j + 1];
    int idCol = col + static_cast<int>(joinDefs[j]->fields.size());
    if (st.isNull(idCol))
      rec.clear();
    else
      detail::readRow(st, col, rec);
    col = idCol + 2;
  }
  position(d, row);
}

void View::Impl::failed(const std::string& what, const std::string& sql) {
  error = what + (sql.empty() ? "" : "\n" + sql);
  ErrorSink* sink = access(primary).errors();
  if (sink) sink->report(Notify, "Error de la base de datos al leer la tabla " + primary + ": " + what);
}

std::vector<ViewRow> View::Impl::query(const Anchor& a, bool forward, std::size_t limit) {
  db::Connection& c = db::connection();
  const std::string* sql = nullptr;
  // A SQL filter is the application's text, which the driver may refuse:
  // inside an open transaction, on an engine where a refusal spoils it,
  // that read runs under a savepoint, so that it does not. The statements
  // the view writes itself need none.
  std::optional<Savepoint> savepoint;
  try {
    detail::ensureSchema(c, *def);
    for (const TableDef* jd : joinDefs) detail::ensureSchema(c, *jd);
    const db::Dialect& d = c.dialect();
    build(d);
    readyRange(d);
    // Rows of a range share its fixed components: the condition compares
    // the free ones only when the anchor holds the range's values there
    // (a position of a row of the range does).
    std::size_t n = a.count < 0 ? cur->key.exprs.size() : static_cast<std::size_t>(a.count);
    bool free = false;
    if (a.op != Anchor::None) {
      bool any = false, same = true;
      for (std::size_t i = 0; i < n && i < a.vals.size(); ++i)
        if (cur->fixed[i] >= 0) {
          any = true;
          same = same && sameValue(a.vals[i], fixedVals[i]);
        }
      free = any && same;
    }
    std::vector<std::size_t> comps = a.op == Anchor::None ? std::vector<std::size_t>{} : compared(a.count, free);
    if (free && comps.empty() && !a.withId) {
      free = false;
      comps = compared(a.count, false);
    }
    unsigned variant = static_cast<unsigned>(a.op) | (a.withId ? 8u : 0u) | (forward ? 16u : 0u) |
                       (free ? 32u : 0u) | (static_cast<unsigned>(a.count + 1) << 6);
    Stmt& s = cur->stmts[variant];
    if (s.sql.empty()) s.sql = sqlFor(a, comps, forward, &s.binds);
    sql = &s.sql;
    if (!filter.empty() && c.inTransaction() && d.refusalSpoilsTransaction())
      savepoint.emplace(c);  // before the statement is prepared: preparing it may be refused too
    if (!s.st || s.serial != c.serial()) {
      s.st = nullptr;
      s.st = &c.prepare(s.sql);
      s.serial = c.serial();
    }
    // The rows of outgoing pages are read into where they stand; those
    // left over go back to the spare.
    std::vector<ViewRow> rows;
    rows.swap(spare);
    std::size_t used = 0;
    {
      db::Statement& st = *s.st;
      db::Run run(st);
      std::vector<detail::ViewStatement>* trace = statementTrace;
      if (trace) trace->push_back(detail::ViewStatement{s.sql, {}});
      int p = 0;
      auto bind = [&](const KeyValue& v) {
        detail::bindKeyValue(st, p++, v);
        if (trace) trace->back().params.push_back(v);
      };
      auto bindInt = [&](std::int64_t i) {
        KeyValue v;
        v.kind = KeyValue::Int;
        v.i = i;
        bind(v);
      };
      for (const KeyValue& v : rangeVals) bind(v);
      for (std::size_t k : cur->seekExtra) bind(fixedVals[k]);
      for (const KeyValue& v : rangeFoldedVals) bind(v);
      if (a.op != Anchor::None) {
        if (terms.empty()) {
          KeySql sub;
          sub.def = cur->key.def;
          for (std::size_t i : comps) sub.exprs.push_back(cur->key.exprs[i]);
          if (!comps.empty() && detail::keysetBound(sub)) bind(a.vals[comps.front()]);
          for (std::size_t i : comps) bind(a.vals[i]);
          if (a.withId) bindInt(a.id);
        } else {
          for (int i : s.binds) {
            if (i < 0)
              bindInt(a.id);
            else
              bind(a.vals[comps[static_cast<std::size_t>(i)]]);
          }
        }
      }
      bindInt(static_cast<std::int64_t>(limit));
      while (st.step()) {
        if (used == rows.size())
          rows.push_back(newRow());
        else if (!fits(rows[used]))
          rows[used] = newRow();
        readRow(st, d, rows[used]);
        ++used;
      }
    }
    if (used < rows.size()) {
      spare.assign(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(used)),
                   std::make_move_iterator(rows.end()));
      rows.resize(used);
    }
    if (savepoint) savepoint->commit();
    error.clear();
    return rows;
  } catch (const db::DbError& e) {
    savepoint.reset();
    failed(e.what(), sql ? *sql : std::string());
  } catch (const rt::ValueError& e) {
    failed(e.what(), {});
  }
  return {};
}

std::vector<ViewRow> View::Impl::collect(Anchor a, bool forward, std::size_t n) {
  if (n == 0) return {};
  if (!keep) return query(a, forward, n);
  // A record filter may drop rows: read on in chunks until n are kept.
  std::vector<ViewRow> out;
  std::size_t chunk = n < 20 ? 20 : n;
  for (;;) {
    std::vector<ViewRow> rows = query(a, forward, chunk);
    if (!error.empty()) return {};
    bool last = rows.size() < chunk;
    std::string pos = rows.empty() ? std::string() : rows.back().position.str();
    for (ViewRow& r : rows) {
      if (keep(r))
        out.push_back(std::move(r));
      else if (spare.size() < kSpareRows)
        spare.push_back(std::move(r));
      if (out.size() == n) return out;
    }
    if (last) return out;
    std::int64_t rid = 0;
    detail::decodePosition(pos, a.vals, rid);
    a.withId = cur->key.withId;
    a.id = rid;
    a.count = -1;
    a.op = forward ? Anchor::After : Anchor::Before;
  }
}

View::View(std::string primary) : impl_(std::make_unique<Impl>()) {
  const TableEntry* e = findTable(primary);
  if (!e || !e->def) throw std::invalid_argument("La vista necesita una tabla definida: " + primary);
  impl_->primary = e->def->prefix;
  impl_->def = e->def;
}
View::~View() = default;

void View::addJoin(ViewJoin j) {
  const TableEntry* e = findTable(j.table);
  if (!e || !e->def) throw std::invalid_argument("La vista necesita una tabla definida: " + j.table);
  impl_->joinDefs.push_back(e->def);
  impl_->joins.push_back(std::move(j));
  impl_->shapes.clear();  // every statement reads the joins
  impl_->scratches.clear();
  impl_->cur = nullptr;
  impl_->spare.clear();
  impl_->dirty = true;
}

void View::setOrderTerms(std::vector<OrderTerm> terms) {
  std::vector<std::size_t> tables;
  for (auto& t : terms) {
    std::size_t table = 0;
    std::size_t colon = t.field.find(':');
    if (colon != std::string::npos) {
      std::string prefix = t.field.substr(0, colon);
      t.field = t.field.substr(colon + 1);
      if (!rt::sameText(prefix, impl_->primary)) {
        for (std::size_t j = 0; j < impl_->joinDefs.size(); ++j)
          if (rt::sameText(prefix, impl_->joinDefs[j]->prefix)) table = j + 1;
        if (!table) throw std::invalid_argument("La vista de " + impl_->primary + " no lee la tabla " + prefix);
      }
    }
    const TableDef* td = table ? impl_->joinDefs[table - 1] : impl_->def;
    if (td->fieldIndex(t.field) < 0)
      throw std::invalid_argument("La tabla " + td->prefix + " no tiene el campo " + t.field);
    tables.push_back(table);
  }
  impl_->terms = std::move(terms);
  impl_->termTable = std::move(tables);
  impl_->dirty = true;
}

void View::setOrder(const std::string& keyName) {
  impl_->terms.clear();
  impl_->order = keyName.empty() ? nullptr : impl_->def->key(keyName);
  if (!keyName.empty() && !impl_->order)
    throw std::invalid_argument("La tabla " + impl_->primary + " no tiene la clave " + keyName);
  impl_->dirty = true;
}

void View::setRange(std::vector<std::pair<std::string, std::string>> fieldEqualsValue) {
  impl_->range.clear();
  for (auto& [f, v] : fieldEqualsValue) {
    std::string name = f;
    std::size_t colon = name.find(':');
    if (colon != std::string::npos) name = name.substr(colon + 1);
    int i = impl_->def->fieldIndex(name);
    if (i < 0) throw std::invalid_argument("La tabla " + impl_->primary + " no tiene el campo " + f);
    impl_->range.emplace_back(i, v);
  }
  impl_->rangeReady = false;
  impl_->dirty = true;
}

void View::clearRange() {
  impl_->range.clear();
  impl_->rangeReady = false;
  impl_->dirty = true;
}

void View::setSqlFilter(std::string condition) {
  if (condition == impl_->filter) return;
  impl_->filter = std::move(condition);
  impl_->dirty = true;
}

void View::setRecordFilter(std::function<bool(const ViewRow&)> keep) { impl_->keep = std::move(keep); }

const std::string& View::errorText() const { return impl_->error; }

std::vector<ViewRow> View::page(const std::string& from, bool forward, std::size_t n, bool inclusive) {
  Impl& m = *impl_;
  m.error.clear();
  m.build(db::connection().dialect());
  if (from.empty()) return m.collect(Anchor{}, forward, n);
  Anchor a;
  if (!detail::decodePosition(from, a.vals, a.id) || a.vals.size() != m.cur->key.fields.size()) {
    m.error = "Posición de lectura no válida";
    return {};
  }
  a.op = forward ? (inclusive ? Anchor::AtOrAfter : Anchor::After) : (inclusive ? Anchor::AtOrBefore : Anchor::Before);
  a.withId = m.cur->key.withId;
  return m.collect(std::move(a), forward, n);
}

std::vector<ViewRow> View::locate(const std::vector<std::string>& keyValues, std::size_t n, bool nocase) {
  Impl& m = *impl_;
  m.error.clear();
  const db::Dialect& d = db::connection().dialect();
  m.build(d);
  std::size_t k = std::min(keyValues.size(), m.cur->key.fields.size());
  if (k == 0) return m.collect(Anchor{}, true, n);
  Anchor a;
  try {
    for (std::size_t i = 0; i < k; ++i) {
      // the field of the column's own table converts the value
      std::size_t t = m.cur->table[i];
      Field& f = m.scratch(t).at(static_cast<std::size_t>(m.cur->key.fields[i]));
      f.setCut(keyValues[i]);
      a.vals.push_back(detail::keyValue(d, f, nocase || m.termNocase(i)));
    }
  } catch (const rt::ValueError& e) {
    m.error = e.what();
    return {};
  }
  a.op = Anchor::AtOrAfter;
  a.count = static_cast<int>(k);
  return m.collect(std::move(a), true, n);
}

std::optional<ViewRow> View::reload(const std::string& position) {
  Impl& m = *impl_;
  m.error.clear();
  std::vector<KeyValue> vals;
  std::int64_t id = 0;
  if (!detail::decodePosition(position, vals, id)) {
    m.error = "Posición de lectura no válida";
    return std::nullopt;
  }
  // the row by its identity alone: range and filters do not hide it
  db::Connection& c = db::connection();
  std::string sql;
  try {
    detail::ensureSchema(c, *m.def);
    for (const TableDef* jd : m.joinDefs) detail::ensureSchema(c, *jd);
    m.build(c.dialect());
    sql = m.cur->select + " WHERE A.TV_ID = ?";
    db::Statement& st = c.prepare(sql);
    db::Run run(st);
    st.bindInt(0, id);
    if (!st.step()) return std::nullopt;
    ViewRow row = m.freshRow();
    m.readRow(st, c.dialect(), row);
    return row;
  } catch (const db::DbError& e) {
    m.failed(e.what(), sql);
  }
  return std::nullopt;
}

void View::recycle(std::vector<ViewRow>& rows) {
  Impl& m = *impl_;
  if (m.spare.empty()) {
    // the whole page at once; rows moved from are passed over when read into
    m.spare.swap(rows);
    if (m.spare.size() > kSpareRows) m.spare.resize(kSpareRows);
    rows.clear();
    return;
  }
  for (ViewRow& r : rows) {
    if (r.records.empty() || m.spare.size() >= kSpareRows) continue;
    m.spare.push_back(std::move(r));
  }
  rows.clear();
}

void View::load(const ViewRow& row) {
  for (const auto& rec : row.records) {
    const TableEntry* e = findTable(rec->prefix());
    if (e && e->record) e->record() = *rec;
  }
}

void View::clearBuffers() const {
  auto blank = [](const std::string& prefix) {
    const TableEntry* e = findTable(prefix);
    if (e && e->record) e->record().clear();
  };
  blank(impl_->primary);
  for (const TableDef* d : impl_->joinDefs) blank(d->prefix);
}

std::string View::position(const Record& r) const {
  Impl& m = *impl_;
  const db::Dialect& d = db::connection().dialect();
  m.build(d);
  if (m.cur->joinedOrder) return {};  // an order on joined columns needs the whole row
  std::string out;
  m.cur->plan->write([&](std::size_t) -> const Record& { return r; }, r.rowId, out);
  return out;
}

void RowPosition::write() const {
  plan_->write([&](std::size_t) -> const Record& { return *record_; }, record_->rowId, text_);
  plan_ = nullptr;
}

}  // namespace gadu
