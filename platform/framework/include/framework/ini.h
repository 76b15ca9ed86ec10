// Settings manager handed by the main program to the modules it loads.
#pragma once

#include <map>
#include <mutex>
#include <string>

// Holds settings as text in memory, one map under one mutex; Update overwrites, Fetch answers a
// copy.
class INICLASS {
 public:
  virtual ~INICLASS() = default;
  std::string Fetch(const std::string& section, const std::string& key, const std::string& dflt = {}) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The newline separates the names: without it "ab" + "c" and "a" + "bc" would share an entry.
    auto it = values_.find(section + "\n" + key);
    return it == values_.end() ? dflt : it->second;
  }
  void Update(const std::string& section, const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_[section + "\n" + key] = value;
  }

 private:
  // Mutable so the const Fetch can lock it.
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
};
