#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace juxtra::server::sqlite {

// One connection with its prepared statements, kept for the connection's life.
class Connection {
 public:
  Connection(const std::string& path, bool read_only);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void exec(const char* sql);
  sqlite3_stmt* statement(const char* sql);
  sqlite3* handle() { return db_; }
  [[noreturn]] void fail(const char* what);

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// One use of a prepared statement; resets it when done.
class Query {
 public:
  Query(Connection& conn, const char* sql);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bind(int i, std::string_view text);
  Query& bind(int i, const std::string& text) { return bind(i, std::string_view(text)); }
  Query& bind(int i, const std::optional<std::string>& text);
  Query& bind(int i, int64_t value);
  Query& bind(int i, std::optional<int64_t> value);
  Query& bind_blob(int i, const void* data, size_t size);

  // True while there is a row; false when done.
  bool step();
  void run() {
    while (step()) {
    }
  }
  int changes() const { return sqlite3_changes(conn_.handle()); }

  std::string text(int col) const;
  std::optional<std::string> optional_text(int col) const;
  int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::optional<int64_t> optional_integer(int col) const;
  std::string_view blob(int col) const;

 private:
  Connection& conn_;
  sqlite3_stmt* stmt_;
};

}  // namespace juxtra::server::sqlite
