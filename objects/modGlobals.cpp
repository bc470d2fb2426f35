#include "modGlobals.h"

#include "HLError.h"

#include "GregorianCalendar.h"

#include "Recordset.h"

#include <QDate>
#include <QElapsedTimer>
#include <cmath>

namespace hl {

namespace {
// Results are texts, never Null: an empty result is stored as an empty
// text, not as a Null (which reads differently, for example as a missing
// critical field).
QString text(QString s)
{
    return s.isNull() ? QStringLiteral("") : s;
}
} // namespace

LibrarySettings &settings()
{
    thread_local LibrarySettings s;
    return s;
}

QString PadField(const QString &value, const QString &justification, int width)
{
    QString v = text(value.trimmed());
    if (v.size() >= width)
        return v;
    if (justification == QLatin1String("Z"))
        return v.leftJustified(width, QLatin1Char('0'));
    if (justification == QLatin1String("Y"))
        return v.rightJustified(width, QLatin1Char('0'));
    if (justification == QLatin1String("R"))
        return v.rightJustified(width, QLatin1Char(' '));
    return v;
}

QString StripNonPrintable(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() < 32 || c.unicode() >= 127)
            c = QLatin1Char(' ');
    }
    return out;
}

namespace {

// A date part as the routine reads it: blanks removed, digits only.
bool toNumber(QStringView text, int &number)
{
    int digits = 0, n = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (c.unicode() < '0' || c.unicode() > '9' || ++digits > 5)
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    if (digits == 0)
        return false;
    number = n;
    return number <= 32767;
}

// The current year, read again at most once a second: asking the clock for
// the local date costs more than a whole date conversion.
int currentYear()
{
    thread_local QElapsedTimer since;
    thread_local int year = 0;
    if (!since.isValid() || since.elapsed() > 1000) {
        year = QDate::currentDate().year();
        since.start();
    }
    return year;
}

QString twoDigits(int n)
{
    return n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

// Appends a number that is not negative, without a text of its own.
void appendNumber(QString &out, int n)
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n);
    while (count)
        out += QLatin1Char(digits[--count]);
}

void appendTwoDigits(QString &out, int n)
{
    if (n < 10)
        out += QLatin1Char('0');
    appendNumber(out, n);
}

QString displayToStored(const QString &date)
{
    const int first = date.indexOf(QLatin1Char('/'));
    if (first < 1)
        return {};
    const int second = date.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0 || second == first + 1 || second == date.size() - 1)
        return {};
    if (date.indexOf(QLatin1Char('/'), second + 1) >= 0)
        return {};
    const QString tail = date.mid(second + 1);
    if (tail.size() == 1 || tail.size() == 3)
        return {};
    QString year = tail;
    year.remove(QLatin1Char(' '));
    if (year.size() != 4)
        return {};
    QString partA = date.left(first), partB = date.mid(first + 1, second - first - 1);
    partA.remove(QLatin1Char(' '));
    partB.remove(QLatin1Char(' '));
    const bool dayFirst = settings().Locale == iSpanishGeneral;
    const QString monthText = dayFirst ? partB : partA;
    const QString dayText = dayFirst ? partA : partB;
    const QString centuryText = year.left(2), yearOfCenturyText = year.mid(2, 2);

    int day, month, century, yearOfCentury;
    if (!toNumber(dayText, day) || !toNumber(monthText, month) || !toNumber(centuryText, century)
        || !toNumber(yearOfCenturyText, yearOfCentury))
        return {};
    if (day == 0 && month == 0 && century == 0 && yearOfCentury == 0)
        return centuryText + yearOfCenturyText + monthText + dayText;

    const int fullYear = century * 100 + yearOfCentury;
    if (day != 99) {
        if (!((month >= 1 && month <= 12) || month == 99))
            return {};
        if (month == 99) {
            if (day < 1 || day > 31)
                return {};
        } else if (day > calendar::daysInMonth(fullYear, month)) {
            return {};
        }
    }
    // Parts of 10 or more are written as their number, so a typed leading
    // zero ("012") cannot lengthen the stored date.
    const QString stored = centuryText + twoDigits(yearOfCentury) + twoDigits(month) + twoDigits(day);
    if (fullYear > currentYear() && fullYear != 9999)
        return QStringLiteral("H");
    return stored;
}

// The parts of a stored date (YYYYMMDD) as every conversion of it writes
// them: a month out of range, a day 0 or past the month's end and a century
// below 10 become 99; false when the first eight characters are not numbers.
bool storedDateParts(QStringView v, int &century, int &yearOfCentury, int &month, int &day)
{
    if (v.size() < 8)
        return false;
    if (!toNumber(v.mid(0, 2), century) || !toNumber(v.mid(2, 2), yearOfCentury) || !toNumber(v.mid(4, 2), month)
        || !toNumber(v.mid(6, 2), day))
        return false;
    const int fullYear = century * 100 + yearOfCentury;
    if (month < 1 || month > 12)
        month = 99;
    if (day == 0)
        day = 99;
    if (century < 10)
        century = 99;
    if (month == 99)
        day = 99;
    else if (day > calendar::daysInMonth(fullYear, month))
        day = 99;
    return true;
}

QString storedToDisplay(const QString &date, bool display)
{
    int century, yearOfCentury, month, day;
    if (!storedDateParts(date, century, yearOfCentury, month, day))
        return {};
    // Built in place: this runs for every date of every record written.
    QString out;
    out.reserve(12);
    const bool dayFirst = display && settings().Locale == iSpanishGeneral;
    appendTwoDigits(out, dayFirst ? day : month);
    if (display)
        out += QLatin1Char('/');
    appendTwoDigits(out, dayFirst ? month : day);
    if (display)
        out += QLatin1Char('/');
    appendNumber(out, century);
    appendTwoDigits(out, yearOfCentury);
    return out;
}

QString displayToEngineByPosition(const QString &date)
{
    const QStringView v(date);
    const bool dayFirst = settings().Locale == iSpanishGeneral;
    QString out;
    out.reserve(8);
    out += v.mid(dayFirst ? 3 : 0, 2);
    out += v.mid(dayFirst ? 0 : 3, 2);
    out += v.mid(6, 4);
    return out;
}

} // namespace

static QString convertDate(QString &date, const QString &mode);

QString ConvertNAACCRDate(QString &date, const QString &mode)
{
    return text(convertDate(date, mode));
}

static QString convertDate(QString &date, const QString &mode)
{
    date = date.trimmed();
    if (date.isEmpty())
        return {};
    // The mode is one letter in any case; anything longer is no mode.
    const char m = mode.size() == 1 && mode.at(0).unicode() < 128 ? char(mode.at(0).toUpper().unicode()) : 0;
    const bool toEightDigits = m == 'M' || m == 'N' || m == 'F';

    if (date == QLatin1String("00/00/00") || date == QLatin1String("00/00/0000") || date == QLatin1String("00000000")) {
        if (toEightDigits)
            return QStringLiteral("00000000");
        if (m == 'D' && date.size() == 8)
            return QStringLiteral("00/00/0000");
        return {};
    }
    if (date == QLatin1String("88888888") || date == QLatin1String("88/88/8888")) {
        if (toEightDigits)
            return QStringLiteral("88888888");
        if (m == 'D' && date.size() == 8)
            return QStringLiteral("88/88/8888");
        return {};
    }
    if (m == 'M')
        return displayToStored(date);
    if (m == 'D' || m == 'N') {
        if (date == QLatin1String("0")) {
            if (mode == QLatin1String("D"))
                return QStringLiteral("00/00/0000");
            if (mode == QLatin1String("N"))
                return QStringLiteral("00000000");
        }
        return storedToDisplay(date, m == 'D');
    }
    if (m == 'F')
        return displayToEngineByPosition(date);
    return {};
}

QString ConvertNAACCRDate(const QString &date, const QString &mode)
{
    QString copy = date;
    return ConvertNAACCRDate(copy, mode);
}

void StoredDigitsToRecordDate(QStringView digits, QChar *out)
{
    Q_ASSERT(digits.size() == 8);
    if (digits == QLatin1String("00000000") || digits == QLatin1String("88888888")) {
        std::copy(digits.begin(), digits.end(), out);
        return;
    }
    int century = 0, yearOfCentury = 0, month = 0, day = 0;
    storedDateParts(digits, century, yearOfCentury, month, day); // digits: always numbers
    const int parts[4] = {month, day, century, yearOfCentury}; // each of two digits now
    for (int k = 0; k < 4; ++k) {
        out[2 * k] = QLatin1Char(char('0' + parts[k] / 10));
        out[2 * k + 1] = QLatin1Char(char('0' + parts[k] % 10));
    }
}

QString DateForStoring(const QString &display, const QString &fieldName)
{
    const QString stored = ConvertNAACCRDate(display, QStringLiteral("M"));
    if (stored == QLatin1String("H"))
        throw HLError::platform(PlatformError::InvalidArgument,
                                QStringLiteral("Invalid procedure call or argument: the date %1 of %2 lies in a year "
                                               "after the current one")
                                    .arg(display.trimmed(), fieldName));
    return stored;
}

static QString recordDateForDisplay(const QString &digits);

QString RecordDateForDisplay(const QString &digits)
{
    return text(recordDateForDisplay(digits));
}

static QString recordDateForDisplay(const QString &digits)
{
    const QString trimmed = digits.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Plain digits (what a record holds) are read directly: reading them as
    // a double gives the same whole number up to 15 digits, at far more cost.
    qint64 n = 0;
    bool plain = trimmed.size() <= 15;
    for (int k = 0; plain && k < trimmed.size(); ++k) {
        const ushort c = trimmed.at(k).unicode();
        plain = c >= '0' && c <= '9';
        n = n * 10 + (c - '0');
    }
    if (!plain) {
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        if (!ok)
            return {};
        n = qint64(std::llround(number));
    }
    if (n == 0)
        return QStringLiteral("00/00/0000");
    // The pattern 00/00/0000: the last four digits, two before them, the rest.
    const QString s = QString::number(n).rightJustified(8, QLatin1Char('0'));
    const QString month = s.left(s.size() - 6), day = s.mid(s.size() - 6, 2), year = s.right(4);
    if (settings().Locale == iSpanishGeneral)
        return day + QLatin1Char('/') + month + QLatin1Char('/') + year;
    return month + QLatin1Char('/') + day + QLatin1Char('/') + year;
}

QString RecordDateForStoring(const QString &digits, const QString &fieldName)
{
    // Eight plain digits of a valid date up to the current year: the display
    // form would show them as they are and read back to the same parts.
    // Anything else (blanks, zeros, markers, a day or month out of range, a
    // later year) goes the long way, which decides and words each of them.
    const QStringView v = QStringView(digits).trimmed();
    int parts[3] = {0, 0, 0}; // month, day, year
    bool plain = v.size() == 8;
    for (int k = 0; plain && k < 8; ++k) {
        const ushort c = v[k].unicode();
        plain = c >= '0' && c <= '9';
        int &part = parts[k < 2 ? 0 : k < 4 ? 1 : 2];
        part = part * 10 + (c - '0');
    }
    const int month = parts[0], day = parts[1], year = parts[2];
    if (plain && year >= 1000 && year <= currentYear() && month >= 1 && month <= 12 && day >= 1
        && day <= calendar::daysInMonth(year, month)) {
        QString stored;
        stored.reserve(8);
        stored += v.mid(4, 4);
        stored += v.mid(0, 4);
        return stored;
    }
    return DateForStoring(RecordDateForDisplay(digits), fieldName);
}

bool RecordsetHasField(const db::Recordset &rs, const QString &part)
{
    const QString wanted = part.toUpper();
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().toUpper().contains(wanted))
            return true;
    return false;
}

void Pause(qint32 count)
{
    for (volatile qint32 i = 1; i <= count; i += 2) {
    }
}

} // namespace hl
