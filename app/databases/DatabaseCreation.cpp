/*
 * Builds a database under a temporary name and gives it its real name as the last file step, so a
 * half-filled file does not appear as the database. CreateDatabaseFromMaster fixes the three file
 * names and runs create, which fills the new file through copyTables, compacts it and renames the
 * result. Any exception on the way goes to failCreation, which cleans up and ends the program. The
 * flag started, shared by reference, tells it whether the temporary files belong to this run.
 */
#include "DatabaseCreation.h"

#include "DataFiles.h"
#include "FileRoutines.h"
#include "DatabaseDisplay.h"
#include "ProgramState.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ShellErrors.h"

#include "Catalog.h"
#include "DbError.h"
#include "Recordset.h"

#include <QDir>

#include <stdexcept>

namespace {

struct CreationFiles {
    QString database; // <name>.mdb
    QString building; // the new file while its tables are copied
    QString compacted; // "Copy of <name>.mdb"
};

void copyTables(const QString &shortName, const QString &targetFile)
{
    db::Connection target = db::Connection::create();
    target.Open(targetFile);
    db::Recordset rows;
    rows.OpenWith("SELECT table_name, action, parameter FROM tblControl WHERE database_name = ? AND action = 'COPY'",
                  {shortName}, TempMasterConnection, db::adOpenStatic, db::adLockReadOnly);
    const int n = rows.RecordCount();
    DatabaseDisplay &display = databaseDisplay();
    display.showProgress(0);
    const QString masterFile = TempMasterConnection.filePath();
    for (int k = 1; !rows.EOF_(); ++k, rows.MoveNext()) {
        // Integer percentage of the rows reached: the third of 8 gives 3 * 100 / 8 = 37, the last
        // gives 100. The test of n keeps a count of zero out of the division.
        display.showProgress(n > 0 ? k * 100 / n : 100);
        // The selection ignores case; only the action spelled exactly COPY copies.
        if (rows.value("action").toString() == "COPY") {
            const QString table = rows.value("table_name").toString();
            db::copyTable(target, masterFile, table, table, true);
        }
    }
    rows.Close();
    // The new file has to be let go here, since create compacts it next and then deletes it.
    target.Close();
}

void create(const QString &shortName, const CreationFiles &files, bool &started)
{
    // Tested before started is set: when the database exists already, nothing has been written and
    // failCreation must not delete any file.
    if (FileExists(files.database))
        throw std::runtime_error(
            QString("%1 already exists").arg(QDir::toNativeSeparators(ResolveDataFile(files.database))).toStdString());
    // From here on the two temporary names are this run's own. Set before the removal, so that a
    // failure in any later step cleans them up.
    started = true;
    if (!RemoveDatabaseFile(files.building) || !RemoveDatabaseFile(files.compacted))
        throw std::runtime_error(QString("%1 cannot be replaced").arg(QDir::toNativeSeparators(files.compacted)).toStdString());
    db::createDatabase(files.building);
    copyTables(shortName, files.building);

    DatabaseDisplay &display = databaseDisplay();
    display.setStatus(TextByNumber(1515) + " " + shortName + ".MDB");
    CompactDatabaseInto(files.building, files.compacted);
    CompactFlag = false;
    RemoveDatabaseFile(files.building);
    // Asked a second time because copying and compacting take a while; a file that turned up
    // meanwhile is kept and the creation fails instead of replacing it.
    if (FileExists(files.database))
        throw std::runtime_error(
            QString("%1 appeared while it was created").arg(QDir::toNativeSeparators(files.database)).toStdString());
    ReplaceDatabaseFile(files.compacted, files.database);
    display.hideProgress();
}

[[noreturn]] void failCreation(const QString &shortName, const CreationFiles &files, bool started,
                               const ErrorInfo &error)
{
    databaseDisplay().hideProgress();
    MsgBox(TextByNumber(1519) + " " + shortName + "\n" + TextByNumber(1520) + "\n" + TextByNumber(1521)
               + error.description + "\n" + TextByNumber(1522) + QString::number(error.number),
           MsgStyle::Critical, "Hollin");
    if (!TempMasterConnection.isNull() && TempMasterConnection.isOpen())
        TempMasterConnection.Close();
    if (started) {
        RemoveDatabaseFile(files.building);
        RemoveDatabaseFile(files.compacted);
    }
    EndProgram(1, "Failed to create database: " + shortName + ": " + error.description);
}

} // namespace

void CreateDatabaseFromMaster(const QString &shortName)
{
    // For "Control" these are Control.mdb, Control.mdb.building and "Copy of Control.mdb", all
    // directly in DatabasePath, which must therefore end with a separator.
    const CreationFiles files{DatabasePath + shortName + ".mdb", DatabasePath + shortName + ".mdb.building",
                              DatabasePath + "Copy of " + shortName + ".mdb"};
    bool started = false;
    try {
        create(shortName, files, started);
    } catch (const std::exception &e) {
        failCreation(shortName, files, started, DescribeError(e));
    }
}
