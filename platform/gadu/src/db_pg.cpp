// PostgreSQL driver on libpq: a statement, its "?" placeholders numbered,
// its values bound as text, prepared once per session when kept, run
// (again on a new session when a read lost its reply), and its rows read.
#include <atomic>
#include <charconv>
#include <cstdlib>

#include "db_pg_impl.h"

namespace gadu::db::pg {
namespace {

// "?" placeholders outside quotes and comments become $1, $2...
std::string numberPlaceholders(const std::string& sql, int& count) {
  // Quoted text is copied through untouched: "a = ? AND b = 'x?'" becomes "a = $1 AND b = 'x?'"
  // with count 1.
  std::string out;
  out.reserve(sql.size() + 8);
  count = 0;
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (quote) {
      out += c;
      // A doubled quote closes the literal here and the next character opens it again, so in
      // 'it''s ?' the mark stays text.
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      std::size_t e = sql.find('\n', i);
      if (e == std::string::npos) e = sql.size();
      out.append(sql, i, e - i);
      // The loop's ++i then lands on the line end itself, or past the text when the comment is its
      // last line.
      i = e - 1;
    } else if (c == '?') {
      out += '$';
      out += std::to_string(++count);
    } else {
      out += c;
    }
  }
  return out;
}

// Shared by every connection of the program, so two kept statements on one session get different
// names ("tv1", "tv2").
std::atomic<unsigned> statementNumber{0};

class PgStatement final : public Statement {
 public:
  PgStatement(PgLink& link, const std::string& sql, bool kept) : link_(link), conn_(link.handle()) {
    sql_ = sql;
    text_ = numberPlaceholders(sql, params_);
    values_.resize(params_);
    // A parameter nobody binds is sent as NULL.
    nulls_.assign(params_, true);
    if (kept) {
      name_ = "tv" + std::to_string(++statementNumber);
      prepareOnServer();
    }
  }
  ~PgStatement() override {
    if (res_) PQclear(res_);
  }

  void bindNull(int i) override {
    slot(i);
    nulls_[i] = true;
  }
  void bindInt(int i, std::int64_t v) override { set(i, std::to_string(v)); }
  void bindReal(int i, double v) override {
    char buf[64];
    // to_chars writes the shortest text that reads back as the same double, with a point whatever
    // the locale.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    set(i, std::string(buf, r.ptr));
  }
  void bindText(int i, std::string_view v) override { set(i, std::string(v)); }
  void bindDecimal(int i, const rt::Decimal& v) override { set(i, v.str()); }

  // The first call runs the statement and later ones only move row_: with two rows it answers
  // true, true, false. ran_ is set before execute(), so after a refusal another step() answers
  // false and sends nothing until reset().
  bool step() override {
    if (!ran_) {
      ran_ = true;
      execute();
      row_ = 0;
    } else {
      ++row_;
    }
    return res_ && row_ < rows_;
  }
  // The bound values and affected_ outlive a reset; only the result and the position go.
  void reset() override {
    if (res_) PQclear(res_);
    res_ = nullptr;
    ran_ = false;
    rows_ = 0;
    row_ = -1;
  }

  int columnCount() const override { return res_ ? PQnfields(res_) : 0; }
  std::string columnName(int c) const override { return res_ ? PQfname(res_, c) : ""; }
  bool isNull(int c) const override { return PQgetisnull(res_, row_, c) != 0; }
  std::int64_t getInt(int c) const override {
    std::string_view t = getText(c);
    std::int64_t v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // "12.75" stops at the point and is read again as a real, giving 12. NULL arrives as empty
    // text, fails to parse and ends as getReal's 0.
    if (r.ec != std::errc() || (r.ptr != t.data() + t.size() && *r.ptr == '.'))
      return static_cast<std::int64_t>(getReal(c));
    return v;
  }
  double getReal(int c) const override {
    if (isNull(c)) return 0;
    return std::strtod(PQgetvalue(res_, row_, c), nullptr);
  }
  // The view points into res_: it is good until the next reset() or the statement's end.
  std::string_view getText(int c) const override {
    if (isNull(c)) return {};
    return {PQgetvalue(res_, row_, c), static_cast<std::size_t>(PQgetlength(res_, row_, c))};
  }
  rt::Decimal getDecimal(int c, int decimals) const override {
    if (isNull(c)) return rt::Decimal::fromUnits(0, decimals);
    try {
      return rt::Decimal::parse(getText(c)).rescaled(decimals);
    } catch (const rt::ValueError&) {
      // Text that parse() refuses goes through a double, so its digits may be rounded.
      return rt::Decimal::fromDouble(getReal(c), decimals);
    }
  }
  std::int64_t affected() const override { return affected_; }

 private:
  void slot(int i) {
    // Indexes count from 0: bind index 0 fills $1.
    if (i < 0 || i >= params_) throw DbError(DbError::Kind::Other, 0, "parámetro fuera de rango", sql_);
  }
  void set(int i, std::string v) {
    slot(i);
    values_[i] = std::move(v);
    nulls_[i] = false;
  }
  void prepareOnServer() {
    PGresult* r = PQprepare(conn_, name_.c_str(), text_.c_str(), params_, nullptr);
    // Only a lost connection is tried again; a refusal on a live one falls through and is thrown
    // below.
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQstatus(conn_) != CONNECTION_OK) {
      DbError lost = errorOf(conn_, r, sql_);
      PQclear(r);
      if (!link_.reconnect()) throw lost;
      r = PQprepare(conn_, name_.c_str(), text_.c_str(), params_, nullptr);
    }
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
      DbError e = errorOf(conn_, r, sql_);
      PQclear(r);
      throw e;
    }
    PQclear(r);
    // run() compares this with the link's count to learn that the prepared name died with its
    // session.
    session_ = link_.session();
  }
  void run(const std::vector<const char*>& ptrs) {
    if (!name_.empty() && session_ != link_.session()) prepareOnServer();
    if (!name_.empty())
      res_ = PQexecPrepared(conn_, name_.c_str(), params_, ptrs.data(), nullptr, nullptr, 0);
    else if (params_ > 0)
      res_ = PQexecParams(conn_, text_.c_str(), params_, nullptr, ptrs.data(), nullptr, nullptr, 0);
    else
      res_ = PQexec(conn_, text_.c_str());
  }
  void execute() {
    if (res_) PQclear(res_);
    res_ = nullptr;
    std::vector<const char*> ptrs(params_);
    // These pointers borrow from values_, which must not change until run() returns.
    for (int i = 0; i < params_; ++i) ptrs[i] = nulls_[i] ? nullptr : values_[i].c_str();
    // A session found lost before anything was sent is opened again first.
    if (PQstatus(conn_) != CONNECTION_OK) link_.reconnect();
    // Inside a transaction reconnect() answered false, so this fails on the dead handle and the
    // branch below reports the loss.
    run(ptrs);
    ExecStatusType st = PQresultStatus(res_);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK && PQstatus(conn_) != CONNECTION_OK) {
      // The server restarted or the link broke: a new session, and a read
      // runs once more on it; a write may have run, and is not run twice.
      DbError lost = errorOf(conn_, res_, sql_);
      PQclear(res_);
      // Cleared before runAgainAfter, which may throw: a pointer left here would be freed a second
      // time by reset() or the destructor.
      res_ = nullptr;
      runAgainAfter(link_, lost);
      // The session count has moved, so a kept statement is prepared again before it runs.
      run(ptrs);
      st = PQresultStatus(res_);
    }
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
      // The error copies its words out of res_, so it is built before the result is freed.
      DbError e = errorOf(conn_, res_, sql_);
      PQclear(res_);
      res_ = nullptr;
      throw e;
    }
    rows_ = PQntuples(res_);
    const char* n = PQcmdTuples(res_);
    // An UPDATE of three rows gives "3"; a command without a count, such as CREATE TABLE, gives an
    // empty string and counts as 0.
    affected_ = (n && *n) ? std::atoll(n) : 0;
  }

  PgLink& link_;
  // Stays valid across a reconnect, since PQreset opens the new session on the same handle.
  PGconn* conn_;
  unsigned session_ = 0;
  std::string text_, name_;
  int params_ = 0;
  std::vector<std::string> values_;
  std::vector<bool> nulls_;
  PGresult* res_ = nullptr;
  bool ran_ = false;
  int rows_ = 0, row_ = -1;
  std::int64_t affected_ = 0;
};

}  // namespace

std::unique_ptr<Statement> newStatement(PgLink& link, const std::string& sql, bool kept) {
  return std::make_unique<PgStatement>(link, sql, kept);
}

}  // namespace gadu::db::pg
