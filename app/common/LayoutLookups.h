#pragma once
// Three lookups in the current layout (CurrentLayout of ProgramState.h) for
// the export's header line and Collaborative Staging. With no layout loaded
// nothing is found.

#include <QString>
#include <QtGlobal>

namespace db {
class Recordset;
}

// From the record set's current row to its end, the FieldName of the layout
// field of each row's "field" item number, joined by `separator` (none before
// the first). A row whose item number the layout does not hold (or that is
// no 16-bit number) is left out, as the lines of a delimited export leave
// it out. The record set is left at its end.
QString JoinExtractFieldNames(db::Recordset &rows, const QString &separator);

// The index of the first layout field (1 to FieldsCount) whose FieldName
// equals `name` in any case; -1 when none.
qint16 FieldIndexByName(const QString &name);

// The index of the first layout field whose FieldNumber equals the item
// number written in `itemNo`, compared as numbers ("0830" finds item 830);
// -1 when none or when the text is no number.
qint16 FieldIndexByItemNo(const QString &itemNo);
