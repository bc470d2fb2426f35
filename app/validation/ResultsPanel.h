#pragma once
// The results panel of the entry window's edits tab: the messages of the
// last run (EditMessages) listed, one shown with its edit, text, fields,
// description and correction help; the fields a message names selected on
// the grid; and the panel's commands (re-edit the field or the record, the
// edit's description or help in a window of its own). Each routine keeps
// FieldMoveGuard raised while it works, so the field selections it causes
// run no movement edits, and lowers it again on every way out.

#include <QString>

// Fills the panel with the list after a run: type 0 single-field edits, 1
// or 4 multi-field edits, 2 record edits, 3 critical fields. The number of
// messages listed (0 none). A listed message makes the abstract Not
// complete; after a single-field run (0) or a multi-field run on an
// accepted value (4) the first message also shows in a box.
int ShowEditResults(int resultType);
// Message n (from 1) in the panel, its first field on the grid selected
// (the current field when the message names it).
void ShowEditMessage(int n);
// The description and correction help of message n's edit.
void ShowEditHelp(int n);
// 0 and 1 the current field's edits on its stored value, 2 the record
// edits, 11 the help window with the tab shown, 12 with the description,
// 13 with the correction help; nothing before the engine started.
void EditsAction(int code);

// One line of a message's field list: the layout index before the NUL
// (-1 when it is not a number) and the text after it.
struct MessageFieldLine {
    int fieldIndex = -1;
    QString text;
};
QList<MessageFieldLine> MessageFieldLines(const QString &fieldList);
