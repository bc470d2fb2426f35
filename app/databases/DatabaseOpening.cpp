/*
 * Opens the three working databases in a fixed order and closes them again. OpenDatabases compacts
 * the files if asked, opens the abstracts database, reads the default configuration from it, then
 * opens the control and code databases and starts the upgrade phase. The abstracts database can
 * only be restored by the user, while the other two are rebuilt from the master copy when they
 * will not open. ApplyFolderOptions may go through the whole opening again for another folder. The
 * connections are program-wide globals.
 */
#include "DatabaseOpening.h"

#include "DataFiles.h"
#include "FileRoutines.h"
#include "DatabaseCatalog.h"
#include "DatabaseCreation.h"
#include "DatabaseDisplay.h"
#include "DatabaseFolder.h"
#include "ProgramState.h"
#include "DatabaseSetup.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramSettings.h"
#include "ProgramTitle.h"
#include "ShellErrors.h"
#include "UpgradePhase.h"

#include "DbError.h"
#include "Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace {

void compactQuietly(const QString &file, const QString &siblingName)
{
    try {
        CompactDatabaseFile(file, siblingName);
    } catch (const std::exception &) {
        // The database stays as it was and is opened uncompacted.
    }
}

// For connections whose state is unknown, such as after a failed open: a null or closed one is
// left alone, and an error while closing does not hide the problem being handled.
void closeQuietly(db::Connection &connection)
{
    try {
        if (!connection.isNull() && connection.isOpen())
            connection.Close();
    } catch (const std::exception &) {
    }
}

void reopen(db::Connection &connection, const QString &file)
{
    // A null connection object cannot be opened, so it is created first; an existing one is closed
    // and used again.
    if (connection.isNull())
        connection = db::Connection::create();
    closeQuietly(connection);
    OpenDatabaseFile(connection, file);
}

// Moves a database file that will not open out of the way, keeping it.
void setAsideUnreadable(const QString &file)
{
    const QString resolved = ResolveDataFile(file);
    QString kept = resolved + ".unreadable";
    // Looks for a free name so that files kept earlier survive: Catvals.mdb.unreadable first, then
    // Catvals.mdb.unreadable2, then Catvals.mdb.unreadable3.
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = resolved + ".unreadable" + QString::number(n);
    QFile::rename(resolved, kept); // when it fails the creation refuses the existing file
}

void failOpening(const QString &file, const ErrorInfo &error)
{
    MsgBox(error.description + "\r\n" + TextByNumber(1445) + " " + file + TextByNumber(1446), MsgStyle::Critical,
           ProgramTitle());
    EndProgram(1, "Error opening " + file + ": " + error.description);
}

void openRegistry()
{
    // The error is kept past the catch block because the connection is handed to ConnectionManager
    // and the status is shown whether or not the opening worked.
    std::optional<ErrorInfo> failure;
    try {
        reopen(RegistryConnection, RegistryDbFile);
    } catch (const std::exception &e) {
        failure = DescribeError(e);
    }
    ConnectionManager->setRegistry(RegistryConnection);
    databaseDisplay().setStatus(TextByNumber(1442));
    if (!failure)
        return;
    // A file held by another program is not damaged, so no restore is offered and the program
    // ends.
    if (failure->number == db::DbError::InUse) {
        MsgBox(failure->description + "\r\n" + TextByNumber(1444), MsgStyle::Critical | MsgStyle::OKOnly,
               ProgramTitle());
        EndProgram(1, RegistryDbFile + " is held by another program");
    }
    const MsgAnswer answer =
        MsgBox(failure->description + "\r\n" + TextByNumber(1445) + " " + RegistryDbFile + TextByNumber(1446)
                   + TextByNumber(1447),
               MsgStyle::Critical | MsgStyle::YesNo, ProgramTitle());
    if (answer != MsgAnswer::Yes)
        EndProgram(1, RegistryDbFile + " will not open and was not restored");
    if (openingHooks().showRestoreWindow)
        openingHooks().showRestoreWindow();
    // The hook returns nothing; success is judged by the connection alone. A restore window must
    // therefore leave RegistryConnection open, and without a hook the Yes answer ends here too.
    if (RegistryConnection.isNull() || !RegistryConnection.isOpen()) {
        MsgBox(TextByNumber(1448), MsgStyle::Critical, ProgramTitle());
        EndProgram(1, "Failed to restore " + RegistryDbFile);
    }
}

// CSCalculationPref from the default configuration row, which stays open.
void readDefaultConfiguration()
{
    try {
        // The recordset outlives this function, so one left from an earlier opening is closed and
        // replaced before the query runs on the present connection.
        if (DefaultConfigRecordset.isOpen())
            DefaultConfigRecordset.Close();
        DefaultConfigRecordset = db::Recordset();
        DefaultConfigRecordset.OpenRows(db::RowQuery::of("Preferences", "TVDefault <> 0"), RegistryConnection,
                                        db::adOpenStatic, db::adLockOptimistic);
    } catch (const std::exception &) {
    }
    bool hasColumn = false;
    try {
        hasColumn = FieldExists("CSCalculation", "Preferences", RegistryConnection);
    } catch (const std::exception &) {
    }
    // A lookup that failed counts as a missing column, so both set the preference to 0. A column
    // that exists but holds Null leaves the preference as it was.
    if (!hasColumn) {
        CSCalculationPref = 0;
        return;
    }
    try {
        const QVariant v = DefaultConfigRecordset.value("CSCalculation");
        if (!v.isNull())
            CSCalculationPref = qint16(v.toInt());
    } catch (const std::exception &) {
        // No readable row: the setting keeps its value.
    }
}

// Any error in opening, a missing file included, leads to a rebuild from the master copy. That
// needs DatabasePath and an open TempMasterConnection, as CreateDatabaseFromMaster does.
void openOrRecreate(db::Connection &connection, const QString &file, int statusText, const QString &shortName)
{
    try {
        reopen(connection, file);
        return;
    } catch (const std::exception &) {
    }
    // Closed before the file is renamed, so that a half-opened connection does not hold on to it.
    closeQuietly(connection);
    // The creation refuses to replace an existing database, so the old file has to leave its name
    // first.
    if (FileExists(file))
        setAsideUnreadable(file);
    databaseDisplay().setStatus(TextByNumber(statusText));
    CreateDatabaseFromMaster(shortName);
    // The file names are settled again now that the new database exists, and the path to open is
    // read from the globals after that. Any short name other than "Control" is taken as the
    // Catvals database.
    ResolveDatabaseFiles();
    const QString created = shortName == "Control" ? ControlDbFile : CatvalsDbFile;
    try {
        // Tried once more without another rebuild: if the file just created will not open, the
        // program ends.
        reopen(connection, created);
    } catch (const std::exception &e) {
        failOpening(created, DescribeError(e));
    }
}

} // namespace

OpeningHooks &openingHooks()
{
    static OpeningHooks hooks;
    return hooks;
}

void ApplyFolderOptions()
{
    // Reads from RegistryConnection, so the databases must have been opened once before this is
    // called.
    SelectFolderAtStart = ReadFolderSettings().selectFolder;
    if (SelectFolderAtStart) {
        AskDatabaseFolder();
        // AskDatabaseFolder has set HomePath. Choosing the program's own MDBS makes it equal to
        // ProgramFolder and the open databases stay; choosing "D:/Data" makes it differ, and
        // everything is set up and opened from there.
        if (HomePath != ProgramFolder()) {
            SetupDatabases();
            OpenDatabases();
        }
    }
}

void OpenDatabases()
{
    // Done ahead of the openings below, because compacting replaces a file that a connection would
    // otherwise be holding.
    if (CompactFlag) {
        compactQuietly(RegistryDbFile, "str.mdb");
        compactQuietly(ControlDbFile, "copyctl.mdb");
        compactQuietly(CatvalsDbFile, "copycat.mdb");
    }
    if (DBProtectPref)
        DatabasePassword = ReadDatabasePasswordSetting();
    ConnectionManager->setApplicationName("Tavrin");
    // This must come first: the default configuration is read through RegistryConnection, and
    // openRegistry does not return without an open one.
    openRegistry();
    readDefaultConfiguration();
    databaseDisplay().setStatus(TextByNumber(1449));
    openOrRecreate(ControlConnection, ControlDbFile, 1450, "Control");
    openOrRecreate(CatvalsConnection, CatvalsDbFile, 1452, "Catvals");
    UpgradeCurrentPath = CatvalsDbFile;
    RunUpgradePhase();
}

void CloseDatabases()
{
    databaseDisplay().setStatus(TextByNumber(1439));
    try {
        // The recordset was left open on RegistryConnection by readDefaultConfiguration, so it is
        // closed before its connection.
        if (DefaultConfigRecordset.isOpen())
            DefaultConfigRecordset.Close();
    } catch (const std::exception &) {
    }
    for (db::Connection *c : {&RegistryConnection, &CatvalsConnection, &ControlConnection, &TempMasterConnection}) {
        closeQuietly(*c);
        *c = db::Connection();
    }
    // With an empty path the name below would be a bare "tempmaster.mdb", looked for outside any
    // data folder.
    if (DatabasePath.isEmpty())
        return;
    const QString masterCopy = DatabasePath + "tempmaster.mdb";
    // Possible only after the loop above has closed TempMasterConnection. An absent copy is fine;
    // one that cannot be deleted is raised, unlike the errors of closing.
    if (FileExists(masterCopy) && !RemoveDatabaseFile(masterCopy))
        throw std::runtime_error(
            QString("%1 cannot be deleted").arg(QDir::toNativeSeparators(ResolveDataFile(masterCopy))).toStdString());
}
