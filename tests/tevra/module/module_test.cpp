// Loading, initialising, shutting down and unloading the module, as the
// main program does: each test maps the module in afresh with dlopen.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/errors.h"
#include "framework/ini.h"
#include "framework/modules.h"
#include "gadu/files.h"
#include "gadu/record.h"
#include "siblings/siblings.h"
#include "tevra/frame/exports.h"

namespace {

// Checks what a freshly loaded module does to state living outside it: the TEVRA error slot, the
// file managers of the tables and the recorded calls to sibling modules. The fixture loads the
// library before each test and fetches its function table, through which the tests call init and
// kill. Results are read back through active(), gadu::access() and siblings::Calls(). The order of
// this list matters, because expected() builds from it the sequence that both the init and the
// kill calls must follow.
const std::vector<std::string> kSiblings = {"GADU", "DUNAR", "PILOX", "PASK", "ROTH", "FENTA", "CUVEN"};

class Module : public ::testing::Test {
 protected:
  // The call log is emptied before dlopen, so whatever loading itself triggers counts for this
  // test. A failed assertion here makes gtest skip the test body, while TearDown still runs.
  void SetUp() override {
    siblings::ClearCalls();
    handle = dlopen(TEVRA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto table = reinterpret_cast<const tevra_module* (*)()>(dlsym(handle, "tevra_module_table"));
    ASSERT_NE(table, nullptr);
    module = table();
  }
  void TearDown() override {
    // The handle is null after unload() or a failed dlopen; the check prevents closing it a second
    // time.
    if (handle) dlclose(handle);
  }
  void unload() {
    dlclose(handle);
    handle = nullptr;
  }
  std::vector<std::string> entries(const char* suffix) {
    std::vector<std::string> out;
    // The comparison takes exactly five characters, so a suffix must have that length, as ":INIT"
    // and ":KILL" do. Call order is kept, which lets the tests compare sequences.
    for (const auto& c : siblings::Calls())
      if (c.entry.size() > 5 && c.entry.substr(c.entry.size() - 5) == suffix) out.push_back(c.entry);
    return out;
  }
  static std::vector<std::string> expected(const char* suffix) {
    std::vector<std::string> out;
    for (const auto& s : kSiblings) out.push_back(s + suffix);
    return out;
  }
  // Looked up by name and not through the handle, so it can still be asked once the module is
  // unloaded.
  static ERRORCLASS* active() { return ModuleErrorSlot("TEVRA"); }

  void* handle = nullptr;
  const tevra_module* module = nullptr;
};

TEST_F(Module, EntryPointsCarryTheirExportedNames) {
  EXPECT_STREQ(module->initSymbol, "TEVRA:INIT@F10ERRORCLASS8INICLASS");
  EXPECT_STREQ(module->killSymbol, "TEVRA:KILL@F");
}

TEST_F(Module, LoadingInstallsTheModulesOwnErrorManager) {
  ERRORCLASS* own = active();
  ASSERT_NE(own, nullptr);
  module->init(nullptr, nullptr);
  EXPECT_EQ(active(), own);
  // Attached to the calling thread's file manager of every table, and only
  // the 393 of the data module.
  std::vector<std::string> names = gadu::tableNames();
  // Stops the test before names[392], the last of the first 393 entries, could run past the end.
  ASSERT_GE(names.size(), 393u);
  EXPECT_EQ(names.front(), "EXLS");
  EXPECT_EQ(names[392], "EBB");
  for (std::size_t i = 0; i < 393; ++i) EXPECT_EQ(gadu::access(names[i]).errors(), own) << names[i];
  EXPECT_EQ(entries(":INIT"), expected(":INIT"));
  for (const auto& c : siblings::Calls()) {
    EXPECT_EQ(c.errors, nullptr) << c.entry;
    EXPECT_EQ(c.ini, nullptr) << c.entry;
  }
}

TEST_F(Module, ASecondInitChangesNothing) {
  ERRORCLASS first, second;
  INICLASS ini1, ini2;
  module->init(&first, &ini1);
  // Passing different objects the second time makes a replaced manager or a repeated sibling call
  // show up.
  module->init(&second, &ini2);
  EXPECT_EQ(active(), &first);
  EXPECT_EQ(gadu::access("DEP").errors(), &first);
  EXPECT_EQ(entries(":INIT"), expected(":INIT"));  // once each
  for (const auto& c : siblings::Calls()) {
    EXPECT_EQ(c.errors, &first);
    EXPECT_EQ(c.ini, &ini1);
  }
}

TEST_F(Module, SettingsWithoutErrorManagerTravelOnAlone) {
  ERRORCLASS* own = active();
  INICLASS ini;
  module->init(nullptr, &ini);
  EXPECT_EQ(active(), own);
  for (const auto& c : siblings::Calls()) {
    EXPECT_EQ(c.errors, nullptr) << "the module's own manager is never passed on";
    EXPECT_EQ(c.ini, &ini);
  }
}

TEST_F(Module, KillWithoutInitStillShutsTheSiblingsDownOnce) {
  module->kill();
  // The second kill must add nothing to the log, since the comparison below expects one entry per
  // sibling.
  module->kill();
  EXPECT_EQ(entries(":KILL"), expected(":KILL"));
  EXPECT_TRUE(entries(":INIT").empty());
}

TEST_F(Module, UnloadingEmptiesTheErrorManagerInUse) {
  ERRORCLASS caller;
  module->init(&caller, nullptr);
  EXPECT_EQ(active(), &caller);
  // Unloading happens inside the body, while caller still exists and the slot can be read
  // afterwards.
  unload();
  EXPECT_EQ(active(), nullptr);
}

TEST_F(Module, UnloadingEmptiesItsOwnManagerToo) {
  EXPECT_NE(active(), nullptr);
  unload();
  EXPECT_EQ(active(), nullptr);
}

}  // namespace
