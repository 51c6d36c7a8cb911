// A prepared SQLite statement with the few bind and column calls the
// library store needs. It resets itself before each new use, so that a
// store can keep its hot statements prepared.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace modules {

class SqlStatement {
 public:
  SqlStatement(sqlite3* db, const char* sql);
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;
  ~SqlStatement();

  bool ok() const { return statement_ != nullptr; }
  // Clears the previous bindings and result, ready for new ones.
  SqlStatement& Reset();
  SqlStatement& Bind(int index, const std::string& text);
  SqlStatement& Bind(int index, std::int64_t value);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Steps to the end; true when it ended without an error.
  bool Run();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace modules
