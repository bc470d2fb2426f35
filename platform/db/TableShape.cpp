/*
 * Builds column layouts and translates declared column types into kinds. A layout grows through
 * append, which extends the parallel lists, the name lookup and the select list together, so one
 * position is valid in all of them. Statement texts and type readings are both remembered, each
 * behind its own mutex.
 */
#include "TableShape.h"

#include <QMutex>
#include <QPair>
#include <QRegularExpression>

namespace db {

void TableShape::append(const QString &name, DataType type, int size)
{
    const int at = names.size();
    names << name;
    types << type;
    sizes << size;
    // With "ID" at 0 and "id" at 1, each exact spelling finds its own column, but "Id" goes
    // through the lower-case key and finds 1, the later one.
    m_byName.insert(name, at);
    m_byName.insert(name.toLower(), at);
    QString quoted = name;
    quoted.replace('"', "\"\"");
    m_selectList += (at ? QStringLiteral(", \"") : QStringLiteral("\"")) + quoted + '"';
}

QString TableShape::packedStatement(bool withRowId, const QString &tail) const
{
    QMutexLocker lock(&m_statementsLock);
    QHash<QString, QString> &kept = m_statements[withRowId ? 1 : 0];
    const auto known = kept.constFind(tail);
    if (known != kept.cend())
        return *known;
    // Callers hold their own shared strings, so clearing takes no text away from them.
    if (kept.size() >= 64) // a walk's texts are few; keep the cache bounded
        kept.clear();
    // Named, so the driver does not take the whole expression (several
    // kilobytes) for the column's name and copy and clean it at every run.
    return *kept.insert(tail, (withRowId ? QStringLiteral("SELECT rowid, ") : QStringLiteral("SELECT ")) + packed
                                  + QStringLiteral(" AS packed_row") + tail);
}

namespace {

DataType readDeclaration(const QString &declared, int *size)
{
    const QString t = declared.toUpper();
    static const QRegularExpression sized(R"(\(\s*(\d+)\s*\))");
    // Only a single number in parentheses counts: VARCHAR(30) gives 30, DECIMAL(10,2) gives 0.
    const auto m = sized.match(t);
    *size = m.hasMatch() ? m.captured(1).toInt() : 0;
    // The order of the tests matters: BIGINT, SMALLINT and TINYINT all contain INT and would
    // become adInteger if that test came first.
    if (t.contains("BIGINT"))
        return adBigInt;
    if (t.contains("SMALLINT") || t.contains("SHORT"))
        return adSmallInt;
    if (t.contains("TINYINT") || t.contains("BYTE"))
        return adTinyInt;
    if (t.contains("INT") || t.contains("COUNTER") || (t.contains("LONG") && !t.contains("LONGTEXT")))
        return adInteger;
    if (t.contains("BIT") || t.contains("BOOL") || t.contains("YESNO"))
        return adBoolean;
    if (t.contains("CURRENCY") || t.contains("MONEY"))
        return adCurrency;
    if (t.contains("DATE") || t.contains("TIME"))
        return adDate;
    if (t.contains("REAL") || t.contains("DOUB") || t.contains("FLOA") || t.contains("NUMERIC") || t.contains("DECIMAL"))
        return adDouble;
    if (t.contains("SINGLE"))
        return adSingle;
    if (t.contains("BLOB") || t.contains("BINARY"))
        return adLongVarBinary;
    if ((t.contains("CHAR") || t.contains("TEXT")) && *size > 0)
        return adVarWChar;
    // Text without a length lands here, as does an empty or unrecognised declaration.
    return adLongVarWChar;
}

} // namespace

// The same few declarations recur in every table, so each is read once.
DataType typeFromDeclaration(const QString &declared, int *size)
{
    // Keyed by the exact spelling and kept for the life of the process; the size is stored with
    // the kind so that a hit fills both results.
    static QMutex lock;
    static QHash<QString, QPair<DataType, int>> known;
    QMutexLocker locker(&lock);
    const auto it = known.constFind(declared);
    if (it != known.cend()) {
        *size = it->second;
        return it->first;
    }
    const DataType type = readDeclaration(declared, size);
    known.insert(declared, {type, *size});
    return type;
}

} // namespace db
