/*
 * Turns a typed list of ids and ranges into an SQL condition with ? marks and the numbers to bind
 * to them. ParseAbstractIdList checks the items from left to right and stops at the first one that
 * readId rejects, so a refusal carries no condition or values. Each mark has its number at the
 * same position in values, and the two must be used together.
 */
#include "AbstractIdList.h"

#include <QStringList>

namespace {

const char *const ParenthesisText =
    "Only use commas to separate Abstract ID numbers and dash in ranges; do not use parenthesis.";
const char *const RangeText = "Only use commas to separate Abstract ID numbers and dash for ranges";
const char *const InnerIdText = "Ony use commas to separate Abstract ID numbers and dash in ranges";
const char *const LastIdText = "Only use commas to separate Abstract ID numbers and dash in ranges";

// A whole number as the id column holds them: digits only.
bool readId(const QString &text, qint64 &id)
{
    // At most 18 digits are taken, so toLongLong cannot overflow a qint64. Characters beyond '9'
    // that Unicode also counts as digits are rejected.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return false;
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    id = t.toLongLong();
    return true;
}

AbstractIdList refused(const char *text, const char *title)
{
    AbstractIdList list;
    list.accepted = false;
    list.refusal = QString::fromLatin1(text);
    list.refusalTitle = QString::fromLatin1(title);
    return list;
}

} // namespace

AbstractIdList ParseAbstractIdList(const QString &text)
{
    const QString entry = text.trimmed();
    AbstractIdList list;
    if (entry.isEmpty())
        return list;
    if (entry.contains(QLatin1Char('(')) || entry.contains(QLatin1Char('[')))
        return refused(ParenthesisText, "Abstract ID");

    QStringList items = entry.split(QLatin1Char(','));
    if (items.size() > 1 && items.last().trimmed().isEmpty())
        items.removeLast(); // a comma at the very end closes the list
    // Remembers the dropped comma for the choice of message: in "1,x," the bad item is the last
    // one left, yet a comma follows it.
    const bool closedByComma = items.size() < entry.split(QLatin1Char(',')).size();

    QStringList alternatives;
    for (int k = 0; k < items.size(); ++k) {
        const QString item = items[k].trimmed();
        const int dash = item.indexOf(QLatin1Char('-'));
        // The first dash splits the item, so "5-8" binds 5 and 8, while "5-", "-8" and "1-2-3"
        // fail in readId.
        if (dash >= 0) {
            qint64 low = 0, high = 0;
            if (!readId(item.left(dash), low) || !readId(item.mid(dash + 1), high))
                return refused(RangeText, "Abstract ID range");
            alternatives << QStringLiteral("AbsRefID BETWEEN ? AND ?");
            list.values << low << high;
            continue;
        }
        qint64 id = 0;
        if (!readId(item, id)) {
            const bool commaFollows = k + 1 < items.size() || closedByComma;
            return refused(commaFollows ? InnerIdText : LastIdText, "Abstract ID range");
        }
        alternatives << QStringLiteral("AbsRefID = ?");
        list.values << id;
    }
    // Counts terms, not numbers: "1,5-8" gives 2 alternatives and 3 values.
    list.alternatives = int(alternatives.size());
    list.condition = QStringLiteral("(") + alternatives.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    return list;
}
