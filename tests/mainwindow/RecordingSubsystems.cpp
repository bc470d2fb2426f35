/*
 * Stands in for all the subsystems the main window calls, noting the calls and giving the answers
 * a test has set. The constructor installs the one object under every interface and the destructor
 * takes it out again. Most methods go through record() first, which may throw in place of the
 * call, and only then change the program-wide state as the real window or command would be seen to
 * do. A call made to fail is therefore still listed, but has no further effect.
 */
#include "RecordingSubsystems.h"

#include "ProgramState.h"
#include "frmTavrin.h"

#include <QLabel>

#include <stdexcept>

RecordingSubsystems::RecordingSubsystems()
{
    // The object has nine interfaces, so the cast is needed to say which install() overload is
    // meant.
    subsystems::install(static_cast<AbstractCommands *>(this));
    subsystems::install(static_cast<EntryScreen *>(this));
    subsystems::install(static_cast<ValidationBridge *>(this));
    subsystems::install(static_cast<CodeLookups *>(this));
    subsystems::install(static_cast<ExchangeWindows *>(this));
    subsystems::install(static_cast<SearchWindows *>(this));
    subsystems::install(static_cast<ReportCommands *>(this));
    subsystems::install(static_cast<AdminWindows *>(this));
    subsystems::install(static_cast<DesktopServices *>(this));
}

RecordingSubsystems::~RecordingSubsystems()
{
    // A bare nullptr would fit every overload; the cast gives it the type of the interface to
    // clear.
    subsystems::install(static_cast<AbstractCommands *>(nullptr));
    subsystems::install(static_cast<EntryScreen *>(nullptr));
    subsystems::install(static_cast<ValidationBridge *>(nullptr));
    subsystems::install(static_cast<CodeLookups *>(nullptr));
    subsystems::install(static_cast<ExchangeWindows *>(nullptr));
    subsystems::install(static_cast<SearchWindows *>(nullptr));
    subsystems::install(static_cast<ReportCommands *>(nullptr));
    subsystems::install(static_cast<AdminWindows *>(nullptr));
    subsystems::install(static_cast<DesktopServices *>(nullptr));
}

// Adds the call before it can throw, so a failing call is in the list as well. The name is the
// part before the first parenthesis: "prepFrmSave(1)" is looked up in `failing` as "prepFrmSave".
void RecordingSubsystems::record(const QString &call)
{
    calls << call;
    const QString name = call.section('(', 0, 0);
    if (failing.contains(name))
        throw std::runtime_error((name + " failed").toStdString());
}

// Clears the flags of the open abstract, so the code that follows the call sees none open.
void RecordingSubsystems::CloseButton()
{
    record("CloseButton");
    AbstractOpen = false;
    AbstractChanged = false;
    AbstractIsNew = false;
}

int RecordingSubsystems::prepFrmSave(int option)
{
    record(QString("prepFrmSave(%1)").arg(option));
    return saveResult;
}

bool RecordingSubsystems::SelectDisplayType(const QString &name)
{
    // An unknown name is recorded too, but the display shown stays as it was.
    record("SelectDisplayType(" + name + ")");
    if (!displayTypes.contains(name))
        return false;
    shownDisplay = name;
    return true;
}

void RecordingSubsystems::SetGridCell(int row, int column, const QString &text)
{
    // Stored without being recorded, so filling a grid does not swamp the call list; GridCell
    // reads the text back.
    grid[{row, column}] = text;
}

void RecordingSubsystems::SetGridHeaderPictures(const QString &up, const QString &down)
{
    record("SetGridHeaderPictures(" + up + "," + down + ")");
}

void RecordingSubsystems::SetCompletionOptions(bool complete, bool notComplete)
{
    // The flags appear as 1 and 0, for example "SetCompletionOptions(1,0)".
    record(QString("SetCompletionOptions(%1,%2)").arg(complete).arg(notComplete));
}

void RecordingSubsystems::InitEdits(const QString &metafilePath)
{
    record("InitEdits(" + metafilePath + ")");
    FakeValidationBridge::InitEdits(metafilePath); // the fake loads the default configuration
    // Set after the fake has run, so that engineStarts has the last word.
    EngineReady = engineStarts;
}

void RecordingSubsystems::ShowPreferences()
{
    record("ShowPreferences");
    // Only a null string means "leave the setting alone"; an empty one that is not null is written
    // to the configuration.
    if (!configuredDisplay.isNull())
        CurrentConfig.DisplayName = configuredDisplay;
}

void RecordingSubsystems::OpenHistology2Lookup(bool fill, bool show, const QString &table)
{
    record(QString("OpenHistology2Lookup(%1,%2,%3)").arg(fill).arg(show).arg(table));
}

void RecordingSubsystems::OpenHistology3Lookup(bool fill, bool show, const QString &table)
{
    record(QString("OpenHistology3Lookup(%1,%2,%3)").arg(fill).arg(show).arg(table));
}

void RecordingSubsystems::OpenPSitesLookup(bool fill, bool show, const QString &table)
{
    record(QString("OpenPSitesLookup(%1,%2,%3)").arg(fill).arg(show).arg(table));
}

void RecordingSubsystems::OpenGridLookup(const QString &table, bool fill, bool show, const QString &key)
{
    record(QString("OpenGridLookup(%1,%2,%3,%4)").arg(table).arg(fill).arg(show).arg(key));
    // From now on HasGenericLookup finds the table, whatever the case of its name.
    genericLookups << table.toUpper();
}

void RecordingSubsystems::ShowLogin()
{
    record("ShowLogin");
    CurrentUserID = loginUser;
}

void RecordingSubsystems::ShowAdminWindow()
{
    record(QString("ShowAdminWindow(gate=%1)").arg(AdminGateOnly));
    // Access is granted only when the window is opened as a gate and the password is accepted. A
    // refusal leaves AdminGranted as it was and does not reset it.
    if (AdminGateOnly && passwordAccepted)
        AdminGranted = true;
}

void RecordingSubsystems::ShowBackupWizard()
{
    record("ShowBackupWizard");
    // Taken at the moment of the call, since the state after the exit would not show which came
    // first.
    registryOpenAtWizard = RegistryConnection.isOpen();
}

void RecordingSubsystems::LoadPromptTables()
{
    record("LoadPromptTables");
    // Without a main window the remembered status stays unchanged.
    if (frmTavrin *main = MainWindow())
        statusAtPromptTables = main->pnlStatus->text();
}
