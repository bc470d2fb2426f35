#pragma once
// Record sets over SQLite: the record-set model the program and the
// data-object library are written against (open by SQL or by table, move,
// EOF/BOF, fields by name or index, AddNew/Update/CancelUpdate, bookmarks,
// Find, Seek, record count). A Recordset is a shared handle: copies refer to
// the same record set, as object references do.
//
// Rows are read into memory when the record set is opened, or block by
// block in key order for a walk that only moves forward (OpenKeyBlocks). A
// record set over one table (a RowQuery, a table opened directly, or a
// caller's SELECT ... FROM one table) is updatable unless its lock type is
// read-only, and writes go back to that table by rowid: an Update writes
// only the columns whose value changed and reads the row back (one that
// changes nothing writes and reads nothing; UpdateThenClose reads
// nothing back). Values reach SQL only as bound parameters.

#include "Connection.h"
#include "DbError.h"
#include "TableShape.h"

#include <QHash>
#include <QPair>
#include <QVariant>
#include <QByteArrayView>
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {

enum CursorType { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum CursorLocation { adUseServer = 2, adUseClient = 3 };
enum CommandOption { adCmdUnspecified = -1, adCmdText = 1, adCmdTable = 2, adCmdTableDirect = 512 };
enum ObjectState { adStateClosed = 0, adStateOpen = 1 };
enum SeekOption { adSeekFirstEQ = 1, adSeekLastEQ = 2, adSeekAfterEQ = 4, adSeekAfter = 8, adSeekBeforeEQ = 16, adSeekBefore = 32 };
enum SearchDirection { adSearchBackward = -1, adSearchForward = 1 };
enum EditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

// A query over one table that the program builds itself: every column of
// `table` (SELECT *), the rows that `condition` selects (its ? marks take
// `params`; empty: every row), in `orderBy` order. The layer knows the
// table without reading the text, and writes go back to it.
struct RowQuery {
    QString table;
    QString condition;
    QVariantList params;
    QString orderBy;
    QString text; // how the query reads as Source; built when empty

    // The query with the text it reads as: "SELECT * FROM table [WHERE
    // condition] [ORDER BY orderBy]".
    static RowQuery of(const QString &table, const QString &condition = QString(), const QVariantList &params = {},
                       const QString &orderBy = QString());
};

class Recordset;
struct RecordsetData;
struct PackedSpan; // PackedRows.h
// The rows of one table for a range of keys, read by one query, from which
// record sets are opened on one key each without a query of their own.
struct KeyRangeRows;

// One column of the current row of a record set.
class Field
{
public:
    QString Name() const;
    QVariant Value() const;          // Null is an invalid QVariant
    void setValue(const QVariant &v); // pending until Update
    QVariant OriginalValue() const;   // the value as read, before pending changes
    DataType Type() const;
    int DefinedSize() const;          // declared text length, 0 when not declared
    bool isNull() const { return Value().isNull(); }
    QString toString() const { return Value().toString(); }

private:
    friend class Recordset;
    Field(std::shared_ptr<RecordsetData> d, int index) : d(std::move(d)), index(index) {}
    std::shared_ptr<RecordsetData> d;
    int index;
};

class Recordset
{
public:
    Recordset(); // a new, unopened record set

    // Settings taken by Open when its own arguments are unspecified (-1).
    QString Source() const;
    void setSource(const QString &source);
    // A query the program built as the source: an Open without a source of
    // its own opens it as OpenRows does, without reading any text.
    void setSource(const RowQuery &query);
    Connection ActiveConnection() const;
    void setActiveConnection(const Connection &c);
    int CursorType() const;
    void setCursorType(int t);
    int LockType() const;
    void setLockType(int t);
    int CursorLocation() const;
    void setCursorLocation(int l);
    int MaxRecords() const;
    void setMaxRecords(int n); // 0: no limit
    // Provider properties by name ("Preserve on Commit", ...); kept, not acted on.
    QVariant Property(const QString &name) const;
    void setProperty(const QString &name, const QVariant &value);

    // Opens a query or a table. With an empty source the Source setting is
    // used, with a null connection the ActiveConnection. Throws DbError.
    void Open(const QString &source = QString(), const Connection &connection = Connection(),
              int cursorType = adOpenUnspecified, int lockType = adLockUnspecified,
              int options = adCmdUnspecified);
    // Opens a query whose ? marks take these values.
    void OpenWith(const QString &sql, const QVariantList &params, const Connection &connection = Connection(),
                  int cursorType = adOpenUnspecified, int lockType = adLockUnspecified);
    // Opens the rows of a query the program built over one table.
    void OpenRows(const RowQuery &query, const Connection &connection = Connection(),
                  int cursorType = adOpenUnspecified, int lockType = adLockUnspecified);
    // Opens the same rows in ascending order of `keyColumn` (a unique whole
    // number) for a walk forward: the keys are read `blockSize` at a time,
    // then the rows of that key range, so only one block is held. Rows
    // added behind the walk are not seen, rows added ahead of it are. Anything but a forward move (a
    // count, a move back or to the end, a bookmark, Find, Seek, AddNew)
    // reads the whole selection first, and the record set then works as
    // one opened by OpenRows ordered by the key.
    void OpenKeyBlocks(const RowQuery &query, const QString &keyColumn, int blockSize,
                       const Connection &connection = Connection(), int cursorType = adOpenUnspecified,
                       int lockType = adLockUnspecified);
    // Reads the rows of `table` whose `keyColumn` lies from `first` to `last`.
    static std::shared_ptr<const KeyRangeRows> readKeyRange(const Connection &connection, const QString &table,
                                                            const QString &keyColumn, qint64 first, qint64 last);
    static bool covers(const KeyRangeRows &range, qint64 key);
    // Opens `query` (which selects the row of `key`) on what `range` read
    // of it: the same record set as OpenRows gives, without a query.
    void OpenFromRange(const RowQuery &query, const KeyRangeRows &range, qint64 key,
                       const Connection &connection = Connection());
    // True while the record set holds one block of a key-ordered walk.
    bool isStreaming() const;
    // The first and last key of the block held (a streaming record set).
    QPair<qint64, qint64> blockKeys() const;
    void Requery();
    // Reads the current row again from its table, dropping pending changes:
    // after a rollback the record set shows what is stored.
    void Resync();
    void Close();
    int State() const;
    bool isOpen() const { return State() == adStateOpen; }

    bool EOF_() const;
    bool BOF() const;
    int RecordCount() const;
    int AbsolutePosition() const; // 1-based; -1 when before the first or after the last row
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);

    int FieldCount() const;
    Field Fields(int index) const;
    Field Fields(const QString &name) const; // any case; DbError 3265 when missing
    bool HasField(const QString &name) const;
    int FieldIndex(const QString &name) const; // -1 when missing
    QVariant value(const QString &name) const { return Fields(name).Value(); }
    void setValue(const QString &name, const QVariant &v) { Fields(name).setValue(v); }
    // For walks of the library's own over many rows: what Fields(index)
    // reads and writes, without making a Field each time.
    QVariant valueAt(int index) const;
    // The same value without a copy, good until the record set next
    // changes (a move, a write, a read).
    const QVariant &valueRefAt(int index) const;
    void setValueAt(int index, const QVariant &v);
    // The current row's packed bytes and where its values stand in them,
    // while the row is kept as read (a row of a key-ordered walk) and
    // nothing is pending; false otherwise. Good until the record set next
    // changes.
    bool currentPacked(QByteArrayView &text, const std::vector<PackedSpan> *&spans) const;
    // The column layout the record set holds now: it changes only when the
    // record set is opened or read again, so a caller may keep positions
    // found in it while this stays the same.
    const TableShape *shapeKey() const;
    std::shared_ptr<const TableShape> shape() const;
    // The pending values that differ from the row as read (of an added row:
    // every one that is not Null), by column position.
    QHash<int, QVariant> pendingChanges() const;
    // What is pending, taken without comparing anything (the values are
    // shared, not copied), so a save that may fail can keep it at no cost
    // and work out pendingChanges() from it only when it does fail.
    struct PendingRow {
        int mode = adEditNone;
        QVector<QVariant> pending, original;
        QVector<bool> changed;
        QHash<int, QVariant> changes() const; // what pendingChanges() gave then
    };
    PendingRow pendingRow() const;

    void AddNew();
    void Update();
    // Saves the pending row as Update does and closes the record set, for
    // a caller that drops it right after the save: the written row is not
    // read back, since nothing holds it any more. When the write fails the
    // record set stays open as a failed Update leaves it.
    void UpdateThenClose();
    void CancelUpdate();
    void Delete(); // the current row
    int EditMode() const;

    QVariant Bookmark() const;
    void setBookmark(const QVariant &bookmark);

    // Searches for "Column op value" (=, <>, <, >, <=, >=, LIKE with * % _ ?),
    // value a number, 'text' or #date#, starting at the current row (or the
    // row of the start bookmark) after skipping `skip` rows. Not found: EOF
    // going forward, BOF going backward.
    void Find(const QString &criteria, int skip = 0, int direction = adSearchForward,
              const QVariant &start = QVariant());

    // The index that Seek uses: "PrimaryKey" or the name of an index of the
    // table. Setting it orders the rows by the index's columns.
    QString Index() const;
    void setIndex(const QString &name);
    void Seek(const QVariantList &keyValues, int option = adSeekFirstEQ);
    void Seek(const QVariant &keyValue, int option = adSeekFirstEQ) { Seek(QVariantList{keyValue}, option); }

    // The table that writes go to; empty for a read-only query.
    QString BaseTable() const;

    bool sameAs(const Recordset &other) const { return d == other.d; }

private:
    std::shared_ptr<RecordsetData> d;
};

} // namespace db
