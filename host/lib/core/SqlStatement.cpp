/*
 * Wraps one sqlite3_stmt from prepare to finalize. A round of use is Reset, Bind with indexes from
 * 1, then Step; columns count from 0 and are read while Step has returned SQLITE_ROW. Reset and
 * the binds return the statement itself, so a round can be chained.
 */
#include "core/SqlStatement.h"

#include <sqlite3.h>

namespace core {

SqlStatement::SqlStatement(sqlite3* db, const char* sql)
    : prepare_result_(db ? sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr)
                         : SQLITE_MISUSE) {}

SqlStatement::~SqlStatement() { sqlite3_finalize(statement_); }

SqlStatement& SqlStatement::Reset() {
  // sqlite3_reset keeps the bindings, so they are cleared separately; a parameter not bound again
  // is NULL.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be a temporary.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

SqlStatement& SqlStatement::BindColumn(int index, const SqlStatement& from, int column) {
  sqlite3_bind_value(statement_, index, sqlite3_column_value(from.statement_, column));
  return *this;
}

int SqlStatement::Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }

bool SqlStatement::Run() {
  int rc = Step();
  while (rc == SQLITE_ROW) rc = Step();
  return rc == SQLITE_DONE;
}

int SqlStatement::ColumnCount() const { return sqlite3_column_count(statement_); }

std::string SqlStatement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  return name ? name : "";
}

std::int64_t SqlStatement::Int(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string SqlStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  // Asked after the text call, which may convert the value and change its length.
  const int size = sqlite3_column_bytes(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

}  // namespace core
