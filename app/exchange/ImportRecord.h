#pragma once
// One record of an import file, read apart from the loop that stores it:
// whether it can be imported at all, whether it is voided, the value of
// each field as the abstract store takes it, its projects, and the lines
// it adds to the import's list ("record n: ..."). Every routine here works
// on the record's bytes only, so any loop that stores abstracts can call it.

#include "NAACCRImport.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// What the import does with one field of the layout, worked out once per
// import instead of once per record.
struct FieldCut {
    int index = 0;       // the field's index in the layout
    int item = 0;        // its NAACCR item number
    int start = 0;       // first column, from 1
    int length = 0;
    bool date = false;   // justification D: MMDDYYYY in the record
    bool text = false;   // type X: non-printable characters become blanks
    bool vendor = false; // the vendor name item, filled in when asked
    QString description; // the field's name in the language of the layout
};

// Every field of the current layout but the one named ABSREFID, in index order.
QVector<FieldCut> ImportFieldCuts();

// Why record n (its bytes, line end included) cannot be imported, or
// empty: it was read short, no line end follows it in a file with line
// ends, or its record version (column 19) is not the file's.
QString RecordRefusal(const QByteArray &record, qint64 n, const ImportFileCheck &file);

// An "A" or "M" record that holds "VOID" in columns 4561 to 4564.
bool IsVoidedRecord(const QByteArray &record, const ImportFileCheck &file);

// The value of a field as the abstract store takes it, and the first column
// of a control byte that was stored as a blank (0 when none; text items are
// cleaned without a note).
struct ImportedValue {
    QString value;
    int controlColumn = 0;
};
ImportedValue ImportFieldValue(const QByteArray &record, const FieldCut &cut);

// "column c (item i, name)": a column of the record and the field it lies in.
QString ColumnOfField(int column, const FieldCut &cut);

// The list's line for a control byte of record n, stored as a blank.
QString ControlByteLine(qint64 n, int column, const FieldCut &cut);

// The project columns of one abstract, indexed 1 to 20: -1 member, 0 not.
// A record that flags no project while the file's flags are used marks the
// first entry of the list as chosen for the rest of the import.
QVector<qint16> RecordProjects(const QByteArray &record, ImportOptions &options);
