#pragma once
// Changing the edit set of the configuration in use: the set left is
// released, the chosen one loaded and its edit list rebuilt; the per-edit
// options of the set left may then be carried over to the edits of the
// same name in the new set.

#include "ConfigStore.h"

// Loads the set named `name` at 0-based list position `position` in place
// of the loaded one. Returns the exceptions of the set left (from 0).
QVector<EditException> SwitchEditSet(const QString &name, int position);

// Copies each exception's option word onto the edit of the loaded list with
// exactly the same 50-character name; the number of copies. The words reach
// the engine at the next UpdateAll.
int CarryOverOptions(const QVector<EditException> &exceptions);
