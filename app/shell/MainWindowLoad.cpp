/*
 * Carries the main window from its creation to a logged-in, usable state. Form_Load runs two
 * phases: the first finishes a pending upgrade, opens the databases, offers an online upgrade and
 * compares library versions; the second shows the window, loads tables, logs the user in and
 * recovers an unsaved abstract. The order matters, as later steps use the connections, settings
 * and global flags that earlier ones leave behind. EndProgram does not return, so a step that
 * calls it ends the load there.
 */
#include "MainWindowLoad.h"

#include "AbstractRepair.h"
#include "CommandRunner.h"
#include "DatabaseCatalog.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "DataFiles.h"
#include "DataFolderStart.h"
#include "FileRoutines.h"
#include "LibraryVersions.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRParameters.h"
#include "ProgramEnd.h"
#include "ProgramSettings.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Recordset.h"
#include "ShellErrors.h"
#include "Subsystems.h"
#include "TextRoutines.h"
#include "UpgradeClient.h"
#include "VisualRoutines.h"
#include "frmTavrin.h"
#include "frmUpgrade.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <stdexcept>

namespace {

QString upgradeFolder(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("upgrade"));
}

// The part before the first NUL of a library's fixed-length buffer.
QString libraryText(const QByteArray &buffer, int length)
{
    // A buffer without a NUL gives its first length characters in full.
    return QString::fromLatin1(CutAtNull(buffer.left(length)));
}

// A text is older when it sorts before the recorded one, character code by
// character code; a Null record passes.
bool olderThanRecorded(const QString &library, const QVariant &recorded)
{
    // With "0205" recorded, a library reporting "0204" is older, while "0205" or "0206" passes.
    // Spaces around the recorded text are cut off first and do not count.
    return !recorded.isNull() && QString::compare(recorded.toString().trimmed(), library, Qt::CaseSensitive) > 0;
}

[[noreturn]] void endForOldLibrary(const QString &library, const QString &libraryName, const QVariant &recorded)
{
    MsgBox(QStringLiteral("Your dll version %1 of %2 is older than the version (%3) this application has been "
                          "configured to use. Please contact your System Administrator.")
               .arg(library, libraryName, recorded.toString().trimmed()),
           MsgStyle::OKOnly, ProgramTitle());
    EndProgram(1, libraryName + QStringLiteral(" library older than recorded"));
}

// Phase 1: no handler of its own; an error reaches the caller.
void loadPhase1(frmTavrin &window)
{
    const QString stagingVersion = libraryText(ReadStagingVersion(), 10);
    const QString conversionVersion = libraryText(ReadConversionVersion(), 16);
    FinishPendingUpgrade(ProgramFolder());
    window.FixPanels();
    // Set before SetupDatabases, so that the database steps can already open the restore window if
    // they need it.
    openingHooks().showRestoreWindow = [] { subsystems::admin().ShowRestore(); };
    SetupDatabases();
    OpenDatabases();
    // The title bar text of DBOption, where there is one, replaces the program's name.
    const FolderSettings folder = ReadFolderSettings();
    SelectFolderPref = folder.selectFolder;
    if (!folder.titleBar.isEmpty())
        window.setWindowTitle(folder.titleBar);
    // The offer comes before the version check, so an accepted upgrade ends the program before an
    // outdated library can stop it with a message.
    if (AutoUpgradePref)
        OfferOnlineUpgrade();
    CheckLibraryVersions(stagingVersion, conversionVersion, AutoUpgradePref);
}

// Phase 2: every error stops the load; the caller reports it.
void loadPhase2(frmTavrin &window)
{
    window.SetCaptions();
    // Shown before the tables are loaded, so that the status texts of the following steps can be
    // seen.
    window.showMaximized();
    if (!DatabaseFolderChosen)
        ApplyFolderOptions();

    LoadDataFolderLayout();
    subsystems::abstracts().LoadCritFieldCheck();
    AbstractTableCount = 3;
    LoadNAACCRParameters();

    SetStatusText(TextByNumber(531));
    subsystems::lookups().LoadPromptTables();
    DeleteZeroIdAbstracts();
    RepairLastAbstract();
    window.PreloadLookupForms();
    // Cleared first, so that a true value afterwards can only come from this InitEdits. The
    // configuration command is disabled in the menu table and becomes available only here.
    EngineReady = false;
    subsystems::validation().InitEdits(QDir(AppPath).filePath(QStringLiteral("Vetra/") + CurMetafile));
    if (EngineReady)
        window.MenuItem(QStringLiteral("mnuPreferences"))->setEnabled(true);
    // The login window waits for the user, so the busy pointer is taken off for it and set again
    // for the recovery that follows.
    SetDefaultPointer();

    subsystems::admin().ShowLogin();
    // A user logged in under the factory default ID is taken straight to the user window.
    if (CurrentUserID == ReadFactoryDefaultUserIDSetting())
        subsystems::admin().ShowUserWindow();
    SetHourglassPointer();
    window.pnlLogo->show();
    SetStatusText(TextByNumber(360));
    subsystems::abstracts().RecoveryFileRtn(2);
    SetDefaultPointer();
    // A recovered abstract holds unsaved changes: it must not pass for saved.
    if (!AbstractChanged)
        AbstractSaved = true;
}

} // namespace

// Turns a downloaded PATCH.ZZZ into hlsetup.exe and removes the log of the last upgrade. Files
// that are absent are passed over. A file that cannot be replaced or deleted raises an error,
// which leaves Form_Load uncaught because phase 1 runs outside its try block.
void FinishPendingUpgrade(const QString &programFolder)
{
    const QDir folder(upgradeFolder(programFolder));
    const QString patch = ResolveDataFile(folder.filePath(QStringLiteral("PATCH.ZZZ")));
    if (FileExists(patch)) {
        const QString setup = ResolveDataFile(folder.filePath(QStringLiteral("hlsetup.exe")));
        // The old setup program has to go first, because QFile::copy does not overwrite an
        // existing file.
        if (FileExists(setup) && !QFile::remove(setup))
            throw std::runtime_error(QStringLiteral("The setup program %1 cannot be replaced.")
                                         .arg(QDir::toNativeSeparators(setup)).toStdString());
        if (!QFile::copy(patch, folder.filePath(QStringLiteral("hlsetup.exe"))))
            throw std::runtime_error(QStringLiteral("%1 cannot be copied to the setup program.")
                                         .arg(QDir::toNativeSeparators(patch)).toStdString());
    }
    const QString log = ResolveDataFile(folder.filePath(QStringLiteral("hlupgrade.log")));
    if (FileExists(log) && !QFile::remove(log))
        throw std::runtime_error(QStringLiteral("The upgrade log %1 cannot be deleted.")
                                     .arg(QDir::toNativeSeparators(log)).toStdString());
}

void OfferOnlineUpgrade()
{
    const QVersionNumber programVersion(TAVRIN_VERSION_MAJOR, TAVRIN_VERSION_MINOR, TAVRIN_VERSION_PATCH);
    upgrade::UpgradeClient client(ReadUpgradeSourceSetting(), programVersion);
    try {
        client.SetUpgradeFolder(upgradeFolder(ProgramFolder()));
    } catch (const std::exception &error) {
        // A failure to set the folder is shown, but the check for an upgrade is still made.
        MsgBox(DescribeError(error).description, MsgStyle::Critical, ProgramTitle());
    }
    int status = 0;
    try {
        status = client.CheckForUpgrade();
    } catch (const std::exception &) {
        // A failed check stays silent and the start goes on as if there were no upgrade.
        return;
    }
    if (status != upgrade::UpgradeAvailable)
        return;
    QCoreApplication::processEvents();
    SetDefaultPointer();
    frmUpgrade prompt(client, MainWindow());
    prompt.exec();
    // Ends with code 0, as this is a wanted ending. The same flag lets the main window close
    // without its questions.
    if (UpgradeAccepted)
        EndProgram(0, QStringLiteral("online upgrade accepted"));
}

void CheckLibraryVersions(const QString &stagingVersion, const QString &conversionVersion, bool skipFailures)
{
    QVariant stagingRecorded, conversionRecorded;
    try {
        db::Recordset row;
        row.OpenRows(db::RowQuery::of(QStringLiteral("Database_Version")), TempMasterConnection, db::adOpenStatic,
                     db::adLockOptimistic);
        // A master copy without the column records no version, as a Null does.
        if (row.HasField(QStringLiteral("csversion")))
            stagingRecorded = row.value(QStringLiteral("csversion"));
        // Each column is tested separately, so a record with only one of them still has that
        // version checked.
        if (row.HasField(QStringLiteral("naaccrconversionversion")))
            conversionRecorded = row.value(QStringLiteral("naaccrconversionversion"));
        row.Close();
    } catch (const std::exception &) {
        if (!skipFailures)
            throw;
        endForOldLibrary(stagingVersion, QStringLiteral("Collaborative Staging Algorithm"), stagingRecorded);
    }
    // The staging library is compared first. When both are too old, only its message appears,
    // because endForOldLibrary does not return.
    if (olderThanRecorded(stagingVersion, stagingRecorded))
        endForOldLibrary(stagingVersion, QStringLiteral("Collaborative Staging Algorithm"), stagingRecorded);
    if (olderThanRecorded(conversionVersion, conversionRecorded))
        endForOldLibrary(conversionVersion, QStringLiteral("NAACCR Conversion"), conversionRecorded);
}

void frmTavrin::Form_Load()
{
    loadPhase1(*this);
    try {
        loadPhase2(*this);
    } catch (const ProgramEnd &) {
        // An ending asked for during phase 2 goes up with its own exit code and without the error
        // message below.
        throw;
    } catch (const std::exception &error) {
        const ErrorInfo info = DescribeError(error);
        MsgBox(QStringLiteral("Error occurred in MDIFormLoad event.\r\n%1(%2)").arg(info.description).arg(info.number),
               MsgStyle::Critical, ProgramTitle());
        // Left open, the window would run without a layout or a login.
        EndProgram(1, QStringLiteral("the main window's load failed"));
    }
}
