/*
 * Gives the few fake answers that depend on the state of the program, and puts the fakes in place.
 * The fakes share no data of their own: they read and set program-wide variables such as
 * AbstractOpen, ProjectFlags, CurrentConfig and CurrentUserID, so a test steers them by setting
 * those. InitEdits reads through RegistryConnection, which has to be open by then. The installer
 * asks subsystems::missing() what is still empty and fills only that.
 */
#include "FakeRooms.h"

#include "ConfigSettings.h"
#include "ProgramSettings.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "VisualRoutines.h"

#include <QLabel>
#include <QWidget>

int FakeAbstractCommands::prepFrmSave(int)
{
    // 2: no abstract to save; 1: nothing changed; 3: a fake cannot save, so
    // the changes are kept.
    if (!AbstractOpen)
        return 2;
    // A new abstract counts as unsaved even when nothing was typed, so it gives 3 and not 1.
    if (!AbstractChanged && !AbstractIsNew)
        return 1;
    return 3;
}

QList<int> FakeEntryScreen::SelectedProjectNumbers()
{
    QList<int> selected;
    // The index is the project number and -1 marks a selected one; entry 0 is passed over. Flags
    // {-1, 0, -1} give the list {2}.
    for (int p = 1; p < int(ProjectFlags.size()); ++p)
        if (ProjectFlags[p] == -1)
            selected << p;
    return selected;
}

// The default configuration, so that the exit sequence knows the one in
// use; EngineReady stays false.
void FakeValidationBridge::InitEdits(const QString &)
{
    db::Recordset row;
    row.OpenRows(db::RowQuery::of(QStringLiteral("Preferences"), QStringLiteral("TVDefault <> 0")), RegistryConnection,
                 db::adOpenStatic, db::adLockReadOnly);
    // With no default row, CurrentConfig stays as it was.
    if (row.EOF_())
        return;
    CurrentConfig.ConfigName = row.value(QStringLiteral("ConfigName")).toString();
    if (row.HasField(QStringLiteral("DisplayName")))
        CurrentConfig.DisplayName = row.value(QStringLiteral("DisplayName")).toString();
    if (row.HasField(QStringLiteral("EditSetName")))
        CurrentConfig.EditSetName = row.value(QStringLiteral("EditSetName")).toString();
    TakeConfigSettings(row);
}

int FakeValidationBridge::RunRecordEdits(bool) { return EditErrorCount; }

void FakeAdminWindows::ShowLogin()
{
    // Set before the window is looked for, so the user is known even when no main window is
    // loaded.
    CurrentUserID = ReadFactoryDefaultUserIDSetting();
    if (QWidget *main = FindLoadedForm(QStringLiteral("frmTavrin")))
        if (auto *panel = main->findChild<QLabel *>(QStringLiteral("pnlUserID")))
            panel->setText(CurrentUserID);
}

void InstallFakesForMissingRooms()
{
    static FakeAbstractCommands abstracts;
    static FakeEntryScreen entry;
    static FakeValidationBridge validation;
    static FakeCodeLookups lookups;
    static FakeExchangeWindows exchange;
    static FakeSearchWindows search;
    static FakeReportCommands reports;
    static FakeAdminWindows admin;
    static FakeDesktopServices desktop;
    const QStringList missing = subsystems::missing();
    // The names passed below must match those that missing() reports, or the fake is silently left
    // out. The parameter is auto so that install() sees the fake's own class.
    const auto fill = [&missing](const char *name, auto *fake) {
        if (missing.contains(QLatin1String(name)))
            subsystems::install(fake);
    };
    fill("AbstractCommands", &abstracts);
    fill("EntryScreen", &entry);
    fill("ValidationBridge", &validation);
    fill("CodeLookups", &lookups);
    fill("ExchangeWindows", &exchange);
    fill("SearchWindows", &search);
    fill("ReportCommands", &reports);
    fill("AdminWindows", &admin);
    fill("DesktopServices", &desktop);
}
