// Entry and step locators, and the step object of text keys.
#include "framework/locators.h"

#include <cctype>

void LOCATORCLASS::Init(int control, gadu::Field& field, int caseRule, LOCATETARGET& browse) {
  Control = control;
  FreeElement = &field;
  CaseRule = caseRule;
  Browse = &browse;
}

bool LOCATORCLASS::TakeAccepted() { return false; }
bool LOCATORCLASS::TakeKey(const std::string&) { return false; }

bool LOCATORCLASS::locate() {
  if (!Browse) return false;
  return Browse->TakeLocate(Browse->LocateValues(value_), CaseRule == 1);
}

bool ENTRYLOCATORCLASS::TakeAccepted() {
  if (!FreeElement) return false;
  // Text is taken clipped, so that padding does not become part of the value looked for.
  value_ = FreeElement->def().isText() ? FreeElement->clip() : FreeElement->str();
  return locate();
}

bool STEPLOCATORCLASS::TakeKey(const std::string& typed) {
  // Backspace and the other control characters are left to the caller; only the first byte is
  // tested.
  if (typed.empty() || typed == "\b" || static_cast<unsigned char>(typed[0]) < 0x20) return false;
  value_ = typed;
  return locate();
}

void STEPSTRINGCLASS::Init(int flags, int sortType) {
  Flags = flags;
  SortType = sortType;
}

// Spreads the 36 characters evenly from 0 to 100: 'A' is at index 10, so it gives 10 * 100 / 35 =
// 28, and 'Z', at index 35, gives 100.
int STEPSTRINGCLASS::GetPercentile(const std::string& keyText) const {
  // Digits, then letters: the first character places the thumb.
  if (keyText.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(keyText[0]);
  if (Flags & 8) c = static_cast<unsigned char>(std::toupper(c));
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  auto p = alphabet.find(static_cast<char>(std::toupper(c)));
  // A character outside the alphabet goes to one end: a space, below '0', to 0 and an accented
  // letter to 100.
  if (p == std::string::npos) return c < '0' ? 0 : 100;
  return static_cast<int>(p * 100 / (alphabet.size() - 1));
}
