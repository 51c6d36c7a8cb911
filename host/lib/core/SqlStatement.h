// A prepared SQLite statement with the few bind and column calls the stores
// need. It resets itself before each new use, so that a store can keep its
// hot statements prepared.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace core {

class SqlStatement {
 public:
  SqlStatement(sqlite3* db, const char* sql);
  SqlStatement(sqlite3* db, const std::string& sql) : SqlStatement(db, sql.c_str()) {}
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;
  ~SqlStatement();

  bool ok() const { return statement_ != nullptr; }
  // SQLITE_OK, or why the statement could not be prepared.
  int prepare_result() const { return prepare_result_; }
  // Clears the previous bindings and result, ready for new ones.
  SqlStatement& Reset();
  SqlStatement& Bind(int index, const std::string& text);
  SqlStatement& Bind(int index, std::int64_t value);
  // Binds column `column` of the row `from` is on, whatever its type.
  SqlStatement& BindColumn(int index, const SqlStatement& from, int column);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Steps to the end; true when it ended without an error.
  bool Run();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  std::int64_t Int(int column) const;
  std::string Text(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int prepare_result_;
};

}  // namespace core
