// Record buffers and their fields.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "gadu/record.h"

namespace gadu {
namespace {

// Holds the mutex of a shared record for the life of the object, and does nothing for a record
// whose sharedLock is null. A std::mutex can't be taken twice by one thread, so no Field method
// that locks may be called while a Lock on the same record is alive.
class Lock {
 public:
  explicit Lock(const Record& r) {
    if (std::mutex* m = r.sharedLock()) l_ = std::unique_lock<std::mutex>(*m);
  }

 private:
  std::unique_lock<std::mutex> l_;
};

void checkRange(const FieldDef& d, std::int64_t n, const std::string& name) {
  // The 32-bit limits hold for every type that isn't narrowed below, dates included. A BYTE takes
  // 255 and refuses 256; a SHORT refuses 40000.
  std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  if (d.type == Type::BYTE) lo = 0, hi = 255;
  if (d.type == Type::SHORT) lo = -32768, hi = 32767;
  if (n < lo || n > hi)
    throw rt::ValueError("El valor " + std::to_string(n) + " no cabe en el campo " + name);
}

std::string realText(double d) {
  // Plain notation ("1000000", not "1e+06"): the text form is read back as
  // a number by pictures and lists, which know no exponents.
  char buf[400];
  // The buffer has room for the fixed form of the largest doubles, which run to 309 digits before
  // the point.
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// A text as a number: blanks alone are 0; anything else must be a number.
rt::Decimal parseNumber(std::string_view text) {
  std::string t = rt::trim(text);
  if (t.empty()) return rt::Decimal(0);
  return rt::Decimal::parse(t);
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& foldLetters() {
  // Kept short: SQLite writes the mapping as nested replace() calls.
  static const std::vector<std::pair<std::string, std::string>> letters = {
      {"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"ü", "Ü"}, {"ñ", "Ñ"}, {"à", "À"}, {"è", "È"},
      {"ì", "Ì"}, {"ò", "Ò"}, {"ù", "Ù"}, {"ç", "Ç"}, {"â", "Â"}, {"ê", "Ê"}, {"î", "Î"}, {"ô", "Ô"}, {"û", "Û"}};
  return letters;
}

// Capitals for comparing texts without case: "año" gives "AÑO". Characters that are neither a-z
// nor in foldLetters pass through byte by byte, so the UTF-8 stays whole and the result can serve
// as a key.
std::string fold(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const auto& letters = foldLetters();
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 32);
      continue;
    }
    if (c >= 0x80 && i + 1 < s.size()) {
      bool done = false;
      for (const auto& [small, capital] : letters)
        if (s.compare(i, small.size(), small) == 0) {
          out += capital;
          // The loop's own ++i passes the last byte: for the two bytes of "ñ", i moves 1 here and
          // 1 there.
          i += small.size() - 1;
          done = true;
          break;
        }
      if (done) continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

// ---- TableDef ---------------------------------------------------------------

int TableDef::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (rt::sameText(fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

const KeyDef* TableDef::key(std::string_view name) const {
  for (const KeyDef& k : keys)
    if (rt::sameText(k.name, name)) return &k;
  return nullptr;
}

// ---- Field --------------------------------------------------------------------

Field::Field(Record* owner, int index) : owner_(owner), index_(index) {}

const FieldDef& Field::def() const { return owner_->def().fields[static_cast<std::size_t>(index_)]; }

std::string Field::qualifiedName() const { return owner_->prefix() + ":" + def().name; }

// Capacity counts characters, not bytes. Text that is too long first loses its trailing blanks and
// is refused only if it still doesn't fit: with capacity 5, "abc" and five blanks is taken,
// "abcdef" throws. A STRING is then padded to its full capacity, so its slot has a constant length
// in characters.
Field& Field::operator=(std::string_view text) {
  const FieldDef& d = def();
  if (d.isText()) {
    std::size_t cap = static_cast<std::size_t>(d.capacity());
    std::size_t len = rt::u8len(text);
    std::string value;
    if (len > cap) {
      std::string c = rt::clip(text);
      if (rt::u8len(c) > cap)
        throw rt::ValueError("El texto no cabe en el campo " + qualifiedName() + " (máximo " + std::to_string(cap) +
                             " caracteres)");
      value = std::move(c);
    } else {
      value = std::string(text);
    }
    if (d.type == Type::STRING) value = rt::pad(value, cap);
    Lock l(*owner_);
    owner_->slot(static_cast<std::size_t>(index_)).text = std::move(value);
    return *this;
  }
  if (d.type == Type::DATE) {
    std::string t = rt::trim(text);
    // Only the shape of an ISO date, ten characters with dashes at positions 4 and 7, is read as a
    // date; other text falls through and must be a plain day number.
    if (t.size() == 10 && t[4] == '-' && t[7] == '-') return *this = static_cast<std::int64_t>(rt::fromIsoDate(t));
  }
  rt::Decimal v;
  try {
    // Caught and thrown again so that the message names the field, which the parser doesn't know.
    v = parseNumber(text);
  } catch (const rt::ValueError&) {
    throw rt::ValueError("El valor \"" + std::string(text) + "\" no es un número válido para " + qualifiedName());
  }
  return *this = v;
}

// The numeric overloads hand the value on to the one that matches the field's type, and only that
// last one locks and writes the slot. A range error is thrown before the lock, so the old value
// survives it.
Field& Field::operator=(std::int64_t n) {
  const FieldDef& d = def();
  if (d.isText()) return *this = std::string_view(std::to_string(n));
  if (d.type == Type::REAL) return *this = static_cast<double>(n);
  if (d.type == Type::DECIMAL) return *this = rt::Decimal(n);
  checkRange(d, n, qualifiedName());
  Lock l(*owner_);
  owner_->slot(static_cast<std::size_t>(index_)).integer = n;
  return *this;
}

Field& Field::operator=(double v) {
  const FieldDef& d = def();
  if (d.isText()) return *this = std::string_view(realText(v));
  if (d.type == Type::DECIMAL) return *this = rt::Decimal::fromDouble(v, d.decimals);
  if (d.type == Type::REAL) {
    Lock l(*owner_);
    owner_->slot(static_cast<std::size_t>(index_)).real = v;
    return *this;
  }
  // The bound lies just under the 64-bit limit of about 9.22e18, since converting a double beyond
  // that limit is undefined in C++; NaN and infinity stop here too. What passes loses its
  // fraction, 3.9 giving 3 and -3.9 giving -3, and still meets the range check of the field's
  // type.
  if (!std::isfinite(v) || v > 9.2e18 || v < -9.2e18)
    throw rt::ValueError("El valor no cabe en el campo " + qualifiedName());
  return *this = static_cast<std::int64_t>(std::trunc(v));
}

Field& Field::operator=(const rt::Decimal& v) {
  const FieldDef& d = def();
  if (d.isText()) return *this = std::string_view(v.str());
  if (d.type == Type::REAL) return *this = v.toDouble();
  if (d.type == Type::DECIMAL) {
    rt::Decimal r = v.rescaled(d.decimals);
    // Checked after rescaling, on the value that would be stored. Size counts all digits: size 7
    // with 2 decimals leaves 5 whole digits. A size of 0 sets no limit.
    if (d.size > 0 && !r.fits(d.size, d.decimals))
      throw rt::ValueError("El valor " + v.str() + " no cabe en el campo " + qualifiedName() + " (" +
                           std::to_string(d.size - d.decimals) + " dígitos enteros)");
    Lock l(*owner_);
    owner_->slot(static_cast<std::size_t>(index_)).decimal = r;
    return *this;
  }
  return *this = v.toInt();
}

// Copies the value and not the binding: owner and index stay, and the target's own conversions and
// limits apply. The source is read to its end, and its lock released, before the target is locked,
// so two shared records can't block each other here.
Field& Field::operator=(const Field& other) {
  if (&other == this) return *this;
  const FieldDef& o = other.def();
  if (o.isText()) return *this = std::string_view(other.str());
  if (o.type == Type::REAL) return *this = other.real();
  if (o.type == Type::DECIMAL) return *this = other.dec();
  return *this = other.n();
}

// Like assigning a text, but what doesn't fit is cut off instead of refused: "abcdef" in a field
// of 4 leaves "abcd". Fields that aren't text get no such leniency and still throw on a bad
// number.
void Field::setCut(std::string_view text) {
  const FieldDef& d = def();
  if (d.isText()) {
    std::string c = rt::clip(text);
    std::size_t cap = static_cast<std::size_t>(d.capacity());
    if (rt::u8len(c) > cap) c = rt::u8cut(c, cap);
    *this = std::string_view(c);
  } else {
    *this = text;
  }
}

void Field::clear() {
  const FieldDef& d = def();
  Lock l(*owner_);
  Record::Slot& s = owner_->slot(static_cast<std::size_t>(index_));
  // An empty STRING is a full run of blanks, the same form an assignment leaves, while other text
  // types become truly empty.
  if (d.isText())
    s.text = d.type == Type::STRING ? std::string(static_cast<std::size_t>(d.capacity()), ' ') : std::string();
  s.integer = 0;
  s.real = 0;
  s.decimal = rt::Decimal::fromUnits(0, d.decimals);
}

// A STRING comes with its padding; clip gives the text without it.
std::string Field::str() const {
  const FieldDef& d = def();
  Lock l(*owner_);
  const Record::Slot& s = owner_->slot(static_cast<std::size_t>(index_));
  if (d.isText()) return s.text;
  if (d.type == Type::REAL) return realText(s.real);
  if (d.type == Type::DECIMAL) return s.decimal.str();
  return std::to_string(s.integer);
}

std::string Field::clip() const { return rt::clip(str()); }

std::int64_t Field::n() const {
  const FieldDef& d = def();
  // Settled before the lock below, because str takes the same mutex itself. Text that is no number
  // counts as 0, as blank text does.
  if (d.isText()) {
    try {
      return parseNumber(str()).toInt();
    } catch (const rt::ValueError&) {
      return 0;
    }
  }
  Lock l(*owner_);
  const Record::Slot& s = owner_->slot(static_cast<std::size_t>(index_));
  if (d.type == Type::REAL) return static_cast<std::int64_t>(std::trunc(s.real));
  if (d.type == Type::DECIMAL) return s.decimal.toInt();
  return s.integer;
}

double Field::real() const {
  const FieldDef& d = def();
  if (d.isText()) {
    try {
      return parseNumber(str()).toDouble();
    } catch (const rt::ValueError&) {
      return 0;
    }
  }
  Lock l(*owner_);
  const Record::Slot& s = owner_->slot(static_cast<std::size_t>(index_));
  if (d.type == Type::REAL) return s.real;
  if (d.type == Type::DECIMAL) return s.decimal.toDouble();
  return static_cast<double>(s.integer);
}

rt::Decimal Field::dec() const {
  const FieldDef& d = def();
  if (d.isText()) {
    try {
      return parseNumber(str());
    } catch (const rt::ValueError&) {
      return rt::Decimal(0);
    }
  }
  Lock l(*owner_);
  const Record::Slot& s = owner_->slot(static_cast<std::size_t>(index_));
  // A double has no decimals of its own to go by, so six are taken.
  if (d.type == Type::REAL) return rt::Decimal::fromDouble(s.real, 6);
  if (d.type == Type::DECIMAL) return s.decimal;
  return rt::Decimal(s.integer);
}

// Zero counts as blank in a numeric field, but a text field holding "0" is not blank.
bool Field::blank() const {
  const FieldDef& d = def();
  if (d.isText()) return clip().empty();
  if (d.type == Type::REAL) return real() == 0;
  if (d.type == Type::DECIMAL) return dec().units() == 0;
  return n() == 0;
}

// Trailing blanks don't count on either side, but case does. A numeric field is compared by its
// text form, so an integer field holding 5 equals "5" and not "05".
bool Field::operator==(std::string_view text) const { return clip() == rt::clip(text); }

// Nothing is truncated to make a match: a REAL of 2.5 differs from 2, though n answers 2. Text
// that is no number equals no integer, not even 0, whereas blank text does equal 0.
bool Field::operator==(std::int64_t v) const {
  const FieldDef& d = def();
  if (d.type == Type::REAL) return real() == static_cast<double>(v);
  if (d.type == Type::DECIMAL) return dec() == rt::Decimal(v);
  if (d.isText()) {
    try {
      return parseNumber(str()) == rt::Decimal(v);
    } catch (const rt::ValueError&) {
      return false;
    }
  }
  return n() == v;
}

// ---- Record -------------------------------------------------------------------

Record::Record(const TableDef& def) : def_(&def), slots_(def.fields.size()) {
  // Each Field keeps a pointer to this record, which is why copying a record passes slots and
  // never fields. The definition is kept by address too and must outlive the record.
  fields_.reserve(def.fields.size());
  for (std::size_t i = 0; i < def.fields.size(); ++i) fields_.emplace_back(this, static_cast<int>(i));
  clear();
}

Record& Record::operator=(const Record& other) {
  if (&other == this) return *this;
  // Two definition objects are accepted as one table when their prefixes agree, so the number of
  // fields may differ. Slots are matched by position: copying 5 fields into a record of 7 resets
  // the last two.
  if (other.def_ != def_ && other.def_->prefix != def_->prefix)
    throw std::logic_error("copia entre registros de tablas distintas: " + other.prefix() + " a " + prefix());
  auto assign = [&] {
    // slot by slot, into the strings already there
    std::size_t n = std::min(slots_.size(), other.slots_.size());
    for (std::size_t i = 0; i < n; ++i) slots_[i] = other.slots_[i];
    for (std::size_t i = n; i < slots_.size(); ++i) slots_[i] = Slot{};
    rowId = other.rowId;
    rowVersion = other.rowVersion;
  };
  // The fast path, with no temporary copy: at least one side has no mutex, so no second thread can
  // wait for these locks in the opposite order.
  if (!sharedLock() || !other.sharedLock()) {
    // at most one of the two locks: taken while the values pass
    Lock lo(other);
    Lock l(*this);
    assign();
    return *this;
  }
  // Both shared: the values pass through a copy, so that no thread holds
  // the two locks at once.
  std::vector<Slot> copy;
  std::int64_t id, version;
  {
    Lock l(other);
    copy = other.slots_;
    id = other.rowId;
    version = other.rowVersion;
  }
  // Gives the copy this record's number of slots, dropping extra ones or adding empty ones, since
  // fields index into the slots without a check.
  copy.resize(slots_.size());
  Lock l(*this);
  slots_ = std::move(copy);
  rowId = id;
  rowVersion = version;
  return *this;
}

// Null for a name the table lacks. The pointer leads into the record itself and lives as long as
// it does.
Field* Record::field(std::string_view name) {
  int i = def_->fieldIndex(name);
  return i < 0 ? nullptr : &fields_[static_cast<std::size_t>(i)];
}

const Field* Record::field(std::string_view name) const {
  int i = def_->fieldIndex(name);
  return i < 0 ? nullptr : &fields_[static_cast<std::size_t>(i)];
}

// Dropping identity and version with the values makes the record one that was never read, so
// Update and Delete refuse it until a row is read or inserted.
void Record::clear() {
  for (Field& f : fields_) f.clear();
  rowId = 0;
  rowVersion = 0;
}

// ---- Key ----------------------------------------------------------------------

const KeyDef& Key::def() const {
  const KeyDef* k = owner_->def().key(name_);
  if (!k) throw std::logic_error("la tabla " + owner_->prefix() + " no tiene la clave " + name_);
  return *k;
}

}  // namespace gadu
