// PadField, StripNonPrintable, ConvertNAACCRDate and RecordsetHasField.

#include "Connection.h"
#include "Recordset.h"
#include "modGlobals.h"
#include "NewDatabase.h"

#include <QDate>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using hl::ConvertNAACCRDate;
using hl::PadField;

namespace {

// Checks the routines that pad, clean and convert single values, mostly with tables of input and
// expected result. Date conversion depends on the global Locale setting, where 0 puts the month
// first and 1 the day, so LocaleScope sets it for one case and puts back 0 when it goes out of
// scope. The last test runs two ways of storing a record date side by side and expects the same
// outcome, refusals included.
struct LocaleScope {
    explicit LocaleScope(int locale) { hl::settings().Locale = qint16(locale); }
    ~LocaleScope() { hl::settings().Locale = 0; }
};

struct DateCase {
    const char *date;
    const char *mode;
    int locale;
    const char *expected;
};

// GoogleTest finds this through the type of its argument, so it must stay in the same namespace as
// DateCase. It makes a failure name the case in readable form.
void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << '"' << c.date << "\" mode " << c.mode << " locale " << c.locale;
}

class ConvertDate : public ::testing::TestWithParam<DateCase>
{
};

} // namespace

TEST(PadField, FillsByJustificationCode)
{
    // The value is trimmed first, then filled to the width: Y puts zeros in front, Z zeros behind,
    // R blanks in front. Other codes, the lower-case z among them, return the trimmed value
    // unfilled. A value longer than the width isn't cut, so "12345" with width 3 stays whole.
    struct {
        const char *value, *code;
        int width;
        const char *expected;
    } cases[] = {
        {" 12 ", "Y", 4, "0012"}, {" 12 ", "Z", 4, "1200"}, {" 12 ", "R", 4, "  12"}, {" 12 ", "z", 4, "12"},
        {" 12 ", "L", 4, "12"},   {"12345", "Y", 3, "12345"}, {"", "Z", 3, "000"},    {"", "R", 2, "  "},
        {"7", "D", 8, "7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PadField(c.value, c.code, c.width), QString(c.expected)) << c.value << " " << c.code;
}

TEST(StripNonPrintable, BlanksControlAndNonAsciiCharactersKeepingTheLength)
{
    // The tab, the line feed, 0x7F and 0xE9 each become one blank. One for one replacement keeps
    // later characters at their positions, which matters for text in fixed columns.
    const QString in = QString("a\tb\nc") + QChar(0x7F) + QChar(0xE9) + "d";
    const QString out = hl::StripNonPrintable(in);
    EXPECT_EQ(out, QString("a b c  d"));
    EXPECT_EQ(out.size(), in.size());
}

TEST_P(ConvertDate, Converts)
{
    const DateCase c = GetParam();
    LocaleScope locale(c.locale);
    // A named variable is passed because the conversion may trim the caller's string.
    QString date = c.date;
    // Qt treats a null and an empty string as equal here, so an expected "" doesn't tell which of
    // them came back.
    EXPECT_EQ(ConvertNAACCRDate(date, c.mode), QString(c.expected));
}

// Mode M turns a typed date into year, month, day: "5/7/2005" is 20050507 with locale 0 and
// 20050705 with locale 1. A day or month missing its digits, a year not of four digits and an
// impossible day give "". Unknown parts are kept: day 00 gives 20050500 and month 99 with day 15
// gives 20059915, but month 99 with day 32 is refused. A future date gives "H".
INSTANTIATE_TEST_SUITE_P(
    DisplayToStored, ConvertDate,
    ::testing::Values(DateCase{"5/7/2005", "M", 0, "20050507"}, DateCase{"5/7/2005", "M", 1, "20050705"},
                      DateCase{"5/7/2005", "m", 0, "20050507"}, DateCase{" 05/07/2005 ", "M", 0, "20050507"},
                      DateCase{"02/29/2004", "M", 0, "20040229"}, DateCase{"02/29/2000", "M", 0, "20000229"},
                      // Full Gregorian rule: 1900 and 2100 are no leap years.
                      DateCase{"02/29/1900", "M", 0, ""}, DateCase{"02/29/2001", "M", 0, ""},
                      DateCase{"02/30/2004", "M", 0, ""}, DateCase{"04/31/2004", "M", 0, ""},
                      DateCase{"13/99/2005", "M", 0, "20051399"}, DateCase{"13/05/2005", "M", 0, ""},
                      DateCase{"13/05/2005", "M", 1, "20050513"}, DateCase{"99/15/2005", "M", 0, "20059915"},
                      DateCase{"99/32/2005", "M", 0, ""}, DateCase{"05/00/2005", "M", 0, "20050500"},
                      DateCase{"05/07/05", "M", 0, ""}, DateCase{"05/07/20055", "M", 0, ""},
                      DateCase{"05/07/205", "M", 0, ""}, DateCase{"/05/2005", "M", 0, ""},
                      DateCase{"05//2005", "M", 0, ""}, DateCase{"05/07/", "M", 0, ""},
                      DateCase{"05/07/20/05", "M", 0, ""}, DateCase{"ab/cd/efgh", "M", 0, ""},
                      DateCase{"012/05/2005", "M", 0, "20051205"}, DateCase{"99/99/9999", "M", 0, "99999999"},
                      DateCase{"12/31/2999", "M", 0, "H"}, DateCase{"00/00/0000", "M", 0, "00000000"},
                      DateCase{"00/00/00", "N", 0, "00000000"}, DateCase{"88/88/8888", "M", 0, "88888888"},
                      DateCase{"", "M", 0, ""}, DateCase{"   ", "D", 0, ""}));

// Mode D gives the display form and follows the locale; N gives bare digits, month first in either
// locale. An impossible day becomes 99 and keeps its month, so 20050231 shows as 02/99/2005, while
// an impossible month turns both into 99. Digits after the eighth are ignored, but fewer than
// eight are refused, apart from a single "0".
INSTANTIATE_TEST_SUITE_P(
    StoredToDisplay, ConvertDate,
    ::testing::Values(DateCase{"20050507", "D", 0, "05/07/2005"}, DateCase{"20050507", "D", 1, "07/05/2005"},
                      DateCase{"20050507", "N", 1, "05072005"}, DateCase{"20050507", "d", 0, "05/07/2005"},
                      DateCase{"20050231", "D", 0, "02/99/2005"}, DateCase{"20051345", "D", 0, "99/99/2005"},
                      DateCase{"19990000", "D", 0, "99/99/1999"}, DateCase{"20050231", "N", 0, "02992005"},
                      DateCase{"20051345", "N", 0, "99992005"}, DateCase{"19990000", "N", 0, "99991999"},
                      DateCase{"19000229", "D", 0, "02/99/1900"}, DateCase{"20000229", "D", 0, "02/29/2000"},
                      DateCase{"09000101", "D", 0, "01/01/9900"}, DateCase{"2005050712", "D", 0, "05/07/2005"},
                      DateCase{"2005057", "D", 0, ""}, DateCase{"2005a507", "D", 0, ""},
                      DateCase{"00000000", "D", 0, "00/00/0000"}, DateCase{"00/00/0000", "D", 0, ""},
                      DateCase{"88888888", "D", 0, "88/88/8888"}, DateCase{"88/88/8888", "D", 0, ""},
                      DateCase{"00000000", "X", 0, ""}, DateCase{"0", "D", 0, "00/00/0000"},
                      DateCase{"0", "N", 0, "00000000"}, DateCase{"0", "d", 0, ""}));

// Mode F cuts by position without looking for slashes: characters 1-2, 4-5 and from 7 on.
// "5/7/2005" therefore yields "5/", "/2" and "05", so the date must already have two-digit parts.
// With locale 1 the first two parts are exchanged.
INSTANTIATE_TEST_SUITE_P(
    DisplayToEngineByPosition, ConvertDate,
    ::testing::Values(DateCase{"05/07/2005", "F", 0, "05072005"}, DateCase{"07/05/2005", "F", 1, "05072005"},
                      DateCase{"5/7/2005", "F", 0, "5//205"}, DateCase{"00/00/0000", "F", 0, "00000000"},
                      DateCase{"20050507", "Q", 0, ""}));

TEST(ConvertDateInPlace, TrimsTheCallersDate)
{
    QString date = "  20050507 ";
    // The result is ignored on purpose; the trimming of the argument is what is tested.
    ConvertNAACCRDate(date, "D");
    EXPECT_EQ(date, QString("20050507"));
}

TEST(ConvertDateInPlace, ADateOfThisYearIsNotInTheFuture)
{
    // Today is the boundary: a later date gives "H", but today itself must be stored.
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    EXPECT_EQ(ConvertNAACCRDate(today, "M"), QDate::currentDate().toString("yyyyMMdd"));
}

TEST(RecordsetHasField, MatchesAPartOfAColumnNameInAnyCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("T.MDB");
    db::Connection c = OpenNewDatabase(path);
    c.Execute("CREATE TABLE BaseIDs (BaseIDName VARCHAR(20), BaseID INTEGER, Locked BIT)");
    db::Recordset rs;
    rs.Open("SELECT * FROM BaseIDs", c, db::adOpenStatic);
    // A part of a name is enough, so asking for "BaseID" would also be met by BaseIDName alone.
    // Callers can't take a match as proof of the exact column.
    EXPECT_TRUE(hl::RecordsetHasField(rs, "idname"));
    EXPECT_TRUE(hl::RecordsetHasField(rs, "LOCKED"));
    EXPECT_FALSE(hl::RecordsetHasField(rs, "Shoe"));
}

TEST(RecordDateForDisplay, ReadsTheDigitsOfARecordInEitherOrder)
{
    // The text is read as a number and filled to eight digits, month first whatever the locale:
    // "123" becomes 00000123 and shows as 00/00/0123, and "1.2e7" is 12000000. The last four
    // digits are the year and the two before them the day, so a ninth digit lengthens the month.
    struct {
        const char *digits;
        int locale;
        const char *expected;
    } cases[] = {
        {"05072005", 0, "05/07/2005"}, {" 05072005 ", 1, "07/05/2005"}, {"5072005", 0, "05/07/2005"},
        {"0", 0, "00/00/0000"},        {"00000000", 1, "00/00/0000"},   {"123", 0, "00/00/0123"},
        {"123456789", 0, "123/45/6789"}, {"", 0, ""},                   {"   ", 0, ""},
        {"abc", 0, ""},                {"0507 2005", 0, ""},            {"+5072005", 0, "05/07/2005"},
        {"1.2e7", 0, "12/00/0000"},    {"5072005.4", 1, "07/05/2005"},
    };
    for (const auto &c : cases) {
        LocaleScope locale(c.locale);
        const QString out = hl::RecordDateForDisplay(c.digits);
        EXPECT_EQ(out, QString(c.expected)) << c.digits;
        // The comparison above can't see the difference between null and empty, so it is checked
        // separately.
        EXPECT_FALSE(out.isNull()) << c.digits;
    }
}

// The shortcut for plain record dates must store exactly what the way
// through the display form stores, and refuse exactly what it refuses.
TEST(RecordDateForStoring, StoresWhatTheDisplayFormWouldStore)
{
    const int thisYear = QDate::currentDate().year();
    // Built from the current date, so that the case for next year lies in the future whenever the
    // test runs.
    const QString nextYear = QString::number(thisYear + 1), now = QString::number(thisYear);
    const QStringList digits = {
        "01152020", " 12312019 ", "02292020", "02292019", "02282019", "04312020", "04302020", "13012020",
        "00152020", "01002020", "01322020", "99992020", "01992020", "99152020", "00000000", "88888888",
        "99999999", "01010999", "01010000", "0115202",  "011520201", "0115 2020", "+1152020", "1.15e7",
        "",         "   ",      "abcdefgh", "12311899", "0101" + nextYear, "1231" + now, "0101" + now, "01019999",
    };
    // Turns an exception into text, so that a refusal is compared like a value and its message
    // must match too.
    auto outcome = [](const std::function<QString()> &store) {
        try {
            return store();
        } catch (const std::exception &e) {
            return QStringLiteral("<refused> ") + QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("<refused otherwise>");
        }
    };
    // The digits stay month first, but the display form in between changes with the locale; both
    // orders must lead to the same stored date as the shortcut.
    for (int locale : {0, 1}) {
        LocaleScope scope(locale);
        for (const QString &d : digits) {
            const QString expected = outcome([&] { return hl::DateForStoring(hl::RecordDateForDisplay(d), "DateOfDx"); });
            const QString got = outcome([&] { return hl::RecordDateForStoring(d, "DateOfDx"); });
            EXPECT_EQ(got, expected) << d.toStdString() << " locale " << locale;
            // Equality treats null and empty alike, so a shortcut returning the wrong one of the
            // two would pass without this.
            EXPECT_EQ(got.isNull(), expected.isNull()) << d.toStdString();
        }
    }
}
