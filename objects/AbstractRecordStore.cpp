#include "AbstractRecordStore.h"

#include "Abstract.h"
#include "HLDataSets.h"
#include "HLError.h"
#include "NAACCRLayout.h"
#include "modGlobals.h"

#include <algorithm>

namespace hl {

namespace {
bool isOneLetter(const QString &code, char16_t letter)
{
    return code.size() == 1 && code.front() == letter;
}

// QStringView::trimmed, with the usual fields (blanks around plain
// characters) cut without a call: a record has hundreds of them.
QStringView trimmedField(QStringView v)
{
    const QChar *b = v.begin(), *e = v.end();
    while (b != e && *b == u' ')
        ++b;
    while (e != b && e[-1] == u' ')
        --e;
    const auto plain = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7f; };
    if (b == e || (plain(*b) && plain(e[-1])))
        return QStringView(b, e);
    return QStringView(b, e).trimmed();
}
} // namespace

AbstractRecordStore::AbstractRecordStore(std::shared_ptr<NAACCRLayout> layout)
    : m_layout(std::move(layout)), m_arrays(m_layout->SharedControlArrays()), m_fieldsCount(m_layout->FieldsCount())
{
    const ControlArrays &a = *m_arrays;
    m_fields.resize(m_fieldsCount + 1);
    for (int i = 1; i <= m_fieldsCount && i < a.sField_Name.size(); ++i) {
        Field &f = m_fields[i];
        f.name = a.sField_Name[i];
        f.start = a.iField_Start[i];
        f.length = a.iField_Len[i];
        f.date = a.sField_Just[i] == QLatin1String("D") || a.sField_Type[i] == QLatin1String("D");
        f.textItem = isOneLetter(a.sField_Type[i], u'X'); // as the abstract selection tells them
        f.table = a.iAbsTableNo[i];
    }
    m_tables.resize(m_layout->AbsTableCnt() + 1);
    for (int t = 1; t < m_tables.size(); ++t)
        m_tables[t].name = t == 1 ? QStringLiteral("Abstracts") : QStringLiteral("Abstracts_") + QString::number(t);
}

AbstractRecordStore::~AbstractRecordStore() = default;

bool AbstractRecordStore::isFor(const std::shared_ptr<NAACCRLayout> &layout) const
{
    return layout == m_layout && layout->FieldsCount() == m_fieldsCount && layout->SharedControlArrays() == m_arrays;
}

// A field's value as both ways store it: a date in its stored form, any
// other text cut of its blanks; empty when the field is blank.
AbstractRecordStore::Value AbstractRecordStore::valueOf(int i, const QString &record) const
{
    const Field &f = m_fields[i];
    Value v;
    v.field = i;
    if (f.date)
        v.made = RecordDateForStoring(record.mid(f.start - 1, f.length).trimmed(), f.name);
    else
        v.cut = trimmedField(QStringView(record).mid(f.start - 1, f.length));
    return v;
}

// ------------------------------------------------------------ the general way

void AbstractRecordStore::storeThroughSelection(HLDataSets &gateway, qint32 id, const QString &record) const
{
    auto selection = gateway.GetAbstract(id, -1, -1, QString());
    for (int i = 1; i <= m_fieldsCount; ++i) {
        const Field &f = m_fields[i];
        if (f.start < 1)
            throw HLError::platform(PlatformError::InvalidArgument,
                                    QStringLiteral("Invalid procedure call or argument: field %1 has no start column")
                                        .arg(f.name));
        const Value v = valueOf(i, record);
        if (!v.text().isEmpty()) {
            QVariant value = v.text().toString();
            selection->setFieldsByIndex(i, value);
        }
    }
    // One save at the end: the transaction stores all the fields or none,
    // so saving some of them on the way would change nothing. The selection
    // is dropped after it, so its rows are not read back.
    selection->UpdateThenClose();
}

// ------------------------------------------------------------ the direct way

AbstractRecordStore::Table &AbstractRecordStore::table(const db::Connection &registry, int t)
{
    Table &T = m_tables[t];
    if (!T.rows || !T.rows->isCurrent(registry)) {
        T.rows.reset();
        T.rows.emplace(registry, T.name, QStringLiteral("AbsRefID"));
        const db::TableShape &shape = *T.rows->shape();
        T.columns.fill(-1, m_fieldsCount + 1);
        for (int i = 1; i <= m_fieldsCount; ++i)
            if (m_fields[i].table == t)
                T.columns[i] = shape.indexOf(m_fields[i].name);
        T.remarks = shape.indexOf(QStringLiteral("Remarks"));
        T.pendingAt.assign(size_t(shape.count()), -1);
        T.pending.clear();
    }
    return T;
}

// The record's fields that are not blank, as the selection takes them.
bool AbstractRecordStore::takeValues(const QString &record)
{
    m_values.clear();
    const int tables = m_tables.size() - 1;
    for (int i = 1; i <= m_fieldsCount; ++i) {
        const Field &f = m_fields[i];
        if (f.start < 1)
            return false;
        Value v = valueOf(i, record);
        if (v.text().isEmpty())
            continue;
        if (!f.textItem && (f.table < 1 || f.table > tables))
            return false;
        m_values.push_back(std::move(v));
    }
    return true;
}

// Table 1's row, and the row of every other table the record writes to.
bool AbstractRecordStore::readRows(const db::Connection &registry, qint32 id)
{
    QVector<bool> used(m_tables.size(), false);
    used[1] = true;
    for (const Value &v : m_values)
        if (!m_fields[v.field].textItem)
            used[m_fields[v.field].table] = true;
    for (int t = 1; t < m_tables.size(); ++t) {
        Table &T = m_tables[t];
        if (!used[t]) {
            T.row.rowid = 0;
            T.row.bytes.clear();
            continue;
        }
        if (table(registry, t).rows->read(registry, id, T.row) != db::KeyedTable::Found)
            return false;
    }
    return true;
}

// Remarks as the selection saves it: the stored text items with the
// record's written over them, joined again.
bool AbstractRecordStore::joinTextItems(QString &joined, QVariant &stored) const
{
    const Table &first = m_tables[1];
    if (!first.row.value(first.remarks, stored))
        return false;
    QString remarks = stored.isNull() ? QString() : stored.toString();
    QStringList items;
    for (int i = 0; i <= m_layout->TextFieldsCount(); ++i)
        items << QString();
    m_layout->GetMemoTextArray(remarks, items);
    for (const Value &v : m_values) {
        if (!m_fields[v.field].textItem)
            continue;
        if (v.field >= items.size())
            return false;
        items[v.field] = v.text().toString();
    }
    joined.clear();
    m_layout->CompressMemoText(joined, items);
    return true;
}

bool AbstractRecordStore::workOutWrites(const db::Connection &registry, qint32 id, const QString &record,
                                        std::vector<Write> &writes)
{
    if (!takeValues(record) || !readRows(registry, id))
        return false;
    // The value of each column, the last field's when two share one.
    for (int k = 0; k < int(m_values.size()); ++k) {
        const int i = m_values[size_t(k)].field;
        if (m_fields[i].textItem)
            continue;
        Table &T = m_tables[m_fields[i].table];
        const int c = T.columns[i];
        if (c < 0)
            return false;
        if (T.pendingAt[size_t(c)] < 0)
            T.pending.push_back(c);
        T.pendingAt[size_t(c)] = k;
    }
    // The text items joined go to Remarks last, over any field's value.
    Table &first = m_tables[1];
    QVariant storedRemarks;
    if (first.remarks < 0 || !joinTextItems(m_joined, storedRemarks))
        return false;
    const int joined = int(m_values.size());
    if (first.pendingAt[size_t(first.remarks)] < 0)
        first.pending.push_back(first.remarks);
    first.pendingAt[size_t(first.remarks)] = joined;
    for (int t = 1; t < m_tables.size(); ++t) {
        Table &T = m_tables[t];
        std::sort(T.pending.begin(), T.pending.end()); // in column order, as Update writes them
        Write w{t, {}, {}};
        for (int c : T.pending) {
            const int k = T.pendingAt[size_t(c)];
            const QStringView text = k == joined ? QStringView(m_joined) : m_values[size_t(k)].text();
            const std::optional<bool> same =
                k == joined ? db::PackedRow::holdsText(storedRemarks, text) : T.row.holdsText(c, text);
            if (!same)
                return false;
            if (!*same) {
                w.columns.push_back(c);
                w.values << (k == joined ? m_joined : text.toString());
            }
        }
        if (!w.columns.empty())
            writes.push_back(std::move(w));
    }
    return true;
}

bool AbstractRecordStore::storeDirectly(const db::Connection &registry, qint32 id, const QString &record)
{
    std::vector<Write> writes;
    bool direct = false;
    try {
        direct = workOutWrites(registry, id, record, writes);
    } catch (...) {
        direct = false; // the selection meets the same and answers for it
    }
    for (Table &T : m_tables) {
        for (int c : T.pending)
            T.pendingAt[size_t(c)] = -1;
        T.pending.clear();
    }
    if (!direct)
        return false;
    trapAs(1202, QStringLiteral("HLObjects.Abstract.Update"), [&] {
        for (const Write &w : writes) {
            const Table &T = m_tables[w.t];
            T.rows->update(registry, T.row.rowid, w.columns, w.values);
        }
    });
    return true;
}

} // namespace hl
