// The view manager: sort orders, ranges, record and SQL filters of a view.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "framework/browse.h"
#include "framework/windowmanager.h"

namespace {

bool sameName(std::string_view a, std::string_view b) { return SameLabel(a, b); }

gadu::Record& tableRecord(const std::string& prefix) {
  const gadu::TableEntry* t = gadu::findTable(prefix);
  if (!t || !t->record) throw std::logic_error("tabla desconocida: " + prefix);
  return t->record();
}

std::string valueOf(const gadu::Field& f) { return f.def().isText() ? f.clip() : f.str(); }

}  // namespace

// ---- record filters ----------------------------------------------------------------
// Expressions as the procedures write them: "(cat:estado = '')", comparisons
// of a field with a literal or another field, joined by AND / OR (also & and
// |), NOT, and parentheses. Texts compare clipped, numbers by value.
struct VIEWMANAGER::CompiledFilter {
  struct Node {
    enum Kind { Field, Literal, Compare, And, Or, Not } kind = Literal;
    std::string table;  // Field
    std::string field;
    std::string text;   // Literal
    bool number = false;
    std::string op;     // Compare
    std::vector<Node> kids;
  };
  Node root;

  explicit CompiledFilter(const std::string& text) : s_(text) {
    root = parseOr();
    skip();
    if (i_ < s_.size()) fail();
  }

  bool keep(const gadu::ViewRow& row) const { return truth(root, row); }

 private:
  const std::string s_;
  std::size_t i_ = 0;

  [[noreturn]] void fail() const { throw std::invalid_argument("Filtro no válido: " + s_); }
  void skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool word(std::string_view w) {
    skip();
    if (s_.size() - i_ < w.size()) return false;
    if (!sameName(std::string_view(s_).substr(i_, w.size()), w)) return false;
    std::size_t e = i_ + w.size();
    if (e < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[e])) || s_[e] == '_')) return false;
    i_ = e;
    return true;
  }
  bool sym(char c) {
    skip();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  Node parseOr() {
    Node left = parseAnd();
    while (word("OR") || sym('|')) {
      Node n{Node::Or};
      n.kids = {std::move(left), parseAnd()};
      left = std::move(n);
    }
    return left;
  }
  Node parseAnd() {
    Node left = parseNot();
    while (word("AND") || sym('&')) {
      Node n{Node::And};
      n.kids = {std::move(left), parseNot()};
      left = std::move(n);
    }
    return left;
  }
  Node parseNot() {
    if (word("NOT") || sym('~')) {
      Node n{Node::Not};
      n.kids = {parseNot()};
      return n;
    }
    return parseCompare();
  }
  Node parseCompare() {
    Node left = parseTerm();
    skip();
    static const char* ops[] = {"<>", "<=", ">=", "~=", "=", "<", ">"};
    for (const char* op : ops) {
      std::string_view o(op);
      if (s_.compare(i_, o.size(), o) == 0) {
        i_ += o.size();
        Node n{Node::Compare};
        n.op = o == "~=" ? "<>" : std::string(o);
        n.kids = {std::move(left), parseTerm()};
        return n;
      }
    }
    return left;
  }
  Node parseTerm() {
    skip();
    if (i_ >= s_.size()) fail();
    char c = s_[i_];
    if (c == '(') {
      ++i_;
      Node n = parseOr();
      if (!sym(')')) fail();
      return n;
    }
    if (c == '\'') {
      Node n{Node::Literal};
      ++i_;
      for (;;) {
        if (i_ >= s_.size()) fail();
        if (s_[i_] == '\'') {
          if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
            n.text += '\'';
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        n.text += s_[i_++];
      }
      return n;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
      std::size_t b = i_++;
      while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.')) ++i_;
      Node n{Node::Literal};
      n.text = s_.substr(b, i_ - b);
      n.number = true;
      return n;
    }
    std::size_t b = i_;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == ':'))
      ++i_;
    std::string name = s_.substr(b, i_ - b);
    auto colon = name.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == name.size()) fail();
    Node n{Node::Field};
    n.table = name.substr(0, colon);
    n.field = name.substr(colon + 1);
    const gadu::TableEntry* t = gadu::findTable(n.table);
    if (!t || !t->def || t->def->fieldIndex(n.field) < 0) fail();
    return n;
  }

  struct Val {
    std::string text;
    bool number = false;
    rt::Decimal dec;
  };
  static Val value(const Node& n, const gadu::ViewRow& row) {
    Val v;
    if (n.kind == Node::Literal) {
      v.text = n.text;
      v.number = n.number;
      if (n.number) v.dec = rt::Decimal::parse(n.text);
      return v;
    }
    for (const auto& r : row.records) {
      if (!sameName(r->prefix(), n.table)) continue;
      const gadu::Field* f = r->field(n.field);
      if (!f) break;
      if (f->def().isText()) {
        v.text = f->clip();
      } else {
        v.number = true;
        v.dec = f->def().type == gadu::Type::REAL ? rt::Decimal::fromDouble(f->real(), 6) : f->dec();
        v.text = f->str();
      }
      return v;
    }
    return v;
  }
  static bool truth(const Node& n, const gadu::ViewRow& row) {
    switch (n.kind) {
      case Node::And: return truth(n.kids[0], row) && truth(n.kids[1], row);
      case Node::Or: return truth(n.kids[0], row) || truth(n.kids[1], row);
      case Node::Not: return !truth(n.kids[0], row);
      case Node::Compare: {
        Val a = value(n.kids[0], row), b = value(n.kids[1], row);
        int c;
        if (a.number && b.number) {
          c = compare(a.dec, b.dec);
        } else {
          std::string x = rt::clip(a.text), y = rt::clip(b.text);
          c = x < y ? -1 : (x > y ? 1 : 0);
        }
        if (n.op == "=") return c == 0;
        if (n.op == "<>") return c != 0;
        if (n.op == "<") return c < 0;
        if (n.op == ">") return c > 0;
        if (n.op == "<=") return c <= 0;
        return c >= 0;
      }
      default: {
        Val v = value(n, row);
        return v.number ? !v.dec.isZero() : !rt::clip(v.text).empty();
      }
    }
  }
};

// ---- the view manager ------------------------------------------------------------------

VIEWMANAGER::~VIEWMANAGER() = default;

void VIEWMANAGER::Init(gadu::View& view, gadu::RelationManager& relation) {
  View = &view;
  Relation = &relation;
}

gadu::Record& VIEWMANAGER::primary() const { return Relation->file().record(); }

VIEWMANAGER::SortOrder* VIEWMANAGER::Current() {
  if (Orders.empty()) return nullptr;
  int o = std::clamp(Order, 1, static_cast<int>(Orders.size()));
  return &Orders[static_cast<std::size_t>(o - 1)];
}

int VIEWMANAGER::AddSortOrder(const gadu::Key& key) {
  SortOrder o;
  o.key = key.name();
  Orders.push_back(std::move(o));
  if (!Order) Order = 1;
  return static_cast<int>(Orders.size());
}

void VIEWMANAGER::AddRange(gadu::Field& childField, gadu::RelationManager& child, gadu::RelationManager& parent) {
  if (Orders.empty()) throw std::logic_error("AddRange sin orden");
  auto& range = Orders.back().range;
  const gadu::TableDef& cdef = childField.record().def();
  const gadu::TableEntry* pt = gadu::findTable(parent.prefix());
  if (!pt || !pt->def) throw std::logic_error("tabla desconocida: " + parent.prefix());
  // The whole link of the relation between the two tables.
  for (const gadu::RelationDef* r : gadu::relationsOf(child.prefix())) {
    if (!sameName(r->parent, parent.prefix()) || !sameName(r->child, child.prefix())) continue;
    for (const auto& [pf, cf] : r->link)
      range.push_back(RangeLink{cdef.fieldIndex(cf), pt->def->prefix, pt->def->fieldIndex(pf), {}});
    return;
  }
  // No relation defined: the parent's field of the same name.
  int pf = pt->def->fieldIndex(childField.def().name);
  if (pf < 0) throw std::logic_error("sin relación entre " + parent.prefix() + " y " + child.prefix());
  range.push_back(RangeLink{childField.index(), pt->def->prefix, pf, {}});
}

void VIEWMANAGER::AddRange(gadu::Field& childField, const std::string& value) {
  if (Orders.empty()) throw std::logic_error("AddRange sin orden");
  Orders.back().range.push_back(RangeLink{childField.index(), {}, -1, value});
}

std::vector<std::pair<std::string, std::string>> VIEWMANAGER::RangeValues() {
  std::vector<std::pair<std::string, std::string>> out;
  SortOrder* o = Current();
  if (!o) return out;
  const gadu::TableDef& def = primary().def();
  for (const auto& l : o->range) {
    std::string v = l.value;
    if (l.parentField >= 0) v = valueOf(tableRecord(l.parentTable).at(static_cast<std::size_t>(l.parentField)));
    out.emplace_back(def.fields[static_cast<std::size_t>(l.childField)].name, std::move(v));
  }
  return out;
}

void VIEWMANAGER::Destruct() {
  Orders.clear();
  compiled_.clear();
  saved_.clear();
}

void VIEWMANAGER::AppendOrder(const std::string& order) {
  if (SortOrder* o = Current()) o->appended = order;
}

void VIEWMANAGER::SetOrder(const std::string& keyName) {
  if (SortOrder* o = Current()) o->key = keyName;
}

bool VIEWMANAGER::SetSort(int order) {
  if (order < 1 || order > static_cast<int>(Orders.size())) order = 1;
  bool changed = order != Order;
  Order = order;
  return changed;
}

void VIEWMANAGER::ApplyOrder() {
  SortOrder* o = Current();
  if (!o || !View || OrderSignature(*o) == appliedKey_) return;
  View->setOrder(o->key);
  if (!o->terms.empty()) View->setOrderTerms(o->terms);
  appliedKey_ = OrderSignature(*o);
}

bool VIEWMANAGER::ApplyRange() {
  if (!View) return false;
  auto values = RangeValues();
  bool changed = !rangeApplied_ || values != appliedRange_;
  if (changed) {
    if (values.empty())
      View->clearRange();
    else
      View->setRange(values);
    appliedRange_ = std::move(values);
    rangeApplied_ = true;
  }
  return changed;
}

void VIEWMANAGER::SetFilter(const std::string& expression) { SetFilter(expression, "0"); }

void VIEWMANAGER::SetFilter(const std::string& expression, const std::string& id) {
  SortOrder* o = Current();
  if (!o) return;
  if (rt::trim(expression).empty())
    o->filters.erase(id);
  else
    o->filters[id] = expression;
  ++filterVersion_;
}

void VIEWMANAGER::ApplyFilter() {
  SortOrder* o = Current();
  if (!o || !View) return;
  if (compiledOrder_ == Order && compiledVersion_ == filterVersion_) return;
  compiledOrder_ = Order;
  compiledVersion_ = filterVersion_;
  compiled_.clear();
  bool broken = false;
  for (const auto& [id, text] : o->filters) {
    try {
      compiled_.push_back(std::make_shared<const CompiledFilter>(text));
    } catch (const std::exception& e) {
      // A filter that cannot be read lets no row through: never more rows
      // than asked for.
      ReportReadError(e.what());
      broken = true;
    }
  }
  if (broken) {
    View->setRecordFilter([](const gadu::ViewRow&) { return false; });
    screening_ = true;
  } else if (!compiled_.empty() || screening_) {
    View->setRecordFilter([this](const gadu::ViewRow& row) { return ValidateRecord(row) == Level::Benign; });
    screening_ = true;
  }
}

int VIEWMANAGER::ValidateRecord(const gadu::ViewRow& row) {
  for (const auto& f : compiled_)
    if (!f->keep(row)) return Level::Notify;
  return Level::Benign;
}

int VIEWMANAGER::SetSqlFilter(const std::string& condition) {
  sqlFilter_ = condition;
  sqlError_.clear();
  if (!View) return Level::Benign;
  View->setSqlFilter(condition);
  if (rt::trim(condition).empty()) return Level::Benign;
  // The driver sees the condition at the first reading: try one row. The
  // caller reports a refusal as it sees fit, so the table's error sink is
  // kept out of it.
  gadu::ErrorSink* sink = Relation ? Relation->file().errors() : nullptr;
  if (sink) Relation->file().SetErrors(nullptr);
  try {
    View->page({}, true, 1);
    if (!View->errorText().empty()) sqlError_ = View->errorText();
  } catch (const std::exception& e) {
    sqlError_ = e.what();
  }
  if (sink) Relation->file().SetErrors(sink);
  return sqlError_.empty() ? Level::Benign : static_cast<int>(gadu::Err::Sql);
}

std::vector<gadu::ViewRow> VIEWMANAGER::read(const std::function<std::vector<gadu::ViewRow>()>& f) {
  std::vector<gadu::ViewRow> rows;
  std::string error;
  try {
    rows = f();
    error = View->errorText();
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) {
    rows.clear();
    if (error != lastReadError_) ReportReadError(error);  // once, not at every redraw
    lastReadError_ = error;
  } else {
    lastReadError_.clear();
  }
  if (!rows.empty() && viewTables_.empty())
    for (const auto& r : rows.front().records) viewTables_.push_back(r->prefix());
  return rows;
}

void VIEWMANAGER::ReportReadError(const std::string& text) { sqlError_ = text; }

void VIEWMANAGER::Close() {}
void VIEWMANAGER::Close(bool) {}

void VIEWMANAGER::ClearFilesRecord() {
  if (!Relation) return;
  gadu::Record& r = primary();
  r.clear();
  r.rowId = 0;
  r.rowVersion = 0;
  // No row: no joined row either (a list of assignments leaves no contractor).
  if (View) View->clearBuffers();
}

int VIEWMANAGER::GetFreeElementPosition() {
  SortOrder* o = Current();
  if (!o) return 0;
  const gadu::TableDef& def = primary().def();
  const gadu::KeyDef* k = def.key(o->key);
  if (!k) return 0;
  for (std::size_t i = 0; i < k->fields.size(); ++i) {
    int idx = def.fieldIndex(k->fields[i]);
    bool ranged = std::any_of(o->range.begin(), o->range.end(), [&](const RangeLink& l) { return l.childField == idx; });
    if (!ranged) return static_cast<int>(i + 1);
  }
  return 0;
}

std::string VIEWMANAGER::GetFreeElementName() {
  int p = GetFreeElementPosition();
  if (!p) return {};
  const gadu::TableDef& def = primary().def();
  return def.prefix + ":" + def.key(Current()->key)->fields[static_cast<std::size_t>(p - 1)];
}

bool VIEWMANAGER::GetFreeElementAscending() { return true; }

void VIEWMANAGER::Kill() { saved_.clear(); }

int VIEWMANAGER::Open() {
  ApplyOrder();
  ApplyRange();
  ApplyFilter();
  cursor_.clear();
  return Level::Benign;
}

int VIEWMANAGER::Next() {
  auto rows = read([&] { return View->page(cursor_, true, 1); });
  if (rows.empty()) return Level::Notify;
  gadu::View::load(rows.front());
  cursor_ = rows.front().position;
  return Level::Benign;
}

int VIEWMANAGER::Previous() {
  auto rows = read([&] { return View->page(cursor_, false, 1); });
  if (rows.empty()) return Level::Notify;
  gadu::View::load(rows.front());
  cursor_ = rows.front().position;
  return Level::Benign;
}

int VIEWMANAGER::PrimeRecord(bool suppressClear) {
  if (!Relation) return Level::Fatal;
  if (!suppressClear) Relation->file().PrimeRecord();
  gadu::Record& rec = primary();
  if (SortOrder* o = Current()) {
    for (const auto& l : o->range) {
      gadu::Field& f = rec.at(static_cast<std::size_t>(l.childField));
      if (l.parentField >= 0)
        f = tableRecord(l.parentTable).at(static_cast<std::size_t>(l.parentField));
      else
        f = l.value;
    }
  }
  MarkPrimedForInsert(&rec);
  return Level::Benign;
}

void VIEWMANAGER::Reset(bool) { Reset(); }

void VIEWMANAGER::Reset() {
  appliedKey_.clear();
  rangeApplied_ = false;
  compiledOrder_ = -1;
  Open();
}

void VIEWMANAGER::SaveBuffers() {
  saved_.clear();
  std::vector<std::string> tables = viewTables_;
  if (tables.empty() && Relation) tables.push_back(Relation->prefix());
  for (const auto& p : tables) {
    gadu::Record& r = tableRecord(p);
    auto copy = std::make_unique<gadu::Record>(r.def());
    *copy = r;
    copy->rowId = r.rowId;
    copy->rowVersion = r.rowVersion;
    saved_.push_back(std::move(copy));
  }
}

void VIEWMANAGER::RestoreBuffers() {
  for (const auto& s : saved_) {
    gadu::Record& r = tableRecord(s->prefix());
    r = *s;
    r.rowId = s->rowId;
    r.rowVersion = s->rowVersion;
  }
  saved_.clear();
}
