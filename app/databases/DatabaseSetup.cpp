/*
 * Prepares a data folder so that its databases can be opened afterwards. SetupDatabases locates
 * the folder and has the user pick another while the master is missing or busy, then
 * setUpFromMaster does the work in a fixed order. It makes a working copy of the master, connects
 * TempMasterConnection to it, reads settings and language from it, and creates the databases that
 * do not exist. Results are left in program-wide variables, and TempMasterConnection is still open
 * on return. Paths are built from DatabasePath at each use, so another attempt works on the folder
 * chosen last.
 */
#include "DatabaseSetup.h"

#include "DataFiles.h"
#include "FileRoutines.h"
#include "DatabaseCatalog.h"
#include "DatabaseCreation.h"
#include "DatabaseDisplay.h"
#include "DatabaseFolder.h"
#include "ProgramSettings.h"
#include "ProgramState.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "PatientFiles.h"
#include "ProgramTitle.h"
#include "QtTranslations.h"
#include "VisualRoutines.h"

#include "Catalog.h"
#include "Recordset.h"
#include "modGlobals.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

// Values of LANGINDEX. Only 1034 is tested for later on; any other stored number gets the US
// English locale and the English help file.
constexpr int English = 1033;
constexpr int Spanish = 1034;

QString masterFile() { return ResolveDataFile(DatabasePath + "master.mdb"); }
QString masterCopyFile() { return ResolveDataFile(DatabasePath + "tempmaster.mdb"); }

// The master is in use while the classic lock file lies beside it or another
// program holds it open (SQLite's lock): a copy taken then could miss or
// tear its latest changes. A journal file merely lying beside it says nothing.
bool masterInUse()
{
    return FileExists(DatabasePath + "master.ldb") || db::fileInUse(masterFile());
}

// Replaces the working copy. The old one has to go first because QFile::copy does not overwrite an
// existing target.
void copyMaster()
{
    const QString target = masterCopyFile();
    if (!RemoveDatabaseFile(target))
        throw std::runtime_error(QString("%1 cannot be replaced").arg(QDir::toNativeSeparators(target)).toStdString());
    QFile source(masterFile());
    if (!source.copy(target))
        throw std::runtime_error(QString("%1 cannot be copied to %2: %3")
                                     .arg(QDir::toNativeSeparators(source.fileName()),
                                          QDir::toNativeSeparators(target), source.errorString())
                                     .toStdString());
    // The copy takes the master's rights; it is written to, and kept like the other databases.
    QString error;
    if (!PatientFiles::restrict(target, &error))
        throw std::runtime_error(error.toStdString());
}

void connectMasterCopy()
{
    // A second attempt, or an earlier setup, may have left the connection open; it is closed
    // before the variable takes the new one.
    if (!TempMasterConnection.isNull() && TempMasterConnection.isOpen())
        TempMasterConnection.Close();
    TempMasterConnection = ConnectionManager->Connect("Data Source=" + masterCopyFile(), hl::hlModeReadWrite, 20, 0);
}

// The default configuration of the master copy.
void readMasterPreferences()
{
    db::Recordset rs;
    rs.OpenRows(db::RowQuery::of("Preferences", "TVDefault <> 0"), TempMasterConnection, db::adOpenStatic,
                db::adLockOptimistic);
    // A column the master lacks reads as off: FieldExists is asked first, and rs.value is not
    // reached when it says no.
    auto read = [&](const QString &column) {
        return FieldExists(column, "Preferences", TempMasterConnection) && SettingIsOn(rs.value(column));
    };
    DBProtectPref = read("DBProtect");
    // The one setting decides both label and column: on gives "PID" over column PID, off gives
    // "SSN" over column SOCSEC. The two must change together.
    UsePID = read("PID");
    PIDLabel = UsePID ? "PID" : "SSN";
    PIDColumn = UsePID ? "PID" : "SOCSEC";
    AutoUpgradePref = read("AutoUpgrade");
    rs.Close();
}

// The version row of the master copy; returns the language.
int readMasterVersionRow()
{
    int language = English;
    db::Recordset rs;
    rs.OpenRows(db::RowQuery::of("Database_Version"), TempMasterConnection, db::adOpenStatic, db::adLockOptimistic);
    // An empty version table gets a row with 1033 and COMPACT 0. It is written to the working
    // copy, so the master itself stays unchanged.
    if (rs.EOF_()) {
        rs.AddNew();
        rs.setValue("LANGINDEX", English);
        rs.setValue("COMPACT", 0);
        rs.Update();
        CompactFlag = false;
        SuppressInitFlag = true;
    } else {
        // A value that is not a number, Null included, leaves ok false and falls back to 1033.
        bool ok = false;
        const int stored = rs.value("LANGINDEX").toInt(&ok);
        language = ok ? qint16(stored) : English;
        CompactFlag = SettingIsOn(rs.value("COMPACT"));
        // A missing SuppressInit column counts as on, unlike the preferences above, where a
        // missing column counts as off.
        SuppressInitFlag = FieldExists("SuppressInit", "Database_Version", TempMasterConnection)
                               ? SettingIsOn(rs.value("SuppressInit"))
                               : true;
    }
    rs.Close();
    return language;
}

// Puts the program-wide state back to no abstract open. AbstractLoading is left true here; nothing
// in this file clears it.
void resetAbstractState()
{
    CurrentAbsRefID = 0;
    AbstractIsNew = false;
    SetModified(false);
    AbstractSaved = false;
    CurTextItemNo = 0;
    AbstractOpen = false;
    AbstractLoading = true;
}

void createMissingDatabases()
{
    // Without the abstracts database the whole set is made anew: code-values and control files
    // already present are removed, so that all three come from the same master. If only one of
    // those two is missing, the tests further down create just that one.
    if (!FileExists(RegistryDbFile)) {
        RemoveDatabaseFile(CatvalsDbFile);
        RemoveDatabaseFile(ControlDbFile);
        DatabaseDisplay &display = databaseDisplay();
        display.setHourglass(true);
        display.showWaitBox(TextByNumber(1942));
        display.setStatus(TextByNumber(1733));
        CreateDatabaseFromMaster("Tavrin");
        letEventsRun();
        display.setStatus(TextByNumber(1735));
        CreateDatabaseFromMaster("Catvals");
        letEventsRun();
        display.setStatus(TextByNumber(1736));
        CreateDatabaseFromMaster("Control");
        letEventsRun();
        display.setHourglass(false);
        display.closeWaitBox();
    }
    if (!FileExists(CatvalsDbFile))
        CreateDatabaseFromMaster("Catvals");
    if (!FileExists(ControlDbFile))
        CreateDatabaseFromMaster("Control");
    // The paths were first resolved before these files existed, so they are looked up again to
    // name the files as they now lie in the folder.
    ResolveDatabaseFiles();
}

// The order matters: createMissingDatabases tests the paths resolved first, the readers need the
// connected copy, and the language is set before the creation shows its texts.
void setUpFromMaster()
{
    ResolveDatabaseFiles();
    copyMaster();
    connectMasterCopy();
    readMasterPreferences();
    const int language = readMasterVersionRow();
    TextLanguage = language;
    LanguageID = language;
    UseQtTranslations(language);
    ConnectionManager->SetLocale(language == Spanish ? hl::iSpanishGeneral : hl::iUSEnglish);
    // One Qt Help file per language of the program.
    HelpFile = QDir(AppPath).filePath(language == Spanish ? "HLHELP/tavrin-es.qch"
                                                          : "HLHELP/tavrin-en.qch");
    resetAbstractState();
    createMissingDatabases();
}

} // namespace

// The names are appended directly to DatabasePath, which must therefore end in a separator.
void ResolveDatabaseFiles()
{
    CatvalsDbFile = ResolveDataFile(DatabasePath + "CATVALS.MDB");
    RegistryDbFile = ResolveDataFile(DatabasePath + "TAVRIN.MDB");
    ControlDbFile = ResolveDataFile(DatabasePath + "CONTROL.MDB");
}

void SetupDatabases()
{
    HomePath = ProgramFolder();
    LocateDatabaseFolder();
    // Clears away a copy left by an earlier run. The result is not checked here; copyMaster tries
    // again and throws if the file will not go.
    RemoveDatabaseFile(masterCopyFile());

    bool folderAsked = false; // arms the restart
    bool restartUsed = false; // it runs at most once
    for (;;) {
        try {
            while (!FileExists(DatabasePath + "master.mdb")) {
                MsgBox(TextByNumber(1713), MsgStyle::OKOnly, ProgramTitle());
                AskDatabaseFolder();
                folderAsked = true;
            }
            // Tested once per pass. If the folder picked here has no master.mdb, the copy in
            // setUpFromMaster fails and the restart leads back to the test above.
            if (masterInUse()) {
                MsgBox("Database in use; select another database or cancel", MsgStyle::OKOnly, ProgramTitle());
                AskDatabaseFolder();
                folderAsked = true;
            }
            setUpFromMaster();
            return;
        } catch (const std::exception &) {
            // For example, after a folder was asked for, the first failure sets restartUsed and
            // loops, and a second one is rethrown. When no folder was asked for, the first failure
            // already goes to the caller.
            if (!folderAsked || restartUsed)
                throw;
            restartUsed = true;
        }
    }
}
