#pragma once
// SplitSelection: what the abstract, patient and tumour selections share.
// A selection holds one record set per split table (slot t for table t,
// slot 0 never filled); table 1 carries the selected rows and is the only
// one that moves. A move only marks the split tables; the matching row of
// split table t is fetched by key when one of its columns is next read or
// written, one query per table, and only for the tables whose columns are
// used. Values are read and written by layout field index or by column
// name, and converted between their stored and their working forms while
// AutoFormatValues is on.
//
// Selections are made only by HLDataSets, which hands over the layout and
// the record sets (SetLayout, SetRecordsets).

#include "NAACCRLayout.h"
#include "PackedRows.h"
#include "Recordset.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace hl {

class HLDataSets;

// What distinguishes the three kinds of selection.
struct SelectionKind {
    QString className;       // "Abstract", "Patient", "Tumor"
    QString splitPrefix;     // "Abstracts_": table t is the prefix and t
    QString keyColumn;       // the key of every table of one row
    QString fetchKeyColumn;  // the key as the split-row query spells it
    QStringList table1Columns; // administrative columns outside the layout in table 1
    QString otherColumn;     // one more administrative column ...
    int otherTable = 0;      // ... in this table
    bool datesByJustification = false; // else by type code "D"
    int updateCode = 0, cancelCode = 0, recordsetsCode = 0;
    QString updateSource, cancelSource, recordsetsSource, recordsetsText, recordsetSource;
};

class SplitSelection
{
public:
    virtual ~SplitSelection();

    // Field values: a number (or a text that reads as one) selects a field
    // by index, anything else a column by name. The write works on a copy of
    // the value, so the caller's variable never changes.
    QVariant Fields(const QVariant &vFieldIndex);
    void setFields(const QVariant &vFieldIndex, const QVariant &value);
    // The writing members put the formatted value back into `value`.
    QVariant FieldsByIndex(int iFieldIndex);
    void setFieldsByIndex(int iFieldIndex, QVariant &value);
    QVariant FieldsByName(const QString &strFieldName);
    void setFieldsByName(const QString &strFieldName, QVariant &value);

    // Every layout field's value of the current row as FieldsByIndex reads
    // it, as text (a Null as a null text), in texts[1..FieldsCount], for a
    // walk over many rows: a value of a row at hand as a walk in blocks read
    // it is taken from the row's packed text without taking the row apart.
    // The same texts either way.
    void FieldTexts(QVector<QString> &texts);

    // Fields(name) of a column that is no layout field (a project flag, the
    // completion code), for a walk over many rows: taken from the row's
    // packed text while the row is at hand so. The same value either way.
    QVariant ColumnValue(const QString &name);

    // FieldsByName(name) for the name of layout field `index`, looked up
    // by the caller once for many rows (IndexByFieldName(name)).
    QVariant FieldsByLayoutName(const QString &name, int index);
    // What layout field `index` (looked up by `name` as above) puts into a
    // NAACCR record: its value read as FieldsByLayoutName reads it with
    // AutoFormatValues on, as text, and when `date` is set converted by
    // ConvertNAACCRDate's mode "F"; empty for a Null. A stored date of
    // eight digits goes to the record's form in one step (mode "N" gives
    // the same), not through its display form.
    QString RecordTextByLayoutName(const QString &name, int index, bool date);

    bool AutoFormatValues() const { return m_autoFormat; }
    void setAutoFormatValues(bool on) { m_autoFormat = on; }

    // Saves (Update) or drops (CancelUpdate) the pending row of every open
    // table. Update writes all tables in one transaction: when a table
    // fails, nothing is stored and every table keeps its pending changes.
    // A move (and AddNew) with changes pending saves them the same way
    // first, and stays where it is when the save fails.
    void Update();
    void CancelUpdate();

    bool EOF_() const;
    bool BOF() const;
    void MoveNext();
    void MoveLast();
    void MoveFirst();
    void MovePrevious();
    // Searches table 1 forward from its current row; the optional arguments
    // are accepted and change nothing.
    void Find(const QString &strCriteria, std::optional<qint32> lSkip = std::nullopt,
              std::optional<qint16> iDirection = std::nullopt, std::optional<qint32> lStart = std::nullopt);
    virtual void SeekRecord(const QVariant &vValue) = 0;
    // Sets the index name of every table slot.
    void setIndex(const QString &name);

    void CloseRecordset();
    // Opens the closed split tables on the current key and hands out the
    // slots (entry 0 empty); the record sets are shared, not copied.
    QVector<db::Recordset> Recordsets();
    db::Recordset Recordset(int Index);

    qint32 RecordCount() const;
    qint16 State() const;
    bool SupportsIndex() const;
    QVariant BookMark() const;
    void setBookMark(const QVariant &varBookMark);
    virtual void AddNew(qint32 key);

    // The rows from the current one to the end as tagged text; names and
    // values are escaped, so the text always reads back.
    QVariant GetXML();
    // The greatest and least value of a column from the current row to the end.
    QString Max(const QString &strFieldName);
    QString Min(const QString &strFieldName);

    // Field information from the copies taken when the selection was made.
    QString FieldName(int Index) const;
    QString FieldLength(int Index) const;
    QString FieldJustification(int Index) const;
    qint16 FieldStartCol(int Index) const;
    bool FieldExists(int Index) const;
    qint16 FieldTableNo(int Index) const;
    QString FieldDataType(int Index) const;
    QString FieldDefaultVal(int Index) const;
    QString FieldDescription(int Index) const;
    bool FieldInvisible(int Index) const;
    qint16 FieldNAACCRNumber(int Index) const;

    // The current row of one table as a walk in blocks read it, for a
    // record builder that copies values straight from the stored text: its
    // packed bytes, where its values stand, the column of every layout
    // field in it (-1: none) and the table's column layout; spans null when
    // the row is not at hand so (opened on the row, pending, not packed).
    struct PackedRowRef {
        QByteArrayView text;
        const std::vector<db::PackedSpan> *spans = nullptr;
        const QVector<int> *columns = nullptr;
        const db::TableShape *shape = nullptr;
    };
    // Fills refs[t] for every table t of the current row; false (refs
    // empty) when no value can be taken so: values are not formatted, or
    // the selection's field copies are not those of `arrays`, which the
    // caller's plan was made from. Reading a value any other way may end
    // table 1's packed text: ask again after one.
    bool packedRows(const std::shared_ptr<const ControlArrays> &arrays, std::vector<PackedRowRef> &refs);

protected:
    using Kind = SelectionKind;
    explicit SplitSelection(Kind kind);

    // Library-internal hand-over (HLDataSets).
    friend class HLDataSets;
    friend class AbstractRecordStore; // UpdateThenClose
    virtual void SetLayout(std::shared_ptr<NAACCRLayout> layout);
    virtual void SetRecordsets(const QVector<db::Recordset> &tables);
    // Writes what RecordTextByLayoutName(name, i, date) gives, as the record
    // builder places it (from column `start`, 1 or more, at most `length`
    // characters, never past `bufferSize`), straight into `buffer` from the
    // current row's stored text, without a text of its own: for the plain
    // cases (a stored text padded by its justification, an eight-digit
    // date, a Null). False, with nothing written, for every other case,
    // which the caller takes the long way.
    bool placeRecordText(const QString &name, int i, bool date, QChar *buffer, int bufferSize, int start, int length);
    // Marks every split table, so the first access fetches the current row's.
    void markSplitTables();
    // Moves every table to the first row whose key under its index equals vValue.
    void seekEveryTable(const QVariant &vValue);
    // Saves what is pending before the selection moves off its row: the
    // record sets would otherwise save table 1 on its own and drop the
    // split tables' changes when they are fetched again.
    void settlePending();

    // The table count of this kind in the layout, and a field's table and mark.
    virtual int tableCount() const = 0;
    qint16 tableOf(int i) const;
    qint16 memberMarkOf(int i) const;
    virtual bool isLayoutMember(int i) const = 0;

    // Hooks of the abstract selection (text items).
    virtual bool holdsTextItem(int) const { return false; }
    virtual QVariant readTextItem(int) const { return QVariant(); }
    virtual void writeTextItem(int, const QVariant &) {}
    virtual void afterReposition() {}
    virtual void beforeSave() {}
    virtual bool hasPendingText() const { return false; }
    virtual void pendingTextSettled() {}
    virtual void onNameWrite(const QString &, const QVariant &) {}

    // The record set of slot t, positioned on the current row's key.
    db::Recordset &positioned(int t);
    db::Recordset &slot(int t);
    void setMarks(bool on, int from);
    // Opens split table t on the current row's key.
    void openSplitRow(int t);
    // Drops the split rows read for a block: after any move but MoveNext
    // the split rows are read afresh.
    void forgetBlockRows();
    qint64 currentKey();
    // The table of a column outside the layout; 0 when none.
    int getTable(const QString &name) const;

    QVariant formatForReading(int i, const QVariant &v) const;
    QVariant formatForWriting(int i, const QVariant &v) const;
    QString walk(const QString &strFieldName, bool greatest, int code, const char *member);

    // The position of layout field i's column in the record set of its
    // table, kept while that record set holds the same column layout.
    int columnOf(int i, int t, const db::Recordset &rs);

    const Kind m_kind;
    // Where errors of the field members say they arose.
    const QString m_sourceFieldsByIndex, m_sourceFields, m_sourceFieldsByName;
    std::shared_ptr<NAACCRLayout> m_layout;
    qint16 m_fieldCount = 0;
    ControlArrays m_meta;
    QVector<db::Recordset> m_slots;
    QVector<bool> m_reload; // 0..n, entry 0 unused
    std::vector<std::shared_ptr<const db::KeyRangeRows>> m_ranges; // by table, while walking in blocks
    bool m_autoFormat = false;
    bool m_fieldTypesAsLaidOut = true; // no field type of the copies changed (text items are by type)

    // Update for a selection dropped right after it (HLDataSets): the
    // tables are saved in one transaction as by Update and then closed, so
    // no row is read back; when the save fails they are closed as well.
    void UpdateThenClose();

private:
    QVector<db::Recordset> openTables() const; // the tables open on the current row

private:
    // The column of every layout field in a table's layout, shared by the
    // selections made from the same layout arrays (FieldColumns in the .cpp).
    struct FieldColumns;
    static std::shared_ptr<const FieldColumns> fieldColumns(std::shared_ptr<const ControlArrays> arrays,
                                                            std::shared_ptr<const db::TableShape> shape);
    std::shared_ptr<const ControlArrays> m_layoutArrays; // what m_meta was copied from
    QVector<std::shared_ptr<const FieldColumns>> m_fieldColumns; // by table
    const QVector<qint16> *m_tableNumbers = nullptr; // the kind's table numbers in m_meta
    const QVector<qint16> *m_memberMarks = nullptr;

    const ControlArrays &meta(int index) const;

    // The position of layout field i's column in layout `now` of table t
    // (held through `rs` or `shape`), kept while table t keeps that layout.
    int columnIn(int i, int t, const db::TableShape *now, const db::Recordset *rs,
                 const std::shared_ptr<const db::TableShape> *shape);
    const QVector<int> &columnsIn(int t, const db::TableShape *now, const db::Recordset *rs,
                                  const std::shared_ptr<const db::TableShape> *shape);
    bool packedRowOf(int t, PackedRowRef &ref);
    // The split rows of table t for the block table 1 holds, read by one
    // query when first needed; null when table 1 does not walk in blocks.
    const db::KeyRangeRows *blockRange(int t);
    // placeRecordText of a stored text; false for the cases it leaves to the long way.
    bool writeStoredText(QStringView stored, int i, bool date, QChar *out, int room, int length) const;
    bool writeStoredText(QByteArrayView ascii, int i, bool date, QChar *out, int room, int length) const;
    // Where the values of the current row of split table t stand in its
    // block's packed text, while that table is not opened on the row.
    struct PackedRowSpans {
        std::shared_ptr<const db::KeyRangeRows> range;
        qint64 key = 0;
        bool ok = false;
        std::vector<db::PackedSpan> spans;
    };
    std::vector<PackedRowSpans> m_packedRows; // by table
    QHash<QString, int> m_columnTables; // ColumnValue's names: their table, -1 a layout field
    const db::TableShape *m_keyShape = nullptr; // table 1's layout when m_keyIndex was found
    int m_keyIndex = -1;
};

} // namespace hl
