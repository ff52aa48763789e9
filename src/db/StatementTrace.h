#pragma once

struct sqlite3;

// For the benchmark: with RAVARIVO_SQL_TRACE naming a file, every statement
// the program runs on SQLite is appended to it with its bound values
// written in, one a line ending in ';', so the sqlite3 shell can replay
// exactly the program's work on a copy of the same data. Without the
// variable nothing is traced and nothing is paid.
namespace StatementTrace {
void install(sqlite3* connection);
}
