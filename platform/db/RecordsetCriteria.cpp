/*
 * Reads the text of a one-condition search into a column, an operator and a typed value, and tests
 * field values against the result. parseCriterion does the reading once and throws a DbError
 * quoting the text when it fails; matches then runs on each field value, leaving to compareValues
 * what is neither LIKE nor a Null case. The parser upper-cases the operator and refuses LIKE with
 * Null, so matches can compare operators exactly.
 */
#include "RecordsetCriteria.h"

#include "DbError.h"

#include <QDate>
#include <QRegularExpression>

namespace db {

namespace {

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

double number(const QVariant &v, bool *ok)
{
    // A true Boolean counts as -1, so it equals the number -1 and not 1.
    if (v.typeId() == QMetaType::Bool) {
        *ok = true;
        return v.toBool() ? -1 : 0;
    }
    return v.toString().trimmed().toDouble(ok);
}

DbError badCriteria(const QString &criteria, const QString &why)
{
    return DbError(DbError::ProviderError, "Recordset.Find", "The criteria \"" + criteria + "\" " + why + ".");
}

} // namespace

int compareValues(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // One numeric side is enough to compare as numbers: the text "10" against the number 9 is
    // greater, while the texts "10" and "9" compare as text and "10" comes first. When either side
    // cannot be read as a number, both fall back to text.
    if (isNumeric(a) || isNumeric(b)) {
        bool okA = false, okB = false;
        const double x = number(a, &okA), y = number(b, &okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

bool Criterion::matches(const QVariant &fieldValue) const
{
    if (op == "LIKE") {
        if (fieldValue.isNull())
            return false;
        // Characters other than wildcards are escaped, so "a.c*" becomes "a\.c.*" and its dot
        // matches only a dot. The anchored pattern has to cover the whole field text.
        QString pattern;
        for (const QChar c : value.toString()) {
            if (c == '*' || c == '%')
                pattern += ".*";
            else if (c == '_' || c == '?')
                pattern += '.';
            else
                pattern += QRegularExpression::escape(QString(c));
        }
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                    QRegularExpression::CaseInsensitiveOption
                                        | QRegularExpression::DotMatchesEverythingOption);
        return re.match(fieldValue.toString()).hasMatch();
    }
    // Unlike SQL, "= Null" matches a Null field and "<> Null" a filled one; the ordering operators
    // match nothing.
    if (value.isNull()) {
        const bool isNull = fieldValue.isNull();
        return op == "=" ? isNull : (op == "<>" ? !isNull : false);
    }
    // A Null field differs from every value but is neither below nor above one, although
    // compareValues sorts it first.
    if (fieldValue.isNull())
        return op == "<>";
    const int c = compareValues(fieldValue, value);
    if (op == "=")
        return c == 0;
    if (op == "<>")
        return c != 0;
    if (op == "<")
        return c < 0;
    if (op == ">")
        return c > 0;
    if (op == "<=")
        return c <= 0;
    return c >= 0; // ">="
}

Criterion parseCriterion(const QString &criteria)
{
    // The two-character operators stand before "<" and ">", so "<=5" is not read as "<" with the
    // value "=5".
    static const QRegularExpression form(
        R"(^\s*(\[[^\]]+\]|"[^"]+"|[A-Za-z_][\w$]*)\s*(<>|<=|>=|=|<|>|\bLIKE\b)\s*(.*?)\s*;?\s*$)",
        QRegularExpression::CaseInsensitiveOption);
    const auto m = form.match(criteria);
    if (!m.hasMatch())
        throw badCriteria(criteria, "is not of the form Column operator value");
    Criterion c;
    c.column = m.captured(1);
    if (c.column.startsWith('[') || c.column.startsWith('"'))
        c.column = c.column.mid(1, c.column.size() - 2);
    c.op = m.captured(2).toUpper();
    const QString v = m.captured(3);
    if (v.isEmpty())
        throw badCriteria(criteria, "has no value");
    if ((v.startsWith('\'') && v.endsWith('\'') && v.size() >= 2) || (v.startsWith('"') && v.endsWith('"') && v.size() >= 2)) {
        QString inner = v.mid(1, v.size() - 2);
        // A doubled delimiter stands for one: 'it''s' gives it's.
        inner.replace(QString(v[0]) + v[0], QString(v[0]));
        c.value = inner;
    } else if (v.startsWith('#') && v.endsWith('#') && v.size() >= 2) {
        const QString text = v.mid(1, v.size() - 2).trimmed();
        QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(text, "M/d/yyyy");
        if (!d.isValid())
            throw badCriteria(criteria, "has a date that cannot be read");
        // Kept as year-month-day text, so comparing it as text with fields written the same way
        // follows the calendar.
        c.value = d.toString(Qt::ISODate);
    } else if (v.compare("Null", Qt::CaseInsensitive) == 0) {
        c.value = QVariant();
    } else {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw badCriteria(criteria, "has a value that is neither quoted nor a number");
        // "5" becomes a whole number; "5.5" fails here and stays a double.
        const qlonglong i = v.toLongLong(&ok);
        c.value = ok ? QVariant(i) : QVariant(d);
    }
    if (c.op == "LIKE" && c.value.isNull())
        throw badCriteria(criteria, "compares Null with LIKE");
    return c;
}

} // namespace db
