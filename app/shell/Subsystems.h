#pragma once
// The services the main window asks of the subsystems built beside the shell:
// the commands on one abstract, the data-entry window, the validation bridge,
// the code lookups, export and import, search, reports, administration and
// the help viewer. Each is reached through one small interface; the
// subsystem that implements it installs its object at start (install...),
// and until then a stand-in with the least behaviour serves, so that the
// program starts, runs and ends cleanly. Tests install recorders.
//
// A window of another subsystem that is not there yet answers, through its
// stand-in, with the message NotAvailableYet().
//
// This header, the registry (Subsystems.cpp) and the stand-ins
// (SubsystemStandIns.cpp) make the library tv_subsystems, which uses only
// the common room: a room below the shell links it to implement an interface
// (derive, override what it does) and to reach the other subsystems.

#include <QList>
#include <QString>
#include <QStringList>

// ---- Abstract lifecycle: the commands on one abstract ------------------
class AbstractCommands
{
public:
    virtual ~AbstractCommands() = default;
    // The toolbar commands (the menu items of the same names call them).
    virtual void NewAbstract();   // cmdNewAbs
    virtual void OpenAbstract();  // cmdOpenAbs: the search window, then the load
    virtual void CopyAbstract();  // cmdAbsCopy
    virtual void SaveAbstract();  // cmdSaveAbs: the save prompt
    virtual void PrintAbstract(); // cmdAbsPrint
    virtual void RunEdits();      // cmdEdits: the record edits
    // The toolbar button cmdClose: closes through CloseAbstract, re-enables
    // the administration items and clears the display-type-changed mark.
    virtual void CloseButton();
    // mnuClose: closes the open abstract after the save prompt.
    virtual void CloseAbstract();
    // The save prompt frmSave.prepFrmSave with an option word: 1 saved or
    // nothing to save, 2 changes abandoned, 3 cancelled, 0 refused (no result).
    virtual int prepFrmSave(int option);
    // Re-derives the completion status of the unexported abstracts: mode 0
    // ends with a summary message, -1 is silent.
    virtual void BatchCompletionCheck(int mode);
    // The critical-field masks of every project into the current layout.
    virtual void LoadCritFieldCheck();
    // Mode 2: offers to recover the changes an earlier run left in the work file.
    virtual void RecoveryFileRtn(int mode);
    // frmDelAbstract.DeleteAbstract: deletes the open stored abstract after
    // the user typed the confirmation word.
    virtual void DeleteAbstract();
    // The critical fields the open abstract lacks, in the results panel and a box.
    virtual void ViewCriticalFieldsMissing();
    // Print, then close the abstract once the prompt saved it.
    virtual void PrintAbstractAndClose();
    // The older, reduced New: blanks the screen for a new abstract without
    // applying the display type, the abstractor or the engine record.
    virtual void xcmdNewAbs_Click();
};

// ---- Data-entry window frmAbsGrid -------------------------------------
// What the main window and ClearAbstract use of it. Grid rows count from 0
// (the header row); the field rows are 1 to GridRows() - 1. Column 1 shows a
// field's value, column 3 its layout index.
class EntryScreen
{
public:
    virtual ~EntryScreen() = default;
    virtual bool IsLoaded();
    // cmbDisplay: the display type shown, and choosing one (which applies it
    // to the grid); false when the list has no entry of that name.
    virtual QString SelectedDisplayType();
    virtual bool SelectDisplayType(const QString &name);
    // The physician search (SearchWindows::ShowDoctorSearch). For a physician
    // field (kind "F") of the open abstract it offers the choice and accepts
    // the chosen id as the field's value through the OK button; otherwise
    // it only shows the search.
    virtual void DoctorQueryCheck();
    // The value box msktxtItem and the OK button cmdFldOk: every lookup hands
    // its choice back by writing the code into the box (which alone accepts
    // nothing) and pressing OK, the one path that tests and stores a value
    // and moves to the next field.
    virtual void SetValueText(const QString &text);
    virtual void PressFieldOk();
    virtual void FocusValueBox();

    // grdAbstract
    virtual int GridRows(); // header row included
    virtual QString GridCell(int row, int column);
    virtual void SetGridCell(int row, int column, const QString &text);
    virtual void SetGridCurrentRow(int row);
    virtual void SetGridCurrentColumn(int column);
    virtual void SetGridTopRow(int row); // the first visible field row
    virtual void SetGridHeaderPictures(const QString &upPicture, const QString &downPicture);
    virtual void RefreshGrid(); // the grid's parameterless update call
    // The value panel of the current field (CurFieldIndex), scrolled into view.
    virtual void PrepTxtItem();
    virtual void ShowTextTab(int tab); // tabMainText
    virtual void SetCompletionOptions(bool complete, bool notComplete); // optAbsComplete, optAbsNotComplete
    // lstProjects: the item data (project number) of every entry, and unselecting all.
    virtual QList<int> ProjectNumbers();
    virtual void UnselectProjects();
    // The completion controls: optAbsNotComplete, optAbsComplete (option
    // buttons, at most one chosen) and the check box chkAbsManHeld.
    struct CompletionChoice {
        bool notComplete = false;
        bool complete = false;
        bool held = false;
    };
    virtual CompletionChoice CompletionControls();
    // Sets the three controls (not complete, complete, held, in that order),
    // running their click handling as a click would. ShowCompletedCode
    // (CompletionCode.h of the abstract room) turns a stored completion code
    // into these controls through it.
    virtual void SetCompletionControls(const CompletionChoice &choice);
    // lstProjects: the item data (project number) of the selected entries, in list order.
    virtual QList<int> SelectedProjectNumbers();
    virtual void EnableSectionAndConfigLists(); // cmbSections, cmbConfig
    // Empties the message list and makes the first field the current one.
    virtual void MiniPrepAbstract();
    // Shows the window (a maximised child of the main window).
    virtual void ShowWindow();
    // Hides the window without unloading it: the open abstract's values stay.
    virtual void Hide();
    // A stored display type on the grid (false, nothing changed, when it has
    // no fields), or the all-fields grid; the value column is the caller's.
    virtual bool ApplyDisplayType(int displayId);
    virtual void SetAbstractGrid();
    // A computed value into the layout, its grid cell and the engine record;
    // the field by its index (fieldIndex > 0) or else its item number.
    virtual void UpdateGridField(const QString &value, const QString &itemNumber, int fieldIndex);
    // lstProjects shows ProjectFlags.
    virtual void HighLightProjects();
    // lstProjects emptied and filled again with the stored project names.
    virtual void RefillProjectList();
    // cmbDisplay filled again with the stored display types as
    // DisplayListChange says ("Add" appends the newest; empty rebuilds the
    // list and chooses the configuration's display type again).
    virtual void RefillDisplayTypeList();
    // tabAbstrEdits: the tab shown (1 the edit results).
    virtual void ShowEditsTab(int tab);

    // What the commands on one abstract use of the window.
    virtual bool IsWindowVisible();
    virtual void HideWindow();
    virtual void ClearTextBox();           // txtAllText := ""
    virtual int SelectedDisplayId();       // item data of cmbDisplay's entry, -1 none
    // DisplayListChange "Add": cmbDisplay gains the display type just added.
    virtual void RefreshDisplayList();
    // lstProjects holding exactly one entry, not selected: selects it (and
    // runs its click handling). True when it did.
    virtual bool SelectLoneProject();
    // Prepares the screen for an abstract just opened or copied.
    virtual void PrepAbstract();
    virtual void GridClick(); // grdAbstract_Click
    virtual void FocusGrid();

    // The results panel of the edits tab, which the validation bridge fills.
    // Texts are given as they read: an "&" shows as itself.
    virtual void SetEditResultsHeader(const QString &caption); // SSEdRsltHdr
    // cmbErrors emptied, filled and its entry `selected` chosen.
    virtual void SetEditMessageList(const QStringList &entries, int selected);
    virtual void SetEditNameText(const QString &text);    // lbEditName
    virtual void SetEditMessageText(const QString &text); // lbErrMsg
    // lstFields emptied, filled and its row `selected` chosen (-1 none).
    virtual void SetEditFieldList(const QStringList &lines, int selected);
    virtual void SetEditDescription(const QString &text); // txtDescript
    virtual void SetEditCorrection(const QString &text);  // txtCorrect
    virtual QString EditDescription();
    virtual QString EditCorrection();
    // tabHelpDesc: 0 the correction help shown, 1 the description.
    virtual int EditHelpTab();
};

// ---- Validation bridge and configurations ------------------------------
class ValidationBridge
{
public:
    virtual ~ValidationBridge() = default;
    // Starts the engine with the metafile and loads the default
    // configuration into CurrentConfig; EngineReady when both succeeded.
    // Reports its own failures.
    virtual void InitEdits(const QString &metafilePath);
    // The "System Preferences" window frmEdSetOptions, modal; it may load
    // another configuration into CurrentConfig.
    virtual void ShowPreferences();
    // Loads the configuration of that name (its edit set, options,
    // exceptions and date bounds) into the engine; column names the default
    // mark to set, empty for none.
    virtual void FillConfig(const QString &configName, const QString &defaultColumn);
    // Empties the list of edit messages.
    virtual void ClearEditMessages();
    // One field's value into the engine's copy of the abstract.
    virtual void UpdateEngineField(int fieldIndex, const QString &value, int mode);
    // The whole open abstract (CurrentLayout) into the engine's copy (also
    // after the staging computation rewrote its derived fields); a mode
    // other than 0 shows the progress in the main window's status panel.
    virtual void LoadAbstractIntoEngine(int mode);
    // The edits of the current field (CurFieldIndex) on a value: type 0 the
    // field's own edits, 1 or 4 every edit that uses the field. True when
    // the run raised messages (after type 0 the value is refused).
    virtual bool RunFieldEdits(const QString &value, int type);
    // Every edit on the whole abstract and the critical fields of its
    // projects; sets the completion option and shows the summary box when
    // interactive. The run's message count, 999 when the run failed.
    virtual int RunRecordEdits(bool interactive);
    // The completion option of the entry window (optAbsComplete).
    virtual void SetCompleteStatus(bool complete);
    // Selects a field named in a message on the entry window; false when
    // there is none (index -1).
    virtual bool SelectEditField(int fieldIndex);
    // The messages of the critical fields found empty by the last
    // FindMissingCriticalFields (its project count) into the message list.
    virtual void AddCriticalMissingMessages(int projectCount);
    // The message list on the entry window's edits tab: 0 single-field, 1
    // or 4 multi-field, 2 record edits, 3 critical fields.
    virtual void ShowEditResults(int resultType);
    // Re-derives the completion code of every unexported abstract: mode 0
    // ends with a summary, -1 is silent.
    virtual void BatchCompletionCheck(int mode);
    // All blanks into the engine's record.
    virtual void ClearEngineRecord();
    // Message n of the list on the results panel.
    virtual void ShowEditMessage(int n);
    // The results panel's buttons: 1 re-edit the field, 2 the record, 11-13
    // the edit-information windows.
    virtual void EditsAction(int code);
    // The text of the message list's first message.
    virtual QString FirstEditMessage();
};

// ---- Code lookups ------------------------------------------------------
class CodeLookups
{
public:
    virtual ~CodeLookups() = default;
    virtual void LoadPromptTables();
    // The ICD-O-2, ICD-O-3 histology and primary-site pick-list windows,
    // filled from the table when `fill`, shown beside the grid when `show`.
    virtual void OpenHistology2Lookup(bool fill, bool show, const QString &table);
    virtual void OpenHistology3Lookup(bool fill, bool show, const QString &table);
    virtual void OpenPSitesLookup(bool fill, bool show, const QString &table);
    // LookupForms: whether a generic pick-list window of that code table (its
    // tag, compared without regard to case) is loaded.
    virtual bool HasGenericLookup(const QString &table);
    // The generic pick-list window of the key or the table, made and added to
    // LookupForms under the key when there is none.
    virtual void OpenGridLookup(const QString &table, bool fill, bool show, const QString &key);
    // F4 in the entry screen's value box: opens the pick window that the
    // current field's prompt table names (sites, histologies, generic
    // tables, the surgery table of the abstract's site). False when it names
    // none of these.
    virtual bool OpenFieldLookup();
    // Hides every pick-list window (another field became current).
    virtual void HideLookupForms();
    // The help number of the selected row of the visible site or histology
    // window; empty when none is visible.
    virtual QString VisibleLookupHelpTopic();

    // The prompting code tables held in memory (LoadPromptTables): the range
    // of an item's table, set by LocatePromptTable (which returns its count;
    // first and count -1 when the item has none), and its entries.
    virtual int LocatePromptTable(int itemNo);
    virtual int PromptFirst();
    virtual int PromptCount();
    virtual QString PromptCode(int entry);
    virtual QString PromptLabel(int entry);
    // " (label)" of a code in an item's table, or "".
    virtual QString GetPromptLabel(int itemNo, const QString &code);

    // Labels that printing appends to a stored code.
    virtual QString GetCodeLabel(const QString &table, const QString &code);
    virtual QString GetPrimarySiteLabel(const QString &code);
    virtual QString GetHistologyICDO2Label(const QString &code, const QString &behaviour);
    virtual QString GetHistologyICDO3Label(const QString &code, const QString &behaviour);
    virtual QString GetCountyLabel(const QString &county, const QString &state);
    virtual QString GetPlaceOfBirthLabel(const QString &code);
    virtual QString GetPlaceOfDeathLabel(const QString &code);

    // The site-specific surgery table of a primary site and ICD-O-3
    // histology ("" when none applies), and showing it as a pick list.
    virtual QString SurgeryTableForSite(const QString &site, const QString &histology);
    virtual void ShowSurgeryCodeTable(const QString &table);

    // Collaborative Staging. The derived fields of the open abstract computed
    // through the staging library and shown in the modal result window,
    // whose OK writes them; returns "" (problems show in the window). Does
    // nothing for a diagnosis year before 2004, 9999 or no valid date.
    virtual QString ComputeCollaborativeStage();
    // F5 on a derived item of the open abstract (CSCalculationPref above 0):
    // asks for primary site and histology, computes, copies the abstract
    // into the engine record again, and says when the diagnosis date does
    // not allow a computation.
    virtual void ComputeStagingFromEntry();
    // The save prompt's recomputation while CSInputChanged: computes,
    // clears the mark and copies the abstract into the engine record again.
    virtual void RecomputeStagingForSave();
    // NAACCR item numbers: the two surgery items, the twelve derived
    // staging items and the nineteen staging inputs.
    virtual bool IsSurgeryCodeItem(int itemNo);
    virtual bool IsCsDerivedItem(int itemNo);
    virtual bool IsCsInputItem(int itemNo);
    // The display text of a stored derived code ("" when none); `code`
    // receives what the library leaves in its copy.
    virtual QString CsDisplayText(int itemNo, QString &code);
    // The schema table `table` of a primary site and ICD-O-3 histology as a
    // pick list in frmCollabLookup (F4 on a COLLABLOOKUP(n) field).
    virtual void ShowCsSchemaTable(const QString &site, const QString &histology, int table);
};

// ---- Export and import -------------------------------------------------
class ExchangeWindows
{
public:
    virtual ~ExchangeWindows() = default;
    virtual void ShowExport(); // frmExport, modal
    virtual void ShowImport(); // frmImport, modal
};

// ---- Search, reference data and deletion --------------------------------
class SearchWindows
{
public:
    virtual ~SearchWindows() = default;
    // frmAbsSearch, modal: the Open command sets CurrentAbsRefID to 0, calls
    // this, and opens nothing when it is still 0 afterwards; the window
    // writes the chosen abstract's id into it only when a row is picked.
    virtual void ShowAbsSearch();
    virtual void ShowDeleteSearch();  // frmDeleteSearch
    virtual void ShowRegistryQuery(); // frmRegSearch
    virtual void ShowRQImport();      // frmRQImport
    virtual void ShowDQImport();      // frmDQImport
    virtual void ShowHPImport();      // frmHPImport
    // frmDocSearch, modal. While DoctorQueryActive its Select puts the
    // chosen physician's id into CurFieldValue and the entry window's value
    // box (EntryScreen::SetValueText).
    virtual void ShowDoctorSearch();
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
    virtual void ShowPrintRange(); // frmPrint, with PrintCurrentAbstract false
    // The abstract print report over the print work table: with
    // PrintCurrentAbstract the open abstract (AbstractRecords) formatted and
    // previewed; otherwise, for a print range run, the table printed
    // (PrintToPrinter) or written to the print text file.
    virtual void ShowAbstractPrintReport();
    virtual void AccessionRegister();
    virtual void PatientIndex();
    virtual void SelectedCases();
    virtual void SummaryStatusReport(); // count of cases, summary
    virtual void MonthlyStatusReport(); // completion status by month
    virtual void StatusReport();        // count of cases
    // RptTL, the transmittal report of an export, modal in the preview: the
    // report query lists the abstracts, the log row fills the header.
    virtual void ShowTransmittalReport(const QString &reportQuery, const ExportLogRow &row);
};

// ---- Administration, access control and backup --------------------------
class AdminWindows
{
public:
    virtual ~AdminWindows() = default;
    // frmAuthorize: sets CurrentUserID and the main window's user panel. Its
    // Cancel, and a third wrong password, end the program.
    virtual void ShowLogin();
    virtual void ShowUserWindow(); // frmUserID
    // frmAdmin: with AdminGateOnly the gate (sets AdminGranted), else the
    // change of the administrator password.
    virtual void ShowAdminWindow();
    virtual void ShowProjects();       // frmProjects
    virtual void ShowCriticalFields(); // frmCritFlds
    virtual void ShowDisplayTypes();   // frmDispType
    virtual void ShowDisplayFields();  // frmGrdFlds
    virtual void ShowRestore();        // frmRestore
    // frmFolderSelect in mode "BK": the user confirms or changes the backup folder.
    virtual void ShowBackupFolder();
    // frmFolderSelect in mode "DB": OK takes the chosen folder as the data
    // folder (UseDatabaseFolder), Cancel ends the program. False when there
    // is no folder window (the caller then asks its own way).
    virtual bool ShowDatabaseFolder();
    // frmWizard: finishing it writes the backup archive and ends the program;
    // returns when it is left otherwise.
    virtual void ShowBackupWizard();
};

// ---- Desktop services: help and the printer ----------------------------
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;
    // The help file (HelpFile): command 0 its default topic, 1 the
    // contents, 3 the full-text search.
    virtual void ShowHelp(int command);
    // The help file at a help context id (NextHelpTopic, a control's
    // HelpContextID): a NAACCR item number, a window's topic or the help
    // number of a lookup row.
    virtual void ShowHelpContext(int contextId);
    // The printer dialog of the common dialog.
    virtual void ShowPrinterSetup();
    // An empty plain-text editor window; returns when it is closed.
    virtual void RunNotepad();
};

// The message the stand-in of a window that is not there yet shows.
void NotAvailableYet();

// The version readers of LibraryVersions.h not installed yet: the staging
// library's (csdllvb beside the program) and the conversion library's.
void InstallLibraryStandIns();

// The implementations in use. Installing nullptr puts the stand-in back;
// the caller keeps ownership of what it installs.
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
} // namespace subsystems
