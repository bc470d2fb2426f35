#pragma once
// Starting the validation engine once, while the main window loads: the
// metafile, the engine's version, the abstract record bound to the exchange
// layout, the date-bounds record, the edit-set names and the start-up
// configuration. And the two routines that relate a layout field to the
// engine fields over the same record columns.

#include <QList>
#include <QString>

#include <cstdint>

// Sets FieldMoveGuard and the default-row column, starts the engine; a
// failed start leaves EngineReady false (the failure was reported).
void InitEdits(const QString &metafilePath);
// True when the start got through its record and layout steps; a
// configuration that does not load does not make it false (EngineReady does).
bool InitEditsEngine(const QString &metafilePath);
// EngineFields from the engine's listing of the exchange layout.
void LoadEngineLayoutFields();
// EditList for CurrentConfig.EditSetHandle; the number of edits, or 0
// (the list kept) when the set has none.
int LoadEditList();

// "count|local|local..." of the engine fields sharing a column with the
// range; "0" when none.
QString OverlappingEngineFields(int start, int length);
// The same as local field numbers, in the engine's order.
QList<int32_t> OverlappingLocalNumbers(int start, int length);
// Option 0 on every engine field over the range, then 4 on the field named
// by text 1670 ("EOD--Extension Prost Path").
void ClearOverlapOptions(int start, int length);
