// The stand-ins of Subsystems.h: the least each subsystem must do for the
// program to start, run and end cleanly before its own code is installed.
// A window that is not there yet says so (NotAvailableYet); a command that
// needs an open abstract finds none, since no stand-in opens one.
// They find the main window by its name, so that the rooms below the shell
// can link them without the shell itself.

#include "Subsystems.h"

#include "ConfigSettings.h"
#include "LibraryVersions.h"
#include "NaaccrConverter.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "PrinterSetupDialog.h"
#include "ProgramPrinter.h"
#include "ProgramSettings.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Recordset.h"
#include "StagingCalls.h"
#include "VisualRoutines.h"

#include <QLabel>

void NotAvailableYet()
{
    MsgBox(TextByNumber(1962), MsgStyle::Information, ProgramTitle());
}

void InstallLibraryStandIns()
{
    // The staging library, csdllvb in the program's folder, read at the
    // first call; a missing library or function is reported by name.
    if (!StagingVersionReader)
        StagingVersionReader = [] { return staging::ReadVersion(10); };
    if (!ConversionVersionReader)
        ConversionVersionReader = [] {
            const nconv::DllInfo info = nconv::hlGet_nconv_dll_info();
            return QByteArray(info.version, sizeof info.version);
        };
}

namespace {

void noCurrentAbstract()
{
    MsgBox(TextByNumber(521), MsgStyle::Information, ProgramTitle());
}

void needsOpenAbstract()
{
    if (AbstractOpen)
        NotAvailableYet();
    else
        noCurrentAbstract();
}

} // namespace

// ---- Abstract lifecycle ------------------------------------------------
void AbstractCommands::NewAbstract() { NotAvailableYet(); }
void AbstractCommands::OpenAbstract() { NotAvailableYet(); }
void AbstractCommands::CopyAbstract() { needsOpenAbstract(); }
void AbstractCommands::SaveAbstract() { needsOpenAbstract(); }
void AbstractCommands::PrintAbstract() { needsOpenAbstract(); }
// cmdEdits: the record edits of the open abstract, run by the validation bridge.
void AbstractCommands::RunEdits()
{
    if (!AbstractOpen) {
        MsgBox(TextByNumber(521), MsgStyle::Critical, QStringLiteral("Vetra"));
        return;
    }
    subsystems::validation().LoadAbstractIntoEngine(-1);
    subsystems::validation().RunRecordEdits(true);
    subsystems::entry().ShowEditsTab(1);
    subsystems::entry().FocusValueBox();
}
void AbstractCommands::CloseButton() { CloseAbstract(); }
void AbstractCommands::CloseAbstract() {}

int AbstractCommands::prepFrmSave(int option)
{
    if (!AbstractOpen)
        return 2;
    if (!AbstractChanged && !AbstractIsNew)
        return 1;
    return 3; // nothing here can save: keep the changes
}

// The check runs the engine: the validation bridge does it.
void AbstractCommands::BatchCompletionCheck(int mode) { subsystems::validation().BatchCompletionCheck(mode); }

void AbstractCommands::LoadCritFieldCheck() {}
void AbstractCommands::RecoveryFileRtn(int mode) {}
void AbstractCommands::DeleteAbstract() { needsOpenAbstract(); }
void AbstractCommands::ViewCriticalFieldsMissing() { needsOpenAbstract(); }
void AbstractCommands::PrintAbstractAndClose() { needsOpenAbstract(); }
void AbstractCommands::xcmdNewAbs_Click() { NotAvailableYet(); }

// ---- Data-entry window -------------------------------------------------
bool EntryScreen::IsLoaded() { return false; }
QString EntryScreen::SelectedDisplayType() { return QString(); }
bool EntryScreen::SelectDisplayType(const QString &name) { return false; }
void EntryScreen::DoctorQueryCheck()
{
    const bool physicianField = AbstractOpen && CurrentLayout && CurFieldIndex >= 1
                                && CurFieldIndex <= CurrentLayout->FieldsCount()
                                && CurrentLayout->FieldType(CurFieldIndex).startsWith(QLatin1Char('F'));
    if (!physicianField) {
        subsystems::search().ShowDoctorSearch();
        return;
    }
    CurFieldValue.clear();
    DoctorQueryActive = true;
    subsystems::search().ShowDoctorSearch();
    DoctorQueryActive = false;
    // Closed without a choice: nothing typed before is accepted unasked.
    if (CurFieldValue.isEmpty())
        return;
    SetGridCell(CurGridRow, 1, CurFieldValue);
    PressFieldOk();
}
void EntryScreen::SetValueText(const QString &text) {}
void EntryScreen::PressFieldOk() {}
void EntryScreen::FocusValueBox() {}
int EntryScreen::GridRows() { return 1; }
QString EntryScreen::GridCell(int row, int column) { return QString(); }
void EntryScreen::SetGridCell(int row, int column, const QString &text) {}
void EntryScreen::SetGridCurrentRow(int row) {}
void EntryScreen::SetGridCurrentColumn(int column) {}
void EntryScreen::SetGridTopRow(int row) {}
void EntryScreen::SetGridHeaderPictures(const QString &upPicture, const QString &downPicture) {}
void EntryScreen::RefreshGrid() {}
void EntryScreen::PrepTxtItem() {}
void EntryScreen::ShowTextTab(int tab) {}
void EntryScreen::SetCompletionOptions(bool complete, bool notComplete) {}
QList<int> EntryScreen::ProjectNumbers() { return {}; }
EntryScreen::CompletionChoice EntryScreen::CompletionControls() { return {}; }
void EntryScreen::SetCompletionControls(const CompletionChoice &choice) {}
// Without the window the open abstract keeps the projects it was loaded with.
QList<int> EntryScreen::SelectedProjectNumbers()
{
    QList<int> selected;
    for (int p = 1; p < int(ProjectFlags.size()); ++p)
        if (ProjectFlags[p] == -1)
            selected << p;
    return selected;
}
void EntryScreen::UnselectProjects() {}
void EntryScreen::EnableSectionAndConfigLists() {}
void EntryScreen::MiniPrepAbstract() {}
void EntryScreen::ShowWindow() {}
void EntryScreen::Hide() {}
bool EntryScreen::ApplyDisplayType(int displayId) { return false; }
void EntryScreen::SetAbstractGrid() {}
void EntryScreen::UpdateGridField(const QString &value, const QString &itemNumber, int fieldIndex) {}
void EntryScreen::HighLightProjects() {}
void EntryScreen::RefillProjectList() {}
void EntryScreen::RefillDisplayTypeList() {}
void EntryScreen::ShowEditsTab(int tab) {}
bool EntryScreen::IsWindowVisible() { return false; }
void EntryScreen::HideWindow() {}
void EntryScreen::ClearTextBox() {}
int EntryScreen::SelectedDisplayId() { return -1; }
void EntryScreen::RefreshDisplayList() {}
bool EntryScreen::SelectLoneProject() { return false; }
void EntryScreen::PrepAbstract() {}
void EntryScreen::GridClick() {}
void EntryScreen::FocusGrid() {}
// Without the entry window there is no results panel to fill.
void EntryScreen::SetEditResultsHeader(const QString &caption) {}
void EntryScreen::SetEditMessageList(const QStringList &entries, int selected) {}
void EntryScreen::SetEditNameText(const QString &text) {}
void EntryScreen::SetEditMessageText(const QString &text) {}
void EntryScreen::SetEditFieldList(const QStringList &lines, int selected) {}
void EntryScreen::SetEditDescription(const QString &text) {}
void EntryScreen::SetEditCorrection(const QString &text) {}
QString EntryScreen::EditDescription() { return QString(); }
QString EntryScreen::EditCorrection() { return QString(); }
int EntryScreen::EditHelpTab() { return 0; }

// ---- Validation bridge -------------------------------------------------
// Without the engine: only the default configuration is loaded, so that the
// exit sequence knows the configuration in use. EngineReady stays false.
void ValidationBridge::InitEdits(const QString &metafilePath)
{
    db::Recordset row;
    row.OpenRows(db::RowQuery::of(QStringLiteral("Preferences"), QStringLiteral("TVDefault <> 0")), RegistryConnection,
                 db::adOpenStatic, db::adLockReadOnly);
    if (row.EOF_())
        return;
    CurrentConfig.ConfigName = row.value(QStringLiteral("ConfigName")).toString();
    if (row.HasField(QStringLiteral("DisplayName")))
        CurrentConfig.DisplayName = row.value(QStringLiteral("DisplayName")).toString();
    if (row.HasField(QStringLiteral("EditSetName")))
        CurrentConfig.EditSetName = row.value(QStringLiteral("EditSetName")).toString();
    TakeConfigSettings(row);
}

void ValidationBridge::ShowPreferences() { NotAvailableYet(); }
// Without the engine there is nothing to load, no message list and no record.
void ValidationBridge::FillConfig(const QString &configName, const QString &defaultColumn) {}
void ValidationBridge::ClearEditMessages() {}
void ValidationBridge::UpdateEngineField(int fieldIndex, const QString &value, int mode) {}
void ValidationBridge::LoadAbstractIntoEngine(int mode) {}
bool ValidationBridge::RunFieldEdits(const QString &value, int type) { return false; }
// Without the engine no edit runs: the counts of the last run stand.
int ValidationBridge::RunRecordEdits(bool interactive) { return EditErrorCount; }
void ValidationBridge::SetCompleteStatus(bool complete) {}
bool ValidationBridge::SelectEditField(int fieldIndex) { return false; }
void ValidationBridge::AddCriticalMissingMessages(int projectCount) {}
void ValidationBridge::ShowEditResults(int resultType) {}
void ValidationBridge::BatchCompletionCheck(int mode)
{
    if (mode == 0)
        NotAvailableYet();
}
void ValidationBridge::ClearEngineRecord() {}
void ValidationBridge::ShowEditMessage(int n) {}
void ValidationBridge::EditsAction(int code) {}
QString ValidationBridge::FirstEditMessage() { return QString(); }

// ---- Code lookups ------------------------------------------------------
void CodeLookups::LoadPromptTables() {}
void CodeLookups::OpenHistology2Lookup(bool fill, bool show, const QString &table) {}
void CodeLookups::OpenHistology3Lookup(bool fill, bool show, const QString &table) {}
void CodeLookups::OpenPSitesLookup(bool fill, bool show, const QString &table) {}
bool CodeLookups::HasGenericLookup(const QString &table) { return false; }
void CodeLookups::OpenGridLookup(const QString &table, bool fill, bool show, const QString &key) {}
bool CodeLookups::OpenFieldLookup() { return false; }
void CodeLookups::HideLookupForms() {}
QString CodeLookups::VisibleLookupHelpTopic() { return QString(); }
int CodeLookups::LocatePromptTable(int itemNo) { return 0; }
int CodeLookups::PromptFirst() { return -1; }
int CodeLookups::PromptCount() { return -1; }
QString CodeLookups::PromptCode(int entry) { return QString(); }
QString CodeLookups::PromptLabel(int entry) { return QString(); }
QString CodeLookups::GetPromptLabel(int itemNo, const QString &code) { return QString(); }
QString CodeLookups::GetCodeLabel(const QString &table, const QString &code) { return QString(); }
QString CodeLookups::GetPrimarySiteLabel(const QString &code) { return QString(); }
QString CodeLookups::GetHistologyICDO2Label(const QString &code, const QString &behaviour) { return QString(); }
QString CodeLookups::GetHistologyICDO3Label(const QString &code, const QString &behaviour) { return QString(); }
QString CodeLookups::GetCountyLabel(const QString &county, const QString &state) { return QString(); }
QString CodeLookups::GetPlaceOfBirthLabel(const QString &code) { return QString(); }
QString CodeLookups::GetPlaceOfDeathLabel(const QString &code) { return QString(); }
QString CodeLookups::SurgeryTableForSite(const QString &site, const QString &histology) { return QString(); }
void CodeLookups::ShowSurgeryCodeTable(const QString &table) { NotAvailableYet(); }
QString CodeLookups::ComputeCollaborativeStage() { return QString(); }
void CodeLookups::ComputeStagingFromEntry() { NotAvailableYet(); }
void CodeLookups::RecomputeStagingForSave() {}
bool CodeLookups::IsSurgeryCodeItem(int itemNo) { return false; }
bool CodeLookups::IsCsDerivedItem(int itemNo) { return false; }
bool CodeLookups::IsCsInputItem(int itemNo) { return false; }
QString CodeLookups::CsDisplayText(int itemNo, QString &code) { return QString(); }
void CodeLookups::ShowCsSchemaTable(const QString &site, const QString &histology, int table) { NotAvailableYet(); }

// ---- Export and import, search, reports --------------------------------
void ExchangeWindows::ShowExport() { NotAvailableYet(); }
void ExchangeWindows::ShowImport() { NotAvailableYet(); }

// Until the find window is there: the id typed into an input box, taken
// only when it is a whole number above 0.
void SearchWindows::ShowAbsSearch()
{
    const QString typed = InputBox(TextByNumber(152).trimmed(), TextByNumber(145)).trimmed();
    bool number = false;
    const qint32 id = typed.toInt(&number);
    if (number && id > 0)
        CurrentAbsRefID = id;
}
void SearchWindows::ShowDeleteSearch() { NotAvailableYet(); }
void SearchWindows::ShowRegistryQuery() { NotAvailableYet(); }
void SearchWindows::ShowRQImport() { NotAvailableYet(); }
void SearchWindows::ShowDQImport() { NotAvailableYet(); }
void SearchWindows::ShowHPImport() { NotAvailableYet(); }
void SearchWindows::ShowDoctorSearch() { NotAvailableYet(); }

void ReportCommands::ShowPrintRange() { NotAvailableYet(); }
void ReportCommands::ShowAbstractPrintReport() { NotAvailableYet(); }
void ReportCommands::AccessionRegister() { NotAvailableYet(); }
void ReportCommands::PatientIndex() { NotAvailableYet(); }
void ReportCommands::SelectedCases() { NotAvailableYet(); }
void ReportCommands::SummaryStatusReport() { NotAvailableYet(); }
void ReportCommands::MonthlyStatusReport() { NotAvailableYet(); }
void ReportCommands::StatusReport() { NotAvailableYet(); }
void ReportCommands::ShowTransmittalReport(const QString &, const ExportLogRow &) { NotAvailableYet(); }

// ---- Administration ----------------------------------------------------
// Without the users table and its login window: the factory-default user.
void AdminWindows::ShowLogin()
{
    CurrentUserID = ReadFactoryDefaultUserIDSetting();
    if (QWidget *main = FindLoadedForm(QStringLiteral("frmTavrin")))
        if (auto *panel = main->findChild<QLabel *>(QStringLiteral("pnlUserID")))
            panel->setText(CurrentUserID);
}

void AdminWindows::ShowUserWindow() {}
// The gate stays shut (AdminGranted false) until the administrator window is there.
void AdminWindows::ShowAdminWindow() { NotAvailableYet(); }
void AdminWindows::ShowProjects() { NotAvailableYet(); }
void AdminWindows::ShowCriticalFields() { NotAvailableYet(); }
void AdminWindows::ShowDisplayTypes() { NotAvailableYet(); }
void AdminWindows::ShowDisplayFields() { NotAvailableYet(); }
void AdminWindows::ShowRestore() { NotAvailableYet(); }
void AdminWindows::ShowBackupFolder() {}
bool AdminWindows::ShowDatabaseFolder() { return false; }
void AdminWindows::ShowBackupWizard() { NotAvailableYet(); }

// ---- Desktop services --------------------------------------------------
void DesktopServices::ShowHelp(int command) { NotAvailableYet(); }
void DesktopServices::ShowHelpContext(int contextId) { NotAvailableYet(); }

void DesktopServices::ShowPrinterSetup()
{
    PrinterSetupDialog dialog(ProgramPrinter(), FindLoadedForm(QStringLiteral("frmTavrin")));
    dialog.exec();
}

void DesktopServices::RunNotepad() { ::RunNotepad(); }
