// A rights store for the tests of the social-security windows: everyone
// may run everything with the rights given for one procedure key, and
// every control of that key has one rule.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "kajto/kajto.h"

namespace tevra::test {

// Everyone may run everything with `rights`; every control of `key` has
// the rule `rule`.
class RulesStore : public kajto::Store {
 public:
  RulesStore(std::string key, std::string rule, kajto::Rights rights = {})
      : key_(std::move(key)), rule_(std::move(rule)), rights_(rights) {}
  std::string groupOf(std::string_view) override { return "TEST"; }
  bool isAdministrator(std::string_view) override { return false; }
  bool rights(std::string_view, std::string_view key, kajto::Rights& out) override {
    out = key == key_ ? rights_ : kajto::Rights{};
    return true;
  }
  bool hasControlRules(std::string_view, std::string_view key) override { return key == key_ && !rule_.empty(); }
  std::string controlRule(std::string_view, std::string_view key, std::string_view) override {
    return key == key_ ? rule_ : "  ";
  }

 private:
  std::string key_, rule_;
  kajto::Rights rights_;
};

// Everyone may run everything with `rights` (of every key); the controls of
// `key` named in `rules` have their rule, the others none.
class LabelRulesStore : public kajto::Store {
 public:
  LabelRulesStore(std::string key, std::map<std::string, std::string> rules, kajto::Rights rights = {})
      : key_(std::move(key)), rules_(std::move(rules)), rights_(rights) {}
  std::string groupOf(std::string_view) override { return "TEST"; }
  bool isAdministrator(std::string_view) override { return false; }
  bool rights(std::string_view, std::string_view, kajto::Rights& out) override {
    out = rights_;
    return true;
  }
  bool hasControlRules(std::string_view, std::string_view key) override { return key == key_ && !rules_.empty(); }
  std::string controlRule(std::string_view, std::string_view key, std::string_view label) override {
    if (key != key_) return "  ";
    auto it = rules_.find(std::string(label));
    return it == rules_.end() ? "  " : it->second;
  }

 private:
  std::string key_;
  std::map<std::string, std::string> rules_;
  kajto::Rights rights_;
};

// Installs a store for the scope of a test.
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
