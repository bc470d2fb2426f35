/*
 * Opens the validation engine and prepares what the edits need. InitEdits sets the starting values
 * and calls InitEditsEngine, which opens the metafile, asks for the version and then sets up the
 * records, field list, edit-set names and configuration. The steps share EngineStatus, so each
 * result has to be tested before the next engine call replaces it. LoadEngineLayoutFields fills
 * EngineFields, which the overlap routines at the end search by record columns. LoadEditList
 * copies the edits of the set in CurrentConfig into EditList.
 */
#include "EngineStartup.h"

#include "BridgeState.h"
#include "ConfigLoading.h"
#include "EngineLibrary.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"

namespace {

constexpr const char *StartEditSetName = "NAACCR DATA EXCHANGE REC VS 9";

// A failed record, layout or date-record step: reported, the engine closed.
bool recordStepFailed()
{
    // Reads the shared EngineStatus, so it must be called directly after the step it judges.
    if (EngineStatus == 0)
        return false;
    MsgBox(TextByNumber(1690) + QLatin1Char(' ') + QString::number(EngineStatus), MsgStyle::Critical,
           TextByNumber(1691));
    // The message is built before this call because Exit puts its own result into EngineStatus. A
    // missing Exit function is ignored, so the caller still gets its true and stops.
    try {
        EngineStatus = Engine().Exit();
    } catch (const EngineUnavailable &) {
    }
    return true;
}

// The engine could not be opened: one box saying why.
void reportNotStarted(const QString &metafilePath, const EngineUnavailable *failure)
{
    // A null failure means the engine answered and its code is in EngineStatus; otherwise a
    // library or function was missing and the exception names it.
    QString text;
    if (failure && failure->kind == EngineUnavailable::MissingLibrary)
        text = TextByNumber(1683);
    else if (!failure && EngineStatus == 710)
        text = TextByNumber(1685) + QLatin1Char(' ') + metafilePath;
    else if (failure)
        text = TextByNumber(1686) + QLatin1Char(' ') + QString::fromStdString(failure->what()) + QStringLiteral("(")
               + QString::number(failure->kind == EngineUnavailable::MissingFunction ? 453 : 48) + QStringLiteral(")");
    else
        text = TextByNumber(1687) + QString::number(EngineStatus) + QStringLiteral(")");
    MsgBox(text, MsgStyle::Exclamation, TextByNumber(1684));
}

// Steps after the engine opened: the records, the layout, the edit-set
// names and the start-up configuration.
bool startRecordsAndConfiguration()
{
    EngineLibrary &engine = Engine();
    EngineStatus = engine.AllocRecord(EngineRecordLength, EngineRecordHandle);
    if (recordStepFailed())
        return false;
    EngineStatus = engine.InitRecordLayout(EngineRecordHandle, ExchangeLayoutName);
    if (recordStepFailed())
        return false;
    // Keeps its status to itself and leaves EngineStatus alone, so a failed field listing does not
    // stop the start.
    LoadEngineLayoutFields();
    CurrentConfig.DebugEdit.clear();
    EngineStatus = engine.SetRecord(EngineRecordHandle, ' ');
    if (recordStepFailed())
        return false;
    EngineStatus = engine.AllocRecord(DateRecordLength, DateRecordHandle);
    if (recordStepFailed())
        return false;
    EngineStatus = engine.UpdateRecord(DateRecordHandle, StartDateBounds());
    if (recordStepFailed())
        return false;

    int32_t sets = 0;
    EngineStatus = engine.GetEditSetCount(sets);
    // The empty first entry puts set number i at index i: three sets give a list of four.
    CurrentConfig.EditSetNames = QStringList(QString());
    CurrentConfig.EditSetName = QLatin1String(StartEditSetName);
    for (int32_t i = 1; i <= sets; ++i) {
        QByteArray name;
        EngineStatus = engine.GetEditSetName(i, name);
        CurrentConfig.EditSetNames << QString::fromLatin1(name).trimmed();
    }
    FillConfig(QString(), CurrentConfig.DefaultColumn);
    // Takes the last status left behind, after the names and FillConfig, so the function can
    // return true while EngineReady is false.
    EngineReady = EngineStatus == 0;
    MoveEditArmed = CurrentConfig.RunOnMove;
    return true;
}

} // namespace

// A failed record step returns false without touching EngineReady, so it is cleared here. The
// default column must be set first, because the start passes it to FillConfig.
void InitEdits(const QString &metafilePath)
{
    FieldMoveGuard = -2;
    CurrentConfig.DefaultColumn = QStringLiteral("TVDefault");
    if (!InitEditsEngine(metafilePath))
        EngineReady = false;
}

bool InitEditsEngine(const QString &metafilePath)
{
    FieldMoveGuard = -2;
    // Both lists count from 1 and entry 0 is a filler, so size 1 means nothing loaded yet.
    EditMessages = QVector<EditMessage>(1);
    EngineFields = QVector<EngineLayoutField>(1);

    EngineLibrary &engine = Engine();
    bool versionMissing = false;
    try {
        EngineStatus = engine.Init(metafilePath);
    } catch (const EngineUnavailable &failure) {
        reportNotStarted(metafilePath, &failure);
        EngineReady = false;
        return false;
    }
    if (EngineStatus != 0) {
        reportNotStarted(metafilePath, nullptr);
        EngineReady = false;
        return false;
    }
    QByteArray version;
    // Has its own try block so that a missing version function does not end the start as a missing
    // Init does.
    try {
        EngineStatus = engine.GetVersion(version);
    } catch (const EngineUnavailable &) {
        // An engine older than 2.0 has no version call: it still runs.
        versionMissing = true;
        EngineStatus = 0;
    }
    EngineVersion = QString::fromLatin1(version).trimmed();
    if (EngineVersion.isEmpty())
        EngineVersion = QStringLiteral("Prior to 2.0");
    if (versionMissing)
        EngineReady = true;

    try {
        return startRecordsAndConfiguration();
    } catch (const EngineUnavailable &failure) {
        reportNotStarted(metafilePath, &failure);
        EngineReady = false;
        return false;
    }
}

void LoadEngineLayoutFields()
{
    EngineLibrary &engine = Engine();
    int32_t count = 0;
    // Raised before the listing is tried, so the copy plan kept in EngineRecordCopy.cpp is rebuilt
    // at its next use even when the listing fails.
    ++EngineFieldsGeneration;
    const int32_t status = engine.GetRecordLayoutInit(ExchangeLayoutName, count);
    if (status != 0 || count <= 0) {
        EngineFields = QVector<EngineLayoutField>(2); // the empty mark
        return;
    }
    EngineFields = QVector<EngineLayoutField>(count + 1);
    for (int i = 1; i <= count; ++i) {
        EngineLayoutEntry entry;
        // No index is passed: each call hands over the next field of the listing begun by
        // GetRecordLayoutInit, so no other listing may start inside this loop.
        const int32_t fieldStatus = engine.GetRecordLayoutField(entry);
        if (fieldStatus > 0) {
            MsgBox(QStringLiteral("Error from VR_GetRecordLayoutField (") + QString::number(fieldStatus)
                       + QStringLiteral(")"),
                   MsgStyle::Critical, QStringLiteral("Tavrin"));
            return;
        }
        EngineFields[i] = {entry.localNumber, int(entry.start), int(entry.length), int(entry.handle)};
    }
}

int LoadEditList()
{
    EngineLibrary &engine = Engine();
    int32_t count = 0, options = 0, level = 0;
    EngineStatus = engine.GetEditSetInfo(CurrentConfig.EditSetHandle, count, options, level);
    CurrentConfig.EditCount = count;
    // Only the low 16 bits are kept: 65537 would become 1.
    CurrentConfig.EditSetOptions = qint16(options);
    CurrentConfig.EditListLevel = level;
    // A field-level list names the field the results panel showed last.
    CurrentConfig.EditListField =
        level < 1 ? QString() : ResultFieldDesc.left(26).leftJustified(26, QLatin1Char(' '));
    // The counts and options in CurrentConfig are already replaced at this point; only EditList
    // keeps its earlier content.
    if (count < 1)
        return 0;
    EditList = QVector<EditListEntry>(count + 1);
    for (int k = 0; k < count; ++k) {
        EngineEditInfo info;
        EngineStatus = engine.GetEditInfoEx(CurrentConfig.EditSetHandle, k, info);
        EditListEntry &entry = EditList[k + 1];
        entry.EditName = QString::fromLatin1(info.name).leftJustified(50, QLatin1Char(' '));
        entry.FieldCount = info.fieldCount;
        entry.RunStatus = info.runState;
        entry.OptionWord = info.options;
        entry.SavedWord = info.options;
        // The engine numbers edits from 0 and EditList from 1, so entry 1 holds engine edit 0.
        // Calls back to the engine need EditIndex, not the list position.
        entry.EditIndex = k;
        entry.ErrorCount = info.errorCount;
        entry.WarningCount = info.warningCount;
        entry.SkipCount = info.skipCount;
    }
    return count;
}

QList<int32_t> OverlappingLocalNumbers(int start, int length)
{
    QList<int32_t> found;
    if (EngineFields.size() == 2) // the empty mark
        return found;
    for (int i = 1; i < EngineFields.size(); ++i) {
        const EngineLayoutField &e = EngineFields[i];
        // Two ranges share a column when each starts before the other ends. For start 10 and
        // length 5, columns 10 to 14, a field starting at 14 counts and one starting at 15 does
        // not.
        if (e.Start < start + length && start < e.Start + e.Length)
            found << e.LocalNumber;
    }
    return found;
}

// Local fields 7 and 12 give "2|7|12".
QString OverlappingEngineFields(int start, int length)
{
    const QList<int32_t> found = OverlappingLocalNumbers(start, length);
    QString text = QString::number(found.size());
    for (int32_t local : found)
        text += QLatin1Char('|') + QString::number(local);
    return text;
}

void ClearOverlapOptions(int start, int length)
{
    if (EngineFields.size() == 2)
        return;
    EngineLibrary &engine = Engine();
    for (int i = 1; i < EngineFields.size(); ++i) {
        const EngineLayoutField &e = EngineFields[i];
        if (e.Start < start + length && start < e.Start + e.Length)
            EngineStatus = engine.FieldOptions(e.Handle, 0);
    }
    // Comes after the loop, which may have just put 0 on this same field; the other order would
    // lose the 4.
    const int32_t prostate = engine.FieldHandle(TextByNumber(1670).toLatin1(), "S", QString());
    EngineStatus = engine.FieldOptions(prostate, 4);
}
