#pragma once
// The services the rooms of the program ask of each other: the commands on
// one abstract, the data-entry window, the validation bridge, the code
// lookups, export and import, search, reports, administration and the
// desktop's help and printer. Each is reached through one small interface
// whose every member the room that owns it implements; that room installs
// its object at start (Install... of the room, called by the shell), and
// the start refuses to go on while any interface has none.
//
// This header and the registry (Subsystems.cpp) make the library
// tv_subsystems, which holds nothing of any room and uses only Qt Core: a
// room links it to implement its interface and to reach the others. Tests
// and tools that install only some rooms get fakes for the rest from
// InstallFakesForMissingRooms() (tests/support/FakeRooms.h).

#include <QList>
#include <QString>
#include <QStringList>

// ---- Abstract lifecycle: the commands on one abstract ------------------
class AbstractCommands
{
public:
    virtual ~AbstractCommands() = default;
    // The toolbar commands (the menu items of the same names call them).
    virtual void NewAbstract() = 0;   // cmdNewAbs
    virtual void OpenAbstract() = 0;  // cmdOpenAbs: the search window, then the load
    virtual void CopyAbstract() = 0;  // cmdAbsCopy
    virtual void SaveAbstract() = 0;  // cmdSaveAbs: the save prompt
    virtual void PrintAbstract() = 0; // cmdAbsPrint
    virtual void RunEdits() = 0;      // cmdEdits: the record edits
    // The toolbar button cmdClose: closes through CloseAbstract, re-enables
    // the administration items and clears the display-type-changed mark.
    virtual void CloseButton() = 0;
    // mnuClose: closes the open abstract after the save prompt.
    virtual void CloseAbstract() = 0;
    // The save prompt frmSave.prepFrmSave with an option word: 1 saved or
    // nothing to save, 2 changes abandoned, 3 cancelled, 0 refused (no result).
    virtual int prepFrmSave(int option) = 0;
    // Re-derives the completion status of the unexported abstracts: mode 0
    // ends with a summary message, -1 is silent.
    virtual void BatchCompletionCheck(int mode) = 0;
    // The critical-field masks of every project into the current layout.
    virtual void LoadCritFieldCheck() = 0;
    // Mode 2: offers to recover the changes an earlier run left in the work file.
    virtual void RecoveryFileRtn(int mode) = 0;
    // frmDelAbstract.DeleteAbstract: deletes the open stored abstract after
    // the user typed the confirmation word.
    virtual void DeleteAbstract() = 0;
    // The critical fields the open abstract lacks, in the results panel and a box.
    virtual void ViewCriticalFieldsMissing() = 0;
    // Print, then close the abstract once the prompt saved it.
    virtual void PrintAbstractAndClose() = 0;
    // The older, reduced New: blanks the screen for a new abstract without
    // applying the display type, the abstractor or the engine record.
    virtual void xcmdNewAbs_Click() = 0;
};

// ---- Data-entry window frmAbsGrid -------------------------------------
// What the main window and ClearAbstract use of it. Grid rows count from 0
// (the header row); the field rows are 1 to GridRows() - 1. Column 1 shows a
// field's value, column 3 its layout index.
class EntryScreen
{
public:
    virtual ~EntryScreen() = default;
    virtual bool IsLoaded() = 0;
    // cmbDisplay: the display type shown, and choosing one (which applies it
    // to the grid); false when the list has no entry of that name.
    virtual QString SelectedDisplayType() = 0;
    virtual bool SelectDisplayType(const QString &name) = 0;
    // The physician search (SearchWindows::ShowDoctorSearch). For a physician
    // field (kind "F") of the open abstract it offers the choice and accepts
    // the chosen id as the field's value through the OK button; otherwise
    // it only shows the search.
    virtual void DoctorQueryCheck() = 0;
    // The value box msktxtItem and the OK button cmdFldOk: every lookup hands
    // its choice back by writing the code into the box (which alone accepts
    // nothing) and pressing OK, the one path that tests and stores a value
    // and moves to the next field.
    virtual void SetValueText(const QString &text) = 0;
    virtual void PressFieldOk() = 0;
    virtual void FocusValueBox() = 0;

    // grdAbstract
    virtual int GridRows() = 0; // header row included
    virtual QString GridCell(int row, int column) = 0;
    virtual void SetGridCell(int row, int column, const QString &text) = 0;
    virtual void SetGridCurrentRow(int row) = 0;
    virtual void SetGridCurrentColumn(int column) = 0;
    virtual void SetGridTopRow(int row) = 0; // the first visible field row
    virtual void SetGridHeaderPictures(const QString &upPicture, const QString &downPicture) = 0;
    virtual void RefreshGrid() = 0; // the grid's parameterless update call
    // The value panel of the current field (CurFieldIndex), scrolled into view.
    virtual void PrepTxtItem() = 0;
    virtual void ShowTextTab(int tab) = 0; // tabMainText
    virtual void SetCompletionOptions(bool complete, bool notComplete) = 0; // optAbsComplete, optAbsNotComplete
    // lstProjects: the item data (project number) of every entry, and unselecting all.
    virtual QList<int> ProjectNumbers() = 0;
    virtual void UnselectProjects() = 0;
    // The completion controls: optAbsNotComplete, optAbsComplete (option
    // buttons, at most one chosen) and the check box chkAbsManHeld.
    struct CompletionChoice {
        bool notComplete = false;
        bool complete = false;
        bool held = false;
    };
    virtual CompletionChoice CompletionControls() = 0;
    // Sets the three controls (not complete, complete, held, in that order),
    // running their click handling as a click would. ShowCompletedCode
    // (CompletionCode.h of the abstract room) turns a stored completion code
    // into these controls through it.
    virtual void SetCompletionControls(const CompletionChoice &choice) = 0;
    // lstProjects: the item data (project number) of the selected entries, in list order.
    virtual QList<int> SelectedProjectNumbers() = 0;
    virtual void EnableSectionAndConfigLists() = 0; // cmbSections, cmbConfig
    // Empties the message list and makes the first field the current one.
    virtual void MiniPrepAbstract() = 0;
    // Shows the window (a maximised child of the main window).
    virtual void ShowWindow() = 0;
    // Hides the window without unloading it: the open abstract's values stay.
    virtual void Hide() = 0;
    // A stored display type on the grid (false, nothing changed, when it has
    // no fields), or the all-fields grid; the value column is the caller's.
    virtual bool ApplyDisplayType(int displayId) = 0;
    virtual void SetAbstractGrid() = 0;
    // A computed value into the layout, its grid cell and the engine record;
    // the field by its index (fieldIndex > 0) or else its item number.
    virtual void UpdateGridField(const QString &value, const QString &itemNumber, int fieldIndex) = 0;
    // lstProjects shows ProjectFlags.
    virtual void HighLightProjects() = 0;
    // lstProjects emptied and filled again with the stored project names.
    virtual void RefillProjectList() = 0;
    // cmbDisplay filled again with the stored display types as
    // DisplayListChange says ("Add" appends the newest; empty rebuilds the
    // list and chooses the configuration's display type again).
    virtual void RefillDisplayTypeList() = 0;
    // tabAbstrEdits: the tab shown (1 the edit results).
    virtual void ShowEditsTab(int tab) = 0;

    // What the commands on one abstract use of the window.
    virtual bool IsWindowVisible() = 0;
    virtual void HideWindow() = 0;
    virtual void ClearTextBox() = 0;           // txtAllText := ""
    virtual int SelectedDisplayId() = 0;       // item data of cmbDisplay's entry, -1 none
    // DisplayListChange "Add": cmbDisplay gains the display type just added.
    virtual void RefreshDisplayList() = 0;
    // lstProjects holding exactly one entry, not selected: selects it (and
    // runs its click handling). True when it did.
    virtual bool SelectLoneProject() = 0;
    // Prepares the screen for an abstract just opened or copied.
    virtual void PrepAbstract() = 0;
    virtual void GridClick() = 0; // grdAbstract_Click
    virtual void FocusGrid() = 0;

    // The results panel of the edits tab, which the validation bridge fills.
    // Texts are given as they read: an "&" shows as itself.
    virtual void SetEditResultsHeader(const QString &caption) = 0; // SSEdRsltHdr
    // cmbErrors emptied, filled and its entry `selected` chosen.
    virtual void SetEditMessageList(const QStringList &entries, int selected) = 0;
    virtual void SetEditNameText(const QString &text) = 0;    // lbEditName
    virtual void SetEditMessageText(const QString &text) = 0; // lbErrMsg
    // lstFields emptied, filled and its row `selected` chosen (-1 none).
    virtual void SetEditFieldList(const QStringList &lines, int selected) = 0;
    virtual void SetEditDescription(const QString &text) = 0; // txtDescript
    virtual void SetEditCorrection(const QString &text) = 0;  // txtCorrect
    virtual QString EditDescription() = 0;
    virtual QString EditCorrection() = 0;
    // tabHelpDesc: 0 the correction help shown, 1 the description.
    virtual int EditHelpTab() = 0;
};

// ---- Validation bridge and configurations ------------------------------
class ValidationBridge
{
public:
    virtual ~ValidationBridge() = default;
    // Starts the engine with the metafile and loads the default
    // configuration into CurrentConfig; EngineReady when both succeeded.
    // Reports its own failures.
    virtual void InitEdits(const QString &metafilePath) = 0;
    // The "System Preferences" window frmEdSetOptions, modal; it may load
    // another configuration into CurrentConfig.
    virtual void ShowPreferences() = 0;
    // Loads the configuration of that name (its edit set, options,
    // exceptions and date bounds) into the engine; column names the default
    // mark to set, empty for none.
    virtual void FillConfig(const QString &configName, const QString &defaultColumn) = 0;
    // Empties the list of edit messages.
    virtual void ClearEditMessages() = 0;
    // One field's value into the engine's copy of the abstract.
    virtual void UpdateEngineField(int fieldIndex, const QString &value, int mode) = 0;
    // The whole open abstract (CurrentLayout) into the engine's copy (also
    // after the staging computation rewrote its derived fields); a mode
    // other than 0 shows the progress in the main window's status panel.
    virtual void LoadAbstractIntoEngine(int mode) = 0;
    // The edits of the current field (CurFieldIndex) on a value: type 0 the
    // field's own edits, 1 or 4 every edit that uses the field. True when
    // the run raised messages (after type 0 the value is refused).
    virtual bool RunFieldEdits(const QString &value, int type) = 0;
    // Every edit on the whole abstract and the critical fields of its
    // projects; sets the completion option and shows the summary box when
    // interactive. The run's message count, 999 when the run failed.
    virtual int RunRecordEdits(bool interactive) = 0;
    // The completion option of the entry window (optAbsComplete).
    virtual void SetCompleteStatus(bool complete) = 0;
    // Selects a field named in a message on the entry window; false when
    // there is none (index -1).
    virtual bool SelectEditField(int fieldIndex) = 0;
    // The messages of the critical fields found empty by the last
    // FindMissingCriticalFields (its project count) into the message list.
    virtual void AddCriticalMissingMessages(int projectCount) = 0;
    // The message list on the entry window's edits tab: 0 single-field, 1
    // or 4 multi-field, 2 record edits, 3 critical fields.
    virtual void ShowEditResults(int resultType) = 0;
    // Re-derives the completion code of every unexported abstract: mode 0
    // ends with a summary, -1 is silent.
    virtual void BatchCompletionCheck(int mode) = 0;
    // All blanks into the engine's record.
    virtual void ClearEngineRecord() = 0;
    // Message n of the list on the results panel.
    virtual void ShowEditMessage(int n) = 0;
    // The results panel's buttons: 1 re-edit the field, 2 the record, 11-13
    // the edit-information windows.
    virtual void EditsAction(int code) = 0;
    // The text of the message list's first message.
    virtual QString FirstEditMessage() = 0;
};

// ---- Code lookups ------------------------------------------------------
class CodeLookups
{
public:
    virtual ~CodeLookups() = default;
    virtual void LoadPromptTables() = 0;
    // The ICD-O-2, ICD-O-3 histology and primary-site pick-list windows,
    // filled from the table when `fill`, shown beside the grid when `show`.
    virtual void OpenHistology2Lookup(bool fill, bool show, const QString &table) = 0;
    virtual void OpenHistology3Lookup(bool fill, bool show, const QString &table) = 0;
    virtual void OpenPSitesLookup(bool fill, bool show, const QString &table) = 0;
    // LookupForms: whether a generic pick-list window of that code table (its
    // tag, compared without regard to case) is loaded.
    virtual bool HasGenericLookup(const QString &table) = 0;
    // The generic pick-list window of the key or the table, made and added to
    // LookupForms under the key when there is none.
    virtual void OpenGridLookup(const QString &table, bool fill, bool show, const QString &key) = 0;
    // F4 in the entry screen's value box: opens the pick window that the
    // current field's prompt table names (sites, histologies, generic
    // tables, the surgery table of the abstract's site). False when it names
    // none of these.
    virtual bool OpenFieldLookup() = 0;
    // Hides every pick-list window (another field became current).
    virtual void HideLookupForms() = 0;
    // The help number of the selected row of the visible site or histology
    // window; empty when none is visible.
    virtual QString VisibleLookupHelpTopic() = 0;

    // The prompting code tables held in memory (LoadPromptTables): the range
    // of an item's table, set by LocatePromptTable (which returns its count;
    // first and count -1 when the item has none), and its entries.
    virtual int LocatePromptTable(int itemNo) = 0;
    virtual int PromptFirst() = 0;
    virtual int PromptCount() = 0;
    virtual QString PromptCode(int entry) = 0;
    virtual QString PromptLabel(int entry) = 0;
    // " (label)" of a code in an item's table, or "".
    virtual QString GetPromptLabel(int itemNo, const QString &code) = 0;

    // Labels that printing appends to a stored code.
    virtual QString GetCodeLabel(const QString &table, const QString &code) = 0;
    virtual QString GetPrimarySiteLabel(const QString &code) = 0;
    virtual QString GetHistologyICDO2Label(const QString &code, const QString &behaviour) = 0;
    virtual QString GetHistologyICDO3Label(const QString &code, const QString &behaviour) = 0;
    virtual QString GetCountyLabel(const QString &county, const QString &state) = 0;
    virtual QString GetPlaceOfBirthLabel(const QString &code) = 0;
    virtual QString GetPlaceOfDeathLabel(const QString &code) = 0;

    // The site-specific surgery table of a primary site and ICD-O-3
    // histology ("" when none applies), and showing it as a pick list.
    virtual QString SurgeryTableForSite(const QString &site, const QString &histology) = 0;
    virtual void ShowSurgeryCodeTable(const QString &table) = 0;

    // Collaborative Staging. The derived fields of the open abstract computed
    // through the staging library and shown in the modal result window,
    // whose OK writes them; returns "" (problems show in the window). Does
    // nothing for a diagnosis year before 2004, 9999 or no valid date.
    virtual QString ComputeCollaborativeStage() = 0;
    // F5 on a derived item of the open abstract (CSCalculationPref above 0):
    // asks for primary site and histology, computes, copies the abstract
    // into the engine record again, and says when the diagnosis date does
    // not allow a computation.
    virtual void ComputeStagingFromEntry() = 0;
    // The save prompt's recomputation while CSInputChanged: computes,
    // clears the mark and copies the abstract into the engine record again.
    virtual void RecomputeStagingForSave() = 0;
    // NAACCR item numbers: the two surgery items, the twelve derived
    // staging items and the nineteen staging inputs.
    virtual bool IsSurgeryCodeItem(int itemNo) = 0;
    virtual bool IsCsDerivedItem(int itemNo) = 0;
    virtual bool IsCsInputItem(int itemNo) = 0;
    // The display text of a stored derived code ("" when none); `code`
    // receives what the library leaves in its copy.
    virtual QString CsDisplayText(int itemNo, QString &code) = 0;
    // The schema table `table` of a primary site and ICD-O-3 histology as a
    // pick list in frmCollabLookup (F4 on a COLLABLOOKUP(n) field).
    virtual void ShowCsSchemaTable(const QString &site, const QString &histology, int table) = 0;
};

// ---- Export and import -------------------------------------------------
class ExchangeWindows
{
public:
    virtual ~ExchangeWindows() = default;
    virtual void ShowExport() = 0; // frmExport, modal
    virtual void ShowImport() = 0; // frmImport, modal
};

// ---- Search, reference data and deletion --------------------------------
class SearchWindows
{
public:
    virtual ~SearchWindows() = default;
    // frmAbsSearch, modal: the Open command sets CurrentAbsRefID to 0, calls
    // this, and opens nothing when it is still 0 afterwards; the window
    // writes the chosen abstract's id into it only when a row is picked.
    virtual void ShowAbsSearch() = 0;
    virtual void ShowDeleteSearch() = 0;  // frmDeleteSearch
    virtual void ShowRegistryQuery() = 0; // frmRegSearch
    virtual void ShowRQImport() = 0;      // frmRQImport
    virtual void ShowDQImport() = 0;      // frmDQImport
    virtual void ShowHPImport() = 0;      // frmHPImport
    // frmDocSearch, modal. While DoctorQueryActive its Select puts the
    // chosen physician's id into CurFieldValue and the entry window's value
    // box (EntryScreen::SetValueText).
    virtual void ShowDoctorSearch() = 0;
};

// ---- Printing and reports ----------------------------------------------
// One row of EXPORTLOG as the transmittal report and the export log read it.
struct ExportLogRow {
    qint64 offloadId = 0;
    QString dateExported; // ISO YYYY-MM-DD as stored
    int marked = 0;       // 1 when the export marked its abstracts
    QString type;         // the selection's criterion digits
    qint64 absCount = 0;
    QString authId;
    QString fileName;
    QString regIds;
    QString sqlText;
};

class ReportCommands
{
public:
    virtual ~ReportCommands() = default;
    virtual void ShowPrintRange() = 0; // frmPrint, with PrintCurrentAbstract false
    // The abstract print report over the print work table: with
    // PrintCurrentAbstract the open abstract (AbstractRecords) formatted and
    // previewed; otherwise, for a print range run, the table printed
    // (PrintToPrinter) or written to the print text file.
    virtual void ShowAbstractPrintReport() = 0;
    virtual void AccessionRegister() = 0;
    virtual void PatientIndex() = 0;
    virtual void SelectedCases() = 0;
    virtual void SummaryStatusReport() = 0; // count of cases, summary
    virtual void MonthlyStatusReport() = 0; // completion status by month
    virtual void StatusReport() = 0;        // count of cases
    // RptTL, the transmittal report of an export, modal in the preview: the
    // report query lists the abstracts, the log row fills the header.
    virtual void ShowTransmittalReport(const QString &reportQuery, const ExportLogRow &row) = 0;
};

// ---- Administration, access control and backup --------------------------
class AdminWindows
{
public:
    virtual ~AdminWindows() = default;
    // frmAuthorize: sets CurrentUserID and the main window's user panel. Its
    // Cancel, and a third wrong password, end the program.
    virtual void ShowLogin() = 0;
    virtual void ShowUserWindow() = 0; // frmUserID
    // frmAdmin: with AdminGateOnly the gate (sets AdminGranted), else the
    // change of the administrator password.
    virtual void ShowAdminWindow() = 0;
    virtual void ShowProjects() = 0;       // frmProjects
    virtual void ShowCriticalFields() = 0; // frmCritFlds
    virtual void ShowDisplayTypes() = 0;   // frmDispType
    virtual void ShowDisplayFields() = 0;  // frmGrdFlds
    virtual void ShowRestore() = 0;        // frmRestore
    // frmFolderSelect in mode "BK": the user confirms or changes the backup folder.
    virtual void ShowBackupFolder() = 0;
    // frmFolderSelect in mode "DB": OK takes the chosen folder as the data
    // folder (UseDatabaseFolder), Cancel ends the program. False when there
    // is no folder window (the caller then asks its own way).
    virtual bool ShowDatabaseFolder() = 0;
    // frmWizard: finishing it writes the backup archive and ends the program;
    // returns when it is left otherwise.
    virtual void ShowBackupWizard() = 0;
};

// ---- Desktop services: help and the printer ----------------------------
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;
    // The help file (HelpFile): command 0 its default topic, 1 the
    // contents, 3 the full-text search.
    virtual void ShowHelp(int command) = 0;
    // The help file at a help context id (NextHelpTopic, a control's
    // HelpContextID): a NAACCR item number, a window's topic or the help
    // number of a lookup row.
    virtual void ShowHelpContext(int contextId) = 0;
    // The printer dialog of the common dialog.
    virtual void ShowPrinterSetup() = 0;
    // An empty plain-text editor window; returns when it is closed.
    virtual void RunNotepad() = 0;
};

// The implementations in use; the caller keeps ownership of what it
// installs, and installing nullptr empties the place again. Asking for an
// interface that has no implementation is a fault of the program's start:
// it ends the program with a message naming the interface.
namespace subsystems {
AbstractCommands &abstracts();
EntryScreen &entry();
ValidationBridge &validation();
CodeLookups &lookups();
ExchangeWindows &exchange();
SearchWindows &search();
ReportCommands &reports();
AdminWindows &admin();
DesktopServices &desktop();

void install(AbstractCommands *implementation);
void install(EntryScreen *implementation);
void install(ValidationBridge *implementation);
void install(CodeLookups *implementation);
void install(ExchangeWindows *implementation);
void install(SearchWindows *implementation);
void install(ReportCommands *implementation);
void install(AdminWindows *implementation);
void install(DesktopServices *implementation);

// Whether each interface has an implementation: the names of those that have
// none ("EntryScreen", ...), in the order above; empty when all are there.
QStringList missing();
} // namespace subsystems
