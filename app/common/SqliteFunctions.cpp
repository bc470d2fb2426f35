/*
 * Adds the program's own functions to an open SQLite connection. RegisterFoldCaseFunction passes
 * its callback to RegisterScalarFunction, which gets the raw handle from SqliteHandleOf and hands
 * both to SQLite. SQLite then calls the callback for the values a query gives it.
 */
#include "SqliteFunctions.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace {

void foldCaseFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // SQLite turns a number into its text here, so 5 folds to "5". The pointer can be null when
    // memory runs out, hence the empty text instead.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray folded = QString::fromUtf8(text ? text : "").toCaseFolded().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `folded` is gone when
    // the function returns.
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

sqlite3 *SqliteHandleOf(const db::Connection &connection, const char *caller)
{
    const QVariant handle = connection.database().driver()->handle();
    // The type name is checked before the cast, as another driver's handle would be a different
    // pointer type. The handle still belongs to the Qt driver: callers must not close it.
    auto *sqlite = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                       ? *static_cast<sqlite3 *const *>(handle.data())
                       : nullptr;
    if (!sqlite)
        throw db::DbError(0, QString::fromLatin1(caller), QStringLiteral("the connection is not open"));
    return sqlite;
}

void RegisterScalarFunction(const db::Connection &connection, const char *name, SqliteScalarFunction function,
                            const char *caller)
{
    sqlite3 *sqlite = SqliteHandleOf(connection, caller);
    const int rc = sqlite3_create_function_v2(sqlite, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function,
                                              nullptr, nullptr, nullptr);
    // SQLITE_BUSY: the function is there already and a statement is running.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        throw db::DbError(rc, QString::fromLatin1(caller), QString::fromUtf8(sqlite3_errmsg(sqlite)));
}

void RegisterFoldCaseFunction(const db::Connection &connection)
{
    RegisterScalarFunction(connection, "FOLDCASE", foldCaseFunction, "RegisterFoldCaseFunction");
}
