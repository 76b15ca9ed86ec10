/*
 * Keeps a popup's entries as an ordered list of text and control number; a control number appears
 * once as long as entries come in through AddItemMimic.
 */
#include "framework/popup.h"

#include <algorithm>

void POPUPCLASS::AddItemMimic(const std::string& text, int control) {
  for (auto& e : entries_)
    if (e.control == control) {
      // A repeated control keeps its place in the list and only its text changes.
      e.text = text;
      return;
    }
  entries_.push_back(Entry{text, control});
}

void POPUPCLASS::DeleteItem(int control) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.control == control; }),
                 entries_.end());
}

std::vector<std::string> POPUPCLASS::Texts() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.text);
  return out;
}
