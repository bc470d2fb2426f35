/*
 * Turns what is typed into a search box into the text, LIKE pattern or condition a query needs.
 * The stored-date routines cut the box by position, skipping the separators at 2 and 5 and taking
 * the year from 6, and do not check that the date exists. MonthFirstIsoDate does check, through
 * monthFirstDate.
 */
#include "SearchRules.h"

#include "JetVal.h"
#include "TextRoutines.h"

#include <QDate>

QString AsteriskRule(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (!trimmed.contains(QLatin1Char('*')))
        return typed;
    // The last character is dropped, so "SMI*" gives "SMI"; text without an asterisk went back
    // above untrimmed.
    return trimmed.left(trimmed.size() - 1);
}

QString HospitalRule(const QString &typed)
{
    if (typed.size() >= 10)
        return typed;
    return PadValue(typed, QStringLiteral("Y"), 10);
}

QString NamePrefixPattern(const QString &name)
{
    return LikeWildcards(name.trimmed()) + QLatin1Char('%');
}

QString LiteralPrefixPattern(const QString &name)
{
    QString pattern;
    for (const QChar c : name.trimmed()) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern.append(QLatin1Char('\\'));
        pattern.append(c);
    }
    return pattern + QLatin1Char('%');
}

// Appends the trimmed text and then the number, matching the order of the two ? marks; the caller
// must place the condition at the same point among its own values.
QString MedRecCondition(const QString &entry, QVariantList &params)
{
    // The program stores an empty value as empty text, which the classic
    // database kept as Null: both pass.
    params << entry.trimmed() << JetVal(entry);
    return QStringLiteral("(IFNULL(MedRecNum, '') = '' OR TRIM(MedRecNum) = ? OR VAL(MedRecNum) = ?)");
}

QString DisplayOrderStoredDate(const QString &boxText, int languageId)
{
    const QString first = boxText.mid(0, 2), second = boxText.mid(3, 2);
    const bool dayFirst = languageId == 1034;
    // "02/01/2008" gives "20080102" for language 1034 and "20080201" for any other.
    return (boxText.mid(6, 4) + (dayFirst ? second : first) + (dayFirst ? first : second)).trimmed();
}

namespace {

QDate monthFirstDate(const QString &boxText)
{
    if (boxText.size() < 10)
        return QDate();
    bool okYear = false, okMonth = false, okDay = false;
    const int year = boxText.mid(6, 4).trimmed().toInt(&okYear);
    const int month = boxText.mid(0, 2).trimmed().toInt(&okMonth);
    const int day = boxText.mid(3, 2).trimmed().toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return QDate();
    return QDate(year, month, day);
}

} // namespace

QString MonthFirstStoredDate(const QString &boxText)
{
    // By position, as typed: place holders stay and then match no stored
    // date, while the registry's codes (day 99) are found as stored.
    return (boxText.mid(6, 4) + boxText.mid(0, 2) + boxText.mid(3, 2)).trimmed();
}

QString MonthFirstIsoDate(const QString &boxText)
{
    const QDate date = monthFirstDate(boxText);
    // "02/01/2008" gives "2008-02-01"; day 99 or February 30 makes no valid QDate and gives empty
    // text.
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

bool ReadIdNumber(const QString &typed, qint64 &value)
{
    bool ok = false;
    const double number = typed.trimmed().toDouble(&ok);
    // Only whole numbers pass: "12.0" is read as 12, while "12.5" fails and leaves value
    // untouched.
    if (!ok || number != double(qint64(number)))
        return false;
    value = qint64(number);
    return true;
}

void SetSearchDateMask(QLineEdit *box)
{
    SetDateInputMask(box, DatePlaces::DigitOnly);
}
