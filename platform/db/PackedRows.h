#pragma once
// A table's rows read as one packed value each. Qt's SQLite driver sets up
// every column of a statement at each run and converts every value on its
// own, which for tables several hundred columns wide costs far more than
// reading the rows; so the record-set layer reads the columns of a table
// as one JSON array built inside SQLite, taken as SQLite's UTF-8 bytes,
// and takes it apart here.
//
// What the array cannot carry exactly is never guessed at: a REAL is
// carried as SQLite's own exact text of it, a BLOB makes SQLite refuse the
// row, and anything the decoder does not expect (also bytes that SQLite
// would not turn into the same characters) makes it refuse the row;
// the caller then reads the rows the ordinary way. The values come out as
// the driver gives them: text as QString, whole numbers as qlonglong,
// REAL as double, Null as a null QVariant of type QString.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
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
bool unpackRow(QByteArrayView packed, int columns, QVector<QVariant> &out);

// Where one value of a packed row stands in the row's bytes, for a reader
// that only copies text: a Null, a text of ASCII characters without
// escapes (its characters are the bytes from..from+length of the row,
// exactly the value unpackRow gives), or anything else (from..from+length
// is then the value as packed, which only the decoder reads).
struct PackedSpan {
    enum Kind : char { Null, Text, Other };
    Kind kind = Other;
    int from = 0, length = 0;
};
// Finds every value of one packed row of `columns` values; false when the
// text is not such a row.
bool scanRow(QByteArrayView packed, int columns, std::vector<PackedSpan> &out);
// The one value at `span` of a scanned row, as unpackRow gives it; false
// when the decoder refuses it.
bool unpackValue(QByteArrayView packed, const PackedSpan &span, QVariant &out);
// Whether `bytes` are UTF-8 that SQLite turns into the same characters as
// QString::fromUtf8 does (a reader of packed bytes may then trust them).
bool isSameUtf8(QByteArrayView bytes);

struct KeyRangeRows; // Recordset.h
// The packed bytes of the row of `key` as `range` holds it, not yet taken
// apart; null when the range holds that row otherwise or not at all.
const QByteArray *packedRowIn(const KeyRangeRows &range, qint64 key);
// The column layout of the rows of `range`.
const std::shared_ptr<const TableShape> &shapeOf(const KeyRangeRows &range);

} // namespace db
