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
    TextLanguage = 1033;
}

// ---- Open abstract -----------------------------------------------------
bool AbstractOpen = false;
bool AbstractChanged = false;

static void resetOpenAbstractState()
{
    AbstractOpen = false;
    AbstractChanged = false;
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

void ResetProgramState()
{
    resetStartState();
    resetLanguageState();
    resetOpenAbstractState();
    resetListEditorState();
    resetEngineState();
    resetSharedQueryState();
}
