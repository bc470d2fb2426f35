/*
 * Converts dates between display, stored and exchange text, and rewrites dates written by the
 * computer for display. ConvertDate trims the value, settles the zero forms, then picks one helper
 * by mode letter; only the display-to-stored path validates the date. FormatDisplayDate tries a
 * series of known formats and falls back to the text it was given. The order of day and month
 * follows the program-wide LanguageID throughout.
 */
#include "DateForms.h"

#include "GregorianCalendar.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "TextRoutines.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>

namespace {

constexpr int Spanish = 1034;

// The current year, read again at most once a second: asking the clock for
// the local date costs more than a whole date conversion, and whole
// records of dates are converted at a time.
int currentYear()
{
    // Each thread keeps its own timer and year, so no locking is needed. After New Year the old
    // year can be returned for up to about a second.
    thread_local QElapsedTimer since;
    thread_local int year = 0;
    if (!since.isValid() || since.elapsed() > 1000) {
        year = QDate::currentDate().year();
        since.start();
    }
    return year;
}

bool isZeroForm(const QString &v)
{
    return v == QLatin1String("00/00/00") || v == QLatin1String("00/00/0000") || v == QLatin1String("00000000");
}

bool allDigits(const QString &text)
{
    // Nine digits are the limit because 999999999 still fits an int, so the later toInt() cannot
    // overflow.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A part of a date typed or stored: blanks around it are allowed, anything
// but digits inside it is not.
bool readPart(const QString &part, int &number)
{
    // " 5" gives 5, while "5a" and an empty part are refused and leave `number` untouched.
    const QString t = TrimBlanks(part);
    if (!allDigits(t))
        return false;
    number = t.toInt();
    return true;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

bool acceptedByMonth(int month, int day, int century, int shortYear)
{
    const int year = century * 100 + shortYear;
    // A real month with day 99 is accepted, such as 02/99/2020, but not together with year 9999.
    const bool undeterminedDay = day == 99 && year != 9999;
    switch (month) {
    case 1: case 2: case 3: case 4: case 5: case 6:
    case 7: case 8: case 9: case 10: case 11: case 12:
        return calendar::isValidDate(year, month, day) || undeterminedDay;
    case 99:
        // With month 99 the day may be 99 in any year, or 1 to 31 unless the year is 9999.
        return day == 99 || (day >= 1 && day <= 31 && year != 9999);
    case 88:
        // 88 is accepted only as the full code 88/88/8888.
        return day == 88 && year == 8888;
    case 0:
        return day == 0 && shortYear == 0;
    default:
        return false;
    }
}

// Mode "M": a typed display date to the stored form.
QString displayToStored(const QString &v)
{
    const qsizetype length = v.size();
    // In "1/5/2020" the slashes are at 1 and 3, leaving four characters for the year; read month
    // first it becomes "20200105". A missing or leading first slash is refused.
    const qsizetype slash1 = v.indexOf(QLatin1Char('/'));
    if (slash1 < 1)
        return QString();
    const qsizetype slash2 = v.indexOf(QLatin1Char('/'), slash1 + 1);
    // Refuses a missing second slash, an empty middle part and an empty year.
    if (slash2 < 0 || slash2 == slash1 + 1 || slash2 == length - 1)
        return QString();
    const qsizetype afterSlash2 = length - 1 - slash2;
    if (afterSlash2 == 1 || afterSlash2 == 3 || v.indexOf(QLatin1Char('/'), slash2 + 1) >= 0)
        return QString();

    const QString year = TrimBlanks(v.mid(slash2 + 1));
    // A two-digit year is never completed by guessing; the user is told and the value refused.
    if (year.size() == 2) {
        MsgBox(TextByNumber(1759), MsgStyle::OKOnly, TextByNumber(1760));
        return QString();
    }
    if (year.size() != 4)
        return QString();

    const QString first = v.left(slash1);
    const QString middle = v.mid(slash1 + 1, slash2 - slash1 - 1);
    const bool dayFirst = LanguageID == Spanish;
    const QString centuryText = year.left(2);
    const QString shortYearText = year.right(2);
    int day = 0, month = 0, century = 0, shortYear = 0;
    if (!readPart(dayFirst ? first : middle, day) || !readPart(dayFirst ? middle : first, month)
        || !allDigits(centuryText) || !allDigits(shortYearText))
        return QString();
    century = centuryText.toInt();
    shortYear = shortYearText.toInt();

    // Catches zero dates that isZeroForm does not know, such as "0/0/0000", before the month rules
    // are applied.
    if (day == 0 && month == 0 && century == 0 && shortYear == 0)
        return QStringLiteral("00000000");
    if (!acceptedByMonth(month, day, century, shortYear))
        return QString();

    const int fullYear = century * 100 + shortYear;
    // Only the year is compared, so a later day of the current year still converts. 8888 and 9999
    // are codes and must not count as future years.
    if (fullYear > currentYear() && fullYear != 8888 && fullYear != 9999)
        return QStringLiteral("H");
    return centuryText + twoDigits(shortYear) + twoDigits(month) + twoDigits(day);
}

// Modes "D" and "N": the stored form to the display or exchange form. No
// range test: the registry's 99 codes pass as they are.
QString storedToOther(const QString &v, bool toDisplay)
{
    if (v == QLatin1String("0"))
        return toDisplay ? QStringLiteral("00/00/0000") : QStringLiteral("00000000");
    // Characters after the eighth are ignored, so a longer text is converted by its first eight.
    if (v.size() < 8)
        return QString();
    int century = 0, shortYear = 0, month = 0, day = 0;
    if (!readPart(v.mid(0, 2), century) || !readPart(v.mid(2, 2), shortYear) || !readPart(v.mid(4, 2), month)
        || !readPart(v.mid(6, 2), day))
        return QString();
    // "20200105" becomes 01/05/2020 for display, or 05/01/2020 in Spanish, and "01052020" for
    // exchange. "20209999" passes as 99/99/2020.
    const QString yearText = QString::number(century) + twoDigits(shortYear);
    if (!toDisplay)
        return twoDigits(month) + twoDigits(day) + yearText;
    if (LanguageID == Spanish)
        return twoDigits(day) + QLatin1Char('/') + twoDigits(month) + QLatin1Char('/') + yearText;
    return twoDigits(month) + QLatin1Char('/') + twoDigits(day) + QLatin1Char('/') + yearText;
}

// Mode "F": the fixed display form cut by position, without validation.
QString displayToExchange(const QString &v)
{
    // "15/03/2020" becomes "03152020". The cut relies on two-digit day and month; "1/5/2020" would
    // be cut in the wrong places.
    if (LanguageID == Spanish)
        return v.mid(3, 2) + v.mid(0, 2) + v.mid(6, 4);
    return v.mid(0, 2) + v.mid(3, 2) + v.mid(6, 4);
}

// The computer's short forms may carry a two-digit year; read it as the
// classic window does (00-29 this century, 30-99 the last).
QDate withFullYear(const QDate &date, const QString &format)
{
    // Qt reads a two-digit year as 19xx: 29 arrives as 1929 and becomes 2029, 30 stays 1930. A
    // format with "yyyy" already gave the full year and is left alone.
    if (!date.isValid() || format.contains(QLatin1String("yyyy")) || date.year() >= 1930)
        return date;
    return date.addYears(100);
}

QDate readComputerDate(const QString &v)
{
    // ISO forms are tried first because they read the same on every computer; the system's own
    // formats depend on its regional settings.
    QDate d = QDate::fromString(v, Qt::ISODate);
    if (d.isValid())
        return d;
    for (const Qt::DateFormat f : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime dt = QDateTime::fromString(v, f);
        if (dt.isValid())
            return dt.date();
    }
    const QDateTime spaced = QDateTime::fromString(v, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (spaced.isValid())
        return spaced.date();

    const QLocale system = QLocale::system();
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QString dateFormat = system.dateFormat(type);
        d = withFullYear(system.toDate(v, dateFormat), dateFormat);
        if (d.isValid())
            return d;
        const QString dateTimeFormat = system.dateTimeFormat(type);
        const QDateTime dt = system.toDateTime(v, dateTimeFormat);
        if (dt.isValid())
            return withFullYear(dt.date(), dateTimeFormat);
    }
    // The last attempt reads month first, so 3/7/2020 is March 7. An invalid date returned here
    // tells the caller that no format matched.
    return QDate::fromString(v, QStringLiteral("M/d/yyyy"));
}

} // namespace

QString ConvertDate(QString &value, const QString &mode)
{
    value = TrimBlanks(value);
    const QString &v = value;
    if (v.isEmpty())
        return QString();
    const QString letter = mode.toUpper();
    // Handled ahead of the modes because the zero forms are not calendar dates and come in several
    // spellings, whichever mode is asked for.
    if (isZeroForm(v)) {
        if (letter == QLatin1String("M") || letter == QLatin1String("N") || letter == QLatin1String("F"))
            return QStringLiteral("00000000");
        // The eight-character forms "00/00/00" and "00000000" are widened to the display form.
        if (letter == QLatin1String("D") && v.size() == 8)
            return QStringLiteral("00/00/0000");
        return QString();
    }
    if (letter == QLatin1String("M"))
        return displayToStored(v);
    if (letter == QLatin1String("D"))
        return storedToOther(v, true);
    if (letter == QLatin1String("N"))
        return storedToOther(v, false);
    if (letter == QLatin1String("F"))
        return displayToExchange(v);
    return QString();
}

QString ConvertDate(const QString &value, const QString &mode)
{
    QString copy = value;
    // The copy is not const, so this picks the overload that trims in place; passing `value`
    // itself would call this function again without end.
    return ConvertDate(copy, mode);
}

QString FormatDisplayDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    const QString dd = twoDigits(date.day());
    const QString mm = twoDigits(date.month());
    const QString yyyy = QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
    // Here every language but 1033 and 0 puts the day first, whereas ConvertDate does so for
    // Spanish alone.
    if (LanguageID == 1033 || LanguageID == 0)
        return mm + QLatin1Char('/') + dd + QLatin1Char('/') + yyyy;
    return dd + QLatin1Char('/') + mm + QLatin1Char('/') + yyyy;
}

QString FormatDisplayDate(QString &value)
{
    value = TrimBlanks(value);
    if (value.isEmpty())
        return QString();
    const QDate date = readComputerDate(value);
    // Only the date is shown; a time of day in the value is dropped.
    return date.isValid() ? FormatDisplayDate(date) : value;
}

QString FormatDisplayDate(const QString &value)
{
    QString copy = value;
    return FormatDisplayDate(copy);
}
