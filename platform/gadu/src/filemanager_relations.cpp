// File managers: what a parent's change does to its children, and the
// children that keep a parent from being deleted.
#include "filemanager_impl.h"

namespace gadu {

namespace {

// A relation in which a table is the parent, with the child's definition.
struct ChildLink {
  const RelationDef* rel;
  const TableDef* child;
};

// The relations in which `prefix` is the parent of a table with a definition.
std::vector<ChildLink> childLinks(const std::string& prefix) {
  std::vector<ChildLink> out;
  for (const RelationDef* rel : relationsOf(prefix)) {
    if (!rt::sameText(rel->parent, prefix)) continue;
    const TableEntry* ce = findTable(rel->child);
    if (ce && ce->def) out.push_back({rel, ce->def});
  }
  return out;
}

bool sameValue(const Field& a, const Field& b) {
  if (a.def().isText()) return a.clip() == b.clip();
  if (a.def().type == Type::REAL) return a.real() == b.real();
  if (a.def().type == Type::DECIMAL) return a.dec() == b.dec();
  return a.n() == b.n();
}

bool linkChanged(const RelationDef& rel, const Record& before, const Record& after) {
  for (const auto& [pf, cf] : rel.link)
    if (!sameValue(*before.field(pf), *after.field(pf))) return true;
  return false;
}

// "c1 = ? AND c2 = ?" over the child's linked columns.
std::string linkWhere(const db::Dialect& d, const RelationDef& rel) {
  std::string where;
  for (const auto& [pf, cf] : rel.link) where += (where.empty() ? "" : " AND ") + d.ident(cf) + " = ?";
  return where;
}

// "UPDATE child SET c1 = ?, c2 = ?, TV_VERSION = TV_VERSION + 1 WHERE "
std::string linkUpdate(const db::Dialect& d, const RelationDef& rel, const TableDef& child) {
  std::string sql = "UPDATE " + d.ident(child.prefix) + " SET ";
  for (const auto& [pf, cf] : rel.link) sql += d.ident(cf) + " = ?, ";
  return sql + "TV_VERSION = TV_VERSION + 1 WHERE ";
}

// Binds the parent's linked values of `r` from parameter `p`; answers the next.
int bindLink(db::Statement& st, int p, const RelationDef& rel, const Record& r) {
  for (const auto& [pf, cf] : rel.link) detail::bindField(st, p++, *r.field(pf));
  return p;
}

// A child that is no parent: every row of the old code takes the new one.
void carryAll(db::Connection& c, const ChildLink& l, const Record& before, const Record& after) {
  const db::Dialect& d = c.dialect();
  db::Statement& st = c.prepare(linkUpdate(d, *l.rel, *l.child) + linkWhere(d, *l.rel));
  db::Run run(st);
  bindLink(st, bindLink(st, 0, *l.rel, after), *l.rel, before);
  st.step();
}

// A child that is a parent itself: row by row, so its own children follow.
void carryRowByRow(db::Connection& c, const ChildLink& l, const Record& before, const Record& after, int depth) {
  const db::Dialect& d = c.dialect();
  const TableDef& child = *l.child;
  std::vector<std::unique_ptr<Record>> rows;
  {
    db::Statement& st = c.prepare("SELECT " + detail::columnList(d, child) + " FROM " + d.ident(child.prefix) +
                                  " WHERE " + linkWhere(d, *l.rel));
    db::Run run(st);
    bindLink(st, 0, *l.rel, before);
    while (st.step()) {
      rows.push_back(std::make_unique<Record>(child));
      detail::readRow(st, 0, *rows.back());
    }
  }
  const std::string sql = linkUpdate(d, *l.rel, child) + "TV_ID = ?";
  for (auto& old : rows) {
    Record now(child);
    now = *old;
    for (const auto& [pf, cf] : l.rel->link) *now.field(cf) = *after.field(pf);
    {
      db::Statement& st = c.prepare(sql);
      db::Run run(st);
      int p = 0;
      for (const auto& [pf, cf] : l.rel->link) detail::bindField(st, p++, *now.field(cf));
      st.bindInt(p, old->rowId);
      st.step();
    }
    cascade(c, child, *old, now, depth + 1);
  }
}

}  // namespace

bool isParent(const std::string& prefix) { return !childLinks(prefix).empty(); }

// A chain of relations deeper than any the tables define is a loop among
// them: the change is refused whole rather than carried part of the way.
void cascade(db::Connection& c, const TableDef& parent, const Record& before, const Record& after, int depth) {
  if (depth > 16)
    throw db::DbError(db::DbError::Kind::Other, 0,
                      "El cambio de código de " + parent.prefix +
                          " pasa por más de 16 tablas relacionadas; no se guardó nada");
  for (const ChildLink& l : childLinks(parent.prefix)) {
    if (!linkChanged(*l.rel, before, after)) continue;
    detail::ensureSchema(c, *l.child);
    if (isParent(l.child->prefix))
      carryRowByRow(c, l, before, after, depth);
    else
      carryAll(c, l, before, after);
  }
}

const TableDef* childHolding(db::Connection& c, const TableDef& parent, const Record& stored) {
  const db::Dialect& d = c.dialect();
  for (const ChildLink& l : childLinks(parent.prefix)) {
    detail::ensureSchema(c, *l.child);
    db::Statement& st =
        c.prepare("SELECT 1 FROM " + d.ident(l.child->prefix) + " WHERE " + linkWhere(d, *l.rel) + " LIMIT 1");
    db::Run run(st);
    bindLink(st, 0, *l.rel, stored);
    if (st.step()) return l.child;
  }
  return nullptr;
}

}  // namespace gadu
