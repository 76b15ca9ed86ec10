// SQL literals and the salary history's identity numbers.
//
// FNSQLFMT writes a text as an SQL literal for the calling thread's
// connection; statements sent as SQL text splice values only through it.
// O_CNSHSL and O_TRAE_IDENT serve the payroll-employee synchronisation:
// O_CNSHSL prepares the salary-history buffer, O_TRAE_IDENT answers the
// identity of the row just added.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text as an SQL literal that both engines read back as exactly that
// text: single quotes doubled, backslashes and trailing blanks kept. On
// PostgreSQL the connection writes it, so the literal is right whatever
// standard_conforming_strings says. A text holding the NUL character, or
// not valid UTF-8 on PostgreSQL, has no literal: rt::ValueError.
std::string FNSQLFMT(std::string_view value);

// Fills the salary-history buffer HSL for the payroll employee in EMP: its
// employee code and salary date (EMP:FCH_SAL). When the history already
// holds a row for that employee and date, the row is loaded into HSL and
// the answer is 0 (write it back in place); otherwise HSL keeps the code and
// date of a new row and the answer is 1 (add it).
int O_CNSHSL();

// The identity of the row of `table` just added on this thread, or -1 when
// it cannot be found. Only "HSL" has one; the two flags are always 1 and 0.
std::int32_t O_TRAE_IDENT(std::string_view table, int flag1 = 1, int flag2 = 0);
