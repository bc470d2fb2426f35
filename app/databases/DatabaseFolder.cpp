#include "DatabaseFolder.h"

#include "DataFiles.h"
#include "FileRoutines.h"
#include "DatabaseCatalog.h"
#include "DatabaseDisplay.h"
#include "ProgramState.h"
#include "ProgramEnd.h"
#include "ProgramSettings.h"

#include "Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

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

QString withSeparator(const QString &folder)
{
    return QDir::cleanPath(folder) + '/';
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
    databaseDisplay().setHourglass(false);
    FolderSelectMode = "DB";
    const QString start = DatabasePath.isEmpty() ? ProgramFolder() : DatabasePath;
    const QString chosen = currentDialog->chooseFolder(start);
    if (chosen.isEmpty())
        EndProgram(0, "The choice of the database folder was cancelled");
    const QString folder = QDir::cleanPath(chosen);
    DatabasePath = withSeparator(folder);
    DefaultDbFolder = folder;
    if (folder.toUpper() == mdbsFolder(ProgramFolder()).toUpper())
        HomePath = ProgramFolder();
    else
        HomePath = folder;
}

FolderSettings ReadFolderSettings()
{
    FolderSettings settings;
    db::Recordset rs;
    if (TableExists("DBOption", RegistryConnection)) {
        rs.Open("SELECT * FROM DBOption", RegistryConnection, db::adOpenStatic, db::adLockOptimistic);
        rs.MoveFirst();
        if (rs.HasField("Titlebar"))
            settings.titleBar = rs.value("Titlebar").toString();
    } else {
        rs.Open("SELECT * FROM Preferences", RegistryConnection, db::adOpenStatic, db::adLockOptimistic);
        rs.MoveFirst();
        rs.Find("TVDefault <> 0");
        if (rs.EOF_())
            rs.MoveFirst();
    }
    const QVariant db = rs.value("defaultdb");
    const QVariant bk = rs.value("defaultbk");
    settings.selectFolder = SettingIsOn(rs.value("SelectFolder"));
    rs.Close();
    DefaultDbFolder = db.isNull() ? DatabasePath : db.toString();
    DefaultBackupFolder = bk.isNull() ? DatabasePath : bk.toString();
    return settings;
}
