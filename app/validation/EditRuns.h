#pragma once
// Running edits: the edits of the current field on a value under test, and
// every edit on the whole abstract together with the critical fields of its
// projects, which decides the completion option.

#include <QString>

// Type 0 the field's own edits, 1 or 4 every edit that uses it. True when
// the run raised messages; false also when it failed (reported).
bool RunFieldEdits(const QString &value, int type);
// The run's message count; 999 (EditErrorCount) when the run failed.
int RunRecordEdits(bool interactive);
void SetCompleteStatus(bool complete);
bool SelectEditField(int fieldIndex);
