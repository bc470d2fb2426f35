/*
 * Turns the window's criteria into SQL with bound values, and writes such SQL out as readable
 * text. BuildSelectedCasesQuery fills two lists side by side, the conditions and their values, in
 * the same order, since ? marks are matched to values by position. A refused id list ends the
 * build early, with the reason in the result. SqlWithValues relies on that same order when it puts
 * the values back into the text.
 */
#include "SelectedCasesQuery.h"

#include "AbstractIdList.h"

#include <QStringList>

SelectedCasesQuery BuildSelectedCasesQuery(const SelectedCasesCriteria &c)
{
    SelectedCasesQuery q;
    QStringList conditions;
    if (c.name) {
        // Every typed character matches itself: "%" and "_" are escaped and
        // "*" is no wildcard in this window.
        conditions << QStringLiteral("NAMEX LIKE ? ESCAPE '\\'");
        q.values << LiteralPrefixPattern(c.nameText);
    }
    if (c.ssn) {
        const QString column = c.usePID ? QStringLiteral("PID") : QStringLiteral("SOCSEC");
        const QString entry = c.ssnText.trimmed();
        // A ticked but blank person id finds the abstracts without one, whether stored as an empty
        // text or as Null, because = does not match Null.
        conditions << (entry.isEmpty() ? QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(column)
                                       : QStringLiteral("%1 = ?").arg(column));
        q.values << entry;
    }
    if (c.caseId && !c.idText.trimmed().isEmpty()) {
        const AbstractIdList ids = ParseAbstractIdList(c.idText);
        if (!ids.accepted) {
            q.accepted = false;
            q.refusal = ids.refusal;
            q.refusalTitle = ids.refusalTitle;
            return q;
        }
        conditions << ids.condition;
        q.values << ids.values;
    }
    if (c.dob) {
        conditions << QStringLiteral("BirthDate = ?");
        q.values << DisplayOrderStoredDate(c.dobText, c.languageId);
    }
    if (c.hosp) {
        conditions << QStringLiteral("RepHosp = ?");
        q.values << c.hospText;
    }
    if (!c.medRecText.isEmpty())
        conditions << MedRecCondition(c.medRecText, q.values);
    if (c.completion == 1) {
        conditions << QStringLiteral("COMPLETED = 1");
    } else if (c.completion == 2) {
        static const char *const kinds[] = {"COMPLETED = 0", "COMPLETED = 2", "COMPLETED = 3"};
        // Kinds 0 to 2 pick their own condition; -1 or a number outside that range takes COMPLETED
        // <> 1.
        conditions << (c.incompleteKind >= 0 && c.incompleteKind < 3 ? QString::fromLatin1(kinds[c.incompleteKind])
                                                                     : QStringLiteral("COMPLETED <> 1"));
    }

    q.condition = conditions.isEmpty() ? QStringLiteral("COMPLETED >= 0") : conditions.join(QStringLiteral(" AND "));
    const bool anyMark = c.name || c.ssn || c.caseId || c.dob || c.hosp;
    // A ticked case id with blank text adds no condition but counts as a mark, so the list then
    // gets WHERE COMPLETED >= 0.
    q.listSql = !anyMark && c.completion == 0 && c.medRecText.isEmpty()
                    ? QStringLiteral("SELECT * FROM ABSTRACTS")
                    : QStringLiteral("SELECT * FROM ABSTRACTS WHERE ") + q.condition;
    q.listSql += QStringLiteral(" ORDER BY NAMEX");
    return q;
}

namespace {

QString literal(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        break;
    }
    QString text = value.toString();
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

QString SqlWithValues(const QString &sql, const QVariantList &values)
{
    QString out;
    out.reserve(sql.size() + 16 * values.size());
    bool inLiteral = false;
    int next = 0;
    for (const QChar c : sql) {
        // A doubled quote flips the state twice and so leaves it as it was; a ? inside a quoted
        // text is copied and takes no value.
        if (c == QLatin1Char('\''))
            inLiteral = !inLiteral;
        if (c == QLatin1Char('?') && !inLiteral && next < values.size())
            out += literal(values[next++]);
        else
            out += c;
    }
    return out;
}
