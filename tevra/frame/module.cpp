// Load and unload of the module, TEVRA:INIT and TEVRA:KILL.
#include "tevra/frame/module.h"

#include <memory>

#include "framework/modules.h"
#include "gadu/files.h"
#include "siblings/siblings.h"

namespace tevra {

SharedText<20> GLO_NV_AUT;
SharedText<100> GLO_RIUDATE;

constexpr std::size_t kModuleTables = 393;  // the data module's tables

namespace {

bool initFlag = false;
bool killFlag = false;

// What the module builds when it is mapped in and destroys when it is
// mapped out: its own error manager, and the slot of the one in use.
struct ModuleLife {
  std::unique_ptr<ERRORCLASS> own;
  ModuleLife() {
    // The text globals start blank; the per-thread ones are blank on first
    // use in each thread.
    GLO_NV_AUT.clear();
    GLO_RIUDATE.clear();
    own = std::make_unique<ERRORCLASS>();
    own->Init(&ThreadErrorStatus());
    ERRORCLASS*& active = ModuleErrorSlot("TEVRA");
    if (!active) active = own.get();
  }
  ~ModuleLife() {
    ModuleErrorSlot("TEVRA") = nullptr;
    own.reset();
  }
};
ModuleLife life;

}  // namespace

ERRORCLASS* OwnErrorManager() { return life.own.get(); }
ERRORCLASS*& ActiveErrorManager() { return ModuleErrorSlot("TEVRA"); }

ThreadGlobals& Globals() {
  thread_local ThreadGlobals globals;
  return globals;
}

bool Initialised() { return initFlag; }
bool Killed() { return killFlag; }

}  // namespace tevra

void TEVRA_INIT(ERRORCLASS* errors, INICLASS* ini) {
  // The calling thread's file managers of every table of the data module.
  // The data module lists its 393 tables first, in their order.
  std::vector<std::string> names = gadu::tableNames();
  if (names.size() > tevra::kModuleTables) names.resize(tevra::kModuleTables);
  std::vector<gadu::FileManager*> files;
  for (const std::string& name : names) files.push_back(&gadu::access(name));
  if (tevra::initFlag) return;
  tevra::initFlag = true;
  if (errors) tevra::ActiveErrorManager() = errors;
  for (gadu::FileManager* f : files) f->SetErrors(tevra::ActiveErrorManager());
  GADU_INIT(errors, ini);
  DUNAR_INIT(errors, ini);
  PILOX_INIT(errors, ini);
  PASK_INIT(errors, ini);
  ROTH_INIT(errors, ini);
  FENTA_INIT(errors, ini);
  CUVEN_INIT(errors, ini);
}

void TEVRA_KILL() {
  if (tevra::killFlag) return;
  tevra::killFlag = true;
  GADU_KILL();
  DUNAR_KILL();
  PILOX_KILL();
  PASK_KILL();
  ROTH_KILL();
  FENTA_KILL();
  CUVEN_KILL();
}
