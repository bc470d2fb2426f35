#pragma once
// Which fields a printed abstract shows, in which order and under which
// section: the fields of a display type followed by the layout's text
// fields, or, when no display type applies, every field of the control
// table that the program shows, in record order.

#include <QList>
#include <QString>
#include <QVariant>

struct PrintFieldRow {
    int itemNo = 0;
    QVariant section; // Null when the row names none
};

struct PrintFieldList {
    QList<PrintFieldRow> first;
    QList<PrintFieldRow> second; // the control-table list, for its text fields
    bool twoPass = false;
};

// For a range run: the display type of the entry screen when it is loaded,
// else the one the default configuration names.
PrintFieldList RangePrintFields();
// For the open abstract: the display type of the entry screen.
PrintFieldList CurrentPrintFields();

// The DisplayID of a display type's name; 9999 for the all-fields entry,
// 0 when no display type has that name.
int DisplayIdOfName(const QString &name);
// The control-table list: every row the program shows, by column start.
QList<PrintFieldRow> ControlTableFields();
