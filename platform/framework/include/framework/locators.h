// Locators and step objects of browse lists.
//
// A locator moves its list to the first row whose key is equal to or
// greater than a value: an entry locator takes the value accepted in its
// entry, a step locator the character typed while the list has the focus.
// Case rule 1 compares ignoring letter case, 0 does not.
#pragma once

#include <string>
#include <vector>

#include "gadu/record.h"

// What a locator moves: its list (BROWSECLASS is one). The locator calls
// the list through this interface only.
class LOCATETARGET {
 public:
  virtual ~LOCATETARGET() = default;
  // The key values to search for: the range values of the leading key
  // fields, then `freeValue`.
  virtual std::vector<std::string> LocateValues(const std::string& freeValue) = 0;
  // Moves to the first row at or after the key values; true when it moved.
  virtual bool TakeLocate(const std::vector<std::string>& keyValues, bool nocase) = 0;
};

class LOCATORCLASS {
 public:
  virtual ~LOCATORCLASS() = default;
  // (entry control or 0, the key field it searches, case rule, list)
  virtual void Init(int control, gadu::Field& field, int caseRule, LOCATETARGET& browse);
  // An accepted value in the entry: answers true when the list moved.
  virtual bool TakeAccepted();
  // A character typed in the list: answers true when the list moved.
  virtual bool TakeKey(const std::string& typed);
  // The value to search for, as the key field holds it.
  virtual std::string Value() const { return value_; }
  virtual void Reset() { value_.clear(); }

  int Control = 0;
  gadu::Field* FreeElement = nullptr;
  int CaseRule = 0;
  LOCATETARGET* Browse = nullptr;

 protected:
  bool locate();
  std::string value_;
};

class ENTRYLOCATORCLASS : public LOCATORCLASS {
 public:
  bool TakeAccepted() override;
};

class STEPLOCATORCLASS : public LOCATORCLASS {
 public:
  bool TakeKey(const std::string& typed) override;
};

// Positions a list's scroll thumb from the text of its sort key.
class STEPCLASS {
 public:
  virtual ~STEPCLASS() = default;
  // Where a key text lies in the whole order, 0 to 100.
  virtual int GetPercentile(const std::string& keyText) const = 0;
};

class STEPSTRINGCLASS : public STEPCLASS {
 public:
  // Flags (1: letters and digits, 8: case ignored; 9 both) and sort type.
  void Init(int flags, int sortType);
  int GetPercentile(const std::string& keyText) const override;

  int Flags = 0;
  int SortType = 0;
};
