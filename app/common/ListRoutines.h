#pragma once
// Choosing list entries by text and moving entries between the lists of the
// field-list editors. A list entry carries an item data value (Qt::UserRole,
// a whole number) besides its text.

#include <QString>

class QComboBox;
class QListWidget;

// The role that holds an entry's item data.
constexpr int ItemDataRole = 0x0100; // Qt::UserRole

// Makes the first entry whose text equals `text` exactly (case counts) the
// selected entry and returns its index; -1, with the selection left alone,
// when none matches. Selecting raises the control's selection signals.
int SelectListItemByText(QListWidget *list, const QString &text);
int SelectListItemByText(QComboBox *combo, const QString &text);

// Moves the selected entry of `source` into `target` (which may be the same
// list) with its item data. position -1 inserts it sorted by item data (after
// entries with equal data); another position inserts it there and selects
// it. A section line (TAB + name) taken to another list loses its TAB and is
// upper-cased; an entry put at a position of the display-field editor's
// list of shown fields (frmGrdFlds.lstTo) while ListContext is "Section" or
// "To" becomes a section line. Nothing happens without a selected entry.
void MoveListItem(QListWidget *source, QListWidget *target, int position);
