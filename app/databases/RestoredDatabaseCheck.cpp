/*
 * Opens a candidate file on a connection of its own and returns the first reason to refuse it,
 * testing the abstract tables, then the version table, then its contents.
 */
#include "RestoredDatabaseCheck.h"

#include "AbstractRepair.h"
#include "DatabaseCatalog.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include "Connection.h"

namespace {

const QString VersionTable = QStringLiteral("Database_Version");

struct ClosedAtEnd {
    db::Connection connection;
    // Closes the probe on every return and when an exception passes through, so the file is not
    // left open.
    ~ClosedAtEnd()
    {
        if (connection.isOpen())
            connection.Close();
    }
};

} // namespace

QString WhyNotAnAbstractsDatabase(const QString &file)
{
    ClosedAtEnd probe{db::Connection::create()};
    probe.connection.Open(file);
    for (int k = 1; k <= AbstractTableCount; ++k)
        if (!TableExists(AbstractTableName(k), probe.connection))
            return TextByNumber(2794).arg(AbstractTableName(k));
    if (!TableExists(VersionTable, probe.connection))
        return TextByNumber(2794).arg(VersionTable);
    // Null and blank versions do not count as a version row.
    const QVariant versions = probe.connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Database_Version WHERE TRIM(IFNULL(database_version, '')) <> ''"));
    if (versions.toInt() == 0)
        return TextByNumber(2795).arg(VersionTable);
    return QString();
}
