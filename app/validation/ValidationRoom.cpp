/*
 * Passes the program's validation calls on to the free functions that do the work. Some methods
 * first check that the engine has started, since they need its loaded edit set or its record.
 * InstallValidation creates the object and registers it with subsystems, after which calls made
 * through the bridge arrive here.
 */
#include "ValidationRoom.h"

#include "BatchCompletion.h"
#include "ConfigLoading.h"
#include "EditMessages.h"
#include "EditRuns.h"
#include "EngineRecordCopy.h"
#include "EngineStartup.h"
#include "BridgeState.h"
#include "EngineLibrary.h"
#include "ProgramState.h"
#include "ResultsPanel.h"
#include "VisualRoutines.h"
#include "frmEdSetOptions.h"

#include <memory>

// The leading :: matters in these forwarding methods: without it the name would find the method
// itself, which would call itself without end.
void ValidationRoom::InitEdits(const QString &metafilePath) { ::InitEdits(metafilePath); }

void ValidationRoom::ShowPreferences()
{
    // The window works on the engine's loaded edit set.
    if (!EngineReady)
        return;
    frmEdSetOptions window(FindLoadedForm(QStringLiteral("frmTavrin")));
    window.exec();
}

void ValidationRoom::FillConfig(const QString &configName, const QString &defaultColumn)
{
    // Before the engine started there is no edit set to load.
    if (EngineReady)
        ::FillConfig(configName, defaultColumn);
}

void ValidationRoom::ClearEditMessages() { ::ClearEditMessages(); }

void ValidationRoom::UpdateEngineField(int fieldIndex, const QString &value, int mode)
{
    // Field indexes count from 1. Without an engine or a layout, or with an index outside the
    // layout, the call does nothing.
    if (EngineReady && CurrentLayout && fieldIndex >= 1 && fieldIndex <= CurrentLayout->FieldsCount())
        ::UpdateEngineField(fieldIndex, value);
}

void ValidationRoom::LoadAbstractIntoEngine(int flag) { ::LoadAbstractIntoEngine(flag); }
bool ValidationRoom::RunFieldEdits(const QString &value, int type) { return ::RunFieldEdits(value, type); }
int ValidationRoom::RunRecordEdits(bool interactive) { return ::RunRecordEdits(interactive); }
void ValidationRoom::SetCompleteStatus(bool complete) { ::SetCompleteStatus(complete); }
bool ValidationRoom::SelectEditField(int fieldIndex) { return ::SelectEditField(fieldIndex); }
void ValidationRoom::AddCriticalMissingMessages(int projectCount) { ::AddCriticalMissingMessages(projectCount); }
void ValidationRoom::BatchCompletionCheck(int mode) { ::BatchCompletionCheck(mode); }

// A new abstract starts from an all-blank engine record, so no value of the
// abstract shown before reaches its edits.
void ValidationRoom::ClearEngineRecord()
{
    if (EngineReady)
        EngineStatus = Engine().SetRecord(EngineRecordHandle, ' ');
}

QString ValidationRoom::FirstEditMessage()
{
    // Messages start at entry 1, so a size of 1 still means there are none and the result is a
    // null string.
    return EditMessages.size() > 1 ? EditMessages[1].MsgText : QString();
}

void ValidationRoom::ShowEditResults(int resultType) { ::ShowEditResults(resultType); }
void ValidationRoom::ShowEditMessage(int n) { ::ShowEditMessage(n); }
void ValidationRoom::EditsAction(int code) { ::EditsAction(code); }

void InstallValidation()
{
    // install() receives a plain pointer, so the static keeps ownership and the object outlives
    // this function.
    static std::unique_ptr<ValidationRoom> room;
    room = std::make_unique<ValidationRoom>();
    subsystems::install(room.get());
}
