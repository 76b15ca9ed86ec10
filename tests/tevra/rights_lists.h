// The check that a window's rights list names its controls: with every
// control of every procedure hidden by a rule, the window shows each label
// of the list hidden, and the rules are asked under the window's own
// procedure key, label by label in the list's order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/rights_fakes.h"
#include "tevra/script_support.h"

namespace tevra::test {

struct RightsList {
  const char* symbol;  // the export that opens the window
  int request;
  const char* title;
  const char* key;  // the window's procedure key
  std::vector<std::string> labels;
};

inline void expectRightsListHidden(const RightsList& c) {
  auto store = hideAllStore();
  StoreScope scope(&store);
  std::string script = std::string("call ") + c.symbol + " request " + std::to_string(c.request) + "\nwindow \"" +
                       c.title + "\"\n";
  for (const std::string& label : c.labels) script += "expect hidden " + label + "\n";
  script += "close\n";
  runScript(script);
  std::vector<std::pair<std::string, std::string>> expected;
  for (const std::string& label : c.labels) expected.emplace_back(c.key, label);
  EXPECT_EQ(store.asked, expected);
}

}  // namespace tevra::test
