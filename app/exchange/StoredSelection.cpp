#include "StoredSelection.h"

#include "MlStringModule.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

sqlite3 *handleOf(const db::Connection &connection)
{
    const QVariant handle = connection.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// What follows the first statement: blanks and semicolons only.
bool onlySeparators(const char *tail)
{
    for (const char *c = tail; *c; ++c)
        if (*c != ';' && !QChar::isSpace(uchar(*c)))
            return false;
    return true;
}

struct Statement {
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

} // namespace

QString StoredSelectionRefusal(const db::Connection &connection, const QString &sql)
{
    // A query that begins with anything but SELECT (ATTACH, PRAGMA, a
    // transaction statement) is refused before SQLite sees it: those count
    // as read-only there, yet change the connection.
    static const QRegularExpression select(QStringLiteral("^\\s*select\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!select.match(sql).hasMatch())
        return TextByNumber(2544);
    sqlite3 *db = handleOf(connection);
    if (!db)
        return TextByNumber(2547);
    const QByteArray text = sql.toUtf8();
    Statement s;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s.stmt, &tail) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    if (!s.stmt)
        return TextByNumber(2544);
    if (tail && !onlySeparators(tail))
        return TextByNumber(2545);
    if (!sqlite3_stmt_readonly(s.stmt) || sqlite3_stmt_isexplain(s.stmt) || sqlite3_column_count(s.stmt) == 0)
        return TextByNumber(2546);
    return QString();
}
