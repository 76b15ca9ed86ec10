// Variables that windows bind by name: the data module's fields, the locals
// procedures register, and whatever other resolvers are added.
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "gadu/record.h"
#include "runtime/window.h"

namespace rt {

// Ties names to storage, with values passing as text both ways: get() formats what is stored and
// set() checks the text before writing. A lookup tries the thread's registered locals, then the
// added resolvers, then the data module's fields. A Locals object owns the variables it registers
// and takes them off the thread's list when destroyed. The setters here refuse text longer than
// the capacity, while setCut() shortens it first; a capacity of 0 means no limit.
void Variable::setCut(const std::string& v) {
  int cap = capacity();
  set(cap > 0 ? u8cut(v, static_cast<std::size_t>(cap)) : v);
}

namespace {

// ---- checks shared by fields and locals -------------------------------------------

void checkText(const std::string& name, const std::string& v, int capacity) {
  // The length is taken after clip(), so whatever clip() removes does not count against the
  // capacity.
  if (capacity > 0 && u8len(clip(v)) > static_cast<std::size_t>(capacity))
    throw ValueError("El valor de " + name + " es demasiado largo: admite como máximo " + std::to_string(capacity) +
                     (capacity == 1 ? " carácter" : " caracteres"));
}

Decimal readNumber(const std::string& name, const std::string& v) {
  try {
    std::string t = trim(v);
    // Blank text reads as zero, so clearing a numeric entry stores 0 instead of raising an error.
    if (t.empty()) return Decimal(0);
    return Decimal::parse(t);
  } catch (const ValueError&) {
    // The parser's error is replaced by one that names the variable.
    throw ValueError("El valor de " + name + " no es un número: '" + trim(v) + "'");
  }
}

std::int64_t readWhole(const std::string& name, const std::string& v, std::int64_t lo, std::int64_t hi) {
  Decimal d = readNumber(name, v);
  // A fraction shows up as a change when the decimals are dropped: 12.5 no longer equals its
  // rescaled value and is refused, not rounded.
  if (d.rescaled(0) != d) throw ValueError("El valor de " + name + " debe ser un número entero: '" + trim(v) + "'");
  // The 64-bit result lets 2147483648 be seen as out of range for a LONG instead of wrapping to a
  // negative number.
  std::int64_t n = d.toInt();
  if (n < lo || n > hi)
    throw ValueError("El valor de " + name + " está fuera de rango (" + std::to_string(lo) + " a " +
                     std::to_string(hi) + "): " + trim(v));
  return n;
}

// ---- the data module's fields ------------------------------------------------------

class FieldVariable final : public Variable {
 public:
  explicit FieldVariable(gadu::Field& f) : f_(f) {}
  std::string get() const override {
    const auto& d = f_.def();
    if (d.isText()) return f_.clip();
    // Rescaling gives the text the decimals the field declares, whatever scale the stored value
    // has.
    if (d.type == gadu::Type::DECIMAL) return f_.dec().rescaled(d.decimals).str();
    if (d.type == gadu::Type::REAL) return Decimal::fromDouble(f_.real(), 6).str();
    return std::to_string(f_.n());
  }
  void set(const std::string& v) override {
    const auto& d = f_.def();
    std::string name = f_.qualifiedName();
    // Each case checks the text before it assigns, so a ValueError from a check leaves the field
    // as it was.
    switch (d.type) {
      case gadu::Type::STRING:
      case gadu::Type::CSTRING:
        checkText(name, v, d.capacity());
        f_ = std::string_view(clip(v));
        return;
      case gadu::Type::BYTE:
        f_ = readWhole(name, v, 0, 255);
        return;
      case gadu::Type::SHORT:
        f_ = readWhole(name, v, -32768, 32767);
        return;
      case gadu::Type::LONG:
        f_ = readWhole(name, v, INT32_MIN, INT32_MAX);
        return;
      case gadu::Type::DATE:
        // Zero is accepted for dates and times; negative numbers are not.
        f_ = readWhole(name, v, 0, kLastDay);
        return;
      case gadu::Type::TIME:
        f_ = readWhole(name, v, 0, kLastTime);
        return;
      case gadu::Type::REAL: {
        Decimal n = readNumber(name, v);
        f_ = n.toDouble();
        return;
      }
      case gadu::Type::DECIMAL: {
        Decimal n = readNumber(name, v);
        // The size counts all digits, decimals included. With size 7 and 2 decimals, 5 digits
        // remain for the whole part, which is the number the message gives.
        if (!n.fits(d.size, d.decimals))
          throw ValueError("El valor de " + name + " no cabe: admite " + std::to_string(d.size - d.decimals) +
                           " dígitos enteros y " + std::to_string(d.decimals) + " decimales: " + trim(v));
        f_ = n.rescaled(d.decimals);
        return;
      }
    }
  }
  int capacity() const override { return f_.def().isText() ? f_.def().capacity() : 0; }
  bool numeric() const override {
    auto t = f_.def().type;
    // Dates and times are held as whole numbers but are not reported as numeric.
    return !f_.def().isText() && t != gadu::Type::DATE && t != gadu::Type::TIME;
  }
  bool date() const override { return f_.def().type == gadu::Type::DATE; }

 private:
  // Not owned: the field must outlive this variable.
  gadu::Field& f_;
};

// ---- locals --------------------------------------------------------------------

class FunctionVariable final : public Variable {
 public:
  FunctionVariable(std::string name, std::function<std::string()> get, std::function<void(const std::string&)> set,
                   int capacity, bool numeric, bool date)
      : name_(std::move(name)), get_(std::move(get)), set_(std::move(set)), capacity_(capacity), numeric_(numeric),
        date_(date) {}
  std::string get() const override { return get_(); }
  void set(const std::string& v) override {
    checkText(name_, v, capacity_);
    set_(v);
  }
  int capacity() const override { return capacity_; }
  bool numeric() const override { return numeric_; }
  bool date() const override { return date_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::function<std::string()> get_;
  std::function<void(const std::string&)> set_;
  int capacity_;
  bool numeric_, date_;
};

struct LocalEntry {
  std::string name;
  // Points into the Locals object that registered it, whose destructor removes the entry before
  // the variable is freed.
  Variable* var;
};
std::vector<LocalEntry>& locals() {
  // Each thread has its own list, so a procedure's locals cannot be found from another thread.
  thread_local std::vector<LocalEntry> v;
  return v;
}

// ---- resolvers ---------------------------------------------------------------------

struct Resolvers {
  std::mutex lock;
  std::vector<std::pair<int, VariableResolver>> list;
  // Ids count up and are not reused after a removal, so an old id cannot remove a newer resolver.
  int next = 1;
};
Resolvers& resolvers() {
  static Resolvers r;
  return r;
}

}  // namespace

int addVariableResolver(VariableResolver r) {
  auto& rs = resolvers();
  std::lock_guard<std::mutex> lock(rs.lock);
  int id = rs.next++;
  rs.list.emplace_back(id, std::move(r));
  return id;
}

void removeVariableResolver(int id) {
  auto& rs = resolvers();
  std::lock_guard<std::mutex> lock(rs.lock);
  std::erase_if(rs.list, [id](const auto& p) { return p.first == id; });
}

Variable* fieldVariable(std::string_view name) {
  gadu::Field* f = gadu::findField(name);
  if (!f) return nullptr;
  // One variable per field of the calling thread, kept for the thread's life.
  thread_local std::map<gadu::Field*, std::unique_ptr<FieldVariable>> made;
  // Keyed by the field's address, so repeated lookups on a thread give the same pointer, which
  // callers may keep while the thread lives.
  auto& slot = made[f];
  if (!slot) slot = std::make_unique<FieldVariable>(*f);
  return slot.get();
}

Variable* findVariable(std::string_view name) {
  auto& ls = locals();
  // Searched from the newest entry, so a local hides one of the same name registered earlier, for
  // instance by a calling procedure.
  for (auto it = ls.rbegin(); it != ls.rend(); ++it)
    if (sameText(it->name, name)) return it->var;
  std::vector<VariableResolver> copy;
  {
    auto& rs = resolvers();
    std::lock_guard<std::mutex> lock(rs.lock);
    // The resolvers are copied so that they run without the lock; one that calls findVariable()
    // itself would otherwise deadlock. A lookup under way may still call a resolver that has just
    // been removed.
    for (auto& p : rs.list) copy.push_back(p.second);
  }
  for (auto& r : copy)
    if (Variable* v = r(name)) return v;
  return fieldVariable(name);
}

// ---- Locals ------------------------------------------------------------------------

Locals::~Locals() {
  auto& ls = locals();
  for (auto& o : owned_) {
    Variable* mine = o.get();
    // Matched by pointer, not by name, so another procedure's local of the same name stays
    // registered.
    std::erase_if(ls, [mine](const LocalEntry& e) { return e.var == mine; });
  }
}

void Locals::add(std::string name, std::function<std::string()> get, std::function<void(const std::string&)> set,
                 int capacity, bool numeric) {
  auto v = std::make_unique<FunctionVariable>(name, std::move(get), std::move(set), capacity, numeric, false);
  // The raw pointer stays good when the unique_ptr moves into owned_, since the variable itself
  // does not move.
  locals().push_back({name, v.get()});
  names_.push_back(std::move(name));
  owned_.push_back(std::move(v));
}

void Locals::add(std::string name, std::string& text, int capacity) {
  // Both functions hold a reference to the caller's string, which must outlive this Locals object.
  // The number overloads bind in the same way.
  add(std::move(name), [&text] { return text; }, [&text](const std::string& v) { text = clip(v); }, capacity);
}

void Locals::add(std::string name, std::int32_t& number) { add(std::move(name), number, false); }

void Locals::add(std::string name, std::int32_t& number, bool date) {
  std::string n = name;
  auto v = std::make_unique<FunctionVariable>(
      name, [&number] { return std::to_string(number); },
      [&number, n, date](const std::string& s) {
        // The range check comes first, so the narrowing cast cannot lose digits. A date takes 0 to
        // kLastDay, a plain number the full 32-bit range.
        number = static_cast<std::int32_t>(readWhole(n, s, date ? 0 : INT32_MIN, date ? kLastDay : INT32_MAX));
      },
      0, !date, date);
  locals().push_back({name, v.get()});
  names_.push_back(std::move(name));
  owned_.push_back(std::move(v));
}

void Locals::add(std::string name, double& number) {
  // The setter needs the name for its errors, and the call below moves `name` away; arguments have
  // no fixed order of evaluation, so the copy is made beforehand.
  std::string n = name;
  add(
      std::move(name), [&number] { return Decimal::fromDouble(number, 6).str(); },
      [&number, n](const std::string& s) { number = readNumber(n, s).toDouble(); }, 0, true);
}

void Locals::add(std::string name, Decimal& number, int digits, int decimals) {
  std::string n = name;
  add(
      std::move(name), [&number, decimals] { return number.rescaled(decimals).str(); },
      [&number, n, digits, decimals](const std::string& s) {
        Decimal d = readNumber(n, s);
        // `digits` is the total: 9 digits with 2 decimals leave 7 for the whole part.
        if (!d.fits(digits, decimals))
          throw ValueError("El valor de " + n + " no cabe: admite " + std::to_string(digits - decimals) +
                           " dígitos enteros y " + std::to_string(decimals) + " decimales: " + trim(s));
        number = d.rescaled(decimals);
      },
      0, true);
}

}  // namespace rt
