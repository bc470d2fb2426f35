#pragma once
// Storing a NAACCR record into an abstract's rows (HLDataSets::UpdateAbstract).
// Each field of the record that is not blank goes into its column as it
// stands (a date in its stored form), a text item into the abstract's text
// items, which are joined back into Remarks; a blank field leaves its
// column as it is. Only the columns whose value then differs from the
// stored one are written, so a column the record does not change keeps
// what another program wrote.
//
// Two ways store the same, inside the caller's transaction: directly, by
// comparing the record's field texts with the rows' packed texts, and
// through an abstract selection, which takes every case. The direct way
// takes the usual one and leaves every other (a missing row, a value the
// packed text does not give, a field without a column, a date to refuse)
// to the selection before it has written anything. What both need of the
// layout is worked out once for it.

#include "KeyedRows.h"

#include <QString>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace hl {

class HLDataSets;
class NAACCRLayout;
struct ControlArrays;

class AbstractRecordStore
{
public:
    explicit AbstractRecordStore(std::shared_ptr<NAACCRLayout> layout);
    ~AbstractRecordStore();
    // Whether this was worked out for `layout` as it stands now.
    bool isFor(const std::shared_ptr<NAACCRLayout> &layout) const;

    // True when the record is stored; false, with nothing written, when
    // the record or the abstract's rows take the way through a selection.
    // A write that fails raises 1202 (HLObjects.Abstract.Update); the
    // caller's transaction then keeps nothing of the record.
    bool storeDirectly(const db::Connection &registry, qint32 id, const QString &record);
    // The same through an abstract selection of `gateway`: every error
    // of the selection passes through.
    void storeThroughSelection(HLDataSets &gateway, qint32 id, const QString &record) const;

private:
    struct Field {
        QString name;
        int start = 0, length = 0;
        bool date = false;
        bool textItem = false;
        int table = 0; // the abstract table that holds it
    };
    // One abstract table: its statements and where each field's column
    // stands, kept while its layout stays; and what one store uses of it.
    struct Table {
        QString name;
        std::optional<db::KeyedTable> rows;
        QVector<int> columns; // by field index; -1: no such column
        int remarks = -1;     // the column of the joined text items (table 1)
        db::PackedRow row;
        std::vector<int> pendingAt; // by column: the value to write, -1 when none
        std::vector<int> pending;   // the columns with a value, in the order set
    };
    // The record's text of a field that is not blank.
    struct Value {
        int field = 0;
        QStringView cut; // in the record
        QString made;    // a date in its stored form
        QStringView text() const { return made.isNull() ? cut : QStringView(made); }
    };

    // What is to be written of each table; false when the record takes the
    // way through a selection. Nothing is written here.
    struct Write {
        int t;
        std::vector<int> columns;
        QVariantList values;
    };
    bool workOutWrites(const db::Connection &registry, qint32 id, const QString &record, std::vector<Write> &writes);
    Value valueOf(int field, const QString &record) const;
    bool takeValues(const QString &record);
    bool readRows(const db::Connection &registry, qint32 id);
    // Also gives Remarks as stored.
    bool joinTextItems(QString &joined, QVariant &stored) const;
    Table &table(const db::Connection &registry, int t);

    std::shared_ptr<NAACCRLayout> m_layout;
    std::shared_ptr<const ControlArrays> m_arrays; // what the fields were taken from
    int m_fieldsCount = 0;
    QVector<Field> m_fields; // by field index from 1
    QVector<Table> m_tables; // by table number from 1
    std::vector<Value> m_values;
    QString m_joined; // the text items joined, as Remarks would hold them
};

} // namespace hl
