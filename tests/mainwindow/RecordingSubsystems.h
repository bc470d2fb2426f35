/*
 * Replaces everything around the main window with one object that keeps a list of calls and lets a
 * test choose the answers. A test sets the answer fields, runs the window's code, and compares
 * `calls` or the remembered values afterwards. The simple commands are recorded right here; those
 * that also return an answer or change program state are in the source file. Plain queries such as
 * GridCell or ProjectNumbers are answered from the fields and leave no entry in the list.
 */
#pragma once
// Every subsystem interface of the main window at once, recording each call
// as "Method(arguments)" in `calls`, with answers a test can set. Installed
// while it lives.

#include "FakeRooms.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>

// Each base is a working fake of one interface, so a method that is not overridden here keeps the
// fake's behaviour and is not recorded.
class RecordingSubsystems : public FakeAbstractCommands,
                            public FakeEntryScreen,
                            public FakeValidationBridge,
                            public FakeCodeLookups,
                            public FakeExchangeWindows,
                            public FakeSearchWindows,
                            public FakeReportCommands,
                            public FakeAdminWindows,
                            public FakeDesktopServices
{
public:
    RecordingSubsystems();
    // Uninstalls the object, so no interface is left pointing to it after its end.
    ~RecordingSubsystems() override;

    // In the order in which they were made. Tests compare the whole list, so it is cleared after
    // any preparation whose calls do not matter.
    QStringList calls;
    // A call whose name is listed here throws std::runtime_error("<name> failed").
    QSet<QString> failing;

    // Answers.
    int saveResult = 1;              // prepFrmSave
    // Refused unless a test says otherwise.
    bool passwordAccepted = false;   // ShowAdminWindow as the gate
    QString loginUser = "ABC";       // ShowLogin
    // Copied to EngineReady by InitEdits; false plays an engine that did not start.
    bool engineStarts = true;        // InitEdits
    // Null by default, and then ShowPreferences changes nothing.
    QString configuredDisplay;       // ShowPreferences sets CurrentConfig.DisplayName to it
    // Empty at first, so every SelectDisplayType fails until a test adds names.
    QStringList displayTypes;        // the entries of cmbDisplay
    // Changed only by a successful SelectDisplayType, or by the test itself.
    QString shownDisplay;            // the entry of cmbDisplay shown

    // The data-entry window's grid and projects.
    int gridRows = 1;
    // Keyed by row and column. It is independent of gridRows, so a test that adds rows has to
    // raise that number too.
    QMap<QPair<int, int>, QString> grid;
    QList<int> projects;
    // Filled by OpenGridLookup; a test can also add a name in upper case to act as if the window
    // were already open.
    QSet<QString> genericLookups; // tags of the generic pick-list windows, upper case

    // AbstractCommands
    void NewAbstract() override { record("NewAbstract"); }
    // A call without arguments is recorded as the bare name, with no parentheses.
    void OpenAbstract() override { record("OpenAbstract"); }
    void CopyAbstract() override { record("CopyAbstract"); }
    void SaveAbstract() override { record("SaveAbstract"); }
    void PrintAbstract() override { record("PrintAbstract"); }
    void RunEdits() override { record("RunEdits"); }
    void CloseButton() override;
    void CloseAbstract() override { record("CloseAbstract"); }
    // Returns saveResult whatever the option; the exit goes on with the default 1 and stops at 3.
    int prepFrmSave(int option) override;
    // The argument is part of the entry, so a test can tell the modes apart: mode 2 gives
    // "BatchCompletionCheck(2)".
    void BatchCompletionCheck(int mode) override { record(QString("BatchCompletionCheck(%1)").arg(mode)); }
    void LoadCritFieldCheck() override { record("LoadCritFieldCheck"); }
    void RecoveryFileRtn(int mode) override { record(QString("RecoveryFileRtn(%1)").arg(mode)); }
    void DeleteAbstract() override { record("DeleteAbstract"); }
    void ViewCriticalFieldsMissing() override { record("ViewCriticalFieldsMissing"); }
    void PrintAbstractAndClose() override { record("PrintAbstractAndClose"); }

    // EntryScreen
    bool IsLoaded() override { return true; }
    // Returns the name last selected, which is null until then.
    QString SelectedDisplayType() override { return shownDisplay; }
    bool SelectDisplayType(const QString &name) override;
    void DoctorQueryCheck() override { record("DoctorQueryCheck"); }
    int GridRows() override { return gridRows; }
    // A cell that was never set reads as a null string, and reading it adds nothing to the grid.
    QString GridCell(int row, int column) override { return grid.value({row, column}); }
    void SetGridCell(int row, int column, const QString &text) override;
    // Only the call is noted; no current row is kept, so nothing can be read back from it.
    void SetGridCurrentRow(int row) override { record(QString("SetGridCurrentRow(%1)").arg(row)); }
    void SetGridCurrentColumn(int column) override { record(QString("SetGridCurrentColumn(%1)").arg(column)); }
    void SetGridTopRow(int row) override { record(QString("SetGridTopRow(%1)").arg(row)); }
    void SetGridHeaderPictures(const QString &up, const QString &down) override;
    void RefreshGrid() override { record("RefreshGrid"); }
    void PrepTxtItem() override { record("PrepTxtItem"); }
    void ShowTextTab(int tab) override { record(QString("ShowTextTab(%1)").arg(tab)); }
    void SetCompletionOptions(bool complete, bool notComplete) override;
    // Gives the list as the test set it; UnselectProjects is recorded but does not empty it.
    QList<int> ProjectNumbers() override { return projects; }
    void UnselectProjects() override { record("UnselectProjects"); }
    void EnableSectionAndConfigLists() override { record("EnableSectionAndConfigLists"); }
    void MiniPrepAbstract() override { record("MiniPrepAbstract"); }

    // ValidationBridge
    void InitEdits(const QString &metafilePath) override;
    void ShowPreferences() override;

    // CodeLookups
    void LoadPromptTables() override;
    // Stays null if the tables were never loaded or no main window existed at the time.
    QString statusAtPromptTables; // the main window's status panel when they are loaded
    void OpenHistology2Lookup(bool fill, bool show, const QString &table) override;
    void OpenHistology3Lookup(bool fill, bool show, const QString &table) override;
    void OpenPSitesLookup(bool fill, bool show, const QString &table) override;
    // Both sides are in upper case, so a table opened as "Site" is also found as "SITE".
    bool HasGenericLookup(const QString &table) override { return genericLookups.contains(table.toUpper()); }
    void OpenGridLookup(const QString &table, bool fill, bool show, const QString &key) override;

    // ExchangeWindows, SearchWindows, ReportCommands
    void ShowExport() override { record("ShowExport"); }
    void ShowImport() override { record("ShowImport"); }
    void ShowDeleteSearch() override { record("ShowDeleteSearch"); }
    void ShowRegistryQuery() override { record("ShowRegistryQuery"); }
    void ShowRQImport() override { record("ShowRQImport"); }
    void ShowDQImport() override { record("ShowDQImport"); }
    void ShowHPImport() override { record("ShowHPImport"); }
    void ShowPrintRange() override { record("ShowPrintRange"); }
    void AccessionRegister() override { record("AccessionRegister"); }
    void PatientIndex() override { record("PatientIndex"); }
    void SelectedCases() override { record("SelectedCases"); }
    void SummaryStatusReport() override { record("SummaryStatusReport"); }
    void MonthlyStatusReport() override { record("MonthlyStatusReport"); }
    void StatusReport() override { record("StatusReport"); }

    // AdminWindows
    void ShowLogin() override;
    void ShowUserWindow() override { record("ShowUserWindow"); }
    // Sets AdminGranted only as the gate and with passwordAccepted; opened in the ordinary way it
    // is just recorded.
    void ShowAdminWindow() override;
    void ShowProjects() override { record("ShowProjects"); }
    void ShowCriticalFields() override { record("ShowCriticalFields"); }
    void ShowDisplayTypes() override { record("ShowDisplayTypes"); }
    void ShowDisplayFields() override { record("ShowDisplayFields"); }
    void ShowRestore() override { record("ShowRestore"); }
    // Recorded apart from the wizard, so the list shows that the folder is asked for first.
    void ShowBackupFolder() override { record("ShowBackupFolder"); }
    // Also remembers whether the registry was still open, which the list of calls cannot show.
    void ShowBackupWizard() override;

    // DesktopServices
    void ShowHelp(int command) override { record(QString("ShowHelp(%1)").arg(command)); }
    void ShowPrinterSetup() override { record("ShowPrinterSetup"); }
    void RunNotepad() override { record("RunNotepad"); }

    // The wizard sees whether the databases were closed before it.
    bool registryOpenAtWizard = true;

private:
    // Every recorded method has to call this before it changes anything, or a call listed in
    // `failing` would leave half its effects behind.
    void record(const QString &call);
};
