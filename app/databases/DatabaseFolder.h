#pragma once
// Which folder holds the databases: the program folder's MDBS unless its
// master database is missing or the user asks to choose at every start.

#include <QString>

// The folder the program runs from (set by tests to a folder of their own).
QString ProgramFolder();
void SetProgramFolder(const QString &folder); // empty: the executable's folder

// The question for the data folder. The program installs the folder window
// of the administration; without it a standard folder dialog asks; tests
// script it.
class DatabaseFolderDialog
{
public:
    virtual ~DatabaseFolderDialog() = default;
    // The chosen folder, or an empty text when the user cancelled.
    virtual QString chooseFolder(const QString &startFolder) = 0;
    // Asks and takes the answer: by default the folder of chooseFolder goes
    // to UseDatabaseFolder and a cancel ends the program (ProgramEnd). A
    // window that takes the folder itself overrides this.
    virtual void askAndTake(const QString &startFolder);
};
// Installs the dialog used from now on (nullptr: the standard one). The caller keeps ownership.
void installDatabaseFolderDialog(DatabaseFolderDialog *dialog);

// AppPath := HomePath; DatabasePath := AppPath's MDBS when it holds
// MASTER.MDB, else the folder asked for. With SelectFolderAtStart set,
// DatabasePath keeps the folder chosen before.
void LocateDatabaseFolder();
// Asks for the data folder (mode "DB") through the installed question. OK
// takes the folder as UseDatabaseFolder does; Cancel ends the program
// (ProgramEnd).
void AskDatabaseFolder();

// What became of the program's master when a data folder was taken.
enum class MasterCopy {
    Copied,          // the folder holds a fresh copy of the program's master
    NoProgramMaster, // the program folder's MDBS holds no master: nothing to copy
    Failed,          // the copy failed (shown); the folder keeps its own master
};
// Takes `chosen` as the data folder (the OK of the folder question in mode
// "DB"): a complete, compacted copy of the program's master (MDBS/MASTER.MDB
// of the program folder, only read) is written beside as
// "copymasterfromhome.mdb" (a leftover of that name removed first), checked
// whole and renamed
// to the folder's "master.mdb", replacing the one there; then DatabasePath,
// DefaultDbFolder and HomePath (the program folder when the choice is its
// MDBS, else the chosen folder) are set, and while an abstracts database is
// open its folder settings (DBOption, else the default configuration)
// record the folder in defaultdb. A copy that fails leaves the folder's own
// master as it was and says so (texts 1963, 1964); the folder is taken all
// the same, and whoever needs a master there tests for it.
MasterCopy UseDatabaseFolder(const QString &chosen);

// Records `folder` as the default backup folder (defaultbk) in the folder
// settings of the open abstracts database (the same row as defaultdb).
void RecordDefaultBackupFolder(const QString &folder);

// The folder settings of the open abstracts database: DBOption, or the
// default Preferences row (the first row without one) where there is no
// DBOption. Sets DefaultDbFolder and DefaultBackupFolder (the data folder
// where Null) and returns the rest.
struct FolderSettings {
    bool selectFolder = false; // SelectFolder: ask for the data folder at every start
    QString titleBar;          // DBOption.Titlebar, empty where there is none
};
FolderSettings ReadFolderSettings();
