#pragma once
// Critical fields: the items that must hold a value before an abstract of a
// project counts as complete (table CRITICALFIELDS, one row per project and
// item). The masks of every layout field are rebuilt from the table at
// start-up and after every change made here.

#include <QtGlobal>

class QLabel;
class QListWidget;
class QProgressBar;

// Rebuilds CriticalProjectMasks and the layout's FieldCriticalFlag from
// CRITICALFIELDS. An item the layout lacks is reported (texts 1490 to 1492)
// and left out; the other rows still count.
void LoadCritFieldCheck();

// Whether layout field i is critical for project p (1 to 20).
bool IsCriticalFor(int fieldIndex, int projectId);

// Lists the empty critical fields of the open abstract in MissingCritFields
// and MissingCritItems: for every project of ProjectFlags in ascending
// order, the fields of that project whose value is exactly empty, in layout
// order. Returns their number and sets projectCount to the number of
// projects that have any. An abstract of no project gives one entry
// -999/999, projectCount 1 and the result 999.
qint16 FindMissingCriticalFields(qint16 &projectCount);

// Fills the two lists of the critical-field window for a project: lstFrom
// with every field that can be critical (type not "E"), lstTo with the
// project's critical fields, each taken out of lstFrom. The entries show the
// field's description; their data (Qt::UserRole) is the item number.
// lstTo is expected empty.
void LoadCritFieldLists(qint16 projectId, QListWidget &lstFrom, QListWidget &lstTo);

// Replaces the project's CRITICALFIELDS rows by the items of lstTo, in one
// transaction, showing its steps in the window's status and progress panels
// when given, then rebuilds the masks.
void SaveCriticalFields(qint16 projectId, QListWidget &lstTo, QLabel *pnlStatus = nullptr,
                        QProgressBar *pnlBar = nullptr);
