/*
 * Moves a database to the master's structure by rebuilding it in a second file, and keeps daily
 * copies of databases. The rebuild attaches the working copy of the master and follows its
 * tblControl rows in two passes: the first converts the database's rows into the master copy's
 * tables, the second takes those filled tables back. The master copy is thus written to as well as
 * read, and TempMasterConnection must be open throughout. The original file is replaced as the
 * last step, after commit and close, so an earlier failure leaves it in place.
 */
#include "DatabaseUpgrade.h"

#include "ConfigurationDisplayType.h"
#include "CsCodeWidths.h"
#include "DataFiles.h"
#include "DatabaseCatalog.h"
#include "DatabaseDisplay.h"
#include "DatabaseMigration.h"
#include "FileRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ShellErrors.h"

#include "Catalog.h"
#include "Recordset.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

bool isAbstractTable(const QString &table)
{
    for (const char *name : {"Abstracts", "Abstracts_2", "Abstracts_3"})
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The database's table takes the master copy's place: columns and rows.
void replaceFromMaster(db::Connection &work, const QString &table)
{
    // A table that is new in the master does not exist here yet, so the drop is conditional.
    if (db::tableExists(work, table))
        db::dropTable(work, table);
    db::copyAttachedTable(work, MasterSchema, table, table, true);
}

// The schema selects the side to count: "main" is the rebuilt file, MasterSchema the attached
// master copy.
int countRows(db::Connection &work, const QString &schema, const QString &table)
{
    return work.scalar("SELECT COUNT(*) FROM " + db::quoteIdent(schema) + "." + db::quoteIdent(table)).toInt();
}

// One tblControl row. The parameter depends on the action: another table name for RENAME, Y or N
// for COPY.
struct CopyRow {
    QString table;
    QString parameter;
};

// The short name is upper-cased for the comparison, so "Tavrin" and "TAVRIN" select the same rows.
// The query sets no order, so callers must not rely on one.
QList<CopyRow> controlRows(const QString &shortName, const QString &action)
{
    db::Recordset rs;
    rs.OpenWith("SELECT table_name, action, parameter FROM tblControl WHERE database_name = ? AND action = ?",
                {shortName.toUpper(), action}, TempMasterConnection, db::adOpenStatic, db::adLockReadOnly);
    QList<CopyRow> rows;
    for (; !rs.EOF_(); rs.MoveNext())
        rows.append({rs.value("table_name").toString(), rs.value("parameter").toString()});
    return rows;
}

// The connection is handed in by reference so that UpgradeDatabase can still roll back and close
// it when a step here throws.
void upgrade(const QString &shortName, bool skipAbstracts, const QString &file, const QString &rebuild,
             db::Connection &work)
{
    DatabaseDisplay &display = databaseDisplay();
    // The rebuild: a fresh file with every table of the database.
    RemoveDatabaseFile(rebuild);
    CompactDatabaseInto(file, rebuild);
    work = db::Connection::create();
    work.Open(rebuild);
    db::attachDatabase(work, TempMasterConnection.filePath(), MasterSchema);
    work.BeginTrans();

    // Renames come first because the COPY rows use one name for both sides; a table still under
    // its old name would be taken for a missing one.
    for (const CopyRow &rename : controlRows(shortName, "RENAME"))
        RenameTable(work, rename.table, rename.parameter);

    const QList<CopyRow> copies = controlRows(shortName, "COPY");
    const int n = copies.size();
    display.showProgress(0);
    for (int k = 0; k < n; ++k) {
        // With 4 rows this shows 25, 50, 75 and 100. With none the loop does not run, so n is
        // never a zero divisor.
        display.showProgress((k + 1) * 100 / n);
        const CopyRow &row = copies[k];
        if (row.parameter == "Y")
            replaceFromMaster(work, row.table);
        // Only N rows pass, and their data goes from the rebuilt file into the master copy. Y rows
        // are finished at this point, and any other parameter is ignored in both passes.
        if (row.parameter != "N" || (skipAbstracts && isAbstractTable(row.table)))
            continue;
        if (!db::tableExists(work, row.table))
            continue; // new in this version: it comes from the master as it is
        if (!CopyTableMapped(TempMasterConnection, row.table, work, row.table))
            throw std::runtime_error(std::string());
    }

    // Second pass, begun only when every conversion has succeeded: the filled N tables replace the
    // database's own.
    display.showProgress(0);
    display.setStatus(TextByNumber(1526));
    for (int k = 0; k < n; ++k) {
        const CopyRow &row = copies[k];
        if (row.parameter == "N") {
            // Never put the master's rows in place of more or fewer rows than the database holds.
            if (db::tableExists(work, row.table)) {
                // If the database holds 120 rows and the master copy 118, the upgrade stops here.
                // This also covers abstract tables skipped above, whose rows must already be in
                // the master copy.
                const int held = countRows(work, "main", row.table);
                const int filled = countRows(work, MasterSchema, row.table);
                if (held != filled)
                    throw std::runtime_error(QString("The master copy's %1 holds %2 rows where the database holds %3; "
                                                     "nothing is replaced.")
                                                 .arg(row.table)
                                                 .arg(filled)
                                                 .arg(held)
                                                 .toStdString());
            }
            replaceFromMaster(work, row.table);
        }
        display.showProgress((k + 1) * 100 / n);
    }
    // These two work on the finished tables and still belong to the transaction, so a failure
    // undoes them along with the rest.
    NarrowCsCodes(work, MasterSchema);
    NameDisplayTypeInConfigurations(work);
    display.hideProgress();
    display.setStatus(TextByNumber(1527));
    work.CommitTrans();
    // SQLite refuses to detach a database inside a transaction, so the commit has to come first.
    db::detachDatabase(work, MasterSchema);
    work.Close();
    ReplaceDatabaseFile(rebuild, file);
}

} // namespace

// Worked out anew on each call: on 4 July the name starts with 0704, and after midnight a
// different folder is returned.
QString DailyCopyFolder()
{
    return QDir(DatabasePath + "SystemUse").filePath(QDate::currentDate().toString("MMddyyyy"));
}

void SaveDailyCopy(const QString &shortName)
{
    try {
        const QString systemUse = DatabasePath + "SystemUse";
        if (!QFileInfo::exists(systemUse) && !QDir().mkpath(systemUse))
            throw std::runtime_error(QString("%1 cannot be created").arg(QDir::toNativeSeparators(systemUse)).toStdString());
        const QString folder = DailyCopyFolder();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            throw std::runtime_error(QString("%1 cannot be created").arg(QDir::toNativeSeparators(folder)).toStdString());
        const QString target = ResolveDataFile(QDir(folder).filePath(shortName + ".mdb"));
        if (FileExists(target) && DatabaseFileOpens(target))
            return; // the day's copy is there
        // Written beside and renamed into place: a copy cut short by a crash
        // never takes the copy's name.
        const QString partial = QDir(folder).filePath(shortName + ".mdb.partial");
        // A leftover of an interrupted run would otherwise be in the way of the new copy.
        RemoveDatabaseFile(partial);
        try {
            CompactDatabaseInto(ResolveDataFile(DatabasePath + shortName + ".mdb"), partial);
            ReplaceDatabaseFile(partial, target);
        } catch (...) {
            RemoveDatabaseFile(partial);
            throw;
        }
    } catch (const std::exception &e) {
        // The exception ends here, so the caller cannot tell that no copy was made; a restore goes
        // on to its upgrade regardless.
        MsgBox(TextByNumber(1560) + DescribeError(e).description, MsgStyle::OKOnly, ProgramTitle());
    }
}

void UpgradeDatabase(const QString &shortName, bool skipAbstracts)
{
    const QString file = ResolveDataFile(DatabasePath + shortName + ".mdb");
    const QString rebuild = DatabasePath + shortName + "new.mdb";
    // Declared outside the try so that the handler can reach it; it is still null when the failure
    // came before the rebuilt file was opened.
    db::Connection work;
    try {
        upgrade(shortName, skipAbstracts, file, rebuild, work);
    } catch (const std::exception &e) {
        const ErrorInfo error = DescribeError(e);
        MsgBox(TextByNumber(1530) + " " + shortName + TextByNumber(1531) + "\n" + TextByNumber(1532) + "\n"
                   + TextByNumber(1533) + error.description,
               MsgStyle::OKOnly, TextByNumber(1534));
        try {
            // A transaction is open only if the failure fell between BeginTrans and the commit. An
            // error of the rollback itself is swallowed, so that closing and removing the rebuilt
            // file still follow.
            if (!work.isNull() && work.transactionLevel() > 0)
                work.RollbackTrans();
        } catch (const std::exception &) {
        }
        if (!work.isNull())
            work.Close();
        RemoveDatabaseFile(rebuild);
        databaseDisplay().hideProgress();
        // Does not return, so the lines after the handler run only when the upgrade succeeded.
        EndProgram(1, "The upgrade of " + shortName + " failed: " + error.description);
    }
    DatabaseDisplay &display = databaseDisplay();
    display.setStatus(TextByNumber(1528) + " " + shortName + ".mdb ...");
    // The rebuild began with a compaction, so the request for one is cleared.
    CompactFlag = false;
    display.setStatus(QString());
}
