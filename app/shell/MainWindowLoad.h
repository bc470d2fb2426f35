#pragma once
// The steps of the main window's load that stand on their own (the load
// itself is frmTavrin::Form_Load, MainWindowLoad.cpp).

#include <QString>

// Finishes an online upgrade of an earlier run in the program's upgrade
// folder: a waiting PATCH.ZZZ replaces the setup program (and stays, so every
// start repeats it); the upgrade's log is deleted. A file that cannot be
// replaced raises std::runtime_error.
void FinishPendingUpgrade(const QString &programFolder);

// When AutoUpgradePref is set: asks the upgrade client for a newer program
// and offers it (frmUpgrade). Throws ProgramEnd when the user accepted and
// the setup program was started.
void OfferOnlineUpgrade();

// Ends the program (ProgramEnd) with the message when the staging or the
// conversion library is older than the version the master copy records.
// With `skipFailures` (the upgrade check ran), an unreadable version row
// counts as an older staging library.
void CheckLibraryVersions(const QString &stagingVersion, const QString &conversionVersion, bool skipFailures);
