#pragma once
// A table's rows read as one packed value each. Qt's SQLite driver sets up
// every column of a statement at each run and converts every value on its
// own, which for tables several hundred columns wide costs far more than
// reading the rows; so the record-set layer reads the columns of a table
// as one JSON array built inside SQLite and takes it apart here.
//
// What the array cannot carry exactly is never guessed at: a REAL is
// carried as SQLite's own exact text of it, a BLOB makes SQLite refuse the
// row, and anything the decoder does not expect makes it refuse the row;
// the caller then reads the rows the ordinary way. The values come out as
// the driver gives them: text as QString, whole numbers as qlonglong,
// REAL as double, Null as a null QVariant of type QString.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace db {

struct TableShape;

// The select-list expression that packs every column of `shape` in its
// order; `textOnly[i]` says column i has text affinity (it never holds a
// REAL).
QString packedColumns(const TableShape &shape, const QVector<bool> &textOnly);

// Whether a column of this declared type has text affinity (SQLite's
// rules): such a column holds only text, Null and BLOB.
bool hasTextAffinity(const QString &declaredType);

// Takes apart one packed row of `columns` values into `out`; false when
// the text is not such a row (the caller reads the row the ordinary way).
bool unpackRow(const QString &packed, int columns, QVector<QVariant> &out);

// Where one value of a packed row stands in the row's text, for a reader
// that only copies text: a Null, a text without escapes (its characters
// are from..from+length of the row's text, exactly the value unpackRow
// gives), or anything else, which only unpackRow reads (from..from+length
// is then the value as packed, which unpackValue takes apart alone).
struct PackedSpan {
    enum Kind : char { Null, Text, Other };
    Kind kind = Other;
    int from = 0, length = 0;
};
// Finds every value of one packed row of `columns` values; false when the
// text is not such a row.
bool scanRow(QStringView packed, int columns, std::vector<PackedSpan> &out);
// Takes apart one value as packed (an Other span's text) as unpackRow
// does; false when it is no such value.
bool unpackValue(QStringView packed, QVariant &out);

struct KeyRangeRows; // Recordset.h
// The packed text of the row of `key` as `range` holds it, not yet taken
// apart; null when the range holds that row otherwise or not at all.
const QString *packedRowIn(const KeyRangeRows &range, qint64 key);
// The column layout of the rows of `range`.
const std::shared_ptr<const TableShape> &shapeOf(const KeyRangeRows &range);

} // namespace db
