#pragma once
// Functions of the program's own that SQLite's C library registers on a
// connection, so that a query can use them like built-in ones.

#include "Connection.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// The connection's SQLite handle. Throws DbError naming the caller when the
// connection is not an open SQLite connection.
sqlite3 *SqliteHandleOf(const db::Connection &connection, const char *caller);

// Registers name(x), a deterministic one-argument function, on the
// connection. Registering it again is harmless (SQLite answers BUSY while a
// statement runs). Throws DbError naming the caller when SQLite refuses.
using SqliteScalarFunction = void (*)(sqlite3_context *, int, sqlite3_value **);
void RegisterScalarFunction(const db::Connection &connection, const char *name, SqliteScalarFunction function,
                            const char *caller);

// Registers FOLDCASE(x) on the connection: x with every letter case-folded
// (QString::toCaseFolded, so "LINFÁTICO" and "linfático" agree), Null for
// Null. SQLite's own LIKE and NOCASE fold the letters A to Z only.
// Registering it again is harmless. Throws DbError when SQLite refuses.
void RegisterFoldCaseFunction(const db::Connection &connection);
