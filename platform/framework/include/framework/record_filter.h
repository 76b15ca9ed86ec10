// Record filters: conditions a list puts on the rows it reads, written as
// the procedures write them, "(cat:estado = '')".
//
// Grammar (words in any case):
//   or      := and { ("OR" | "|") and }
//   and     := not { ("AND" | "&") not }
//   not     := ("NOT" | "~") not | compare
//   compare := term [ ("=" | "<>" | "~=" | "<" | ">" | "<=" | ">=") term ]
//   term    := "(" or ")" | 'text' ('' is a quote) | number | TABLE:FIELD
// A field names a field of a known table; texts compare clipped, by code
// point; two numbers compare by value. A term alone is true when it is not
// blank (a text) or not zero (a number). A field of a table the row does
// not hold reads as blank.
#pragma once

#include <string>
#include <vector>

#include "gadu/files.h"

class RecordFilter {
 public:
  // Throws std::invalid_argument ("Filtro no válido: ...") for a text the
  // grammar does not read or that names an unknown field.
  explicit RecordFilter(const std::string &text);

  // Whether the row passes.
  bool keep(const gadu::ViewRow &row) const;

  struct Node {
    enum Kind { Field, Literal, Compare, And, Or, Not } kind = Literal;
    std::string table;  // Field
    std::string field;
    std::string text;  // Literal
    bool number = false;
    std::string op;  // Compare
    std::vector<Node> kids;
  };

 private:
  Node root_;
};
