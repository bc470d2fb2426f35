#pragma once
// The program-wide variables: the state the whole program shares, set at
// start-up or on first use and touched by the one window thread only.
// They keep the names the rest of the program knows them by. Each concern
// has its own section here and its own reset routine in ProgramState.cpp;
// ResetProgramState() puts every variable back to its start value, so a
// test can begin from a known state.

#include "Connection.h"
#include "EditConfig.h"
#include "HLConnection.h"
#include "HLDataSets.h"
#include "NAACCRLayout.h"
#include "Recordset.h"

#include <QString>
#include <QVariantList>
#include <QVector>
#include <QtGlobal>
#include <array>
#include <memory>

// ---- Start and version -------------------------------------------------
// The program's version text, "2.3.0 (02/01/2008)": major.minor.revision
// and the date the program file was last written, month first. Written
// once by Main; read by the splash, the About box and the vendor item.
extern QString AppVersion;
// The crash-recovery work file is written only while this is set (Main
// sets it; nothing clears it).
extern bool UseWorkFile;

// ---- Language ----------------------------------------------------------
// 1033 English or 1034 Spanish; 0 until the master copy has been read. It
// alone decides the order of day and month in displayed dates. The text
// language (TextLanguage, MlStringModule.h) is set at the same moment.
extern int LanguageID;

// ---- Open abstract -----------------------------------------------------
// An abstract is shown on the data-entry window.
extern bool AbstractOpen;
// The open abstract holds unsaved changes; written only by SetModified.
extern bool AbstractChanged;
// The id of the open abstract, 0 when none is open.
extern qint32 CurrentAbsRefID;
// The open abstract is new or a copy not yet stored.
extern bool AbstractIsNew;
// Nothing is open or unsaved.
extern bool AbstractSaved;
// An abstract is being loaded into the data-entry window.
extern bool AbstractLoading;
// The text item shown in the text panel, 0 when none.
extern int CurTextItemNo;
// The configuration was changed while this abstract is open: each later
// selection of the display-type indicator offers the display defaults again.
extern bool ConfigChanged;
// The id reserved for the new abstract (the counter plus one), 0 once it is stored.
extern qint32 NewAbsRefID;
// The selection over the open abstract's rows, made by the load and the save.
extern std::shared_ptr<hl::Abstract> AbstractRecords;
// The stored values of the columns a save writes, as the load or the last
// save of the open abstract read them (kept by the abstract room, in its
// order, the abstract's id first); empty when none were read. A save
// stores nothing where another program has changed one of them since.
extern QVariantList LoadedAbstractValues;

// ---- Commands on the open abstract --------------------------------------
// The text-item slots the work file keeps (1 to 20); emptied for every new
// or opened abstract.
extern std::array<QString, 21> TextItems;
// New has run at least once in this run.
extern bool EntryScreenShown;
// The save prompt was left by its Cancel button.
extern bool SaveCancelled;
// The loaded configuration fills the abstractor of a new abstract with the login id.
extern bool AutoFillAbstractorPref;
// The last record-edit run: its error count (999 when the run failed), and
// the missing (field, project) entries of the last critical-field check
// (999 when the abstract has no project).
extern int EditErrorCount;
extern int CritMissingCount;
// The results panel: the number of the message shown (from 1, 0 none), the
// number of messages of the last run, and the layout indexes of the fields
// the shown message lists, in list order.
extern int CurMsgNo;
extern int MsgCount;
extern QVector<int> MsgFieldIndexes;

// ---- Projects and critical fields ---------------------------------------
// A critical field found empty: its item number and the project.
struct MissingCritField {
    qint16 ItemNo = 0;
    qint16 ProjectID = 0;
};
// The last check of the open abstract (FindMissingCriticalFields): entries
// from 1 in the order found, entry 0 left empty; MissingCritItems holds the
// same item numbers at the same positions.
extern QVector<MissingCritField> MissingCritFields;
extern QVector<qint16> MissingCritItems;
// The answer of the last project-existence test (FillProjectList mode 3).
extern bool ProjectExists;
// Per layout field index: bit p-1 set when the field is critical for
// project p (1 to 20). The layout's own 16-bit mask holds projects 1 to 15.
extern QVector<quint32> CriticalProjectMasks;

// ---- Field-list editors ------------------------------------------------
// The active list or pending action of the field-list editors ("Display",
// "From", "To", "Section", ...); read by MoveListItem.
extern QString ListContext;
// "Add" while the display-type editor refreshes the display-type lists of
// other windows after adding a type; empty otherwise.
extern QString DisplayListChange;
// The field-list editor open now holds changes not yet saved (its modified mark).
extern bool ListChanged;
// The layout index of the field whose display properties are being changed.
extern int PropFieldIndex;
// The display type being edited in the display-fields editor, per layout
// field index 0 to 850: -1 protected / invisible, 0 not; the default value,
// empty for none.
constexpr int DispFieldSlots = 851;
extern std::array<qint16, DispFieldSlots> DispProtected;
extern std::array<qint16, DispFieldSlots> DispInvisible;
extern std::array<QString, DispFieldSlots> DispDefault;

// ---- Validation engine -------------------------------------------------
// The engine's version text, kept by the engine start; shown by the About box.
extern QString EngineVersion;
// The engine is started and a configuration is loaded.
extern bool EngineReady;
// The loaded configuration (one named row of Preferences).
extern EditConfig CurrentConfig;
// The loaded configuration's AutoFillVendor: new abstracts get the vendor item.
extern bool AutoFillVendorPref;
// The loaded configuration's ChangeDtCaseCompleted: an abstract marked not
// complete loses its Date Case Completed.
extern bool ChangeDtCaseCompletedPref;
// The loaded configuration's other settings: new abstracts get the login
// user as abstractor; the age at diagnosis is computed (1 on a change, 2 on
// F5, 3 never); the export of all abstracts (0 asks the administrator, 1
// free, 2 not offered); the address at diagnosis is offered for copying;
// the export format chosen first.
extern int AutoFillAgePref;
extern int ExportAllPref;
extern bool CopyDxPref;
extern QString DefaultExportFormatPref;
// The status of the last engine call the validation bridge made (0 success).
extern qint32 EngineStatus;

// ---- Main window and its commands --------------------------------------
// The logged-in user's three-character id.
extern QString CurrentUserID;
// The id last typed or picked in the login or the user window; new
// abstracts take it as the abstractor.
extern QString LoginUserID;
// The administrator password was accepted during this run.
extern bool AdminGranted;
// The administrator window serves as the gate (true) or as the change of
// the password (false).
extern bool AdminGateOnly;
// The print window prints the open abstract (true) or a range (false).
extern bool PrintCurrentAbstract;
// An online upgrade was accepted: closing the main window asks nothing and
// runs no exit step.
extern bool UpgradeAccepted;
// The close of the main window is confirmed: pick-list windows unload
// instead of hiding.
extern bool AppClosing;

// The folder settings the load reads (DBOption, or the default Preferences
// row): the default data and backup folders and whether to ask for the data
// folder at every start.
extern bool SelectFolderPref;

// ---- Data-object library -----------------------------------------------
// The gateway that builds layouts, selections and NAACCR records, and the
// field layout of the current NAACCR version holding the open abstract's
// values. Set once by the main window's load and kept until the end.
extern std::shared_ptr<hl::HLDataSets> DataGateway;
extern std::shared_ptr<hl::NAACCRLayout> CurrentLayout;

// ---- Data-entry window -------------------------------------------------
// The layout index and grid row of the current field, the number of field
// rows of the grid and the grid's click counter.
extern int CurFieldIndex;
extern int CurGridRow;
extern int GridRowCount;
extern int GridClickCount;
// Per project number 0 to 20: -1 when the open abstract belongs to the
// project, 0 otherwise.
extern std::array<qint16, 21> ProjectFlags;
// The current field, set when a field becomes current (PrepTxtItem): its
// item number (or the text item's while one is edited), name, justification
// ("D" a date), length, kind (first character of its prompting code),
// prompting specification and the value it held then; GridItemNo the item
// number of the grid row last selected. CurFieldValue is the value being
// accepted, which lookups and the pick list also write.
extern int CurItemNo;
extern QString CurFieldName;
extern QString CurFieldJustification;
extern int CurFieldLength;
extern QString CurFieldType;
extern QString CurFieldPromptIndex;
extern QString CurFieldOldValue;
extern QString CurFieldValue;
extern int GridItemNo;
// Re-entry counter of the grid heading's click handling.
extern int GridClickBusy;
// Selections the program makes itself bracket their work with +1/-1; the
// movement edits run only while it is 0. -2 after the engine start and the
// entry window's load.
extern int FieldMoveGuard;
// The movement edits may run at the next field selection.
extern bool MoveEditArmed;
// The physician search was opened from a field whose values come from it.
extern bool DoctorQueryActive;
// The last county list was not built (its state blank or "XX"): any typed
// county is then accepted.
extern bool CountyListUnavailable;
// The primary site or the ICD-O-3 histology got a different value (the
// staging inputs' own mark is CSInputChanged).
extern bool SiteHistologyChanged;
// The help topic id set just before a help call.
extern int NextHelpTopic;

// ---- Cached field indexes ----------------------------------------------
// The layout index of NAACCR items the program reads often, -1 when the
// current layout lacks the item (CacheFieldIndexes, FieldIndexes.h).
extern int IdxAgeAtDx, IdxDxDate, IdxBirthDate, IdxDateCaseCompleted, IdxDateCaseLastChanged;
extern int IdxBehaviorIcdO2, IdxBehaviorIcdO3, IdxDxState, IdxCurrState, IdxHistologyIcdO3, IdxPrimarySite;
extern int IdxDxCity, IdxDxCounty, IdxDxStreet, IdxDxSupplement, IdxDxPostalCode;
extern int IdxCurrCity, IdxCurrCounty, IdxCurrStreet, IdxCurrSupplement, IdxCurrPostalCode;
extern int IdxFuCity, IdxFuState, IdxFuStreet, IdxFuSupplement, IdxFuPostalCode;
extern int IdxAbstractedBy;

// ---- Shared query result ----------------------------------------------
// The one query result that searches, selections and print queries reuse,
// opened by OpenSharedRecordset (SharedRecordset.h); a new, unopened record
// set stands for "nothing".
extern db::Recordset SharedRecordset;

// ---- Databases ---------------------------------------------------------
// The data folder and its files, the settings read from the master copy,
// the four connections and the current NAACCR parameters. Set at start-up
// by SetupDatabases, OpenDatabases and LoadNAACCRParameters.

// Folders. DatabasePath always ends in a separator.
extern QString HomePath;     // the program folder, or the folder chosen in the folder dialog
extern QString AppPath;      // base of the program's own subfolders (MDBS, Vetra, HLHELP)
extern QString DatabasePath; // the data folder
extern QString HelpFile;     // the program's help file
extern QString FolderSelectMode;      // "DB" while the data folder is asked for
extern bool SelectFolderAtStart;      // DBOption.SelectFolder: ask for the folder at every start
extern bool DatabaseFolderChosen;     // the data folder was asked for during this start
extern QString DefaultDbFolder;       // DBOption.defaultdb, or the data folder
extern QString DefaultBackupFolder;   // DBOption.defaultbk, or the data folder
extern QString BackupFolder;          // the folder of this backup, no trailing separator
extern QString DriveDescription;      // the drive and its kind, for messages (drvtype)

// The database files of the data folder.
extern QString RegistryDbFile; // TAVRIN.MDB
extern QString CatvalsDbFile;  // CATVALS.MDB
extern QString ControlDbFile;  // CONTROL.MDB

// Settings of the master copy's default configuration and version row.
extern bool DBProtectPref;   // the abstracts database is protected
extern bool UsePID;          // searches use the column PID instead of SOCSEC
extern QString PIDLabel;     // "PID" or "SSN"
extern QString PIDColumn;    // "PID" or "SOCSEC"
extern bool AutoUpgradePref; // offer the online upgrade at start
extern bool CompactFlag;     // compact the databases when they are opened
extern bool SuppressInitFlag;
// The password of a protected abstracts database: a setting of the program.
// SQLite files carry no password; it is kept and handed on, never used to encrypt.
extern QString DatabasePassword;
// The default configuration's CSCalculation of the abstracts database.
extern int CSCalculationPref;
// A staging input or derived item got a different value: the save prompt
// recomputes the derived staging fields and clears it.
extern bool CSInputChanged;

// The data-object library's connection manager: opens the master copy,
// holds the language of the library and the abstracts connection.
extern std::shared_ptr<hl::HLConnection> ConnectionManager;
// The four connections the program keeps open while it runs.
extern db::Connection RegistryConnection;   // TAVRIN.MDB
extern db::Connection TempMasterConnection; // the master copy TEMPMASTER.MDB
extern db::Connection ControlConnection;    // CONTROL.MDB
extern db::Connection CatvalsConnection;    // CATVALS.MDB
// The default configuration row of the abstracts database, left open by the
// opening for the upgrade phase.
extern db::Recordset DefaultConfigRecordset;
// The database file that a failure of the upgrade phase names.
extern QString UpgradeCurrentPath;

// The current NAACCRParameters row of the control database.
extern QString ExchangeLayoutName;     // NAACCRDATAEXCHG
extern QString GlobalValuesLayoutName; // NAACCRGLOBALVALUES
extern int NAACCRVersionNo;            // iNAACCRVersion
extern QString CurNAACCRVersion;       // NAACCRVersion: the record version code
extern QString CurMetafile;            // NAACCRMETAFILE
extern QString CurControlTable;        // ControlTablename

// The upgrade phase of the opening.
extern qint16 OldNAACCRVersionNo;  // the control database's NAACCR version before its upgrade
extern QString OldNAACCRVersion;   // its record version code, read in the code-values upgrade
extern bool MasterStopUpgrade;     // StopUpgrade of the master copy
extern bool SkipAbstractMigration; // the abstracts upgrade leaves the abstract tables' rows out
// The abstracts of this run were converted into the master copy's abstract tables.
extern bool AbstractsConvertedToMaster;
// The archive a restore takes the abstracts database from.
extern QString RestoreZipFile;

// The start-up repair of the abstract tables.
extern int AbstractTableCount; // Abstracts, Abstracts_2, ... : 3
// The last statement of the repair; the condition of the last selected
// cases query, with the values of its ? marks in SqlTextValues.
extern QString SqlText;
extern QVariantList SqlTextValues;

// ---- Searches, export and import ----------------------------------------
// The query of the current search or selection; the export's Select leaves
// its selection query here for the writer to store.
extern QString SearchSql;

// ---- Printing ----------------------------------------------------------
// A print range run prints each abstract (true) or writes the whole
// selection into the print text file (false); set by the print range window.
extern bool PrintToPrinter;
// The print text file, PRINT/PrtFile.txt in the program folder; empty until
// a print names it.
extern QString PrintTextFilePath;

// Puts every program-wide variable back to its start value.
void ResetProgramState();
