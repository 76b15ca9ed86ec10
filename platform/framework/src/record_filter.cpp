// Record filters: reading the text, and testing a row.
#include "framework/record_filter.h"

#include <cctype>
#include <stdexcept>

#include "framework/labels.h"

namespace {

using Node = RecordFilter::Node;

// Recursive descent over the text, one method per level of binding: OR binds loosest, then AND,
// then NOT, then a comparison. `i_` is the next unread character and never passes the end of `s_`;
// a syntax error leaves through fail(), which quotes the whole text.
class Parser {
 public:
  explicit Parser(const std::string &text) : s_(text) {}
  Node parse() {
    Node root = parseOr();
    skip();
    // Text left over after a full expression is an error, so "A:X = 1 2" is refused rather than
    // cut short.
    if (i_ < s_.size()) fail();
    return root;
  }

 private:
  const std::string s_;
  std::size_t i_ = 0;

  [[noreturn]] void fail() const { throw std::invalid_argument("Filtro no válido: " + s_); }
  void skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  // Matches a whole word only and moves `i_` only on a match: in "ORDER" the OR is not taken,
  // because a letter follows it.
  bool word(std::string_view w) {
    skip();
    if (s_.size() - i_ < w.size()) return false;
    if (!SameLabel(std::string_view(s_).substr(i_, w.size()), w)) return false;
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
  // Operands read by `operand` joined by the operator written `w` or `s`,
  // left to right.
  Node parseJoined(Node::Kind kind, std::string_view w, char s, Node (Parser::*operand)()) {
    Node left = (this->*operand)();
    while (word(w) || sym(s)) {
      Node n{kind};
      n.kids = {std::move(left), (this->*operand)()};
      // The tree grows to the left: a | b | c becomes Or(Or(a, b), c).
      left = std::move(n);
    }
    return left;
  }
  Node parseOr() { return parseJoined(Node::Or, "OR", '|', &Parser::parseAnd); }
  Node parseAnd() { return parseJoined(Node::And, "AND", '&', &Parser::parseNot); }
  // NOT takes in the whole comparison after it, so NOT A:X = 1 negates the result of the
  // comparison. Calling itself lets NOT be repeated.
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
    // The two-character operators come first; otherwise "<=" would be read as "<" and the "=" left
    // for the next term.
    static const char *ops[] = {"<>", "<=", ">=", "~=", "=", "<", ">"};
    for (const char *op : ops) {
      std::string_view o(op);
      if (s_.compare(i_, o.size(), o) == 0) {
        i_ += o.size();
        Node n{Node::Compare};
        // Both spellings of "not equal" are stored as one, so truth() has a single case for them.
        n.op = o == "~=" ? "<>" : std::string(o);
        n.kids = {std::move(left), parseTerm()};
        return n;
      }
    }
    // No operator: the term stands alone and truth() tests it for being non-zero or non-blank.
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
          // A doubled quote stands for one quote inside the literal: 'it''s' gives it's.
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
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == ':')) ++i_;
    std::string name = s_.substr(b, i_ - b);
    auto colon = name.find(':');
    // A field needs its table prefix, with something on both sides of the colon. A character that
    // starts no term gives an empty name and fails here too.
    if (colon == std::string::npos || colon == 0 || colon + 1 == name.size()) fail();
    Node n{Node::Field};
    n.table = name.substr(0, colon);
    n.field = name.substr(colon + 1);
    const gadu::TableEntry *t = gadu::findTable(n.table);
    // Unknown tables and fields are refused while reading the text, before any row is tested.
    if (!t || !t->def || t->def->fieldIndex(n.field) < 0) fail();
    return n;
  }
};

struct Val {
  std::string text;
  bool number = false;
  rt::Decimal dec;
};
// The value of a literal or field for one row. A field whose table has no record in the row gives
// empty text that is not a number.
Val value(const Node &n, const gadu::ViewRow &row) {
  Val v;
  if (n.kind == Node::Literal) {
    v.text = n.text;
    v.number = n.number;
    if (n.number) v.dec = rt::Decimal::parse(n.text);
    return v;
  }
  for (const auto &r : row.records) {
    if (!SameLabel(r->prefix(), n.table)) continue;
    const gadu::Field *f = r->field(n.field);
    if (!f) break;
    if (f->def().isText()) {
      v.text = f->clip();
    } else {
      v.number = true;
      // A REAL is brought to a decimal with 6 places, so that it compares with decimal literals
      // without binary rounding noise.
      v.dec = f->def().type == gadu::Type::REAL ? rt::Decimal::fromDouble(f->real(), 6) : f->dec();
      v.text = f->str();
    }
    return v;
  }
  return v;
}
bool truth(const Node &n, const gadu::ViewRow &row) {
  switch (n.kind) {
    case Node::And: return truth(n.kids[0], row) && truth(n.kids[1], row);
    case Node::Or: return truth(n.kids[0], row) || truth(n.kids[1], row);
    case Node::Not: return !truth(n.kids[0], row);
    case Node::Compare: {
      Val a = value(n.kids[0], row), b = value(n.kids[1], row);
      int c;
      // Numbers are compared as numbers only when both sides are numeric. If either is text, both
      // are compared as text, where "10" comes before "9".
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
      // Only ">=" is left: the parser produces no other operator.
      return c >= 0;
    }
    default: {
      Val v = value(n, row);
      return v.number ? !v.dec.isZero() : !rt::clip(v.text).empty();
    }
  }
}

}  // namespace

// Throws std::invalid_argument when the text cannot be read, so a filter that exists has a
// complete tree.
RecordFilter::RecordFilter(const std::string &text) : root_(Parser(text).parse()) {}

bool RecordFilter::keep(const gadu::ViewRow &row) const { return truth(root_, row); }
