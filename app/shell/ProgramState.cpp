/*
 * Defines the program-wide variables and puts them back to their start values. Each section pairs
 * its definitions with a file-local reset routine, and ResetProgramState runs these in turn. A
 * start value therefore stands twice, at the definition and in the reset, and the two must be
 * changed together. A variable added here without a line in its reset would carry its value from
 * one test into the next.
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
    // The two differ at the start: LanguageID 0 means not yet read, while texts need a usable
    // language at once, the same 1033 that Main sets.
    LanguageID = 0;
    TextLanguage = 1033;
}

// ---- Open abstract -----------------------------------------------------
bool AbstractOpen = false;
bool AbstractChanged = false;
// The id prompt in SubsystemStandIns.cpp stores nothing but ids above 0, so 0 cannot be mistaken
// for a typed id.
qint32 CurrentAbsRefID = 0;
// Counts as something to save even when AbstractChanged is false: prepFrmSave answers 1 when both
// are clear, and 3 when either is set on an open abstract.
bool AbstractIsNew = false;
bool AbstractSaved = false;
bool AbstractLoading = false;
int CurTextItemNo = 0;

static void resetOpenAbstractState()
{
    AbstractOpen = false;
    AbstractChanged = false;
    CurrentAbsRefID = 0;
    AbstractIsNew = false;
    AbstractSaved = false;
    AbstractLoading = false;
    CurTextItemNo = 0;
}

// ---- Field-list editors ------------------------------------------------
QString ListContext;

static void resetListEditorState()
{
    ListContext.clear();
}

// ---- Validation engine -------------------------------------------------
QString EngineVersion;

static void resetEngineState()
{
    EngineVersion.clear();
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

// Created during static initialisation, so it is not null once main() runs. Initialisers in other
// source files must not rely on it, as their order against this one is not fixed.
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

int AbstractTableCount = 3;
QString SqlText;

static void resetDatabaseState()
{
    HomePath = AppPath = DatabasePath = HelpFile = FolderSelectMode = QString();
    SelectFolderAtStart = DatabaseFolderChosen = false;
    DefaultDbFolder = DefaultBackupFolder = QString();
    RegistryDbFile = CatvalsDbFile = ControlDbFile = QString();
    DBProtectPref = UsePID = AutoUpgradePref = CompactFlag = SuppressInitFlag = false;
    PIDLabel = PIDColumn = QString();
    DatabasePassword = QString();
    CSCalculationPref = 0;
    // Replaced, not emptied, so the pointer stays non-null. Code that kept a copy of the old
    // pointer still holds the old object and does not see the new one.
    ConnectionManager = std::make_shared<hl::HLConnection>();
    RegistryConnection = TempMasterConnection = ControlConnection = CatvalsConnection = db::Connection();
    DefaultConfigRecordset = db::Recordset();
    UpgradeCurrentPath = QString();
    ExchangeLayoutName = GlobalValuesLayoutName = CurNAACCRVersion = CurMetafile = CurControlTable = QString();
    NAACCRVersionNo = 0;
    AbstractTableCount = 3;
    SqlText = QString();
}

// No section touches another's variables, so the order of these calls is free.
void ResetProgramState()
{
    resetStartState();
    resetLanguageState();
    resetOpenAbstractState();
    resetListEditorState();
    resetEngineState();
    resetSharedQueryState();
    resetDatabaseState();
}
