// The window of the affiliation forms: the form with events (TEVRA018) and
// the one without (TEVRA004) share it but for the employee code shown and
// the order of the salary check box and option group.
#pragma once

#include <string>

#include "tevra/resources/controls.h"

namespace tevra::res {

struct AffiliationWindow {
  std::string resource, title, help;
  std::string codeField, codePicture;  // the employee code shown
  bool checkBeforeOption = true;       // "Salario Fijo" before "Salario Integral"
};

rt::WindowDef affiliationWindow(const AffiliationWindow& w);

}  // namespace tevra::res
