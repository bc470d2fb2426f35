/*
 * Presents rows that are split over several tables with a shared key as one selection, read and
 * written by field index or name. Table 1 holds the current row; the split tables, from 2 up, are
 * marked when it moves and fetched by its key through positioned when a field needs them. While
 * table 1 streams, split rows come from a block read at once, and packedRowOf can take values from
 * it without opening the table. The moves call settlePending first, so changes are saved while the
 * tables still stand on their row. m_meta, copied from the layout, gives a field's table, format
 * and width.
 */
#include "SplitSelection.h"

#include "HLError.h"
#include "RecordText.h"
#include "SplitTableSave.h"
#include "modGlobals.h"

#include <QMutex>

#include <algorithm>

#include <cmath>
#include <deque>

namespace hl {

SplitSelection::SplitSelection(Kind kind)
    : m_kind(std::move(kind)),
      m_sourceFieldsByIndex(QStringLiteral("HLObjects.%1.FieldsByIndex").arg(m_kind.className)),
      m_sourceFields(QStringLiteral("HLObjects.%1.Fields").arg(m_kind.className)),
      m_sourceFieldsByName(QStringLiteral("HLObjects.%1.FieldsByName").arg(m_kind.className))
{
    const bool patient = m_kind.className == QLatin1String("Patient"), tumour = m_kind.className == QLatin1String("Tumor");
    // Both pointers aim into this object's own m_meta, so the assignment in SetLayout changes what
    // they show but not where they point. A class name other than Patient or Tumor gets the
    // abstract's arrays. tableOf and memberMarkOf read through them.
    m_tableNumbers = patient ? &m_meta.iPatTableNo : tumour ? &m_meta.iMedTableNo : &m_meta.iAbsTableNo;
    m_memberMarks = patient ? &m_meta.iPatTable : tumour ? &m_meta.iMedTable : &m_meta.iAbstable;
}
SplitSelection::~SplitSelection() = default;

// ------------------------------------------------------------ hand-over

void SplitSelection::SetLayout(std::shared_ptr<NAACCRLayout> layout)
{
    // The layout must not be null, as it is used at once. m_layoutArrays stays shared and serves
    // by its address as part of the key of the column cache, while m_meta is this selection's own
    // copy. The column lookups were made for the former arrays and are dropped.
    m_layout = std::move(layout);
    m_fieldCount = m_layout->FieldsCount();
    m_layoutArrays = m_layout->SharedControlArrays();
    m_meta = *m_layoutArrays;
    m_fieldTypesAsLaidOut = true;
    m_fieldColumns.clear();
}

void SplitSelection::SetRecordsets(const QVector<db::Recordset> &tables)
{
    // Slots are numbered as the tables are, from 1; slot 0 stays an unset recordset and tables[0]
    // is not looked at. With a tableCount of 3 there are slots 0 to 3, and a longer hand-over
    // makes them grow. The reload marks start off, so a split table handed over open is taken to
    // be on the current row.
    const int n = tableCount();
    m_slots = QVector<db::Recordset>(n + 1);
    m_reload = QVector<bool>(n + 1, false);
    for (int t = 1; t < tables.size(); ++t) {
        if (t >= m_slots.size())
            m_slots.resize(t + 1), m_reload.resize(t + 1);
        m_slots[t] = tables[t];
    }
}

void SplitSelection::markSplitTables()
{
    setMarks(true, 2);
}

void SplitSelection::settlePending()
{
    // Text items held back count as pending, as does an open table in the middle of an edit. One
    // of them is enough: Update then saves the open tables together, and an error there stops the
    // caller before table 1 has moved.
    bool pending = hasPendingText();
    for (int t = 1; t < m_slots.size() && !pending; ++t)
        pending = m_slots[t].State() == db::adStateOpen && m_slots[t].EditMode() != db::adEditNone;
    if (pending)
        Update();
}

void SplitSelection::seekEveryTable(const QVariant &vValue)
{
    settlePending();
    forgetBlockRows();
    // A single value becomes a key list of one, so a caller may pass either form. The reload marks
    // are not touched: a split table that is marked is still fetched again by table 1's key on its
    // next use.
    const QVariantList key = vValue.typeId() == QMetaType::QVariantList ? vValue.toList() : QVariantList{vValue};
    for (int t = 1; t < m_slots.size(); ++t)
        m_slots[t].Seek(key, db::adSeekFirstEQ);
}

// ------------------------------------------------------------ slots and marks

db::Recordset &SplitSelection::slot(int t)
{
    if (t < 0 || t >= m_slots.size())
        throw HLError::platform(PlatformError::SubscriptOutOfRange,
                                QStringLiteral("Subscript out of range: table %1 of the %2 selection").arg(t).arg(m_kind.className));
    return m_slots[t];
}

void SplitSelection::setMarks(bool on, int from)
{
    for (int t = from; t < m_reload.size(); ++t)
        m_reload[t] = on;
}

qint64 SplitSelection::currentKey()
{
    // The split rows are found by this value, so a Null key stops here with an error instead of
    // being turned into 0 by toLongLong.
    const QVariant key = slot(1).Fields(m_kind.keyColumn).Value();
    if (key.isNull())
        throw HLError::platform(PlatformError::InvalidUseOfNull,
                                QStringLiteral("Invalid use of Null: the %1 of the current row").arg(m_kind.keyColumn));
    return key.toLongLong();
}

void SplitSelection::openSplitRow(int t)
{
    db::Recordset &rs = slot(t);
    // The key is read before the old row is closed: if table 1 has none, the error leaves the
    // split table as it was.
    const qint64 key = currentKey();
    if (rs.State() != db::adStateClosed)
        rs.Close();
    // The statement is the program's own: one table, its key bound.
    const QString table = m_kind.splitPrefix + QString::number(t), condition = m_kind.fetchKeyColumn + QStringLiteral(" = ");
    const db::RowQuery query{table, condition + QLatin1Char('?'), {key}, QString(),
                             QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + condition + QString::number(key)};
    // While table 1 walks forward a block at a time, the split rows of the
    // whole block are read by one query when the first of them is needed.
    if (const db::KeyRangeRows *range = blockRange(t); range && db::Recordset::covers(*range, key)) {
        rs.OpenFromRange(query, *range, key, slot(1).ActiveConnection());
        return;
    }
    rs.OpenRows(query);
}

const db::KeyRangeRows *SplitSelection::blockRange(int t)
{
    const db::Recordset &first = slot(1);
    if (!first.isStreaming())
        return nullptr;
    const QPair<qint64, qint64> keys = first.blockKeys();
    if (m_ranges.size() < size_t(m_slots.size()))
        m_ranges.resize(m_slots.size());
    auto &range = m_ranges[t];
    // A kept range serves as long as it covers both ends of table 1's present block. With a range
    // read for keys 100 to 163, row 120 needs no new query; once the block is 164 to 227 the test
    // fails and the next range is read.
    if (!range || !db::Recordset::covers(*range, keys.first) || !db::Recordset::covers(*range, keys.second)) {
        const db::Recordset &rs = slot(t);
        // A split table that was not opened yet may have no connection of its own; table 1's is
        // used then.
        const db::Connection c = rs.ActiveConnection().isNull() ? first.ActiveConnection() : rs.ActiveConnection();
        range = db::Recordset::readKeyRange(c, m_kind.splitPrefix + QString::number(t), m_kind.keyColumn, keys.first, keys.second);
    }
    return range.get();
}

void SplitSelection::forgetBlockRows()
{
    m_ranges.clear();
}

db::Recordset &SplitSelection::positioned(int t)
{
    db::Recordset &rs = slot(t);
    // Table 1 is itself the current row and has nothing to follow, so it and slot 0 are handed
    // back as they are.
    if (t < 2)
        return rs;
    if (rs.State() != db::adStateClosed && !m_reload[t])
        return rs;
    openSplitRow(t);
    // Cleared only after the row was opened: if openSplitRow throws, the mark stands and the next
    // use tries again.
    m_reload[t] = false;
    return rs;
}

qint16 SplitSelection::tableOf(int i) const
{
    meta(i);
    return (*m_tableNumbers)[i];
}

qint16 SplitSelection::memberMarkOf(int i) const
{
    meta(i);
    return (*m_memberMarks)[i];
}

// Worked out once for a layout's arrays (the field names every selection
// made from them copies; a selection changes no name) and a table's
// layout, and kept while either is in use: a selection is made for every
// abstract saved or read.
struct SplitSelection::FieldColumns {
    std::shared_ptr<const ControlArrays> arrays; // held, so their address is never reused
    std::shared_ptr<const db::TableShape> shape; // likewise
    QVector<int> columns;                        // by field index; -1: not in the table
};

std::shared_ptr<const SplitSelection::FieldColumns>
SplitSelection::fieldColumns(std::shared_ptr<const ControlArrays> arrays, std::shared_ptr<const db::TableShape> shape)
{
    static QMutex lock; // selections may be made on more than one thread
    static std::deque<std::shared_ptr<const FieldColumns>> kept; // the latest first; a few layouts and tables
    QMutexLocker locker(&lock);
    for (const auto &k : kept)
        if (k->shape == shape && k->arrays == arrays)
            return k;
    auto made = std::make_shared<FieldColumns>();
    const QStringList &names = arrays->sField_Name;
    made->columns.resize(names.size());
    for (int i = 0; i < names.size(); ++i)
        made->columns[i] = shape->indexOf(names[i]);
    made->arrays = std::move(arrays);
    made->shape = std::move(shape);
    kept.push_front(made);
    // The entry made longest ago goes when a seventeenth comes; a hit does not move an entry
    // forward. A selection that still holds the dropped one keeps it alive through its own
    // pointer.
    if (kept.size() > 16)
        kept.pop_back();
    return made;
}

int SplitSelection::columnOf(int i, int t, const db::Recordset &rs)
{
    return columnIn(i, t, rs.shapeKey(), &rs, nullptr);
}

int SplitSelection::columnIn(int i, int t, const db::TableShape *now, const db::Recordset *rs,
                             const std::shared_ptr<const db::TableShape> *shape)
{
    if (!now)
        return -1;
    const QVector<int> &columns = columnsIn(t, now, rs, shape);
    return i < columns.size() ? columns[i] : -1;
}

const QVector<int> &SplitSelection::columnsIn(int t, const db::TableShape *now, const db::Recordset *rs,
                                              const std::shared_ptr<const db::TableShape> *shape)
{
    if (m_fieldColumns.size() <= t)
        m_fieldColumns.resize(t + 1);
    std::shared_ptr<const FieldColumns> &held = m_fieldColumns[t];
    // The held columns fit only the table layout and the field arrays they were made from, so both
    // addresses are compared on each call. When rs is null, shape must be given. The returned
    // reference points into the shared entry, so a later resize of m_fieldColumns does not move
    // it.
    if (!held || held->shape.get() != now || held->arrays != m_layoutArrays)
        held = fieldColumns(m_layoutArrays, rs ? rs->shape() : *shape);
    return held->columns;
}

const ControlArrays &SplitSelection::meta(int index) const
{
    // Only sField_Name is measured; the other arrays of m_meta are read with the same index and
    // must be as long. Index 0 is accepted.
    if (index < 0 || index >= m_meta.sField_Name.size())
        throw HLError::platform(PlatformError::SubscriptOutOfRange,
                                QStringLiteral("Subscript out of range: field index %1").arg(index));
    return m_meta;
}

int SplitSelection::getTable(const QString &name) const
{
    // table1Columns and otherColumn must be spelt in capitals, because the name is compared in
    // capitals. These fixed columns win over the layout: project_id gives 1 at once, without a
    // look at the fields.
    const QString upper = name.toUpper();
    if (upper.left(7) == QLatin1String("PROJECT") || m_kind.table1Columns.contains(upper))
        return 1;
    if (upper == m_kind.otherColumn)
        return m_kind.otherTable;
    for (int i = 1; i <= m_layout->FieldsCount(); ++i)
        if (m_layout->FieldName(i).toUpper() == upper)
            return tableOf(i);
    // 0 means that no table is known for the name; positioned then hands out slot 0, the unset
    // recordset.
    return 0;
}

// ------------------------------------------------------------ formatting

QVariant SplitSelection::formatForReading(int i, const QVariant &v) const
{
    const QString &j = m_meta.sField_Just[i];
    const int n = m_meta.iField_Len[i];
    // Two rules live here. With datesByJustification a field is a date by its justification D and
    // is either converted or padded. Otherwise the type code D marks a date, and the converted
    // text is then padded too, unless it is empty: an empty value stays empty and is not filled
    // up.
    if (m_kind.datesByJustification)
        return j == QLatin1String("D") ? ConvertNAACCRDate(v.toString(), QStringLiteral("D")) : PadField(v.toString(), j, n);
    QString text = v.toString();
    if (m_meta.sField_Type[i] == QLatin1String("D"))
        text = ConvertNAACCRDate(text, QStringLiteral("D"));
    return text.isEmpty() ? text : PadField(text, j, n);
}

QVariant SplitSelection::formatForWriting(int i, const QVariant &v) const
{
    const QString &j = m_meta.sField_Just[i];
    const int n = m_meta.iField_Len[i];
    // Under datesByJustification a Null is refused for every field. Otherwise it is refused only
    // for a date, and a Null or empty text in another field passes through unpadded, so that it
    // still reads as empty.
    if (m_kind.datesByJustification) {
        if (v.isNull())
            throw HLError::platform(PlatformError::InvalidUseOfNull,
                                    QStringLiteral("Invalid use of Null: field %1").arg(m_meta.sField_Name[i]));
        return j == QLatin1String("D") ? DateForStoring(v.toString(), m_meta.sField_Name[i]) : PadField(v.toString(), j, n);
    }
    QVariant value = v;
    if (m_meta.sField_Type[i] == QLatin1String("D")) {
        if (v.isNull())
            throw HLError::platform(PlatformError::InvalidUseOfNull,
                                    QStringLiteral("Invalid use of Null: date field %1").arg(m_meta.sField_Name[i]));
        value = DateForStoring(v.toString(), m_meta.sField_Name[i]);
    }
    if (!value.isNull() && !value.toString().isEmpty())
        value = PadField(value.toString(), j, n);
    return value;
}

// ------------------------------------------------------------ field values

namespace {

// A number, or a text that reads as one, selects a field by index.
std::optional<int> asFieldIndex(const QVariant &v)
{
    bool ok = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        d = v.toDouble(&ok);
        break;
    case QMetaType::QString: {
        const QString text = v.toString().trimmed();
        // Column names begin with a letter: only a text that could be a
        // number is read as one.
        const QChar first = text.isEmpty() ? QChar() : text.front();
        if (!first.isDigit() && first != QLatin1Char('-') && first != QLatin1Char('+') && first != QLatin1Char('.'))
            return std::nullopt;
        d = text.toDouble(&ok);
        break;
    }
    default:
        return std::nullopt;
    }
    if (!ok)
        return std::nullopt;
    // 3.5 becomes 4 and 2.5 becomes 2. The bounds are those of a 16-bit integer, so 40000 raises
    // an overflow and is not tried as a name.
    const double r = std::nearbyint(d); // halves to even
    if (r < -32768 || r > 32767)
        throw HLError::platform(PlatformError::Overflow, QStringLiteral("Overflow: field index %1").arg(v.toString()));
    return int(r);
}

} // namespace

QVariant SplitSelection::Fields(const QVariant &vFieldIndex)
{
    if (const auto i = asFieldIndex(vFieldIndex))
        return FieldsByIndex(*i);
    return FieldsByName(vFieldIndex.toString());
}

void SplitSelection::setFields(const QVariant &vFieldIndex, const QVariant &value)
{
    // The setters write the formatted value back into their argument; the copy keeps the caller's
    // value as it was.
    QVariant copy = value;
    if (const auto i = asFieldIndex(vFieldIndex))
        setFieldsByIndex(*i, copy);
    else
        setFieldsByName(vFieldIndex.toString(), copy);
}

QVariant SplitSelection::FieldsByIndex(int i)
{
    return trapAs(1230, m_sourceFieldsByIndex, [&]() -> QVariant {
        meta(i);
        if (holdsTextItem(i))
            return readTextItem(i);
        const int t = tableOf(i);
        db::Recordset &rs = positioned(t);
        // The position is the quick way. A field whose name is not found in the table's layout
        // gives -1 and is asked for by name, which leaves the answer or the error to the
        // recordset.
        const int column = columnOf(i, t, rs);
        const QVariant v = column >= 0 ? rs.valueAt(column) : rs.Fields(m_meta.sField_Name[i]).Value();
        if (m_autoFormat && !v.isNull() && i > 0)
            return formatForReading(i, v);
        return v;
    });
}

void SplitSelection::setFieldsByIndex(int i, QVariant &value)
{
    trapAs(1201, m_sourceFields, [&] {
        meta(i);
        if (holdsTextItem(i)) {
            writeTextItem(i, value);
            return;
        }
        const int t = tableOf(i);
        db::Recordset &rs = positioned(t);
        // The formatted value goes back through the argument, so the caller sees what was stored.
        // A Null and an empty text go this way too, unlike in setFieldsByName; under
        // datesByJustification a Null therefore raises an error.
        if (m_autoFormat)
            value = formatForWriting(i, value);
        const int column = columnOf(i, t, rs);
        if (column >= 0)
            rs.setValueAt(column, value);
        else
            rs.Fields(m_meta.sField_Name[i]).setValue(value);
    });
}

void SplitSelection::FieldTexts(QVector<QString> &texts)
{
    texts.resize(m_fieldCount + 1);
    // Each table's packed row, found once; a value read the general way may
    // end table 1's packed text, so they are found again after one.
    std::vector<PackedRowRef> rows(size_t(std::max<qsizetype>(1, m_slots.size())));
    std::vector<char> found(rows.size(), 0); // 0 not yet asked, 1 at hand, -1 not at hand
    for (int i = 1; i <= m_fieldCount; ++i) {
        QString &out = texts[i];
        const int t = i < m_meta.sField_Name.size() && !holdsTextItem(i) ? tableOf(i) : 0;
        if (t >= 1 && size_t(t) < rows.size()) {
            // The answer, also a refusal, is remembered, so that a table is not asked again for
            // each of its fields.
            if (!found[size_t(t)])
                found[size_t(t)] = packedRowOf(t, rows[size_t(t)]) ? 1 : -1;
            const PackedRowRef &row = rows[size_t(t)];
            const int column = found[size_t(t)] > 0 && i < row.columns->size() ? (*row.columns)[i] : -1;
            if (column >= 0) {
                const db::PackedSpan &span = (*row.spans)[size_t(column)];
                if (span.kind == db::PackedSpan::Null) {
                    out = QString();
                    continue;
                }
                if (span.kind == db::PackedSpan::Text) {
                    const QByteArrayView ascii = row.text.sliced(span.from, span.length);
                    const QString &j = m_meta.sField_Just[i];
                    // The abstract's formatted read of a text that is no date:
                    // padded by its justification, made in one step.
                    if (m_autoFormat && m_kind.datesByJustification && j != QLatin1String("D"))
                        out = paddedText(ascii, j.size() == 1 ? j.front() : QChar(), m_meta.iField_Len[i]);
                    else if (m_autoFormat)
                        out = formatForReading(i, QString::fromLatin1(ascii)).toString();
                    else
                        out = QString::fromLatin1(ascii);
                    continue;
                }
            }
        }
        // The general read may open a split table on the row. packedRowOf then refuses that table,
        // since an open one may carry changes the block does not have, and its further fields come
        // through here as well.
        const QVariant v = FieldsByIndex(i);
        out = v.isNull() ? QString() : v.toString();
        std::fill(found.begin(), found.end(), 0);
    }
}

QVariant SplitSelection::ColumnValue(const QString &name)
{
    auto known = m_columnTables.constFind(name);
    if (known == m_columnTables.cend()) {
        if (m_columnTables.size() > 256) // callers that spell names many ways
            m_columnTables.clear();
        // Remembers -1 for a layout field, which needs the formatting done by Fields, and else the
        // table number, with 0 for none. Clearing the cache above ends the old iterator, but it is
        // set anew here before it is used.
        known = m_columnTables.insert(name, m_layout->IndexByFieldName(name) >= 1 ? -1 : getTable(name));
    }
    PackedRowRef row;
    if (*known >= 1 && packedRowOf(*known, row) && row.shape) {
        const int column = row.shape->indexOf(name);
        QVariant v;
        // A column outside the layout is not formatted, so the packed value can be handed out as
        // it is; if it cannot be unpacked, the ordinary read below takes over.
        if (column >= 0 && db::unpackValue(row.text, (*row.spans)[size_t(column)], v))
            return v;
    }
    return Fields(name);
}

QVariant SplitSelection::FieldsByName(const QString &name)
{
    return trapAs(1231, m_sourceFieldsByName, [&]() -> QVariant {
        const int i = m_layout->IndexByFieldName(name);
        if (i < 1)
            return positioned(getTable(name)).Fields(name).Value();
        db::Recordset &rs = positioned(tableOf(i));
        if (holdsTextItem(i))
            return readTextItem(i);
        const QVariant v = rs.Fields(name).Value();
        if (m_autoFormat && !v.isNull())
            return formatForReading(i, v);
        return v;
    });
}

QVariant SplitSelection::FieldsByLayoutName(const QString &name, int i)
{
    // The caller looked the name up in this layout: most often it is spelt the same.
    if (i < 1 || i >= m_meta.sField_Name.size()
        || (m_meta.sField_Name[i] != name && m_meta.sField_Name[i].compare(name, Qt::CaseInsensitive) != 0))
        return FieldsByName(name);
    return trapAs(1231, m_sourceFieldsByName, [&]() -> QVariant {
        const int t = tableOf(i);
        db::Recordset &rs = positioned(t);
        if (holdsTextItem(i))
            return readTextItem(i);
        const int column = columnOf(i, t, rs);
        const QVariant v = column >= 0 ? rs.valueAt(column) : rs.Fields(name).Value();
        if (m_autoFormat && !v.isNull())
            return formatForReading(i, v);
        return v;
    });
}

QString SplitSelection::RecordTextByLayoutName(const QString &name, int i, bool date)
{
    static const QString toRecord = QStringLiteral("F"), storedToRecord = QStringLiteral("N");
    auto asRecordText = [&](const QVariant &v) {
        if (v.isNull())
            return QString();
        return date ? ConvertNAACCRDate(v.toString(), toRecord) : v.toString();
    };
    const bool sameName = i >= 1 && i < m_meta.sField_Name.size()
                          && (m_meta.sField_Name[i] == name || m_meta.sField_Name[i].compare(name, Qt::CaseInsensitive) == 0);
    // The direct way below repeats the rule of formatForReading for datesByJustification, so it is
    // open only to that kind, with formatting on and a name that fits the index. Text items and
    // the other cases go the general way.
    if (!sameName || !m_kind.datesByJustification || !m_autoFormat || holdsTextItem(i))
        return asRecordText(FieldsByLayoutName(name, i));
    return trapAs(1231, m_sourceFieldsByName, [&]() -> QString {
        const int t = tableOf(i);
        db::Recordset &rs = positioned(t);
        const int column = columnOf(i, t, rs);
        QVariant byName;
        if (column < 0)
            byName = rs.Fields(name).Value();
        const QVariant &v = column >= 0 ? rs.valueRefAt(column) : byName;
        if (v.isNull())
            return QString();
        const QString stored = v.typeId() == QMetaType::QString ? *static_cast<const QString *>(v.constData()) : v.toString();
        const QString &j = m_meta.sField_Just[i];
        if (j != QLatin1String("D"))
            return asRecordText(PadField(stored, j, m_meta.iField_Len[i]));
        // Eight stored digits go to the record's order in one conversion. Other contents take two,
        // first D and then F, as a formatted read followed by asRecordText would.
        if (date && isEightDigits(stored))
            return ConvertNAACCRDate(stored, storedToRecord);
        return asRecordText(ConvertNAACCRDate(stored, QStringLiteral("D")));
    });
}

bool SplitSelection::packedRowOf(int t, PackedRowRef &ref)
{
    // Reset first, so that on false ref holds no pointers of an earlier row.
    ref = PackedRowRef();
    if (t < 1 || t >= m_slots.size())
        return false;
    const db::Recordset &first = slot(1);
    if (t == 1) {
        if (!first.currentPacked(ref.text, ref.spans)) {
            ref = PackedRowRef();
            return false;
        }
        ref.columns = &columnsIn(1, first.shapeKey(), &first, nullptr);
        ref.shape = first.shapeKey();
        return true;
    }
    // A split table not yet opened on the row while table 1 walks in
    // blocks: the row is taken from the block's packed read, which is what
    // opening the table on the row would read (the same block read).
    if (!(m_reload[t] || m_slots[t].State() == db::adStateClosed) || !first.isStreaming())
        return false;
    if (first.shapeKey() != m_keyShape) {
        m_keyShape = first.shapeKey();
        m_keyIndex = m_keyShape ? m_keyShape->indexOf(m_kind.keyColumn) : -1;
    }
    const QVariant &keyValue = m_keyIndex >= 0 ? first.valueRefAt(m_keyIndex) : QVariant();
    if (keyValue.isNull())
        return false;
    const qint64 key = keyValue.typeId() == QMetaType::LongLong ? *static_cast<const qlonglong *>(keyValue.constData())
                                                                 : keyValue.toLongLong();
    if (m_packedRows.size() < size_t(m_slots.size()))
        m_packedRows.resize(m_slots.size());
    // What the last scan of this table found. It counts only while m_ranges still holds the same
    // block and the key is the same, so forgetBlockRows puts it out of use without clearing it.
    PackedRowSpans &row = m_packedRows[t];
    // The row's values were found for an earlier field of this record.
    const bool found = row.range && row.key == key && size_t(t) < m_ranges.size() && m_ranges[t] == row.range;
    const db::KeyRangeRows *range = found ? row.range.get() : blockRange(t);
    const QByteArray *packed = range && db::Recordset::covers(*range, key) ? db::packedRowIn(*range, key) : nullptr;
    if (!packed)
        return false;
    // The packed text is split into its columns once per row. The outcome is kept in row.ok, so a
    // row that could not be scanned is refused for later fields without a new try.
    if (row.range.get() != range || row.key != key) {
        row.range = m_ranges[t];
        row.key = key;
        row.ok = db::scanRow(*packed, db::shapeOf(*range)->count(), row.spans);
    }
    if (!row.ok)
        return false;
    const auto &shape = db::shapeOf(*range);
    // The view and the pointers lead into data this selection holds for the present block and row;
    // they end when either changes, so a ref must not be kept over a move.
    ref.text = *packed;
    ref.spans = &row.spans;
    ref.columns = &columnsIn(t, shape.get(), nullptr, &shape);
    ref.shape = shape.get();
    return true;
}

bool SplitSelection::packedRows(const std::shared_ptr<const ControlArrays> &arrays, std::vector<PackedRowRef> &refs)
{
    refs.assign(size_t(std::max<qsizetype>(1, m_slots.size())), PackedRowRef());
    // The field copies must be the layout's: the caller's plan is of those.
    if (!m_kind.datesByJustification || !m_autoFormat || arrays != m_layoutArrays || !m_fieldTypesAsLaidOut)
        return false;
    // The result of each call is not looked at: true means that the refs may be used, and a table
    // without a packed row has an empty ref, which the caller has to test for.
    for (int t = 1; t < m_slots.size(); ++t)
        packedRowOf(t, refs[size_t(t)]);
    return true;
}

bool SplitSelection::placeRecordText(const QString &name, int i, bool date, QChar *buffer, int bufferSize, int start,
                                     int length)
{
    if (!m_kind.datesByJustification || !m_autoFormat || i < 1 || i >= m_meta.sField_Name.size()
        || (m_meta.sField_Name[i] != name && m_meta.sField_Name[i].compare(name, Qt::CaseInsensitive) != 0)
        || holdsTextItem(i))
        return false;
    const int t = tableOf(i);
    if (t < 1 || t >= m_slots.size())
        return false;
    // start counts from 1: with start 10 and bufferSize 100 the text goes to buffer + 9 and 91
    // characters are left.
    QChar *const out = buffer + start - 1;
    const int room = bufferSize - (start - 1);
    PackedRowRef ref;
    // A split table is tried in packed form first, which spares opening it. False from this method
    // means that nothing was placed and the caller must take the long way; a Null gives true
    // without a write, so the buffer must already hold blanks there.
    if (t >= 2 && packedRowOf(t, ref)) {
        const int column = i < ref.columns->size() ? (*ref.columns)[i] : -1;
        if (column >= 0) {
            const db::PackedSpan &span = (*ref.spans)[size_t(column)];
            if (span.kind == db::PackedSpan::Null)
                return true; // the field stays blank
            if (span.kind == db::PackedSpan::Text)
                return writeStoredText(ref.text.sliced(span.from, span.length), i, date, out, room, length);
        }
    }
    db::Recordset &rs = positioned(t);
    const int column = columnOf(i, t, rs);
    if (column < 0)
        return false;
    const QVariant &v = rs.valueRefAt(column);
    if (v.isNull())
        return true; // the field stays blank
    if (v.typeId() != QMetaType::QString)
        return false;
    return writeStoredText(*static_cast<const QString *>(v.constData()), i, date, out, room, length);
}

namespace {
QChar justificationCode(const QString &j)
{
    return j.size() == 1 ? j.front() : QChar(); // one letter, else none
}
} // namespace

bool SplitSelection::writeStoredText(QStringView stored, int i, bool date, QChar *out, int room, int length) const
{
    return writeRecordText(stored, justificationCode(m_meta.sField_Just[i]), m_meta.iField_Len[i], date, out, room, length);
}

bool SplitSelection::writeStoredText(QByteArrayView ascii, int i, bool date, QChar *out, int room, int length) const
{
    return writeRecordText(ascii, justificationCode(m_meta.sField_Just[i]), m_meta.iField_Len[i], date, out, room, length);
}

void SplitSelection::setFieldsByName(const QString &name, QVariant &value)
{
    trapAs(1232, m_sourceFieldsByName, [&] {
        // Runs before the lookup, so it also sees names that are not in the layout.
        onNameWrite(name, value);
        const int i = m_layout->IndexByFieldName(name);
        if (i < 1) {
            positioned(getTable(name)).Fields(name).setValue(value);
            return;
        }
        db::Recordset &rs = positioned(tableOf(i));
        if (holdsTextItem(i)) {
            writeTextItem(i, value);
            return;
        }
        // By name an empty text (and a Null) is stored as it is.
        if (m_autoFormat && !value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            value = formatForWriting(i, value);
        rs.Fields(name).setValue(value);
    });
}

// ------------------------------------------------------------ saving

QVector<db::Recordset> SplitSelection::openTables() const
{
    // In ascending table number. A split table that no field has needed may still be closed and
    // then takes no part in the save.
    QVector<db::Recordset> open;
    for (int t = 1; t < m_slots.size(); ++t)
        if (m_slots[t].State() == db::adStateOpen)
            open << m_slots[t];
    return open;
}

void SplitSelection::Update()
{
    trapAs(m_kind.updateCode, m_kind.updateSource, [&] {
        // The tables are collected after beforeSave, so one that is opened there is saved as well.
        // pendingTextSettled comes last: if the save throws, it is not reached and the text items
        // stay pending.
        beforeSave();
        const QVector<db::Recordset> open = openTables();
        saveAcrossTables(open);
        pendingTextSettled();
    });
}

void SplitSelection::UpdateThenClose()
{
    trapAs(m_kind.updateCode, m_kind.updateSource, [&] {
        beforeSave();
        const QVector<db::Recordset> open = openTables();
        forgetBlockRows();
        saveAcrossTablesThenClose(open);
        pendingTextSettled();
    });
}

void SplitSelection::CancelUpdate()
{
    trapAs(m_kind.cancelCode, m_kind.cancelSource, [&] {
        for (int t = 1; t < m_slots.size(); ++t)
            if (m_slots[t].State() == db::adStateOpen)
                m_slots[t].CancelUpdate();
        pendingTextSettled();
    });
}

// ------------------------------------------------------------ navigation

bool SplitSelection::EOF_() const { return m_slots.value(1).EOF_(); }
// value(1) gives an unset recordset when there are no slots, so these reads do not raise the
// subscript error of slot(1).
bool SplitSelection::BOF() const { return m_slots.value(1).BOF(); }
qint32 SplitSelection::RecordCount() const { return m_slots.value(1).RecordCount(); }
qint16 SplitSelection::State() const { return qint16(m_slots.value(1).State()); }

bool SplitSelection::SupportsIndex() const
{
    const db::Recordset rs = m_slots.value(1);
    rs.EOF_(); // a closed table fails here, as the layer does
    return !rs.BaseTable().isEmpty();
}

void SplitSelection::MoveNext()
{
    // Settled first, because a save after the move would find table 1 on another row. The block
    // rows are kept here, unlike in the other moves: a walk forward is what they are read for, and
    // blockRange replaces them when table 1 enters a new block.
    settlePending();
    setMarks(true, 2);
    slot(1).MoveNext();
    afterReposition();
}

void SplitSelection::MoveLast()
{
    settlePending();
    // A jump may leave the block, so its rows are dropped. The split tables are marked before the
    // move, so they are fetched again even if the move fails.
    forgetBlockRows();
    setMarks(true, 2);
    slot(1).MoveLast();
    afterReposition();
}

void SplitSelection::MoveFirst()
{
    settlePending();
    forgetBlockRows();
    setMarks(true, 2);
    slot(1).MoveFirst();
    afterReposition();
}

void SplitSelection::MovePrevious()
{
    settlePending();
    forgetBlockRows();
    setMarks(true, 2);
    slot(1).MovePrevious();
    afterReposition();
}

void SplitSelection::Find(const QString &strCriteria, std::optional<qint32>, std::optional<qint16>,
                          std::optional<qint32>)
{
    settlePending();
    forgetBlockRows();
    setMarks(true, 2);
    slot(1).Find(strCriteria, 0, db::adSearchForward);
    afterReposition();
}

void SplitSelection::setIndex(const QString &name)
{
    for (int t = 1; t < m_slots.size(); ++t)
        m_slots[t].setIndex(name);
}

void SplitSelection::CloseRecordset()
{
    // Each slot gets an unset recordset but stays in place, so table numbers keep their meaning.
    // Changes not yet saved are not settled here; that is up to the caller.
    forgetBlockRows();
    for (int t = 1; t < m_slots.size(); ++t) {
        if (m_slots[t].State() == db::adStateOpen)
            m_slots[t].Close();
        m_slots[t] = db::Recordset();
    }
}

QVector<db::Recordset> SplitSelection::Recordsets()
{
    if (m_slots.value(1).State() == db::adStateClosed)
        throw HLError::component(m_kind.recordsetsCode, m_kind.recordsetsSource, m_kind.recordsetsText);
    // Each split table on the current row, also one still on an earlier row.
    for (int t = 2; t < m_slots.size(); ++t)
        positioned(t);
    QVector<db::Recordset> out = m_slots;
    out[0] = db::Recordset();
    return out;
}

db::Recordset SplitSelection::Recordset(int Index)
{
    // Too great an index gives this component error, a negative one the subscript error of slot.
    // The recordset is handed out without positioned, so a split table may still be closed or on
    // an earlier row.
    if (Index >= m_slots.size())
        throw HLError::component(1206, m_kind.recordsetSource, QStringLiteral(" Array out-of-bounds."));
    return slot(Index);
}

QVariant SplitSelection::BookMark() const
{
    QVariantList marks;
    for (int t = 0; t < m_slots.size(); ++t)
        marks << (t > 0 && m_slots[t].State() == db::adStateOpen ? m_slots[t].Bookmark() : QVariant());
    return marks;
}

void SplitSelection::setBookMark(const QVariant &varBookMark)
{
    settlePending();
    forgetBlockRows();
    for (int t = 1; t < m_slots.size(); ++t) {
        if (m_slots[t].State() != db::adStateOpen)
            continue;
        if (varBookMark.typeId() != QMetaType::QVariantList)
            throw HLError::platform(PlatformError::TypeMismatch, QStringLiteral("Type mismatch: the bookmark is not a list"));
        // Table 1 goes back to the marked row. A split table is fetched only
        // when used, so its mark may be of an earlier row or of a record set
        // opened since on another row: each is fetched again by the key.
        if (t == 1)
            m_slots[t].setBookmark(varBookMark.toList().value(t));
    }
    if (!m_slots.value(1).EOF_())
        afterReposition();
    // After both calls table 1 is unmarked and the split tables are marked, so they are fetched by
    // the new key on their next use.
    setMarks(false, 1);
    setMarks(true, 2);
}

void SplitSelection::AddNew(qint32 key)
{
    settlePending();
    for (int t = 1; t < m_slots.size(); ++t) {
        m_slots[t].AddNew();
        m_slots[t].Fields(m_kind.keyColumn).setValue(key);
    }
}

// ------------------------------------------------------------ walking the rows

namespace {
QString xmlEscaped(const QString &text)
{
    QString out = text.toHtmlEscaped(); // & < > "
    // Done after the general escaping: the other way round, the ampersand of the new entity would
    // itself be escaped.
    out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return out;
}
} // namespace

QVariant SplitSelection::GetXML()
{
    const QString crlf = QStringLiteral("\r\n");
    QString xml = QStringLiteral("<Recordset>") + crlf;
    qint32 row = 0;
    // The walk starts at the current row, not the first, and leaves the selection past the last
    // one. Row numbers count from 1 at the starting row. MoveNext settles pending changes on the
    // way, so unsaved edits are saved by this read.
    while (!EOF_()) {
        ++row;
        xml += QStringLiteral("<Record Row=\"%1\">").arg(row) + crlf + QStringLiteral("<Fields>") + crlf;
        for (int i = 1; i <= m_layout->FieldsCount(); ++i) {
            if (!isLayoutMember(i))
                continue;
            const QVariant v = FieldsByIndex(i);
            xml += QStringLiteral(" <Field Name = \"") + xmlEscaped(m_layout->FieldName(i)) + QStringLiteral("\" Index = \"")
                   + QString::number(i) + QStringLiteral("\" Value= \"") + (v.isNull() ? QString() : xmlEscaped(v.toString()))
                   + QStringLiteral("\"/> ");
        }
        xml += crlf + QStringLiteral("</Fields>") + crlf + QStringLiteral("</Record>");
        MoveNext();
    }
    xml += crlf + QStringLiteral("</Recordset>");
    return xml;
}

QString SplitSelection::walk(const QString &strFieldName, bool greatest, int code, const char *member)
{
    return trapAs(code, QStringLiteral("HLObjects.%1.%2").arg(m_kind.className, QLatin1String(member)), [&] {
        auto text = [&] {
            const QVariant v = Fields(strFieldName);
            if (v.isNull())
                throw HLError::platform(PlatformError::InvalidUseOfNull,
                                        QStringLiteral("Invalid use of Null: %1 is empty in a row").arg(strFieldName));
            return v.toString();
        };
        // The walk runs from the current row to the end and does not come back. The first row is
        // read here as the starting value and again in the loop, where it changes nothing.
        QString best = text();
        while (!EOF_()) {
            const QString current = text();
            // The comparison is of texts: 9 is greater than 10, while 09 is less than 10. Numbers
            // come out right only at equal width with zeros in front.
            if (greatest ? current > best : current < best)
                best = current;
            MoveNext();
        }
        return best;
    });
}

QString SplitSelection::Max(const QString &strFieldName)
{
    return walk(strFieldName, true, 1234, "Max");
}

QString SplitSelection::Min(const QString &strFieldName)
{
    return walk(strFieldName, false, 1236, "Min");
}

// ------------------------------------------------------------ field information

QString SplitSelection::FieldName(int i) const { return meta(i).sField_Name[i]; }
QString SplitSelection::FieldLength(int i) const { return QString::number(meta(i).iField_Len[i]); }
QString SplitSelection::FieldJustification(int i) const { return meta(i).sField_Just[i]; }
qint16 SplitSelection::FieldStartCol(int i) const { return meta(i).iField_Start[i]; }
bool SplitSelection::FieldExists(int i) const { return memberMarkOf(i) != 0; }
qint16 SplitSelection::FieldTableNo(int i) const { return tableOf(i); }
QString SplitSelection::FieldDataType(int i) const { return meta(i).sField_Type[i]; }
QString SplitSelection::FieldDefaultVal(int i) const { return meta(i).sField_DefaultVal[i]; }
QString SplitSelection::FieldDescription(int i) const { return meta(i).sField_Desc[i]; }
bool SplitSelection::FieldInvisible(int i) const { return meta(i).iField_Invisible[i] != 0; }
qint16 SplitSelection::FieldNAACCRNumber(int i) const { return meta(i).iField_Num[i]; }

} // namespace hl
