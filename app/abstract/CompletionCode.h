#pragma once
// The completion status of an abstract (CompletedCode, column COMPLETED):
// 1 for complete plus 2 for held by the abstractor. 0 not complete, 1
// complete, 2 not complete and held, 3 complete and held. The entry screen
// shows it with optAbsNotComplete, optAbsComplete and chkAbsManHeld
// (EntryScreen::CompletionControls); item 2090 Date Case Completed follows it.

#include <QString>

// The SQL test of a complete abstract: code 1, or -1, which earlier versions
// stored for complete and loading reads as 1. Nothing writes -1.
inline QString CompleteCondition()
{
    return QStringLiteral("COMPLETED IN (1, -1)");
}

// Sets the completion controls from a stored code, then item 2090: blanked
// for a not-complete abstract while ChangeDtCaseCompletedPref is on, today's
// date for a complete one that has none. A code of -1 is taken as 1 and
// written back; a code outside 0 to 3 is reported (text 1313) and leaves
// the controls as they are. Unexpected failures are reported, not thrown.
void ShowCompletedCode(int &code);

// The code of the screen's current choices; with neither option chosen 0,
// and item 2090, when blank, receives today's date.
int GetCompletedCode();

// Today's date in the display form of the language.
QString TodayDisplayDate();

// Item 2090 takes a value, and its grid cell shows it when the field is on
// the grid; `moveCurrent` makes that cell the grid's current one.
void SetDateCaseCompleted(const QString &value, bool moveCurrent);
