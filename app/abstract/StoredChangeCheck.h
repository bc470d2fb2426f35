#pragma once
// Several registrars may work on one data folder: a save must never replace
// a change another program stored after this one read the abstract. The
// load and every save remember the stored values of the columns a save
// writes (LoadedAbstractValues); the save, inside its transaction, compares
// what is stored now with them and writes nothing when they differ.

#include "Abstract.h"

#include <QStringList>
#include <QVariantList>

// What LoadedAbstractValues keeps of the current row of `rows` (the open
// abstract as just read or saved): the stored value of every column a save
// writes, and the abstract's id.
QVariantList SavedColumnValues(hl::Abstract &rows);

// The fields and columns, by the names the registrar reads (a layout
// field's description in the program's language), whose stored value in
// the current row of `rows` differs from the remembered one, in layout
// order. Empty when none differs, or when nothing is remembered of this
// abstract.
QStringList FieldsChangedSinceLoad(hl::Abstract &rows);
