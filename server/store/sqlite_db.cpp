/*
 * Wraps the SQLite C API so that handles are released by scope and failures become exceptions. A
 * Connection caches prepared statements; a Query borrows one, binds its numbered parameters, steps
 * through the rows and hands the statement back reset in its destructor. Bound text and blobs stay
 * in the caller's memory, which must therefore outlive the stepping.
 */
#include "store/sqlite_db.h"

#include <stdexcept>

namespace juxtra::server::sqlite {

Connection::Connection(const std::string& path, bool read_only) {
  // NOMUTEX turns off SQLite's per-connection locking, so two threads must not use one connection
  // at the same time.
  const int flags =
      (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
      SQLITE_OPEN_NOMUTEX;
  // A failed open can still leave a handle. It is closed here because a throwing constructor skips
  // the destructor.
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open " + path + ": " + msg);
  }
  sqlite3_busy_timeout(db_, 10000);
}

Connection::~Connection() {
  // Statements go first, since sqlite3_close refuses a connection that still has unfinalized ones.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void Connection::fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
}

void Connection::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error(std::string(sql) + ": " + msg);
  }
}

// Keyed by the address of the SQL literal: every caller passes a string constant.
sqlite3_stmt* Connection::statement(const char* sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    fail("prepare");
  statements_.emplace(sql, stmt);
  return stmt;
}

// Two live queries with the same SQL on one connection would share one statement, so the first
// must end before the second begins.
Query::Query(Connection& conn, const char* sql) : conn_(conn), stmt_(conn.statement(sql)) {}

Query::~Query() {
  // A reset keeps the bindings, so they are cleared separately to drop pointers into the caller's
  // memory.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Query& Query::bind(int i, std::string_view text) {
  if (sqlite3_bind_text64(stmt_, i, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) !=
      SQLITE_OK)
    conn_.fail("bind");
  return *this;
}

Query& Query::bind(int i, const std::optional<std::string>& text) {
  if (!text) {
    sqlite3_bind_null(stmt_, i);
    return *this;
  }
  return bind(i, std::string_view(*text));
}

Query& Query::bind(int i, int64_t value) {
  sqlite3_bind_int64(stmt_, i, value);
  return *this;
}

Query& Query::bind(int i, std::optional<int64_t> value) {
  if (value) return bind(i, *value);
  sqlite3_bind_null(stmt_, i);
  return *this;
}

Query& Query::bind_blob(int i, const void* data, size_t size) {
  if (sqlite3_bind_blob64(stmt_, i, data, size, SQLITE_STATIC) != SQLITE_OK) conn_.fail("bind");
  return *this;
}

bool Query::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  conn_.fail("step");
}

std::string Query::text(int col) const {
  // The text is fetched before its byte count because fetching may convert the value and change
  // its length. SQL NULL becomes an empty string.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
}

std::optional<std::string> Query::optional_text(int col) const {
  if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) return std::nullopt;
  return text(col);
}

std::optional<int64_t> Query::optional_integer(int col) const {
  if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) return std::nullopt;
  return integer(col);
}

// The view points into SQLite's memory and holds only until the next step or reset.
std::string_view Query::blob(int col) const {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
  return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
           : std::string_view();
}

}  // namespace juxtra::server::sqlite
