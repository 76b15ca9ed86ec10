// The popup menu of a list: one entry per action, each naming the button
// whose action it runs (the display presses that button).
#pragma once

#include <string>
#include <vector>

class WINDOWMANAGER;

class POPUPCLASS {
 public:
  struct Entry {
    std::string text;  // as shown, mnemonic included ("&Insertar")
    int control = 0;   // the button it presses
  };

  void Init() { entries_.clear(); }
  // Adds an entry for `control`; its text is the button's caption.
  void AddItemMimic(const std::string& text, int control);
  void DeleteItem(int control);
  void Kill() { entries_.clear(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  // The entries' texts, in order, as the list control carries them.
  std::vector<std::string> Texts() const;

 private:
  std::vector<Entry> entries_;
};
