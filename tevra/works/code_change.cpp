// ORIUDATEOBR: carries a changed work code into the tables that keep a work
// code of their own and follow no relation: the withdrawal rows SMR, MVR,
// CTP, the payroll employees' cost centre EMP:CCOSTO and AFC. The progress
// shows in GLO:RIUDATE, which the works windows show.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "roth/roth.h"
#include "runtime/window.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/module.h"
#include "tevra/works/works.h"

namespace {

// One table whose code column follows the work's code.
struct CodeColumn {
  const char* table;     // "SMR"
  const char* order;     // the key on the code column
  const char* column;    // "CDG_OBR"
  const char* progress;  // "Cambiando smr "
  std::vector<const char*> shown;  // the columns that identify a row in the progress text
};

const std::vector<CodeColumn>& codeColumns() {
  static const std::vector<CodeColumn> columns = {
      {"SMR", "SMRLLAVE2", "CDG_OBR", "Cambiando smr ", {"CDG_OBR", "IDF_SBC"}},
      {"MVR", "MVRLLAVE", "CDG_OBR", "Cambiando MVR ", {"CDG_OBR", "IDF_SBC"}},
      {"CTP", "CTPLLAVE", "CDG_OBR", "Cambiando CTP ", {"CDG_OBR", "IDF_CTR", "IDF_SBC"}},
      {"EMP", "EMPLLAVE1", "CCOSTO", "Cambiando EMP ", {"CCOSTO", "EMPLEADO", "APELLIDO"}},
      {"AFC", "AFCLLAVE", "CDG_OBR", "Cambiando AFC ", {"CDG_OBR", "IDF_CTR", "IDF_SBC"}},
  };
  return columns;
}

// The calling thread's view of a table, over the whole table.
gadu::View& threadView(const CodeColumn& c) {
  thread_local std::map<std::string, std::unique_ptr<gadu::View>> views;
  auto& v = views[c.table];
  if (!v) {
    v = std::make_unique<gadu::View>(c.table);
    v->setOrder(c.order);
  }
  return *v;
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

constexpr std::size_t kPage = 50;

}  // namespace

namespace tevra {

// Runs in the caller's transaction when there is one (the works form's
// save), else in its own: every row or none. A read or a write that fails
// ends the walk and answers why; nothing is committed then.
std::string CarryWorkCode(const std::string& newCode, const std::string& oldCode) {
  const std::string oldClipped = rt::clip(oldCode);  // IN:OBRANT
  const std::string newClipped = rt::clip(newCode);
  const std::string oldFolded = gadu::fold(oldClipped);
  setProgress("");
  // A blank old code would take along every row that names no work.
  if (oldClipped.empty()) return {};

  std::vector<gadu::FileManager*> opened;
  auto closeAll = [&] {
    for (gadu::FileManager* f : opened) f->Close();
  };
  std::string failure;
  try {
    gadu::Transaction tx;
    for (const CodeColumn& c : codeColumns()) {
      gadu::FileManager& file = gadu::access(c.table);
      file.Open();
      opened.push_back(&file);
      gadu::Record& rec = file.record();
      gadu::Field& code = *rec.field(c.column);
      gadu::View& view = threadView(c);
      view.setSqlFilter(std::string("UPPER(RTRIM(A.") + c.column + ")) = UPPER(" + FNSQLFMT(oldClipped) + ")");
      std::string from;
      bool more = true;
      while (more && failure.empty()) {
        std::vector<gadu::ViewRow> rows = view.page(from, true, kPage);
        if (rows.empty()) {
          // the end; a read that failed would leave rows behind
          if (!view.errorText().empty()) failure = std::string(c.table) + ": " + view.errorText();
          break;
        }
        more = rows.size() == kPage;
        from = rows.back().position;
        for (const gadu::ViewRow& row : rows) {
          gadu::View::load(row);
          if (gadu::fold(code.clip()) != oldFolded) {
            more = false;
            break;
          }
          std::string text = c.progress;
          for (const char* shown : c.shown) text += rec.field(shown)->clip();
          setProgress(text);
          code = newClipped;
          if (file.TryUpdate() != gadu::Benign) {
            failure = std::string(c.table) + ": " + file.errorText();
            break;
          }
        }
      }
      view.setSqlFilter({});
      if (!failure.empty()) break;
    }
    if (failure.empty()) tx.commit();
  } catch (const gadu::db::DbError& e) {
    failure = gadu::db::writeRefusal(e);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  closeAll();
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
