/*
 * Defines the program-wide variables and the routines that put them back. Each definition has its
 * start value, and a static reset routine writes that value again, so a new variable or a changed
 * start value needs both places. ResetProgramState runs those routines one after another. Some
 * variables, among them FieldMoveGuard, EditErrorCount and CurFieldValue, are reset by more than
 * one routine, with the same value each time.
 */
#include "ProgramState.h"

#include "MlStringModule.h"

// ---- Start and version -------------------------------------------------
QString AppVersion;
bool UseWorkFile = false;

static void resetStartState()
{
    AppVersion.clear();
    UseWorkFile = false;
}

// ---- Language ----------------------------------------------------------
int LanguageID = 0;

static void resetLanguageState()
{
    LanguageID = 0;
    // TextLanguage is defined outside this file. It goes to English while LanguageID goes to 0, so
    // the two differ until a language has been set.
    TextLanguage = 1033;
}

// ---- Open abstract -----------------------------------------------------
bool AbstractOpen = false;
bool AbstractChanged = false;
qint32 CurrentAbsRefID = 0;
bool AbstractIsNew = false;
bool AbstractSaved = false;
bool AbstractLoading = false;
int CurTextItemNo = 0;
qint32 NewAbsRefID = 0;
std::shared_ptr<hl::Abstract> AbstractRecords;
QVariantList LoadedAbstractValues;
// Found fields are numbered from 1, so entry 0 has to exist as a filler, and a size of 1 means
// nothing was found. The reset builds a new one-entry vector instead of calling clear() for the
// same reason.
QVector<MissingCritField> MissingCritFields(1);
QVector<qint16> MissingCritItems(1);
bool ProjectExists = false;
// Project 20 sits in bit 19, which needs more than 16 bits. Projects 1 and 3 together give 1 + 4 =
// 5. The vector starts empty, so no layout index is valid here until the masks have been built.
QVector<quint32> CriticalProjectMasks;
bool ConfigChanged = false;

std::array<QString, 21> TextItems;
bool EntryScreenShown = false;
bool SaveCancelled = false;
bool AutoFillAbstractorPref = false;
int EditErrorCount = 0;
int CritMissingCount = 0;
int CurMsgNo = 0;
int MsgCount = 0;
QVector<int> MsgFieldIndexes;

static void resetAbstractCommandState()
{
    TextItems.fill(QString());
    SiteHistologyChanged = EntryScreenShown = SaveCancelled = AutoFillAbstractorPref = false;
    CurFieldValue = QString();
    EditErrorCount = CritMissingCount = 0;
    CurMsgNo = MsgCount = FieldMoveGuard = 0;
    MsgFieldIndexes.clear();
}

// Forgets the open abstract without storing it: unsaved changes are neither checked nor written.
// AbstractRecords.reset() gives up only this reference, so a selection still held elsewhere lives
// on.
static void resetOpenAbstractState()
{
    NewAbsRefID = 0;
    AbstractRecords.reset();
    LoadedAbstractValues.clear();
    MissingCritFields = QVector<MissingCritField>(1);
    MissingCritItems = QVector<qint16>(1);
    ProjectExists = false;
    CriticalProjectMasks.clear();
    AbstractOpen = false;
    AbstractChanged = false;
    CurrentAbsRefID = 0;
    AbstractIsNew = false;
    AbstractSaved = false;
    AbstractLoading = false;
    CurTextItemNo = 0;
    ConfigChanged = false;
}

// ---- Field-list editors ------------------------------------------------
QString ListContext;
QString DisplayListChange;
bool ListChanged = false;
int PropFieldIndex = 0;
// The 851 slots let layout indexes 0 to 850 be used directly. fill() in the reset changes the
// values but never the size.
std::array<qint16, DispFieldSlots> DispProtected{};
std::array<qint16, DispFieldSlots> DispInvisible{};
std::array<QString, DispFieldSlots> DispDefault{};

static void resetListEditorState()
{
    ListContext.clear();
    DisplayListChange.clear();
    ListChanged = false;
    PropFieldIndex = 0;
    DispProtected.fill(0);
    DispInvisible.fill(0);
    DispDefault.fill(QString());
}

// ---- Validation engine -------------------------------------------------
QString EngineVersion;
bool EngineReady = false;
EditConfig CurrentConfig;
bool AutoFillVendorPref = false;
bool ChangeDtCaseCompletedPref = false;
// Starts at 1, not 0, so the age counts as computed on a change even before a configuration is
// loaded. This value and the "F" below are repeated in resetEngineState and have to stay equal
// there.
int AutoFillAgePref = 1;
int ExportAllPref = 0;
bool CopyDxPref = false;
QString DefaultExportFormatPref = QStringLiteral("F");
qint32 EngineStatus = 0;

// Puts back only the program's own record of the engine; it makes no call that stops a running
// one. AutoFillAbstractorPref is defined further up but comes from the loaded configuration, so it
// goes back here as well.
static void resetEngineState()
{
    EngineVersion.clear();
    EngineReady = false;
    CurrentConfig = EditConfig();
    AutoFillVendorPref = false;
    ChangeDtCaseCompletedPref = false;
    AutoFillAbstractorPref = false;
    AutoFillAgePref = 1;
    ExportAllPref = 0;
    CopyDxPref = false;
    DefaultExportFormatPref = QStringLiteral("F");
    EngineStatus = 0;
    EditErrorCount = 0;
    CritMissingCount = 0;
    FieldMoveGuard = 0;
    MoveEditArmed = false;
}

// ---- Main window and its commands --------------------------------------
QString CurrentUserID;
QString LoginUserID;
bool AdminGranted = false;
bool AdminGateOnly = false;
bool PrintCurrentAbstract = false;
bool UpgradeAccepted = false;
bool AppClosing = false;
bool SelectFolderPref = false;
// Created during static initialisation, so the HLDataSets constructor must not rely on a
// QCoreApplication or on start-up settings. CurrentLayout, in contrast, stays null until a layout
// is assigned.
std::shared_ptr<hl::HLDataSets> DataGateway = std::make_shared<hl::HLDataSets>();
std::shared_ptr<hl::NAACCRLayout> CurrentLayout;

static void resetMainWindowState()
{
    SelectFolderPref = false;
    // A fresh gateway, not a null pointer, so code that uses DataGateway without testing it still
    // works after a reset. A copy of the old pointer kept elsewhere goes on naming the old
    // gateway.
    DataGateway = std::make_shared<hl::HLDataSets>();
    CurrentLayout.reset();
    CurrentUserID.clear();
    LoginUserID.clear();
    AdminGranted = false;
    AdminGateOnly = false;
    PrintCurrentAbstract = false;
    UpgradeAccepted = false;
    AppClosing = false;
}

// ---- Data-entry window -------------------------------------------------
int CurFieldIndex = 0;
int CurGridRow = 0;
int GridRowCount = 0;
int GridClickCount = 0;
std::array<qint16, 21> ProjectFlags{};
int CurItemNo = 0;
QString CurFieldName;
QString CurFieldJustification;
int CurFieldLength = 0;
QString CurFieldType;
QString CurFieldPromptIndex;
QString CurFieldOldValue;
QString CurFieldValue;
int GridItemNo = 0;
int GridClickBusy = 0;
int FieldMoveGuard = 0;
bool MoveEditArmed = false;
bool DoctorQueryActive = false;
bool CountyListUnavailable = false;
bool SiteHistologyChanged = false;
int NextHelpTopic = 0;

static void resetEntryWindowState()
{
    CurItemNo = 0;
    CurFieldName.clear();
    CurFieldJustification.clear();
    CurFieldLength = 0;
    CurFieldType.clear();
    CurFieldPromptIndex.clear();
    CurFieldOldValue.clear();
    CurFieldValue.clear();
    GridItemNo = 0;
    GridClickBusy = 0;
    FieldMoveGuard = 0;
    // A guard of 0 would by itself let the movement edits run; with this flag false as well, they
    // wait until it is set again.
    MoveEditArmed = false;
    DoctorQueryActive = false;
    CountyListUnavailable = false;
    SiteHistologyChanged = false;
    NextHelpTopic = 0;
    CurFieldIndex = 0;
    CurGridRow = 0;
    GridRowCount = 0;
    GridClickCount = 0;
    ProjectFlags.fill(0);
}

// ---- Cached field indexes ----------------------------------------------
int IdxAgeAtDx = -1, IdxDxDate = -1, IdxBirthDate = -1, IdxDateCaseCompleted = -1, IdxDateCaseLastChanged = -1;
int IdxBehaviorIcdO2 = -1, IdxBehaviorIcdO3 = -1, IdxDxState = -1, IdxCurrState = -1, IdxHistologyIcdO3 = -1,
    IdxPrimarySite = -1;
int IdxDxCity = -1, IdxDxCounty = -1, IdxDxStreet = -1, IdxDxSupplement = -1, IdxDxPostalCode = -1;
int IdxCurrCity = -1, IdxCurrCounty = -1, IdxCurrStreet = -1, IdxCurrSupplement = -1, IdxCurrPostalCode = -1;
int IdxFuCity = -1, IdxFuState = -1, IdxFuStreet = -1, IdxFuSupplement = -1, IdxFuPostalCode = -1;
int IdxAbstractedBy = -1;

static void resetFieldIndexState()
{
    // The loop runs over addresses, so one assignment reaches each variable. A new index variable
    // must join this list too; left out, it would keep the index of an earlier layout after a
    // reset.
    for (int *index : {&IdxAgeAtDx, &IdxDxDate, &IdxBirthDate, &IdxDateCaseCompleted, &IdxDateCaseLastChanged,
                       &IdxBehaviorIcdO2, &IdxBehaviorIcdO3, &IdxDxState, &IdxCurrState, &IdxHistologyIcdO3,
                       &IdxPrimarySite, &IdxDxCity, &IdxDxCounty, &IdxDxStreet, &IdxDxSupplement, &IdxDxPostalCode,
                       &IdxCurrCity, &IdxCurrCounty, &IdxCurrStreet, &IdxCurrSupplement, &IdxCurrPostalCode,
                       &IdxFuCity, &IdxFuState, &IdxFuStreet, &IdxFuSupplement, &IdxFuPostalCode, &IdxAbstractedBy})
        *index = -1;
}

// ---- Shared query result ----------------------------------------------
db::Recordset SharedRecordset;

static void resetSharedQueryState()
{
    SharedRecordset = db::Recordset();
}

// ---- Databases ---------------------------------------------------------
QString HomePath;
QString AppPath;
QString DatabasePath;
QString HelpFile;
QString FolderSelectMode;
bool SelectFolderAtStart = false;
bool DatabaseFolderChosen = false;
QString DefaultDbFolder;
QString DefaultBackupFolder;
QString BackupFolder;
QString DriveDescription;

QString RegistryDbFile;
QString CatvalsDbFile;
QString ControlDbFile;

bool DBProtectPref = false;
bool UsePID = false;
QString PIDLabel;
QString PIDColumn;
bool AutoUpgradePref = false;
bool CompactFlag = false;
bool SuppressInitFlag = false;
QString DatabasePassword;
int CSCalculationPref = 0;
bool CSInputChanged = false;

std::shared_ptr<hl::HLConnection> ConnectionManager = std::make_shared<hl::HLConnection>();
db::Connection RegistryConnection;
db::Connection TempMasterConnection;
db::Connection ControlConnection;
db::Connection CatvalsConnection;
db::Recordset DefaultConfigRecordset;
QString UpgradeCurrentPath;

QString ExchangeLayoutName;
QString GlobalValuesLayoutName;
int NAACCRVersionNo = 0;
QString CurNAACCRVersion;
QString CurMetafile;
QString CurControlTable;

qint16 OldNAACCRVersionNo = 0;
QString OldNAACCRVersion;
bool MasterStopUpgrade = false;
bool SkipAbstractMigration = false;
bool AbstractsConvertedToMaster = false;
QString RestoreZipFile;

int AbstractTableCount = 3;
QString SqlText;
QVariantList SqlTextValues;

static void resetDatabaseState()
{
    // This leaves DatabasePath empty, so its closing separator can be relied on only once start-up
    // has set the folder again.
    HomePath = AppPath = DatabasePath = HelpFile = FolderSelectMode = QString();
    SelectFolderAtStart = DatabaseFolderChosen = false;
    DefaultDbFolder = DefaultBackupFolder = QString();
    BackupFolder = DriveDescription = QString();
    RegistryDbFile = CatvalsDbFile = ControlDbFile = QString();
    DBProtectPref = UsePID = AutoUpgradePref = CompactFlag = SuppressInitFlag = false;
    PIDLabel = PIDColumn = QString();
    DatabasePassword = QString();
    CSCalculationPref = 0;
    CSInputChanged = false;
    ConnectionManager = std::make_shared<hl::HLConnection>();
    RegistryConnection = TempMasterConnection = ControlConnection = CatvalsConnection = db::Connection();
    DefaultConfigRecordset = db::Recordset();
    UpgradeCurrentPath = QString();
    ExchangeLayoutName = GlobalValuesLayoutName = CurNAACCRVersion = CurMetafile = CurControlTable = QString();
    NAACCRVersionNo = 0;
    OldNAACCRVersionNo = 0;
    OldNAACCRVersion = QString();
    MasterStopUpgrade = SkipAbstractMigration = AbstractsConvertedToMaster = false;
    RestoreZipFile = QString();
    AbstractTableCount = 3;
    // Text and values are dropped together, since the values belong to the ? marks of that one
    // statement.
    SqlText = QString();
    SqlTextValues.clear();
}

// ---- Searches, export and import ----------------------------------------
QString SearchSql;

static void resetExchangeState()
{
    SearchSql = QString();
}

// ---- Printing ----------------------------------------------------------
bool PrintToPrinter = false;
QString PrintTextFilePath;

static void resetPrintingState()
{
    PrintToPrinter = false;
    PrintTextFilePath.clear();
}

// The routines write constants and new objects and read none of the other variables, so their
// order does not change the final values. The printer held by ProgramPrinter and the translator
// held by UseQtTranslations are not covered and keep their state.
void ResetProgramState()
{
    resetExchangeState();
    resetStartState();
    resetLanguageState();
    resetOpenAbstractState();
    resetAbstractCommandState();
    resetListEditorState();
    resetEngineState();
    resetMainWindowState();
    resetEntryWindowState();
    resetFieldIndexState();
    resetSharedQueryState();
    resetDatabaseState();
    resetPrintingState();
}
