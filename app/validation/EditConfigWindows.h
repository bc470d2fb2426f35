#pragma once
// The two windows the System Preferences window opens over the loaded edit
// set, each shown modally and gone when it returns.

class QWidget;

// "Individual Edit Configuration" (frmEdSetCnfg): per-edit option words in
// EditList; OK keeps them (they reach the engine when the options are next
// applied), Cancel drops them. Any change of a cell marks
// CurrentConfig.Changed, also when the window is cancelled.
void ShowIndividualEditConfig(QWidget *parent = nullptr);

// "Review Latest Edit Activity" (frmEdSetRslt): what the last run did with
// every edit, the critical fields of the abstract's projects, and the edit
// chosen for tracing (CurrentConfig.DebugEdit).
void ShowEditActivityReview(QWidget *parent = nullptr);
