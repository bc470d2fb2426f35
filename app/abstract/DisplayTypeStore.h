#pragma once
// Display types as stored in the abstracts database: a named, ordered
// selection of layout fields (DisplayTypes, one row per type; DISPLAYFIELDS,
// one row per field; Sections, the headings). Adding, deleting, testing and
// listing them. All through RegistryConnection.

#include <QString>
#include <QtGlobal>

class QComboBox;
class QListWidget;

// The built-in all-fields type: every field of the kinds S, T, F and M, in
// layout order. It has no field rows and is never listed from the table.
constexpr qint16 AllFieldsDisplayId = 9999;

// Adds a type without fields under the next id: one more than the highest id
// other than 9999 (1 for the first). 9999 itself is never handed out: the id
// after 9998 is 10000. Returns the new id. The name is stored as given.
qint16 AddDisplayType(const QString &displayName);

// Deletes the type's row and every field row of that id, in one transaction
// (stray field rows of an id without a type row go too). Returns 0 when the
// type row existed, 1 when not.
int DeleteDisplayType(const QString &displayId);

// The type has at least one field row.
bool DisplayTypeHasFields(qint16 displayId);

// The id of the type of that name (compared without regard to case), 0 when
// there is none.
qint16 DisplayTypeIdByName(const QString &displayName);

// Appends every Sections row in table order: the name, with NUMBER as item
// data. The list is not cleared first.
void FillSectionList(QListWidget *list);

// Fills a list of display types, by DisplayListChange:
// - empty: clears it; with withAllFields adds "ALL FIELDS" (id 9999); then
//   every stored type but 9999 in table order (name, id as item data); a
//   sorted list keeps them in sorted order. Selects the entry named as
//   CurrentConfig.DisplayName, else the first entry; nothing when no type is
//   stored besides 9999.
// - "Add": appends only the last stored type; the selection stays.
// Returns the index selected, -1 for none. Qt raises no click handler for a
// selection made in code: the caller runs its own handler when it needs to.
// A combo box counts as sorted when its property "sorted" is true.
int FillDisplayTypeList(QComboBox *list, bool withAllFields);
int FillDisplayTypeList(QListWidget *list, bool withAllFields);
