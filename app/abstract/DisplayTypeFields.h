#pragma once
// The display-fields editor's lists and one display type's field rows:
// loading the rows into the lists and the DispProtected / DispInvisible /
// DispDefault arrays, and saving them back.
//
// Entries of the list of fields (lstTo), in display order: a section line is
// a TAB and the section name in upper case (item data: the item number of
// the first field under it); a field line is the field's description, then
// TAB "p," when protected, TAB "i," when invisible, TAB "=" and the default
// when it has one, a final comma dropped (item data: the item number). The
// field lines carry no state: saving takes the marks and defaults from the
// three arrays.

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>

class QListWidget;

struct DisplayFieldLists {
    QListWidget *lstTo = nullptr;      // the fields of the display type
    QListWidget *lstFrom = nullptr;    // the fields available
    QListWidget *lstSection = nullptr; // the section headings available
};

// Where the save tells its progress: the status text (pnlStatus) and the
// whole percentage with whether it is shown (pnlBar).
struct DisplayFieldsProgress {
    std::function<void(const QString &)> status = [](const QString &) {};
    std::function<void(int percent, bool shown)> bar = [](int, bool) {};
};

// A field line's text for the layout field of that index and its marks; a
// Null default adds nothing, any other (the empty text too) "=" and itself.
QString DisplayFieldLine(int fieldIndex, bool isProtected, bool invisible, const QVariant &defaultValue);

// Fills lstTo with the type's rows in sequence order (rows whose item is not
// in the layout skipped), sets the three arrays from them (every other field
// cleared), removes the listed headings from lstSection and the listed fields
// from lstFrom.
void LoadDisplayTypeFields(qint16 displayId, const DisplayFieldLists &lists);

// Replaces the type's field rows by the entries of lstTo, in one
// transaction. The whole list is checked first: a visible field under no
// section refuses the save with a message (only when ListContext is not
// already "Display"), sets ListContext to "Display" and leaves the stored
// rows as they were. A save that goes through clears a "Display" mark left
// by an earlier refusal. Returns whether it saved.
bool SaveDisplayTypeFields(qint16 displayId, const DisplayFieldLists &lists, const DisplayFieldsProgress &progress);
