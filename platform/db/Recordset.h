#pragma once
// Record sets over SQLite: the record-set model the program and the
// data-object library are written against (open by SQL or by table, move,
// EOF/BOF, fields by name or index, AddNew/Update/CancelUpdate, bookmarks,
// Find, Seek, record count). A Recordset is a shared handle: copies refer to
// the same record set, as object references do.
//
// Rows are read into memory when the record set is opened; a record set over
// one table (SELECT ... FROM one table, or a table opened directly) is
// updatable unless its lock type is read-only, and writes go back to that
// table by rowid. Values reach SQL only as bound parameters.

#include "Connection.h"
#include "DbError.h"

#include <QVariant>
#include <QVariantList>
#include <memory>

namespace db {

enum CursorType { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum CursorLocation { adUseServer = 2, adUseClient = 3 };
enum CommandOption { adCmdUnspecified = -1, adCmdText = 1, adCmdTable = 2, adCmdTableDirect = 512 };
enum ObjectState { adStateClosed = 0, adStateOpen = 1 };
enum SeekOption { adSeekFirstEQ = 1, adSeekLastEQ = 2, adSeekAfterEQ = 4, adSeekAfter = 8, adSeekBeforeEQ = 16, adSeekBefore = 32 };
enum SearchDirection { adSearchBackward = -1, adSearchForward = 1 };
enum EditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
// Column kinds, with the classic numeric codes.
enum DataType {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7,
    adBoolean = 11, adTinyInt = 16, adBigInt = 20, adLongVarBinary = 205, adVarWChar = 202, adLongVarWChar = 203
};

class Recordset;
struct RecordsetData;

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

    void AddNew();
    void Update();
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
