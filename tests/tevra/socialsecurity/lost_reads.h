// Reads of one table that fail while a window is open: the table is
// renamed aside when the window with the title given first draws, and
// given back its name when the script ends. On both engines.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "display/scripted.h"
#include "support/on_first_draw.h"
#include "gadu/files.h"
#include "tevra/script_support.h"

namespace tevra::test {

class LostReads {
 public:
  explicit LostReads(std::string table) : table_(std::move(table)) {}
  ~LostReads() { giveBack(); }

  void lose() {
    if (lost_) return;
    lost_ = true;
    EXPECT_EQ(gadu::access(table_).Sql("ALTER TABLE " + table_ + " RENAME TO " + table_ + "_APARTE"), gadu::Benign)
        << gadu::access(table_).errorText();
  }
  void giveBack() {
    if (!lost_) return;
    lost_ = false;
    EXPECT_EQ(gadu::access(table_).Sql("ALTER TABLE " + table_ + "_APARTE RENAME TO " + table_), gadu::Benign)
        << gadu::access(table_).errorText();
  }

  // Runs `script`, losing the reads when the window titled `title` first
  // draws, and gives the database back; answers the transcript.
  std::string run(const std::string& title, const std::string& script) {
    OnFirstDraw d;
    d.title = title;
    d.once = [this] { lose(); };
    std::string transcript;
    {
      display::DisplayScope scope(d);
      d.load(script, "test");
      try {
        d.runTopLevel(callExport);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\n--- transcript ---\n" << d.transcript().text();
      }
      transcript = d.transcript().text();
    }
    EXPECT_TRUE(lost_) << "the window " << title << " never drew";
    giveBack();
    return transcript;
  }

  // What the failed read said: the table, then the driver's text.
  void expectReported(const std::string& transcript) const {
    EXPECT_NE(transcript.find("message \"No se pudo leer la tabla " + table_ + ": "), std::string::npos) << transcript;
  }

 private:
  std::string table_;
  bool lost_ = false;
};

}  // namespace tevra::test
