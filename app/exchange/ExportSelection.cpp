/*
 * Turns the ticked criteria of a selection into SQL text, or into a refusal when an input does not
 * read. BuildSelectionQuery first checks the inputs in a fixed order (date ranges, hospital, ids,
 * project) and stops at the first refusal, before any SQL is put together. It then joins one
 * clause per ticked criterion with AND and collects the matching digits. Typed values reach the
 * SQL only through sqlText, isoText or NumberLiteral, which a new criterion must use as well.
 */
#include "ExportSelection.h"

#include "CompletionCode.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "TextRoutines.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

const QString IdTitle = QStringLiteral("Abstract ID");
const QString RangeTitle = QStringLiteral("Abstract ID range");

// Doubles the quotes before the outer ones are added, so that it's becomes 'it''s' and the value
// cannot end the literal early.
QString sqlText(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString isoText(const QDate &date)
{
    return sqlText(date.toString(Qt::ISODate));
}

// The value expression is written out twice, once per bound. Comparing as text works because ISO
// dates of equal width sort like the dates themselves.
QString rangeClause(const QString &value, const QDate &from, const QDate &to)
{
    return value + QStringLiteral(" >= ") + isoText(from) + QStringLiteral(" AND ") + value + QStringLiteral(" <= ")
           + isoText(to);
}

// DATE drops the time of day, so a stamp of 16:20 on the last day still falls inside the range. A
// range that starts on or before 1800-01-01 also takes in the rows without a readable date.
QString administrativeDate(const char *column)
{
    return QStringLiteral("IFNULL(DATE(%1), '1800-01-01')").arg(QLatin1String(column));
}

// The text must not be empty, because refused() tells a refusal by its text alone.
SelectionRefusal refusal(const QString &text, const QString &title, int style)
{
    return {text, title, style};
}

} // namespace

// The text must have exactly ten characters, so 1/2/2024 is turned away. 05/03/2024 reads as May
// 3, or as March 5 when LanguageID is 1034.
QDate ReadTypedDate(const QString &text)
{
    const QString format = LanguageID == 1034 ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy");
    const QString t = text.trimmed();
    if (t.size() != 10)
        return QDate();
    return QDate::fromString(t, format);
}

bool IsEmptyDateText(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == EmptyDateMask || t == QLatin1String("//");
}

QString NumberLiteral(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return QString();
    bool ok = false;
    const double value = t.toDouble(&ok);
    // A number too large for a double, such as 1e400, passes the pattern and is turned away here.
    if (!ok || !std::isfinite(value))
        return QString();
    // Whole numbers are written without point, exponent or leading zeros: "007" gives 7, "5."
    // gives 5 and "1e3" gives 1000. The bound keeps the cast to qint64 in range; larger values and
    // fractions take the general form below.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

IdRangeResult AbsIdRangeText(const QString &input)
{
    IdRangeResult result;
    const QString text = input.trimmed();
    if (text.isEmpty())
        return result;
    if (text.contains(QLatin1Char('(')) || text.contains(QLatin1Char('['))) {
        result.refusal = refusal(QStringLiteral("Only use commas to separate Abstract ID numbers and dash in ranges; "
                                                "do not use parenthesis."),
                                 IdTitle, MsgStyle::OKOnly);
        return result;
    }
    QStringList tests;
    int pos = 0;
    // Each round takes the text up to the next comma. A comma at the very end is accepted, as the
    // position then equals the size and the loop stops; an empty item between two commas is no
    // number and is refused.
    while (pos < text.size()) {
        const int comma = text.indexOf(QLatin1Char(','), pos);
        const bool commaFollows = comma >= 0;
        const QString item = commaFollows ? text.mid(pos, comma - pos) : text.mid(pos);
        pos = commaFollows ? comma + 1 : text.size();
        // The first dash splits the item, so "-5" has an empty lower bound and "1-2-3" an upper
        // bound of "2-3"; both are refused. Bounds are not put in order: "8-5" becomes between 8
        // and 5, which matches no row.
        const int dash = item.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            const QString id = NumberLiteral(item);
            if (id.isEmpty()) {
                result.refusal = refusal(commaFollows
                                             ? QStringLiteral("Ony use commas to separate Abstract ID numbers and dash in ranges")
                                             : QStringLiteral("Only use commas to separate Abstract ID numbers and dash in ranges"),
                                         RangeTitle, MsgStyle::OKOnly);
                return result;
            }
            tests << QStringLiteral("ABSREFID = ") + id;
        } else {
            const QString lower = NumberLiteral(item.left(dash));
            const QString upper = NumberLiteral(item.mid(dash + 1));
            if (lower.isEmpty() || upper.isEmpty()) {
                result.refusal = refusal(QStringLiteral("Only use commas to separate Abstract ID numbers and dash for ranges"),
                                         RangeTitle, MsgStyle::OKOnly);
                return result;
            }
            tests << QStringLiteral("ABSREFID between ") + lower + QStringLiteral(" and ") + upper;
        }
    }
    result.condition = QLatin1Char(' ') + tests.join(QStringLiteral(" or "));
    return result;
}

bool SelectionCriteria::anyTicked() const
{
    return all || onlyUnexported || dateExported || dateCreated || dxDate || hospital || abstractor || abstractIds
           || project;
}

QString ExportedDateClause(const QDate &from, const QDate &to)
{
    return rangeClause(administrativeDate("DATEOFFLOADED"), from, to);
}

QString CreatedDateClause(const QDate &from, const QDate &to)
{
    return rangeClause(administrativeDate("DATECREATED"), from, to);
}

QString DxDateClause(const QDate &from, const QDate &to)
{
    // The stored YYYYMMDD as an ISO date when it is one, else 1800-01-01.
    const QString iso = QStringLiteral("SUBSTR(DXDATE, 1, 4) || '-' || SUBSTR(DXDATE, 5, 2) || '-' || SUBSTR(DXDATE, 7, 2)");
    // DATE must give back the same text, which turns away incomplete dates and days that do not
    // exist: "20240305" counts as 2024-03-05, while "202403" and "20240230" fall to 1800-01-01.
    const QString value = QStringLiteral("CASE WHEN DATE(%1) = %1 THEN %1 ELSE '1800-01-01' END").arg(iso);
    return rangeClause(value, from, to);
}

SelectionQuery BuildSelectionQuery(const SelectionCriteria &c)
{
    SelectionQuery q;
    // A range must have both dates, each a calendar date.
    struct Range {
        bool ticked;
        const QString &from, &to;
        int incomplete;
        QDate fromDate, toDate;
    };
    // The clauses below pick these entries by index, so their order must stay exported, created,
    // diagnosis. The entries refer to the texts inside the criteria and do not copy them.
    Range ranges[] = {{c.dateExported, c.exportedFrom, c.exportedTo, 993, {}, {}},
                      {c.dateCreated, c.createdFrom, c.createdTo, 996, {}, {}},
                      {c.dxDate, c.dxFrom, c.dxTo, 1873, {}, {}}};
    for (Range &r : ranges) {
        if (!r.ticked)
            continue;
        // An unfilled date is tested before an unreadable one, because the first has a message for
        // its own range and the second shares a common one.
        if (IsEmptyDateText(r.from) || IsEmptyDateText(r.to)) {
            q.refusal = refusal(TextByNumber(r.incomplete), QString(), MsgStyle::OKOnly);
            return q;
        }
        r.fromDate = ReadTypedDate(r.from);
        r.toDate = ReadTypedDate(r.to);
        if (!r.fromDate.isValid() || !r.toDate.isValid()) {
            q.refusal = refusal(TextByNumber(1002), TextByNumber(101), MsgStyle::Critical);
            return q;
        }
    }
    if (c.hospital) {
        // The padded code goes back to the caller and also into the clause, so the input shows the
        // value that is searched for. Codes of ten or more characters stay as typed.
        q.paddedHospital = c.hospitalText;
        if (q.paddedHospital.size() < 10)
            q.paddedHospital = PadValue(q.paddedHospital, QStringLiteral("Y"), 10);
    }
    QString ids;
    if (c.abstractIds) {
        const IdRangeResult r = AbsIdRangeText(c.idsText);
        if (r.refusal.refused()) {
            q.refusal = r.refusal;
            return q;
        }
        ids = r.condition;
    }
    int projectId = 0;
    if (c.project) {
        const QString n = NumberLiteral(c.projectText);
        projectId = n.toInt();
        // The test is made on the normalized number: "2.0" has become 2 and passes, "2.5" keeps
        // its point and is refused. A value too large for an int reads as 0 and fails the range.
        if (n.isEmpty() || n.contains(QLatin1Char('.')) || projectId < 1 || projectId > 20) {
            q.refusal = refusal(TextByNumber(1003), QString(), MsgStyle::OKOnly);
            return q;
        }
    }

    QStringList clauses;
    // The clause arguments are built even for criteria that are not ticked. Their invalid dates or
    // project 0 do no harm, because the text is dropped here.
    auto add = [&](bool ticked, char digit, const QString &clause) {
        if (!ticked)
            return;
        clauses << clause;
        q.selectionTypes += QLatin1Char(digit);
    };
    add(c.onlyUnexported, '1', QLatin1String(NeverExportedClause));
    add(c.dateExported, '2', ExportedDateClause(ranges[0].fromDate, ranges[0].toDate));
    add(c.dateCreated, '3', CreatedDateClause(ranges[1].fromDate, ranges[1].toDate));
    add(c.hospital, '4', QStringLiteral(" (RepHosp) = ") + sqlText(q.paddedHospital));
    add(c.abstractor, '5', QStringLiteral("ABSTRACTOR = ") + sqlText(c.abstractorText.trimmed()));
    // The parentheses keep the "or" between the id tests from taking in the clauses joined by AND.
    add(c.abstractIds, '6', QLatin1Char('(') + ids + QLatin1Char(')'));
    add(c.project, '7', QStringLiteral("PROJECT%1 = -1").arg(projectId));
    add(c.dxDate, '9', DxDateClause(ranges[2].fromDate, ranges[2].toDate));
    q.sqlText = clauses.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ") + CompleteCondition();
    q.searchSql = QStringLiteral("SELECT * FROM ABSTRACTS WHERE ") + q.sqlText;
    // Ticking all overrides every other criterion and the completion condition, though the digits
    // of the others stay. The emptied condition makes selectionIds read every abstract.
    if (c.all) {
        q.selectionTypes += QLatin1Char('8');
        q.searchSql = QStringLiteral("SELECT * FROM ABSTRACTS");
        q.sqlText.clear();
    }
    return q;
}
