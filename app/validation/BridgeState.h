#pragma once
// The validation bridge's own state, touched by the one window thread: the
// engine's two records, the fields of the exchange layout as the engine
// lists them, the edits of the loaded set and the message list of the last
// run. The state other rooms read (EngineReady, EngineStatus, CurrentConfig,
// EditErrorCount, ...) is with the program-wide variables.

#include <QString>
#include <QVector>

#include <cstdint>

// One field of the engine's exchange layout.
struct EngineLayoutField {
    int32_t LocalNumber = 0; // as VR_RunSingle expects it
    int Start = 0;           // first record column, from 1
    int Length = 0;
    int Handle = 0; // as VR_FieldOptions expects it
};

// One edit of the loaded set.
struct EditListEntry {
    QString EditName; // 50 characters, blank-padded
    int32_t FieldCount = 0;
    int32_t RunStatus = 0;  // the status of its last run (sign-extended byte)
    int32_t OptionWord = 0; // 512 the set's options, 8 suppressed, 0 no skips, else run-flag bits
    int32_t SavedWord = 0;  // OptionWord as the list was built
    int32_t EditIndex = 0;  // 0-based, as the engine expects it
    int32_t ErrorCount = 0;
    int32_t WarningCount = 0;
    int32_t SkipCount = 0;
};

// One entry of the message list: an engine message or the program's own
// message about critical fields left empty (handles -1).
struct EditMessage {
    QString EditName;
    QString MsgKind; // "Error:   ", "Warning: ", "Message: " or the engine's letter
    QString MsgText;
    // One line per field: the layout index ("-1" when not on the grid), a
    // NUL, the display text, CR LF.
    QString FieldList;
    int32_t FieldCount = 0;
    int32_t EditSetHandle = -1;
    int32_t EditHandle = -1;
};

// The engine's records: the open abstract (6694 characters) and the date bounds (25).
extern int32_t EngineRecordHandle;
extern int32_t DateRecordHandle;
// Entries from 1; size 1 before the start, size 2 with four zeros when
// the engine listed no fields (both count as none).
extern QVector<EngineLayoutField> EngineFields;
// Grows whenever EngineFields is rebuilt (what is worked out from it is then stale).
extern int EngineFieldsGeneration;
// Entries 1 to CurrentConfig.EditCount.
extern QVector<EditListEntry> EditList;
// Entries from 1; entry 0 always empty.
extern QVector<EditMessage> EditMessages;
// The kind of the results shown last: 0 single-field, 1 or 4 multi-field,
// 2 record edits, 3 critical fields.
extern int CurResultType;
// The description of the field current when results were last shown.
extern QString ResultFieldDesc;
// The place in the results panel's field list of the field it selects.
extern int CurMsgFieldPos;

// The record lengths the program allocates.
constexpr int EngineRecordLength = 6694;
constexpr int DateRecordLength = 25;
// The date bounds given at start: 01/01/1973, 12/31/2003, 12/31/2003.
inline const char *StartDateBounds() { return "010119731231200312312003"; }

// Back to the state before the engine start (tests).
void ResetBridgeState();
