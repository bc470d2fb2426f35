/*
 * Decides which folder the databases are read from and keeps the globals that tell the rest of the
 * program: DatabasePath, DefaultDbFolder, HomePath and AppPath. LocateDatabaseFolder takes the
 * program's own MDBS when it has a master, else AskDatabaseFolder puts the question to the
 * installed dialog, whose answer goes by default to UseDatabaseFolder. That copies the master
 * there and sets the globals. The settings functions share openFolderSettings, so reading and
 * recording work on the same row; they need RegistryConnection open.
 */
#include "DatabaseFolder.h"

#include "DataFiles.h"
#include "FileRoutines.h"
#include "DatabaseCatalog.h"
#include "DatabaseDisplay.h"
#include "ProgramState.h"
#include "ProgramEnd.h"
#include "ProgramSettings.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramTitle.h"
#include "ShellErrors.h"

#include "Catalog.h"
#include "Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <stdexcept>

namespace {

QString programFolderOverride;

class StandardFolderDialog : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &startFolder) override
    {
        return QFileDialog::getExistingDirectory(nullptr, "Select Folder", startFolder);
    }
};
StandardFolderDialog standardDialog;
DatabaseFolderDialog *currentDialog = &standardDialog;

QString mdbsFolder(const QString &base)
{
    return QDir::cleanPath(QDir(base).filePath("MDBS"));
}

// DatabasePath is joined to file names by plain concatenation, so it must end with a slash.
// Cleaning first avoids a double one: "D:/Data/" becomes "D:/Data" and then "D:/Data/" again.
QString withSeparator(const QString &folder)
{
    return QDir::cleanPath(folder) + '/';
}

// The folder settings row of the open abstracts database, positioned: its
// DBOption row, else the default configuration (the first row without one).
void openFolderSettings(db::Recordset &rs)
{
    if (TableExists("DBOption", RegistryConnection)) {
        rs.OpenRows(db::RowQuery::of("DBOption"), RegistryConnection, db::adOpenStatic, db::adLockOptimistic);
        rs.MoveFirst();
    } else {
        rs.OpenRows(db::RowQuery::of("Preferences"), RegistryConnection, db::adOpenStatic, db::adLockOptimistic);
        rs.MoveFirst();
        // A search without a match ends at EOF, where no value could be read or set; going back to
        // the first row gives the callers a current row.
        rs.Find("TVDefault <> 0");
        if (rs.EOF_())
            rs.MoveFirst();
    }
}

void recordDefaultDbFolder(const QString &folder)
{
    db::Recordset rs;
    openFolderSettings(rs);
    rs.setValue("defaultdb", folder);
    rs.Update();
    rs.Close();
}

// Puts a complete copy of the program's master into `folder` as master.mdb.
// False when the program has no master to copy; throws when the copy fails,
// with the folder's own master as it was.
bool copyProgramMaster(const QString &folder)
{
    const QString source = ResolveDataFile(QDir(mdbsFolder(ProgramFolder())).filePath("master.mdb"));
    if (!QFileInfo(source).isFile())
        return false;
    // Raised as an error and not answered with false, because false tells UseDatabaseFolder that
    // there is no master to copy.
    if (db::fileInUse(source))
        throw std::runtime_error(QString("%1 is in use by another program").arg(QDir::toNativeSeparators(source)).toStdString());
    // Built in the target folder itself under another name, so the present master.mdb stays in use
    // until the copy is complete and has been opened as a test.
    const QString building = QDir(folder).filePath("copymasterfromhome.mdb");
    RemoveDatabaseFile(building); // left over from an attempt cut short
    try {
        // A compacted copy, as the folder window has always written it; the
        // program's master is only read.
        CompactReadOnlyDatabaseInto(source, building);
        if (!DatabaseFileOpens(building))
            throw std::runtime_error(
                QString("the copy %1 does not open as a database").arg(QDir::toNativeSeparators(building)).toStdString());
        ReplaceDatabaseFile(building, QDir(folder).filePath("master.mdb"));
    } catch (...) {
        // Also reached when the final replacement fails. The unfinished copy goes, and the error
        // travels on to UseDatabaseFolder, which shows it.
        RemoveDatabaseFile(building);
        throw;
    }
    return true;
}

} // namespace

QString ProgramFolder()
{
    if (!programFolderOverride.isEmpty())
        return programFolderOverride;
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString &folder)
{
    programFolderOverride = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

void installDatabaseFolderDialog(DatabaseFolderDialog *dialog)
{
    currentDialog = dialog ? dialog : &standardDialog;
}

void LocateDatabaseFolder()
{
    AppPath = HomePath;
    // Only AppPath is brought up to date in this case; DatabasePath is neither tested nor changed.
    if (SelectFolderAtStart)
        return;
    if (FileExists(QDir(mdbsFolder(AppPath)).filePath("MASTER.MDB")))
        DatabasePath = withSeparator(mdbsFolder(AppPath));
    else
        AskDatabaseFolder();
}

void AskDatabaseFolder()
{
    DatabaseFolderChosen = true;
    // The user is about to be asked something, so the busy pointer must not stay on over the
    // dialog.
    databaseDisplay().setHourglass(false);
    FolderSelectMode = "DB";
    const QString start = DatabasePath.isEmpty() ? ProgramFolder() : DatabasePath;
    currentDialog->askAndTake(start);
}

void DatabaseFolderDialog::askAndTake(const QString &startFolder)
{
    const QString chosen = chooseFolder(startFolder);
    // An empty answer must not reach UseDatabaseFolder, which would take it as a folder; the
    // program ends here instead.
    if (chosen.isEmpty())
        EndProgram(0, "The choice of the database folder was cancelled");
    UseDatabaseFolder(chosen);
}

MasterCopy UseDatabaseFolder(const QString &chosen)
{
    const QString folder = QDir::cleanPath(chosen);
    MasterCopy result = MasterCopy::Copied;
    try {
        if (!copyProgramMaster(folder))
            result = MasterCopy::NoProgramMaster;
    } catch (const std::exception &e) {
        // The failure is shown but not passed on: the lines below take the folder in all three
        // outcomes, and the caller learns from the result whether a fresh master is there.
        result = MasterCopy::Failed;
        MsgBox(TextByNumber(1963) + QDir::toNativeSeparators(folder) + "\n" + DescribeError(e).description + "\n"
                   + TextByNumber(1964),
               MsgStyle::Exclamation, ProgramTitle());
    }
    DatabasePath = withSeparator(folder);
    DefaultDbFolder = folder;
    // The folder can be chosen before the abstracts database has been opened; then there is no
    // settings row to write to and the choice lives in the globals alone.
    if (RegistryConnection.isOpen())
        recordDefaultDbFolder(folder);
    // Compared without regard to case, so "c:/tavrin/mdbs" counts as the MDBS of "C:/Tavrin" and
    // HomePath becomes the program folder, not its MDBS. ApplyFolderOptions relies on this to tell
    // whether another folder was chosen.
    if (folder.toUpper() == mdbsFolder(ProgramFolder()).toUpper())
        HomePath = ProgramFolder();
    else
        HomePath = folder;
    return result;
}

void RecordDefaultBackupFolder(const QString &folder)
{
    db::Recordset rs;
    openFolderSettings(rs);
    rs.setValue("defaultbk", folder);
    rs.Update();
    rs.Close();
}

FolderSettings ReadFolderSettings()
{
    FolderSettings settings;
    db::Recordset rs;
    openFolderSettings(rs);
    // The table is tested as well as the field, so a Titlebar column in Preferences would not be
    // taken for the title.
    if (TableExists("DBOption", RegistryConnection) && rs.HasField("Titlebar"))
        settings.titleBar = rs.value("Titlebar").toString();
    // All values are fetched while the row is open; the Null fallbacks further down work on these
    // variants after the close.
    const QVariant db = rs.value("defaultdb");
    const QVariant bk = rs.value("defaultbk");
    settings.selectFolder = SettingIsOn(rs.value("SelectFolder"));
    rs.Close();
    DefaultDbFolder = db.isNull() ? DatabasePath : db.toString();
    DefaultBackupFolder = bk.isNull() ? DatabasePath : bk.toString();
    return settings;
}
