// File managers: reading a row by key, and reading in a key's order a page
// of rows at a time from where the last read stopped.
#include "filemanager_impl.h"

namespace gadu {

using detail::KeySql;
using detail::KeyValue;

namespace {
// The first match wins, and -1 means the table has no such key. The index also fits the lists in
// TableSql, which follow the same order.
int keyIndex(const TableDef& t, const Key& k) {
  for (std::size_t i = 0; i < t.keys.size(); ++i)
    if (rt::sameText(t.keys[i].name, k.name())) return static_cast<int>(i);
  return -1;
}
}  // namespace

int FileManager::Fetch(const Key& key) { return fetch(key, true); }
int FileManager::TryFetch(const Key& key) { return fetch(key, false); }

// The key values come from the record buffer, so the caller fills those fields first; the found
// row then overwrites the buffer. When nothing is found the buffer stays as it was, and the
// sequential position is untouched either way.
int FileManager::fetch(const Key& key, bool report) {
  setError(Err::None);
  if (!def()) return Impl::noDefinition(*this, report);
  int k = keyIndex(*def(), key);
  if (k < 0) return fail(Err::NoKey, "La tabla " + prefix_ + " no tiene la clave " + key.name(), Fatal, report);
  try {
    db::Connection& c = db::connection();
    detail::ensureSchema(c, *def());
    TableSql* s = buildSql(impl_->sql, *def(), c.dialect());
    const KeySql& ks = s->keys[static_cast<std::size_t>(k)];
    Record& r = record();
    db::Statement& st = c.prepare(s->fetch[static_cast<std::size_t>(k)]);
    db::Run run(st);
    for (std::size_t i = 0; i < ks.fields.size(); ++i)
      detail::bindKeyValue(st, static_cast<int>(i),
                           detail::keyValue(c.dialect(), r.at(static_cast<std::size_t>(ks.fields[i])), ks.def->nocase));
    if (!st.step())
      return fail(Err::NotFound, "No se encontró el registro buscado en la tabla " + prefix_, Notify, report);
    detail::readRow(st, 0, r);
    return Benign;
  } catch (const db::DbError& e) {
    return failDb(e, report);
  }
}

// ---- sequential reading --------------------------------------------------------------

void FileManager::Set(const Key& key, bool fromRecord) {
  // Set answers nothing: with an unknown key m.key stays -1, and the next Next or Previous fails
  // with Err::NoKey.
  setError(Err::None);
  Impl& m = *impl_;
  // This also drops an application statement's rows, which step would otherwise deliver ahead of
  // the key order.
  m.resetCursor();
  if (!def()) return;
  m.key = keyIndex(*def(), key);
  if (m.key < 0) return;
  m.anchor = fromRecord ? Impl::Anchor::SetValues : Impl::Anchor::SetStart;
  if (fromRecord) {
    const db::Dialect& d = db::connection().dialect();
    const KeyDef& kd = def()->keys[static_cast<std::size_t>(m.key)];
    m.setValues.clear();
    // Copied now, so later edits of the buffer do not move the starting point.
    for (const std::string& f : kd.fields) m.setValues.push_back(detail::keyValue(d, *record().field(f), kd.nocase));
  }
}

// Reads the next page in the key's order from the anchor into `page`;
// answers the rows read.
std::size_t FileManager::Impl::readPage(db::Connection& c, const TableSql& s, const TableDef& t, bool forward) {
  const KeySql& ks = s.keys[static_cast<std::size_t>(key)];
  const std::vector<KeyValue>* vals = nullptr;
  bool withId = false;
  int variant = 0;
  switch (anchor) {
    case Anchor::SetValues:
      variant = 2;
      vals = &setValues;
      break;
    case Anchor::AtRow:
      variant = 4;
      vals = &rowValues;
      withId = ks.withId;
      break;
    // SetStart, AtStart and AtEnd share the unbounded pages: backwards from AtEnd begins at the
    // last row, forwards from AtStart at the first.
    default:
      break;
  }
  const auto& pg = s.pages[static_cast<std::size_t>(key)];
  // AtRow backwards takes page 4, for example, and SetValues forwards page 3.
  db::Statement& st = c.prepare(pg[static_cast<std::size_t>(variant + (forward ? 1 : 0))]);
  db::Run run(st);
  if (vals) detail::bindKeyset(st, 0, *vals, withId, rowId, detail::keysetBound(ks));
  if (page.size() < kPage) {
    page.resize(kPage);
    pageIds.resize(kPage);
  }
  std::size_t n = 0;
  while (n < kPage && st.step()) {
    detail::readSlots(st, 0, t, page[n], pageIds[n].first, pageIds[n].second);
    ++n;
  }
  pageCount = n;
  pagePos = 0;
  pageForward = forward;
  // With 45 rows the pages hold 20, 20 and 5, and the short one proves the end without another
  // query; with 40 a third read finds none.
  pageShort = n < kPage;
  pageSerial = c.serial();
  return n;
}

int FileManager::Next() { return step(true); }
int FileManager::Previous() { return step(false); }

// Failures here are recorded but not sent to the sink, since reaching the end is an ordinary way
// out of a reading loop.
int FileManager::step(bool forward) {
  setError(Err::None);
  Impl& m = *impl_;
  if (m.result) return sqlNext();
  if (m.resultDone) return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
  if (!def()) return Impl::noDefinition(*this, false);
  if (m.key < 0 || m.anchor == Impl::Anchor::None)
    return fail(Err::NoKey, "No se indicó el orden de lectura de la tabla " + prefix_, Fatal, false);
  try {
    db::Connection& c = db::connection();
    const TableDef& t = *def();
    // A page serves while the connection's serial and the direction are those it was read with.
    // Otherwise its rest is dropped and reading resumes from the anchor: after row 5 of a forward
    // page, Previous queries backwards from row 5 and gives row 4.
    bool samePage = m.pageSerial == c.serial() && m.pageForward == forward && m.pageCount > 0;
    if (samePage && m.pagePos < m.pageCount) {
      deliver(forward);
      return Benign;
    }
    if (samePage && m.pageShort) {
      // The end is remembered in the anchor, so repeating the call answers without a query, while
      // turning round starts from that end.
      m.anchor = forward ? Impl::Anchor::AtEnd : Impl::Anchor::AtStart;
      m.pageCount = m.pagePos = 0;
      return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
    }
    if ((forward && m.anchor == Impl::Anchor::AtEnd) || (!forward && m.anchor == Impl::Anchor::AtStart))
      return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
    detail::ensureSchema(c, t);
    TableSql* s = buildSql(m.sql, t, c.dialect());
    const std::size_t n = m.readPage(c, *s, t, forward);
    if (n == 0) {
      m.anchor = forward ? Impl::Anchor::AtEnd : Impl::Anchor::AtStart;
      return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
    }
    deliver(forward);
    return Benign;
  } catch (const db::DbError& e) {
    return failDb(e, false);
  }
}

// Page rows already lie in reading order, so the direction is ignored. The caller ensures pagePos
// < pageCount.
void FileManager::deliver(bool) {
  Impl& m = *impl_;
  Record& r = record();
  const TableDef& t = *def();
  std::vector<Record::Slot>& row = m.page[m.pagePos];
  // Swapped rather than copied: the page slot is left with the buffer's old contents, so a page
  // row can be delivered once.
  for (std::size_t i = 0; i < t.fields.size(); ++i) std::swap(r.slot(i), row[i]);
  r.rowId = m.pageIds[m.pagePos].first;
  r.rowVersion = m.pageIds[m.pagePos].second;
  ++m.pagePos;
  // the row just read is the position the next read continues from; taken
  // now, as the caller may change the buffer before reading on
  const KeySql& ks = m.sql->keys[static_cast<std::size_t>(m.key)];
  m.rowValues.resize(ks.fields.size());
  for (std::size_t i = 0; i < ks.fields.size(); ++i) {
    std::size_t f = static_cast<std::size_t>(ks.fields[i]);
    const FieldDef& fd = t.fields[f];
    KeyValue& v = m.rowValues[i];
    // Trailing blanks do not count: "Ana  " is kept as "Ana", then folded if the key ignores case.
    if (fd.isText()) {
      v.kind = KeyValue::Text;
      const std::string& text = r.slot(f).text;
      std::size_t n = text.size();
      while (n > 0 && text[n - 1] == ' ') --n;
      v.t.assign(text, 0, n);
      if (ks.def->nocase) v.t = fold(v.t);
    } else {
      v = detail::keyValue(db::connection().dialect(), r.at(f), ks.def->nocase);
    }
  }
  // The id lets a key with withId continue between rows of equal key values.
  m.rowId = r.rowId;
  m.anchor = Impl::Anchor::AtRow;
}

}  // namespace gadu
