// ORIUDATEOBR: carries a changed work code into the tables that keep a work
// code of their own and follow no relation: the withdrawal rows SMR, MVR,
// CTP, the payroll employees' cost centre EMP:CCOSTO and AFC. The progress
// shows in GLO:RIUDATE, which the works windows show.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"
#include "runtime/window.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/module.h"
#include "tevra/works/works.h"

namespace {

namespace db = gadu::db;

// One table whose code column follows the work's code.
struct CodeColumn {
  const char* table;     // "SMR"
  const char* column;    // "CDG_OBR"
  const char* progress;  // "Cambiando smr "
  std::vector<const char*> shown;  // the columns that identify a row in the progress text
};

const std::vector<CodeColumn>& codeColumns() {
  static const std::vector<CodeColumn> columns = {
      {"SMR", "CDG_OBR", "Cambiando smr ", {"CDG_OBR", "IDF_SBC"}},
      {"MVR", "CDG_OBR", "Cambiando MVR ", {"CDG_OBR", "IDF_SBC"}},
      {"CTP", "CDG_OBR", "Cambiando CTP ", {"CDG_OBR", "IDF_CTR", "IDF_SBC"}},
      {"EMP", "CCOSTO", "Cambiando EMP ", {"CCOSTO", "EMPLEADO", "APELLIDO"}},
      {"AFC", "CDG_OBR", "Cambiando AFC ", {"CDG_OBR", "IDF_CTR", "IDF_SBC"}},
  };
  return columns;
}

// The works windows that show the status string are redrawn (the works
// form that saves a new code sits on top of them), and the top window.
void setProgress(const std::string& text) {
  tevra::GLO_RIUDATE = rt::u8cut(text, 100);
  rt::Window* top = rt::topWindow();
  for (int level = 1; level <= rt::windowCount(); ++level) {
    rt::Window* w = rt::windowAt(level);
    if (!w || (w != top && !w->control("?GLO:RIUDATE"))) continue;
    w->display();
    rt::display().refresh(*w);
  }
}

// The statements that carry the code through one table. A row holds the
// old code when the folding its case-ignoring key orders by (the index on
// the code column) gives the folded old code, trailing blanks aside: each
// count of blanks is one sought value of that index. The rows of one value
// go by pages in the order of their identity, each page one UPDATE.
struct TableStatements {
  std::string longest;   // the longest code that is the folded old code, a blank and more
  std::string page;      // the identities of a page: value, after identity
  std::string progress;  // the columns of the progress text of one row
  std::string update;    // new code; value, first and last identity of the page
};

TableStatements statementsFor(const db::Dialect& d, const CodeColumn& c) {
  const std::string table = d.ident(c.table), column = d.ident(c.column), folded = d.foldExpr(column);
  TableStatements s;
  // The codes from "OB-1 " up to "OB-1!": the old code and a blank, then
  // anything (the index holds them together; rarely any row at all).
  s.longest = "SELECT MAX(LENGTH(" + column + ")) FROM " + table + " WHERE " + folded + " >= ? AND " + folded +
              " < ?";
  s.page = "SELECT TV_ID FROM " + table + " WHERE " + folded + " = ? AND TV_ID > ? ORDER BY TV_ID LIMIT " +
           std::to_string(tevra::kWorkCodePage);
  s.progress = "SELECT ";
  for (std::size_t i = 0; i < c.shown.size(); ++i) s.progress += (i ? ", " : "") + d.ident(c.shown[i]);
  s.progress += " FROM " + table + " WHERE TV_ID = ?";
  s.update = "UPDATE " + table + " SET " + column + " = ?, TV_VERSION = TV_VERSION + 1 WHERE " + folded +
             " = ? AND TV_ID >= ? AND TV_ID <= ?";
  return s;
}

void showProgress(db::Connection& c, const TableStatements& s, const CodeColumn& col, std::int64_t id) {
  db::Statement& st = c.prepare(s.progress);
  db::Run run(st);
  st.bindInt(0, id);
  std::string text = col.progress;
  if (st.step())
    for (int i = 0; i < st.columnCount(); ++i)
      if (!st.isNull(i)) text += rt::clip(std::string(st.getText(i)));
  setProgress(text);
}

// The most trailing blanks a row holding the old code has: other tools may
// store more than the column's width (SQLite keeps them).
std::size_t mostBlanks(db::Connection& c, const TableStatements& s, const std::string& oldFolded) {
  db::Statement& st = c.prepare(s.longest);
  db::Run run(st);
  st.bindText(0, oldFolded + " ");
  st.bindText(1, oldFolded + "!");
  if (!st.step() || st.isNull(0)) return 0;
  const std::int64_t longest = st.getInt(0);
  const auto length = static_cast<std::int64_t>(rt::u8len(oldFolded));
  return longest > length ? static_cast<std::size_t>(longest - length) : 0;
}

// Rewrites the code column of the table's rows of the old code.
void carryTable(db::Connection& c, const CodeColumn& col, const std::string& newCode, const std::string& oldFolded) {
  const TableStatements s = statementsFor(c.dialect(), col);
  const std::size_t most = mostBlanks(c, s, oldFolded);
  // Without blanks first: a code that differs only in case puts the rows
  // with blanks there, and they are not written twice.
  for (std::size_t blanks = 0; blanks <= most; ++blanks) {
    const std::string value = oldFolded + std::string(blanks, ' ');
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (;;) {
      std::vector<std::int64_t> ids;
      {
        db::Statement& st = c.prepare(s.page);
        db::Run run(st);
        st.bindText(0, value);
        st.bindInt(1, after);
        while (st.step()) ids.push_back(st.getInt(0));
      }
      if (ids.empty()) break;
      showProgress(c, s, col, ids.front());
      {
        db::Statement& st = c.prepare(s.update);
        db::Run run(st);
        st.bindText(0, newCode);
        st.bindText(1, value);
        st.bindInt(2, ids.front());
        st.bindInt(3, ids.back());
        st.step();
      }
      if (ids.size() < tevra::kWorkCodePage) break;
      after = ids.back();
    }
  }
}

}  // namespace

namespace tevra {

WorkCodeStatements WorkCodeStatementsFor(const std::string& table) {
  for (const CodeColumn& col : codeColumns())
    if (rt::sameText(col.table, table)) {
      const TableStatements s = statementsFor(db::connection().dialect(), col);
      return {s.longest, s.page, s.update};
    }
  return {};
}

// Runs in the caller's transaction when there is one (the works form's
// save), else in its own: every row or none. A write that fails ends the
// walk and answers why; nothing is committed then.
std::string CarryWorkCode(const std::string& newCode, const std::string& oldCode) {
  const std::string oldClipped = rt::clip(oldCode);  // IN:OBRANT
  const std::string newClipped = rt::clip(newCode);
  setProgress("");
  // A blank old code would take along every row that names no work.
  if (oldClipped.empty()) return {};
  const std::string oldFolded = gadu::fold(oldClipped);

  std::vector<gadu::FileManager*> opened;
  std::string failure;
  try {
    gadu::Transaction tx;
    db::Connection& c = db::connection();
    for (const CodeColumn& col : codeColumns()) {
      gadu::FileManager& file = gadu::access(col.table);
      if (file.Open() != gadu::Benign) {
        failure = std::string(col.table) + ": " + file.errorText();
        break;
      }
      opened.push_back(&file);
      // the new code as the column takes it: too long a code is refused
      gadu::Record fits(*file.def());
      gadu::Field& code = *fits.field(col.column);
      code = newClipped;
      if (!rt::storableText(newClipped)) {
        failure = std::string(col.table) + ": " + rt::kUnstorableText;
        break;
      }
      try {
        carryTable(c, col, newClipped, oldFolded);
      } catch (const db::DbError& e) {
        failure = std::string(col.table) + ": " + db::writeRefusal(e);
        break;
      }
    }
    if (failure.empty()) tx.commit();
  } catch (const db::DbError& e) {
    failure = db::writeRefusal(e);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  for (gadu::FileManager* f : opened) f->Close();
  setProgress("");
  return failure;
}

}  // namespace tevra

void ORIUDATEOBR(const std::string& newCode, const std::string& oldCode) {
  const std::string failure = tevra::CarryWorkCode(newCode, oldCode);
  if (!failure.empty())
    rt::Stop("No se pudo cambiar el codigo de obra " + rt::clip(oldCode) + " por " + rt::clip(newCode) +
             "; no se cambio ninguna fila. " + failure);
}

// Other modules call it by this name.
extern "C" void tevra_ORIUDATEOBR(const char* newCode, const char* oldCode) {
  ORIUDATEOBR(newCode ? newCode : "", oldCode ? oldCode : "");
}

namespace {
const tevra::ExportProcedure exportCodeChange("ORIUDATEOBR@Fsbsb", "ORIUDATEOBR", 2,
                                              "Cambio de codigo de obra", nullptr, false);
}  // namespace
