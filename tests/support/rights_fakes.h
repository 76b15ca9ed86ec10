// The rights store the tests set up in place of the module's tables, and
// the scope that installs one for a test. The store answers what its fields
// say and notes what it was asked; it serves one thread at a time.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kajto/kajto.h"

namespace tevra::test {

class FakeStore : public kajto::Store {
 public:
  template <class V>
  using ByName = std::map<std::string, V, std::less<>>;

  // Everyone has `rights` for every procedure key without its own.
  explicit FakeStore(kajto::Rights rights = {}) : r(rights) {}

  std::string group = "TEST";  // of every user
  bool administrator = false;
  kajto::Rights r;
  ByName<kajto::Rights> keyRights;  // procedure key: its rights, over `r`
  // Control rules ("1D", "1 ", ...), by label for every procedure key; the
  // label "" stands for every label.
  ByName<std::string> rules;
  // Control rules of one procedure key by label, over `rules`; "" again
  // stands for every label.
  ByName<ByName<std::string>> keyRules;
  // Procedure key: the message every read about it fails with; the key ""
  // fails every read.
  ByName<std::string> faults;

  std::vector<std::string> gates;                          // keys whose rights were read, in order
  std::vector<std::pair<std::string, std::string>> asked;  // key and label of every rule read, in order

  std::string groupOf(std::string_view) override {
    fail("");
    return group;
  }
  bool isAdministrator(std::string_view) override {
    fail("");
    return administrator;
  }
  bool rights(std::string_view, std::string_view key, kajto::Rights& out) override {
    fail(key);
    gates.emplace_back(key);
    auto it = keyRights.find(key);
    out = it == keyRights.end() ? r : it->second;
    return true;
  }
  bool hasControlRules(std::string_view, std::string_view key) override {
    fail(key);
    auto own = keyRules.find(key);
    return !rules.empty() || (own != keyRules.end() && !own->second.empty());
  }
  std::string controlRule(std::string_view, std::string_view key, std::string_view label) override {
    fail(key);
    asked.emplace_back(key, label);
    if (auto own = keyRules.find(key); own != keyRules.end()) {
      if (auto it = own->second.find(label); it != own->second.end()) return it->second;
      if (auto it = own->second.find(""); it != own->second.end()) return it->second;
    }
    if (auto it = rules.find(label); it != rules.end()) return it->second;
    if (auto it = rules.find(""); it != rules.end()) return it->second;
    return "  ";
  }

 private:
  void fail(std::string_view key) const {
    for (std::string_view k : {std::string_view(), key})
      if (auto it = faults.find(k); it != faults.end()) throw std::runtime_error(it->second);
  }
};

// Everyone may run everything, with `rights` for `key`; every control of
// `key` has the rule `rule` ("": no rule).
inline FakeStore rulesStore(std::string key, std::string rule, kajto::Rights rights = {}) {
  FakeStore s;
  s.keyRights[key] = rights;
  if (!rule.empty()) s.keyRules[key][""] = std::move(rule);
  return s;
}

// Everyone may run everything with `rights` (of every key); the controls of
// `key` named in `rules` have their rule, the others none.
inline FakeStore labelRulesStore(std::string key, FakeStore::ByName<std::string> rules, kajto::Rights rights = {}) {
  FakeStore s(rights);
  if (!rules.empty()) s.keyRules[std::move(key)] = std::move(rules);
  return s;
}

// Everyone may do everything; every control of every procedure is hidden.
inline FakeStore hideAllStore() {
  FakeStore s;
  s.rules[""] = "1 ";
  return s;
}

// The labels asked about, per procedure key whose rights were read, each
// label once in the order first asked.
inline std::map<std::string, std::vector<std::string>> labelsByKey(const FakeStore& s) {
  std::map<std::string, std::vector<std::string>> out;
  for (const std::string& key : s.gates) out[key];
  for (const auto& [key, label] : s.asked) {
    auto& labels = out[key];
    if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
  }
  return out;
}

// Installs a store for the scope of a test and puts the former one back.
class StoreScope {
 public:
  explicit StoreScope(kajto::Store* s) : before_(kajto::store()) { kajto::setStore(s); }
  ~StoreScope() { kajto::setStore(before_); }
  StoreScope(const StoreScope&) = delete;
  StoreScope& operator=(const StoreScope&) = delete;

 private:
  kajto::Store* before_;
};

}  // namespace tevra::test
