// The SQL of a view's configuration (order, range, filter) for one engine:
// the select with its joins, the range and filter, the keyset condition a
// page reads from and the order, built once and kept.
#include <string>

#include "view_impl.h"

namespace gadu {

using detail::KeySql;

namespace {

// Configurations whose statements a view holds.
constexpr std::size_t kShapes = 32;

}  // namespace

const char* View::Impl::Anchor::opText() const {
  switch (op) {
    case After: return ">";
    case AtOrAfter: return ">=";
    case Before: return "<";
    case AtOrBefore: return "<=";
    default: return "";
  }
}

// Compares each joined pair as stored, and adds folded comparisons only when the keys that lead
// with the joined columns all hold folded text.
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
    // The order among the leading components does not matter: a key on (Y, X, Z) serves a join on
    // X and Y.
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
    // Ignoring case changes nothing for a key whose joined columns hold no text, so such a key
    // counts as raw.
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

void View::Impl::makeShape(Shape& s, const db::Dialect& d) const {
  // Static because the shape's key refers to its KeyDef by pointer and outlives this call.
  static const KeyDef byId{"", {}, true, false, false};
  if (!terms.empty()) {
    termsKey(s, d);
  } else {
    s.key = detail::keySql(d, *def, order ? *order : byId, "A.");
    if (!order) s.key.withId = true;
    s.descending.assign(s.key.exprs.size(), false);
    s.nocase.assign(s.key.exprs.size(), s.key.def->nocase);
    s.table.assign(s.key.exprs.size(), 0);
  }
  selectFrom(s, d);
  // The order of steps matters: fixRange reads the key and tables set above, and whereOf needs the
  // seekExtra and sought that fixRange yields as well as the folded range entries.
  std::vector<bool> sought = fixRange(s, d);
  if (!terms.empty()) foldRange(s, sought);
  whereOf(s, d, sought);
  s.plan = planOf(s, d);
}

void View::Impl::selectFrom(Shape& s, const db::Dialect& d) const {
  // readRow takes columns by position: the primary's fields, its id and version, then the same for
  // each join in the order of joins. A change to the order here must be made there too.
  s.select = "SELECT " + detail::columnList(d, *def, "A.");
  std::string from = " FROM " + d.ident(def->prefix) + " A";
  for (std::size_t j = 0; j < joins.size(); ++j) {
    std::string alias(1, static_cast<char>('B' + j));
    s.select += ", " + detail::columnList(d, *joinDefs[j], alias + ".");
    from += (joins[j].inner ? " JOIN " : " LEFT JOIN ") + d.ident(joinDefs[j]->prefix) + " " + alias + " ON ";
    from += joinCondition(d, j, alias);
  }
  s.select += from;
}

std::vector<bool> View::Impl::fixRange(Shape& s, const db::Dialect& d) const {
  s.fixed.assign(s.key.exprs.size(), -1);
  for (std::size_t k = 0; k < s.key.exprs.size(); ++k) {
    // Range entries name fields of the primary table, so an equal field number in a joined table
    // is no match.
    if (s.table[k]) continue;
    for (std::size_t r = 0; r < range.size() && s.fixed[k] < 0; ++r)
      if (range[r].first == s.key.fields[k]) s.fixed[k] = static_cast<int>(r);
  }
  std::vector<bool> sought(range.size(), false);  // range entries a key expression seeks instead
  for (std::size_t k = 0; k < s.key.exprs.size(); ++k) {
    if (s.fixed[k] < 0) continue;
    const FieldDef& f = def->fields[static_cast<std::size_t>(s.key.fields[k])];
    // A key expression that differs from the plain column, such as a folded text, gets its own
    // condition, so the range's value is bound twice: once for the column, once for the
    // expression.
    if (s.key.exprs[k] == detail::componentExpr(d, f, false, "A.")) continue;
    s.seekExtra.push_back(k);
    sought[static_cast<std::size_t>(s.fixed[k])] = true;
  }
  return sought;
}

// The placeholders must come in the order bindRead binds them: range values, seekExtra values,
// folded range values. The filter comes last and has no values bound for it.
void View::Impl::whereOf(Shape& s, const db::Dialect& d, const std::vector<bool>& sought) const {
  for (std::size_t r = 0; r < range.size(); ++r) {
    std::string e = detail::componentExpr(d, def->fields[static_cast<std::size_t>(range[r].first)], false, "A.");
    // The engine must not put the range's value in place of the column
    // inside the key's expression (it would no longer match the index).
    if (sought[r]) e = d.keptColumn(e);
    s.where += (s.where.empty() ? "" : " AND ") + e + " = ?";
  }
  // No test for an empty where is needed: an entry in seekExtra comes from a range entry, which
  // has already written its condition.
  for (std::size_t k : s.seekExtra) s.where += " AND " + s.key.exprs[k] + " = ?";
  for (std::size_t r : s.rangeFolded)
    s.where += " AND " + detail::componentExpr(d, def->fields[static_cast<std::size_t>(range[r].first)], true, "A.") +
               " = ?";
  // The parentheses keep an OR inside the filter from escaping the range conditions.
  if (!filter.empty()) s.where += (s.where.empty() ? "(" : " AND (") + filter + ")";
}

void View::Impl::build(const db::Dialect& d) {
  if (!dirty && engine == d.engine() && cur) return;
  // readyRange converts the range's values through the dialect, so another engine needs them
  // converted again.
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
  // Only the field numbers enter the signature, as the values are bound: an order named X with a
  // range on fields 3 and 5 gives SKX|R3,5,|F on SQLite, whatever the values.
  for (const auto& r : range) sig += std::to_string(r.first) + ",";
  sig += "|F" + filter;
  if (shapes.size() >= kShapes && !shapes.count(sig)) {
    // Clearing destroys the shape cur points to, hence the reset. The plans survive, being kept
    // apart.
    shapes.clear();  // many SQL filters typed in turn: start over
    cur = nullptr;
  }
  auto& slot = shapes[sig];
  if (!slot) {
    // Built aside and moved in when complete, so a throw in makeShape leaves the slot null instead
    // of half made.
    auto s = std::make_unique<Shape>();
    makeShape(*s, d);
    slot = std::move(s);
  }
  // fixedVals are laid out by the shape's key components, so another shape needs them filled anew.
  if (cur != slot.get()) rangeReady = false;
  cur = slot.get();
  dirty = false;
}

// A negative count means all components. With fixed {0, -1, -1}, count 2 and free set, the result
// is {1}: component 0 is pinned by the range.
std::vector<std::size_t> View::Impl::compared(int count, bool free) const {
  std::size_t n = count < 0 ? cur->key.exprs.size() : static_cast<std::size_t>(count);
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < n; ++i)
    if (!free || cur->fixed[i] < 0) out.push_back(i);
  return out;
}

KeySql View::Impl::comparedKey(const std::vector<std::size_t>& comps) const {
  KeySql sub;
  sub.def = cur->key.def;
  for (std::size_t i : comps) sub.exprs.push_back(cur->key.exprs[i]);
  return sub;
}

std::string View::Impl::anchor(const std::string& op, const std::vector<std::size_t>& comps, bool withId,
                               std::vector<int>* binds) const {
  if (!terms.empty()) return termsAnchor(op, comps, withId, binds);
  return detail::keysetCondition(comparedKey(comps), op, -1, withId, "A.TV_ID");
}

// A component is DESC when its own direction and the reading direction agree: descending read
// forward, or ascending read backward.
std::string View::Impl::orderBy(bool forward) const {
  const KeySql& key = cur->key;
  std::string out;
  for (std::size_t i = 0; i < key.exprs.size(); ++i) {
    if (cur->fixed[i] >= 0) continue;  // the same in every row of the range
    out += key.exprs[i] + ((cur->descending[i] == forward) ? " DESC, " : " ASC, ");
  }
  if (!key.withId) {
    // With every component fixed by the range nothing is left to sort by, so the whole key is used
    // rather than an empty ORDER BY.
    if (out.empty()) return detail::orderBy(key, forward, "A.TV_ID");
    out.resize(out.size() - 2);
    return out;
  }
  // The id follows the reading direction alone: a free descending component e read forward gives
  // "e DESC, A.TV_ID ASC".
  return out + "A.TV_ID" + (forward ? " ASC" : " DESC");
}

// The limit's placeholder stands last, after those of the range and the anchor, as bindRead
// expects.
std::string View::Impl::sqlFor(const Anchor& a, const std::vector<std::size_t>& comps, bool forward,
                               std::vector<int>* binds) const {
  std::string w = cur->where;
  if (a.op != Anchor::None) w += (w.empty() ? "" : " AND ") + anchor(a.opText(), comps, a.withId, binds);
  return cur->select + (w.empty() ? "" : " WHERE " + w) + " ORDER BY " + orderBy(forward) + " LIMIT ?";
}

}  // namespace gadu
