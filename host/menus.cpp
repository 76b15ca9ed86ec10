/*
 * Turns the module's export table into a menu plan and reads access letters back from finished
 * texts. For each of the five subsystems it gathers the exports on offer, sorts them by menu
 * position, then marks each text in that order, so earlier entries get first pick of the letters.
 * The entries keep pointers into the module's table, which must outlive the plan.
 */
#include "host/menus.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "runtime/values.h"

namespace host {

const char* subsystemTitle(int subsystem) {
  switch (subsystem) {
    case 1: return "&Catálogos";
    case 2: return "&Obras y Contratistas";
    case 3: return "&Seguridad Social";
    case 4: return "&Trabajadores";
    case 5: return "&Facturación";
    default: return "&Otros";
  }
}

namespace {

// Bytes from 0x80 up are refused so that "&" cannot land inside a UTF-8 character; the cast keeps
// a negative char out of isalpha, where it is undefined.
bool letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80; }

// Short joining words do not give their letter while a longer word can.
bool joiningWord(const std::string& title, std::size_t at) {
  std::size_t end = title.find(' ', at);
  const std::string_view w =
      std::string_view(title).substr(at, end == std::string::npos ? std::string::npos : end - at);
  for (const char* joining : {"de", "del", "la", "las", "los", "en", "por", "y"})
    if (rt::sameText(w, joining)) return true;
  return false;
}

// The title with "&" before its first letter not yet taken in the menu:
// the first letter of a word if one is free, else any letter.
std::string withAccessLetter(const std::string& title, std::set<char>& taken) {
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < title.size(); ++i)
    if (letter(title[i]) && (i == 0 || title[i - 1] == ' ') && !joiningWord(title, i)) candidates.push_back(i);
  // Second choice: every letter in order, joining words included. Word starts appear again here,
  // but their letters are already taken, so the repeat changes nothing.
  for (std::size_t i = 0; i < title.size(); ++i)
    if (letter(title[i])) candidates.push_back(i);
  std::size_t chosen = std::string::npos;
  for (std::size_t i : candidates) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    // insert both tests and reserves the letter. With "o" taken, "Obras de Contratistas" skips
    // "de" and becomes "Obras de &Contratistas". When all are taken, chosen stays npos and the
    // text gets no mark.
    if (taken.insert(c).second) {
      chosen = i;
      break;
    }
  }
  std::string text;
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (i == chosen) text += '&';
    text += title[i];
    // A literal "&" is doubled so that the menu does not read it as a mark.
    if (title[i] == '&') text += '&';
  }
  return text;
}

}  // namespace

std::vector<Menu> menuPlan(const tevra_module* module) {
  std::vector<Menu> menus;
  for (int s = 1; s <= 5; ++s) {
    Menu m;
    m.subsystem = s;
    m.title = subsystemTitle(s);
    std::vector<const tevra_export*> offered;
    if (module)
      for (int i = 0; i < module->count; ++i) {
        const tevra_export& e = module->exports[i];
        if (e.procedure && e.menu > 0 && e.subsystem == s) offered.push_back(&e);
      }
    std::sort(offered.begin(), offered.end(),
              [](const tevra_export* a, const tevra_export* b) { return a->menu < b->menu; });
    std::set<char> taken;
    for (std::size_t i = 0; i < offered.size(); ++i) {
      const tevra_export* e = offered[i];
      MenuEntry entry;
      entry.procedure = e;
      entry.tip = e->title && *e->title ? e->title : e->name;
      entry.text = withAccessLetter(entry.tip, taken);
      // Compares neighbours after sorting, so the first entry never gets a separator.
      entry.separatorBefore = i > 0 && offered[i - 1]->menuGroup != e->menuGroup;
      m.entries.push_back(std::move(entry));
    }
    menus.push_back(std::move(m));
  }
  return menus;
}

std::string shownText(const std::string& text) { return rt::withoutMnemonic(text); }

char accessLetter(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      // Steps over both halves of "&&": "A && &B" answers 'b'. A lone "&" at the end marks
      // nothing.
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return '\0';
}

}  // namespace host
