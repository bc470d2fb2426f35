/*
 * Adds rows to EXPORTLOG and reads single rows back, all through RegistryConnection. Both readers
 * share readOne and differ in the clause they pass it. A search without a result gives a default
 * row, while a failed statement throws, so a caller can tell an empty log from an error.
 */
#include "ExportLog.h"

#include "ProgramState.h"

#include "DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// readOne takes the values by position, so this order and its indexes 0 to 8 must change together.
const QString Columns = QStringLiteral("OFFLOADID, DATEEXPORTED, MARKED, TYPE, ABSCOUNT, AUTHID, FILENAME, REGIDS, SQLTEXT");

ExportLogRow readOne(const QString &where, const QVariantList &values)
{
    QSqlQuery q(RegistryConnection.database());
    const QString sql = QStringLiteral("SELECT %1 FROM EXPORTLOG %2").arg(Columns, where);
    // If prepare fails, exec is skipped and lastError still holds the reason for the exception.
    bool ok = q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok)
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("ExportLog"), q.lastError().text() + QStringLiteral(" in: ") + sql);
    ExportLogRow row;
    if (!q.next())
        return row;
    row.offloadId = q.value(0).toLongLong();
    row.dateExported = q.value(1).toString();
    row.marked = q.value(2).toInt();
    row.type = q.value(3).toString();
    row.absCount = q.value(4).toLongLong();
    row.authId = q.value(5).toString();
    row.fileName = q.value(6).toString();
    row.regIds = q.value(7).toString();
    row.sqlText = q.value(8).toString();
    return row;
}

} // namespace

qint64 AddExportLogRow(const ExportLogRow &row)
{
    RegistryConnection.Execute(
        QStringLiteral("INSERT INTO EXPORTLOG (DATEEXPORTED, MARKED, TYPE, ABSCOUNT, AUTHID, FILENAME, REGIDS, SQLTEXT) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {row.dateExported, row.marked, row.type, row.absCount, row.authId, row.fileName, row.regIds, row.sqlText});
    // The id belongs to the connection, so it must be read on the same one before another insert
    // there.
    return RegistryConnection.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

ExportLogRow ReadExportLogRow(qint64 offloadId)
{
    return readOne(QStringLiteral("WHERE OFFLOADID = ?"), {offloadId});
}

ExportLogRow NewestExportLogRow()
{
    return readOne(QStringLiteral("ORDER BY OFFLOADID DESC LIMIT 1"), {});
}
