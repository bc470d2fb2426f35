/*
 * Stores report rows in a work table and reads them back in group order, and logs each print run.
 * Rows left by an earlier run stay until EmptyPrtFile is called, so it has to run before the first
 * AddPrtFileRow of a new list.
 */
#include "PrintTables.h"

#include "Catalog.h"
#include "ProgramState.h"

#include <QDate>
#include <QDir>

void EmptyPrtFile()
{
    RegistryConnection.Execute(QStringLiteral("DELETE FROM PrtFile"));
}

void AddPrtFileRow(const PrtFileRow &row)
{
    // Values are bound by position, so the column list, the marks and this list must change
    // together.
    RegistryConnection.Execute(
        QStringLiteral("INSERT INTO PrtFile (Num, Section, Name, AbsRefID, RepHosp, Label, Value) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {row.num, row.section, row.name, row.absRefId, row.repHosp, row.label, row.value});
}

report::ReportRows ReadPrtFile()
{
    return report::ReadReportRows(
        RegistryConnection,
        QStringLiteral("SELECT Num, Section, Name, AbsRefID, RepHosp, Label, Value FROM PrtFile ORDER BY Num, PrtFileID"));
}

void AddPrintLogRow(qint64 count, const QString &ids)
{
    RegistryConnection.Execute(
        QStringLiteral("INSERT INTO PRINTLOG (DATEPRINTED, ABSCOUNT, AUTHID, REGIDS) VALUES (?, ?, ?, ?)"),
        {QDate::currentDate().toString(Qt::ISODate), count, CurrentUserID, ids});
}

QString PrintTextFile()
{
    const QString folder = db::findFileNoCase(AppPath, QStringLiteral("PRINT"));
    return QDir::cleanPath(db::findFileNoCase(folder, QStringLiteral("PrtFile.txt")));
}
