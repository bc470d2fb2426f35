// LoadNCCRFields: fills a new layout's per-field table from the control
// table of its NAACCR version (the layout's ControlTable), on the control
// connection of its connection manager. Text items (type code "X") take the
// indexes 1 to TextFieldsCount in the order of the selection; every other
// field follows. A failure shows the "Control Database Format Error" box
// and raises error 1500.

#include "NAACCRLayout.h"

#include "Catalog.h"
#include "HLConnection.h"
#include "HLError.h"
#include "Notifier.h"
#include "Recordset.h"
#include "modGlobals.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace hl {

// Serves a single run(): it writes straight into the layout it is given, while fillField gathers
// the largest table masks row by row and run turns them into table counts at the end. Those masks
// start at 0 and are not reset by run, so each load needs a new loader, which LoadNCCRFields
// makes.
class LayoutLoader
{
public:
    LayoutLoader(NAACCRLayout &layout) : L(layout) {}
    void run(const QString &orderBy);

private:
    QString checkedOrderBy(const db::Connection &c, const QString &table, const QString &orderBy) const;
    void fillField(const db::Recordset &rs, NAACCRLayout::Field &f, bool spanish);
    static qint16 firstTable(qint16 mask, const QString &field, const char *column);
    static qint16 tableCount(qint16 largestMask, const char *kind);

    NAACCRLayout &L;
    QString m_table;
    qint16 m_largestAbs = 0, m_largestPat = 0, m_largestMed = 0;
};

namespace {

// Compared exactly, case included, both when run counts the text items and when it places them.
// The two passes must agree, or the indexes would run past the arrays sized from the count.
const QString textTypeCode = QStringLiteral("X");
const int maxTextItems = 500;

// The second argument is normally the field's name; run passes "in row n" instead when the name
// itself is the null value.
HLError nullValue(const QString &column, const QString &field)
{
    return HLError::platform(PlatformError::InvalidUseOfNull,
                             QStringLiteral("Invalid use of Null: column %1 of field %2").arg(column, field));
}

// A value as a 16-bit integer; a value that is not a number or lies outside
// -32768..32767 fails as the classic conversion does.
qint16 toInt16(const QVariant &v, const QString &column, const QString &field)
{
    bool ok = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Bool:
        d = v.toDouble(&ok);
        break;
    default:
        // Surrounding blanks are dropped, so " 12 " gives 12. Empty text is not a number and
        // raises the type mismatch; only a null can count as 0, and that is decided in optional16.
        d = v.toString().trimmed().toDouble(&ok);
    }
    if (!ok)
        throw HLError::platform(PlatformError::TypeMismatch,
                                QStringLiteral("Type mismatch: column %1 of field %2 holds \"%3\", not a number")
                                    .arg(column, field, v.toString()));
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    // The range is tested after rounding, so 32767.4 is accepted as 32767 while 32767.5 becomes
    // 32768 and overflows.
    const double r = std::nearbyint(d);
    if (r < -32768 || r > 32767)
        throw HLError::platform(PlatformError::Overflow,
                                QStringLiteral("Overflow: column %1 of field %2 holds %3").arg(column, field, v.toString()));
    return qint16(r);
}

// For columns that must hold a value in each selected row: a null ends the load with an error
// naming the column and the field.
qint16 required16(const db::Recordset &rs, const char *column, const QString &field)
{
    const QVariant v = rs.Fields(QLatin1String(column)).Value();
    if (v.isNull())
        throw nullValue(QLatin1String(column), field);
    return toInt16(v, QLatin1String(column), field);
}

// A null counts as 0, which for the mask columns means "in no table". Text that is not a number
// still raises.
qint16 optional16(const db::Recordset &rs, const char *column, const QString &field)
{
    const QVariant v = rs.Fields(QLatin1String(column)).Value();
    return v.isNull() ? qint16(0) : toInt16(v, QLatin1String(column), field);
}

QString optionalText(const db::Recordset &rs, const QString &column)
{
    const QVariant v = rs.Fields(column).Value();
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The order-by text names columns of the control table, each optionally
// followed by ASC or DESC; it is checked against the table and quoted, so
// no text of the caller reaches the statement as it stands.
QString LayoutLoader::checkedOrderBy(const db::Connection &c, const QString &table, const QString &orderBy) const
{
    // One term is a name without blanks or commas, then an optional direction in either case. An
    // empty order text splits into one empty term, which does not match, so it is refused like a
    // trailing comma.
    static const QRegularExpression term(QStringLiteral("^\\s*([^\\s,]+)(?:\\s+(ASC|DESC))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList terms;
    for (const QString &part : orderBy.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = term.match(part);
        // Brackets around a name are dropped before the lookup, so "[FieldName] desc" becomes the
        // quoted column followed by DESC. A term that does not match and a name the table lacks
        // both end as an empty column and share the error below.
        const QString column = m.hasMatch() ? db::findColumn(c, table, m.captured(1).remove('[').remove(']')) : QString();
        if (column.isEmpty())
            throw HLError::platform(PlatformError::InvalidArgument,
                                    QStringLiteral("The order \"%1\" does not name a column of %2").arg(orderBy, table));
        terms << db::quoteIdent(column) + (m.captured(2).isEmpty() ? QString() : QLatin1Char(' ') + m.captured(2).toUpper());
    }
    return terms.join(QStringLiteral(", "));
}

// Gives the number of the lowest set bit, counted from 1, or 0 for an empty mask: mask 6 (binary
// 110) gives table 2 and mask 8 gives table 4. Higher bits of the same mask are not reported.
qint16 LayoutLoader::firstTable(qint16 mask, const QString &field, const char *column)
{
    if (mask < 0 || mask > 10)
        throw HLError::platform(PlatformError::SubscriptOutOfRange,
                                QStringLiteral("Subscript out of range: %1 of field %2 is %3 (allowed 0 to 10)")
                                    .arg(QLatin1String(column), field)
                                    .arg(mask));
    for (int bit = 0; bit < 4; ++bit)
        if (mask & (1 << bit))
            return qint16(bit + 1);
    return 0;
}

// The count is the position of the highest set bit in the largest mask: 5 shifts to 2, 1 and 0,
// which makes 3 tables. A kind in which no field has a table raises, so a layout loads only when
// all three kinds are used.
qint16 LayoutLoader::tableCount(qint16 largestMask, const char *kind)
{
    if (largestMask <= 0)
        throw HLError::platform(PlatformError::InvalidArgument,
                                QStringLiteral("Invalid procedure call or argument: no field is stored in a %1 table")
                                    .arg(QLatin1String(kind)));
    int count = 0;
    for (int m = largestMask; m; m >>= 1)
        ++count;
    return qint16(count);
}

// f.name must be set beforehand, because the conversion errors quote it.
void LayoutLoader::fillField(const db::Recordset &rs, NAACCRLayout::Field &f, bool spanish)
{
    const QString english = optionalText(rs, QStringLiteral("Description"));
    f.descEng = english;
    // There is no fallback: a null Spanish text leaves the description empty, though descEng still
    // holds the English one. The Spanish column is read only under the Spanish locale.
    f.description = spanish ? optionalText(rs, QStringLiteral("Descripción")) : english;
    f.type = optionalText(rs, QStringLiteral("Prompting"));
    f.promptValue = optionalText(rs, QStringLiteral("PromptingValue"));
    f.justification = optionalText(rs, QStringLiteral("Justification"));
    f.length = optional16(rs, "FieldLength", f.name);
    f.start = optional16(rs, "columnstart", f.name);
    f.patGrid = required16(rs, "patGrid", f.name);
    f.medGrid = required16(rs, "medGrid", f.name);
    f.absGrid = required16(rs, "wxmabsgrid", f.name);
    f.protectedMark = required16(rs, "Protected", f.name);
    f.value.clear();
    f.defaultValue.clear();
    // Replaces the structure's default of 0, so a loaded field starts at row -1 while the unused
    // element 0 keeps 0.
    f.row = -1;
    f.invisible = false;
    f.validateKey.clear();
    f.critical = 0;

    const qint16 absMask = optional16(rs, "wxmAbsTable", f.name);
    const qint16 patMask = optional16(rs, "pattable", f.name);
    const qint16 medMask = optional16(rs, "MedTable", f.name);
    // Comparing whole masks is enough for tableCount, since a larger mask never has a lower
    // highest bit than a smaller one.
    m_largestAbs = std::max(m_largestAbs, absMask);
    m_largestPat = std::max(m_largestPat, patMask);
    m_largestMed = std::max(m_largestMed, medMask);
    f.absTable = firstTable(absMask, f.name, "wxmAbsTable");
    f.patTable = firstTable(patMask, f.name, "pattable");
    f.medTable = firstTable(medMask, f.name, "MedTable");
}

// Walks the rows twice. The first pass counts rows and text items, because the first index of the
// other fields depends on the number of text items; the second fills the fields. The row-count
// checks come before the old fields are dropped, but a failure in the second pass leaves the
// layout partly filled.
void LayoutLoader::run(const QString &orderBy)
{
    L.m_absTableCnt = L.m_patTableCnt = L.m_medTableCnt = 0;
    // A missing manager becomes a null connection, so one test covers both cases.
    db::Connection control = L.m_manager ? L.m_manager->Control() : db::Connection();
    if (control.isNull())
        throw HLError::platform(PlatformError::ObjectNotSet, QStringLiteral("Object variable not set: the connection manager"));

    // The running program's name, compared without regard to case, picks the column that selects
    // its fields. A row with 0 or null there is left out, as null <> 0 is not true in SQL.
    const QString selectionColumn = settings().ApplicationName.toUpper() == QLatin1String("WEXMOOR")
                                        ? QStringLiteral("CTL_Array_wxm")
                                        : QStringLiteral("CTL_Array_tv");
    m_table = db::findTable(control, L.m_controlTable);
    if (m_table.isEmpty())
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("LoadNCCRFields"),
                          QStringLiteral("The control table \"%1\" does not exist in the control database").arg(L.m_controlTable));
    const QString order = checkedOrderBy(control, m_table, orderBy);

    db::Recordset rs;
    // The closing rowid term settles ties in the caller's order, so rows with equal keys get the
    // same indexes at each load of an unchanged table.
    rs.OpenRows(db::RowQuery::of(m_table, selectionColumn + QStringLiteral(" <> 0"), {}, order + QStringLiteral(", rowid")),
                control, db::adOpenStatic);

    // Text items are counted and placed by the same rule: the type code "X".
    qint16 textCount = 0;
    int rows = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++rows)
        if (optionalText(rs, QStringLiteral("Prompting")) == textTypeCode)
            ++textCount;
    L.m_textFieldsCount = textCount;
    if (rows == 0)
        throw HLError::platform(PlatformError::DivisionByZero,
                                QStringLiteral("The control table %1 selects no field for this program").arg(m_table));
    if (textCount > maxTextItems)
        throw HLError::platform(PlatformError::SubscriptOutOfRange,
                                QStringLiteral("Subscript out of range: %1 text items (at most %2)").arg(textCount).arg(maxTextItems));
    rs.MoveFirst();

    L.m_fieldsCount = 0;
    // One element more than there are rows, so that index 0 exists and the fields can count from
    // 1.
    L.m_fields = QVector<NAACCRLayout::Field>(rows + 1);
    // The shared arrays and the lookups describe the previous fields and must go before noteLookup
    // enters the new ones.
    L.m_controlArrays.reset();
    L.m_indexByName.clear();
    L.m_indexBySpelling.clear();
    L.m_indexByItemNo.clear();
    L.m_textNumbers = QVector<qint16>(textCount + 1, 0);
    L.m_textFieldOrder = QVector<qint16>(textCount + 1, 0);
    // A reference into the program-wide settings, not the layout: each load starts the three
    // column lists again from the key column, and the layout loaded last determines them.
    QStringList &lists = settings().AbsTableColumnLists;
    lists = QStringList{QStringLiteral("AbsRefID"), QStringLiteral("AbsRefID"), QStringLiteral("AbsRefID")};

    const bool spanish = settings().Locale == iSpanishGeneral;
    int textIndex = 0, otherIndex = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        ++L.m_fieldsCount;
        const QVariant nameValue = rs.Fields(QStringLiteral("FieldName")).Value();
        if (nameValue.isNull())
            throw nullValue(QStringLiteral("FieldName"), QStringLiteral("in row %1").arg(L.m_fieldsCount));
        const QString name = nameValue.toString();
        const qint16 itemNo = required16(rs, "NAACCR_Item_No", name);
        int index;
        // Text items fill the low indexes and the rest start after them, each group in selection
        // order. With one text item in the rows other, X, other, the indexes given are 2, 1, 3.
        if (optionalText(rs, QStringLiteral("Prompting")) == textTypeCode) {
            index = ++textIndex;
            L.m_textNumbers[textIndex] = itemNo;
        } else {
            index = textCount + ++otherIndex;
            const qint16 absMask = optional16(rs, "wxmAbsTable", name);
            // Only a mask with exactly one of the first three bits puts the field in a list: 1, 2
            // and 4 go to lists 0, 1 and 2. A field with mask 3 or 8 joins none, and neither does
            // a text item.
            if (absMask == 1 || absMask == 2 || absMask == 4) {
                QString &list = lists[absMask == 4 ? 2 : absMask - 1];
                list = list.isEmpty() ? name : list + QLatin1Char(',') + name;
            }
        }
        NAACCRLayout::Field &f = L.m_fields[index];
        f.name = name;
        f.number = itemNo;
        // Gets only the index, so the name and number must already be stored in the field.
        L.noteLookup(index);
        fillField(rs, f, spanish);
    }
    rs.Close();

    // Text items by ascending item number; equal numbers keep their index order.
    QVector<qint16> ranked(textCount);
    for (int i = 0; i < textCount; ++i)
        ranked[i] = qint16(i + 1);
    // Item numbers 30, 10, 30 at text indexes 1, 2, 3 rank as 2, 1, 3. The joined text is written
    // and read in this order, so changing it would assign stored texts to the wrong items.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](qint16 a, qint16 b) { return L.m_textNumbers[a] < L.m_textNumbers[b]; });
    for (int k = 0; k < textCount; ++k)
        L.m_textFieldOrder[k + 1] = ranked[k];

    // Must wait until the last row, when the largest masks are final.
    L.m_absTableCnt = tableCount(m_largestAbs, "abstract");
    L.m_patTableCnt = tableCount(m_largestPat, "patient");
    L.m_medTableCnt = tableCount(m_largestMed, "medical-summary");
}

// The original error number appears only in the message; the error raised afterwards carries 1500
// and the original description. The message comes first, so with a modal notifier the caller sees
// the error only after the box is closed.
void NAACCRLayout::LoadNCCRFields(const QString &strOrderBy)
{
    try {
        LayoutLoader(*this).run(strOrderBy);
    } catch (...) {
        const FailureInfo failure = describeFailure(std::current_exception());
        notify(QStringLiteral("Error loading NAACCR fields. The program will terminate after you click ok.\r\n")
                   + QStringLiteral("Error Code: ") + QString::number(failure.number)
                   + QStringLiteral("Error description: ") + failure.description,
               QStringLiteral("Control Database Format Error"), NotifyIcon::Stop);
        throw HLError(1500, QStringLiteral("LoadNCCRFields"), failure.description);
    }
}

} // namespace hl
