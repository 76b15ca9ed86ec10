// A row's position in a view's order: the text a page is read from, written
// from the row's records the way detail::decodePosition reads it.
#include <charconv>
#include <cstring>
#include <deque>
#include <mutex>

#include "view_impl.h"

namespace gadu {

namespace {

// Only trailing blanks go: "AB  " gives "AB", and an all-blank text gives an empty view. The
// result points into the caller's text.
std::string_view clipped(std::string_view t) {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// A position being written: in a buffer on the stack while it fits.
class PositionWriter {
 public:
  void put(const char* s, std::size_t len) {
    // With 380 bytes held, a 10-byte piece would pass 384: the held bytes move to big_ and the
    // piece follows them. From then on spilled_ keeps even short pieces out of buf_, or they would
    // be lost from the result.
    if (!spilled_ && n_ + len <= sizeof buf_) {
      std::memcpy(buf_ + n_, s, len);
      n_ += len;
      return;
    }
    if (!spilled_) {
      big_.assign(buf_, n_);
      spilled_ = true;
    }
    big_.append(s, len);
  }
  void put(std::string_view s) { put(s.data(), s.size()); }
  void put(char c) { put(&c, 1); }
  void finish(std::string& out) const {
    if (spilled_)
      out = big_;
    else
      out.assign(buf_, n_);
  }

 private:
  char buf_[384];
  std::size_t n_ = 0;
  bool spilled_ = false;
  std::string big_;
};

// One key component of a position, in the form decodePosition reads: the
// same text encodePosition writes for keyValue(field), taken straight from
// the stored value.
void appendComponent(PositionWriter& out, std::string_view noDate, const Record& r, std::size_t i, bool nocase) {
  const FieldDef& fd = r.def().fields[i];
  const Record::Slot& sl = r.slot(i);
  char buf[64];
  auto text = [&](std::string_view t) {
    buf[0] = 'T';
    auto n = std::to_chars(buf + 1, buf + sizeof buf - 1, t.size());
    *n.ptr++ = ':';
    out.put(buf, static_cast<std::size_t>(n.ptr - buf));
    out.put(t);
  };
  switch (fd.type) {
    case Type::STRING:
    case Type::CSTRING:
      if (nocase)
        text(fold(clipped(sl.text)));
      else
        text(clipped(sl.text));
      break;
    case Type::DATE:
      if (sl.integer == 0)
        text(noDate);
      else
        text(rt::isoDate(static_cast<std::int32_t>(sl.integer)));
      break;
    case Type::REAL: {
      buf[0] = 'R';
      // Given no format, to_chars writes the shortest text that reads back as the same number, so
      // no precision is lost.
      auto n = std::to_chars(buf + 1, buf + sizeof buf, sl.real);
      out.put(buf, static_cast<std::size_t>(n.ptr - buf));
      break;
    }
    case Type::DECIMAL:
      out.put('D');
      out.put(sl.decimal.str());
      break;
    default: {
      buf[0] = 'I';
      auto n = std::to_chars(buf + 1, buf + sizeof buf, sl.integer);
      out.put(buf, static_cast<std::size_t>(n.ptr - buf));
    }
  }
  out.put(';');
}

void appendId(PositionWriter& out, std::int64_t id) {
  char buf[32];
  buf[0] = 'K';
  auto n = std::to_chars(buf + 1, buf + sizeof buf, id);
  out.put(buf, static_cast<std::size_t>(n.ptr - buf));
}

}  // namespace

namespace detail {

// Equal plans share one kept copy. A deque's elements stay put when it grows at the end and none
// is removed here, so the reference outlives the Shape that asked for it; deferred positions need
// that once build clears the shapes.
const PositionPlan& PositionPlan::keep(PositionPlan plan) {
  static std::mutex lock;
  static std::deque<PositionPlan> plans;
  std::lock_guard<std::mutex> l(lock);
  for (const PositionPlan& p : plans)
    if (p == plan) return p;
  plans.push_back(std::move(plan));
  return plans.back();
}

void PositionPlan::write(const PositionRecords& recordOf, std::int64_t rowId, std::string& out) const {
  // writeInPlace leaves out untouched when it gives up, so the general writer can start again from
  // the first part.
  if (inPlace && writeInPlace(recordOf, rowId, out)) return;
  PositionWriter w;
  for (const Part& p : parts) appendComponent(w, noDate, recordOf(p.table), p.field, p.nocase);
  appendId(w, rowId);
  w.finish(out);
}

bool PositionPlan::writeInPlace(const PositionRecords& recordOf, std::int64_t rowId, std::string& out) const {
  char buf[256];
  char* p = buf;
  char* const end = buf + sizeof buf;
  for (const Part& part : parts) {
    const Record::Slot& sl = recordOf(part.table).slot(part.field);
    if (part.kind == 'T') {
      const char* t = sl.text.data();
      std::size_t n = sl.text.size();
      while (n && t[n - 1] == ' ') --n;
      // The 48 spare bytes cover the letter, the length's digits, ':' and ';'. In an empty buffer
      // a text of 208 bytes still fits (208 + 48 = 256); one of 209 returns false.
      if (static_cast<std::size_t>(end - p) < n + 48) return false;
      *p++ = 'T';
      if (n < 10)
        *p++ = static_cast<char>('0' + n);
      else
        p = std::to_chars(p, end, n).ptr;
      *p++ = ':';
      std::memcpy(p, t, n);
      p += n;
      *p++ = ';';
    } else {
      if (end - p < 48) return false;
      *p++ = 'I';
      p = std::to_chars(p, end, sl.integer).ptr;
      *p++ = ';';
    }
  }
  // 'K' and the longest 64-bit id, 20 characters with its sign, take 21 bytes.
  if (end - p < 24) return false;
  *p++ = 'K';
  p = std::to_chars(p, end, rowId).ptr;
  out.assign(buf, static_cast<std::size_t>(p - buf));
  return true;
}

}  // namespace detail

// A key without fields gives a plan without parts, whose positions are the id alone, such as K17.
const detail::PositionPlan* View::Impl::planOf(const Shape& s, const db::Dialect& d) const {
  detail::PositionPlan plan;
  plan.noDate = d.noDateKeyValue();
  for (std::size_t k = 0; k < s.key.fields.size(); ++k) {
    detail::PositionPlan::Part part;
    part.table = s.table[k];
    part.field = static_cast<std::size_t>(s.key.fields[k]);
    part.nocase = s.nocase[k];
    const TableDef& td = part.table ? *joinDefs[part.table - 1] : *def;
    Type type = td.fields[part.field].type;
    // One folded text, date, real or decimal in the key sends the whole position through
    // appendComponent.
    if ((type == Type::STRING || type == Type::CSTRING) && !part.nocase)
      part.kind = 'T';
    else if (type == Type::LONG || type == Type::SHORT || type == Type::BYTE)
      part.kind = 'I';
    else
      plan.inPlace = false;
    if (part.table) plan.primaryOnly = false;
    plan.parts.push_back(part);
  }
  return &detail::PositionPlan::keep(std::move(plan));
}

void View::Impl::position(const db::Dialect&, ViewRow& row) const {
  // The deferred text is written from the record later, so the record must live and keep its
  // values until then. Moving the ViewRow does not disturb this, as it holds its records by
  // pointer. An order on joined columns needs several records and is written at once.
  if (cur->plan->primaryOnly)
    row.position.defer(*cur->plan, *row.records.front());
  else {
    std::string text;
    cur->plan->write(detail::PositionRecords{row.records.data()}, row.records.front()->rowId, text);
    row.position = std::move(text);
  }
}

std::string View::position(const Record& r) const {
  Impl& m = *impl_;
  const db::Dialect& d = db::connection().dialect();
  m.build(d);
  if (m.cur->joinedOrder) return {};  // an order on joined columns needs the whole row
  std::string out;
  m.cur->plan->write(detail::PositionRecords{nullptr, &r}, r.rowId, out);
  return out;
}

// Needs a plan and a record still in place. text_ is filled before plan_ is cleared, so a write
// that throws leaves the position deferred.
void RowPosition::write() const {
  plan_->write(detail::PositionRecords{nullptr, record_}, record_->rowId, text_);
  plan_ = nullptr;
}

}  // namespace gadu
