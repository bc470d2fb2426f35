#pragma once
// Small fakes of every interface in Subsystems.h, for the tests,
// benchmarks, showcases and tools that exercise some rooms without the
// others. A fake does the least a room must for the program to go on: it
// opens no window, shows no message and answers as a room with nothing open
// would. A driver installs what it exercises, then calls
// InstallFakesForMissingRooms() for the rest; a test that wants to see a
// call derives from the fake and overrides what it watches.

#include "Subsystems.h"

// Installs a fake for each interface that has no implementation installed;
// what is installed stays. The fakes live until the program ends, so the
// call may be repeated (after a test removed its own objects, for one).
void InstallFakesForMissingRooms();

// No abstract is opened, saved or closed.
class FakeAbstractCommands : public AbstractCommands
{
public:
    void NewAbstract() override {}
    void OpenAbstract() override {}
    void CopyAbstract() override {}
    void SaveAbstract() override {}
    void PrintAbstract() override {}
    void RunEdits() override {}
    void CloseButton() override {}
    void CloseAbstract() override {}
    int prepFrmSave(int option) override;
    void BatchCompletionCheck(int) override {}
    void LoadCritFieldCheck() override {}
    void RecoveryFileRtn(int) override {}
    void DeleteAbstract() override {}
    void ViewCriticalFieldsMissing() override {}
    void PrintAbstractAndClose() override {}
    void xcmdNewAbs_Click() override {}
};

// No window: the grid has only its header row, nothing is selected, and the
// open abstract keeps the projects it was loaded with.
class FakeEntryScreen : public EntryScreen
{
public:
    bool IsLoaded() override { return false; }
    QString SelectedDisplayType() override { return {}; }
    bool SelectDisplayType(const QString &) override { return false; }
    void DoctorQueryCheck() override {}
    void SetValueText(const QString &) override {}
    void PressFieldOk() override {}
    void FocusValueBox() override {}
    int GridRows() override { return 1; }
    QString GridCell(int, int) override { return {}; }
    void SetGridCell(int, int, const QString &) override {}
    void SetGridCurrentRow(int) override {}
    void SetGridCurrentColumn(int) override {}
    void SetGridTopRow(int) override {}
    void SetGridHeaderPictures(const QString &, const QString &) override {}
    void RefreshGrid() override {}
    void PrepTxtItem() override {}
    void ShowTextTab(int) override {}
    void SetCompletionOptions(bool, bool) override {}
    QList<int> ProjectNumbers() override { return {}; }
    void UnselectProjects() override {}
    CompletionChoice CompletionControls() override { return {}; }
    void SetCompletionControls(const CompletionChoice &) override {}
    QList<int> SelectedProjectNumbers() override;
    void EnableSectionAndConfigLists() override {}
    void MiniPrepAbstract() override {}
    void ShowWindow() override {}
    void Hide() override {}
    bool ApplyDisplayType(int) override { return false; }
    void SetAbstractGrid() override {}
    void UpdateGridField(const QString &, const QString &, int) override {}
    void HighLightProjects() override {}
    void RefillProjectList() override {}
    void RefillDisplayTypeList() override {}
    void ShowEditsTab(int) override {}
    bool IsWindowVisible() override { return false; }
    void HideWindow() override {}
    void ClearTextBox() override {}
    int SelectedDisplayId() override { return -1; }
    void RefreshDisplayList() override {}
    bool SelectLoneProject() override { return false; }
    void PrepAbstract() override {}
    void GridClick() override {}
    void FocusGrid() override {}
    void SetEditResultsHeader(const QString &) override {}
    void SetEditMessageList(const QStringList &, int) override {}
    void SetEditNameText(const QString &) override {}
    void SetEditMessageText(const QString &) override {}
    void SetEditFieldList(const QStringList &, int) override {}
    void SetEditDescription(const QString &) override {}
    void SetEditCorrection(const QString &) override {}
    QString EditDescription() override { return {}; }
    QString EditCorrection() override { return {}; }
    int EditHelpTab() override { return 0; }
};

// No engine: the default configuration is loaded, no edit runs and the
// counts of the last run stand.
class FakeValidationBridge : public ValidationBridge
{
public:
    void InitEdits(const QString &metafilePath) override;
    void ShowPreferences() override {}
    void FillConfig(const QString &, const QString &) override {}
    void ClearEditMessages() override {}
    void UpdateEngineField(int, const QString &, int) override {}
    void LoadAbstractIntoEngine(int) override {}
    bool RunFieldEdits(const QString &, int) override { return false; }
    int RunRecordEdits(bool interactive) override;
    void SetCompleteStatus(bool) override {}
    bool SelectEditField(int) override { return false; }
    void AddCriticalMissingMessages(int) override {}
    void ShowEditResults(int) override {}
    void BatchCompletionCheck(int) override {}
    void ClearEngineRecord() override {}
    void ShowEditMessage(int) override {}
    void EditsAction(int) override {}
    QString FirstEditMessage() override { return {}; }
};

// No code tables and no pick lists: every label is empty, no item has a
// prompt table or a staging role.
class FakeCodeLookups : public CodeLookups
{
public:
    void LoadPromptTables() override {}
    void OpenHistology2Lookup(bool, bool, const QString &) override {}
    void OpenHistology3Lookup(bool, bool, const QString &) override {}
    void OpenPSitesLookup(bool, bool, const QString &) override {}
    bool HasGenericLookup(const QString &) override { return false; }
    void OpenGridLookup(const QString &, bool, bool, const QString &) override {}
    bool OpenFieldLookup() override { return false; }
    void HideLookupForms() override {}
    QString VisibleLookupHelpTopic() override { return {}; }
    int LocatePromptTable(int) override { return -1; }
    int PromptFirst() override { return -1; }
    int PromptCount() override { return -1; }
    QString PromptCode(int) override { return {}; }
    QString PromptLabel(int) override { return {}; }
    QString GetPromptLabel(int, const QString &) override { return {}; }
    QString GetCodeLabel(const QString &, const QString &) override { return {}; }
    QString GetPrimarySiteLabel(const QString &) override { return {}; }
    QString GetHistologyICDO2Label(const QString &, const QString &) override { return {}; }
    QString GetHistologyICDO3Label(const QString &, const QString &) override { return {}; }
    QString GetCountyLabel(const QString &, const QString &) override { return {}; }
    QString GetPlaceOfBirthLabel(const QString &) override { return {}; }
    QString GetPlaceOfDeathLabel(const QString &) override { return {}; }
    QString SurgeryTableForSite(const QString &, const QString &) override { return {}; }
    void ShowSurgeryCodeTable(const QString &) override {}
    QString ComputeCollaborativeStage() override { return {}; }
    void ComputeStagingFromEntry() override {}
    void RecomputeStagingForSave() override {}
    bool IsSurgeryCodeItem(int) override { return false; }
    bool IsCsDerivedItem(int) override { return false; }
    bool IsCsInputItem(int) override { return false; }
    QString CsDisplayText(int, QString &) override { return {}; }
    void ShowCsSchemaTable(const QString &, const QString &, int) override {}
};

class FakeExchangeWindows : public ExchangeWindows
{
public:
    void ShowExport() override {}
    void ShowImport() override {}
};

// No window: the Open command finds no abstract chosen.
class FakeSearchWindows : public SearchWindows
{
public:
    void ShowAbsSearch() override {}
    void ShowDeleteSearch() override {}
    void ShowRegistryQuery() override {}
    void ShowRQImport() override {}
    void ShowDQImport() override {}
    void ShowHPImport() override {}
    void ShowDoctorSearch() override {}
};

class FakeReportCommands : public ReportCommands
{
public:
    void ShowPrintRange() override {}
    void ShowAbstractPrintReport() override {}
    void AccessionRegister() override {}
    void PatientIndex() override {}
    void SelectedCases() override {}
    void SummaryStatusReport() override {}
    void MonthlyStatusReport() override {}
    void StatusReport() override {}
    void ShowTransmittalReport(const QString &, const ExportLogRow &) override {}
};

// No users table: the login takes the factory-default user; the
// administrator gate stays shut and no folder window is offered.
class FakeAdminWindows : public AdminWindows
{
public:
    void ShowLogin() override;
    void ShowUserWindow() override {}
    void ShowAdminWindow() override {}
    void ShowProjects() override {}
    void ShowCriticalFields() override {}
    void ShowDisplayTypes() override {}
    void ShowDisplayFields() override {}
    void ShowRestore() override {}
    void ShowBackupFolder() override {}
    bool ShowDatabaseFolder() override { return false; }
    void ShowBackupWizard() override {}
};

class FakeDesktopServices : public DesktopServices
{
public:
    void ShowHelp(int) override {}
    void ShowHelpContext(int) override {}
    void ShowPrinterSetup() override {}
    void RunNotepad() override {}
};
