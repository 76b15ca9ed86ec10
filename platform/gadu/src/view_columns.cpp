// A view's order by columns (View::setOrderTerms): its key over the
// primary and joined tables, how far an index serves it, the range fields
// compared folded for a case-ignoring key, and its keyset condition.
#include <algorithm>
#include <string>

#include "view_impl.h"

namespace gadu {

using detail::KeySql;

void View::Impl::termsKey(Shape& s, const db::Dialect& d) const {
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

// An order by columns may leave out a range field that only a
// case-ignoring key leads with: the range then also compares the folded
// text, so that the key's index is sought on it.
void View::Impl::foldRange(Shape& s, std::vector<bool>& sought) const {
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
}

std::string View::Impl::termsAnchor(const std::string& op, const std::vector<std::size_t>& comps, bool withId,
                                    std::vector<int>* binds) const {
  const KeySql& key = cur->key;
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

}  // namespace gadu
