// List formats: "23L(3)|M~Código~L(0)@s2@?85L|M~Nombre~@s30@", with column
// groups "[...](width)|M~Header~".
#include <cctype>

#include "runtime/window.h"

namespace rt {

namespace {

class FormatReader {
 public:
  explicit FormatReader(std::string_view f) : f_(f) {}

  std::vector<ListColumn> read() {
    std::vector<ListColumn> out;
    while (!atEnd()) {
      if (peek() == '[') {
        ++i_;
        std::size_t first = out.size();
        while (!atEnd() && peek() != ']') out.push_back(column());
        if (atEnd()) fail("falta ']'");
        ++i_;
        if (first == out.size()) fail("grupo sin columnas");
        ListColumn group;  // the group's own attributes, its header kept on its first column
        if (peek() == '(') number();
        attributes(group);
        out[first].group = group.header;
        out[first].groupColumns = static_cast<int>(out.size() - first);
        continue;
      }
      out.push_back(column());
    }
    return out;
  }

 private:
  bool atEnd() const { return i_ >= f_.size(); }
  char peek() const { return atEnd() ? '\0' : f_[i_]; }

  [[noreturn]] void fail(const std::string& what) const {
    throw ValueError("Formato de lista no válido (" + what + " en la posición " + std::to_string(i_ + 1) +
                     "): " + std::string(f_));
  }

  int digits() {
    if (!std::isdigit(static_cast<unsigned char>(peek()))) fail("se esperaba un número");
    int n = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      n = n * 10 + (peek() - '0');
      if (n > 100000) fail("número demasiado grande");
      ++i_;
    }
    return n;
  }

  // "(n)"
  int number() {
    ++i_;
    int n = digits();
    if (peek() != ')') fail("falta ')'");
    ++i_;
    return n;
  }

  // The text between the `mark` under the cursor and the next one; the
  // cursor ends past the closing mark.
  std::string delimited(char mark) {
    ++i_;
    std::size_t end = f_.find(mark, i_);
    if (end == std::string_view::npos) fail(std::string("falta '") + mark + "'");
    std::string text(f_.substr(i_, end - i_));
    i_ = end + 1;
    return text;
  }

  static bool justification(char c) { return c == 'L' || c == 'R' || c == 'C' || c == 'D'; }

  ListColumn column() {
    ListColumn c;
    c.width = digits();
    if (!justification(peek())) fail("se esperaba L, R, C o D");
    c.justify = peek();
    ++i_;
    if (peek() == '(') c.indent = number();
    attributes(c);
    return c;
  }

  void attributes(ListColumn& c) {
    for (;;) {
      char ch = peek();
      if (ch == '|') {
        c.rightBorder = true;
        ++i_;
      } else if (ch == 'M') {
        c.resizable = true;
        ++i_;
      } else if (ch == 'F' || ch == '_' || ch == '/' || ch == 'Y') {
        ++i_;  // fixed, underline, last on line, colour: drawing hints only
      } else if (ch == '~') {
        c.header = delimited('~');
        c.headerJustify = c.justify;
        if (justification(peek())) {
          c.headerJustify = peek();
          ++i_;
          if (peek() == '(') c.headerIndent = number();
        }
      } else if (ch == '@') {
        c.picture = delimited('@');
      } else if (ch == '?') {
        c.locator = true;
        ++i_;
      } else {
        return;  // the next column (or the end)
      }
    }
  }

  std::string_view f_;
  std::size_t i_ = 0;
};

}  // namespace

std::vector<ListColumn> parseListFormat(std::string_view format) {
  FormatReader r(format);
  auto cols = r.read();
  // A picture given must be one the runtime knows.
  for (const auto& c : cols)
    if (!c.picture.empty()) Picture check(c.picture);
  return cols;
}

}  // namespace rt
