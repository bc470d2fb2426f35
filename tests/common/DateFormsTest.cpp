/*
 * Checks the conversions between typed, stored, exchange and display dates, with the month first
 * for English and the day first for Spanish. ConvertDate runs over tables of language, mode, value
 * and expected result, and FormatDisplayDate over a similar table without a mode. Both depend on
 * the global LanguageID, so a test sets it before the call and the program state is reset around
 * each test. A ScriptedMessages object lists the messages shown, which tells a silent empty result
 * from one that also asks the user for something.
 */
#include "QtPrinters.h"
#include "DateForms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Values for LanguageID and TextLanguage. The cases with a LanguageID of 0 expect the same
// month-first order as English.
constexpr int English = 1033;
constexpr int Spanish = 1034;

// One call of ConvertDate. The mode letter decides how value is read and written: "M" turns
// 12/31/2005 into 20051231, "D" turns that back, "N" makes 12312005 of it, and "F" gets the same
// 12312005 from the display form. Small letters work alike, and an unknown letter such as "X"
// gives an empty string.
struct ConvertCase {
    int language;
    const char *mode;
    QString value;
    QString expected;
};

// The quotes make blanks at either end of the value visible in a failure report.
void PrintTo(const ConvertCase &c, std::ostream *os)
{
    *os << c.language << " " << c.mode << " \"" << c.value.toStdString() << "\"";
}

// LanguageID is global and would outlast a case, so the state is reset on both sides and each case
// sets its own language.
class ConvertDateCases : public ::testing::TestWithParam<ConvertCase>
{
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
};

// One body serves the typed, stored, exchange and zero-form tables. It also demands that no
// message appears, so a value that makes ConvertDate ask, such as 1/2/05 in mode "M", cannot be a
// row of these tables and has a test of its own.
TEST_P(ConvertDateCases, GivesTheFormOfItsMode)
{
    const ConvertCase c = GetParam();
    LanguageID = c.language;
    // Must exist before ConvertDate is called, so that a message shown during the call is listed.
    ScriptedMessages messages;
    // ConvertDate changes its argument, so it gets a separate copy and c.value stays as the
    // reference. With two blanks on each side of 12/31/2005, the result is 20051231 and the copy
    // ends up without the blanks.
    QString value = c.value;
    EXPECT_EQ(ConvertDate(value, QString::fromLatin1(c.mode)), c.expected);
    EXPECT_EQ(value, c.value.trimmed()) << "the caller's value is left trimmed";
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Which year counts as the next one depends on the day of the run, so these rows are built from
// the clock. In mode "M" any date tried in NextYear gives "H", even 99/99, while 12/1 of ThisYear
// converts as usual.
const QString NextYear = QString::number(QDate::currentDate().year() + 1);
const QString ThisYear = QString::number(QDate::currentDate().year());

// Mode "M": a typed display date, validated, to YYYYMMDD.
INSTANTIATE_TEST_SUITE_P(TypedDates, ConvertDateCases, ::testing::Values(
    ConvertCase{English, "M", "12/31/2005", "20051231"},
    ConvertCase{Spanish, "M", "31/12/2005", "20051231"},
    ConvertCase{Spanish, "M", "12/31/2005", ""},
    ConvertCase{0, "M", "12/31/2005", "20051231"},          // language not read yet: month first
    ConvertCase{English, "M", "  12/31/2005  ", "20051231"},
    ConvertCase{English, "M", "2/29/2000", "20000229"},
    ConvertCase{English, "M", "2/29/2004", "20040229"},
    ConvertCase{English, "M", "2/29/1900", ""},             // 1900 is no leap year
    ConvertCase{English, "M", "2/29/2100", ""},
    ConvertCase{English, "M", "2/29/2001", ""},
    ConvertCase{English, "M", "2/28/2001", "20010228"},
    ConvertCase{English, "M", "2/0/2000", ""},
    ConvertCase{English, "M", "4/31/2005", ""},
    ConvertCase{English, "M", "4/30/2005", "20050430"},
    ConvertCase{English, "M", "13/1/2005", ""},
    ConvertCase{English, "M", "9/9/2005", "20050909"},
    ConvertCase{Spanish, "M", "9/10/2005", "20051009"},
    ConvertCase{English, "M", " 9 / 9 /2005", "20050909"},
    // The registry's codes: 99 undetermined, 88 not applicable, 00 no date.
    ConvertCase{English, "M", "12/99/2005", "20051299"},
    ConvertCase{English, "M", "12/99/9999", ""},
    ConvertCase{English, "M", "99/99/9999", "99999999"},
    ConvertCase{English, "M", "99/99/2005", "20059999"},
    ConvertCase{English, "M", "99/15/2005", "20059915"},
    ConvertCase{English, "M", "99/15/9999", ""},
    ConvertCase{English, "M", "99/32/2005", ""},
    ConvertCase{English, "M", "88/88/8888", "88888888"},
    ConvertCase{English, "M", "88/88/2005", ""},
    ConvertCase{English, "M", "88/15/8888", ""},
    ConvertCase{English, "M", "0/0/0000", "00000000"},
    ConvertCase{English, "M", "00/00/1900", "19000000"},
    ConvertCase{English, "M", "00/00/1905", ""},
    ConvertCase{English, "M", "00/15/2005", ""},
    // The year after this one is "H"; 8888 and 9999 never are.
    ConvertCase{English, "M", "1/1/" + NextYear, "H"},
    ConvertCase{English, "M", "99/99/" + NextYear, "H"},
    ConvertCase{English, "M", "12/1/" + ThisYear, ThisYear + "1201"},
    // Malformed input: empty, without a message.
    ConvertCase{English, "M", "", ""},
    ConvertCase{English, "M", "   ", ""},
    ConvertCase{English, "M", "1/2/005", ""},
    ConvertCase{English, "M", "1/2/20051", ""},
    ConvertCase{English, "M", "1//2005", ""},
    ConvertCase{English, "M", "/1/2005", ""},
    ConvertCase{English, "M", "1/2/", ""},
    ConvertCase{English, "M", "1/2/20/05", ""},
    ConvertCase{English, "M", "12312005", ""},
    ConvertCase{English, "M", "a/2/2005", ""},
    ConvertCase{English, "M", "1.5/2/2005", ""},
    ConvertCase{English, "M", "-1/2/2005", ""},
    ConvertCase{English, "M", "1/2/2o05", ""},
    ConvertCase{English, "M", "1/2/2 05", ""}));

// Modes "D" and "N": the stored form to the display or the exchange form.
INSTANTIATE_TEST_SUITE_P(StoredDates, ConvertDateCases, ::testing::Values(
    ConvertCase{English, "D", "20051231", "12/31/2005"},
    ConvertCase{Spanish, "D", "20051231", "31/12/2005"},
    ConvertCase{0, "D", "20051231", "12/31/2005"},
    ConvertCase{English, "D", "20059999", "99/99/2005"},     // no range test
    ConvertCase{English, "D", "2005", ""},
    ConvertCase{English, "D", "0", "00/00/0000"},
    ConvertCase{English, "D", "2005123x", ""},
    ConvertCase{English, "N", "20051231", "12312005"},
    ConvertCase{Spanish, "N", "20051231", "12312005"},
    ConvertCase{English, "N", "0", "00000000"},
    ConvertCase{English, "N", "2005", ""},
    ConvertCase{English, "N", "99999999", "99999999"},
    ConvertCase{English, "N", "88888888", "88888888"}));

// Mode "F": the display form to the exchange form, cut by position.
INSTANTIATE_TEST_SUITE_P(ExchangeDates, ConvertDateCases, ::testing::Values(
    ConvertCase{English, "F", "12/31/2005", "12312005"},
    ConvertCase{Spanish, "F", "31/12/2005", "12312005"},
    ConvertCase{English, "F", "99/99/9999", "99999999"}));

// Zero forms, blank values, mode letters.
INSTANTIATE_TEST_SUITE_P(ZeroFormsAndModes, ConvertDateCases, ::testing::Values(
    ConvertCase{English, "M", "00/00/00", "00000000"},
    ConvertCase{English, "M", "00/00/0000", "00000000"},
    ConvertCase{English, "M", "00000000", "00000000"},
    ConvertCase{English, "N", "00/00/0000", "00000000"},
    ConvertCase{English, "F", "00/00/00", "00000000"},
    ConvertCase{English, "D", "00000000", "00/00/0000"},
    ConvertCase{English, "D", "00/00/00", "00/00/0000"},
    ConvertCase{English, "D", "00/00/0000", ""},
    ConvertCase{English, "X", "00000000", ""},
    ConvertCase{English, "D", "", ""},
    ConvertCase{English, "N", " ", ""},
    ConvertCase{English, "F", "", ""},
    ConvertCase{English, "m", "12/31/2005", "20051231"},
    ConvertCase{Spanish, "d", "20051231", "31/12/2005"},
    ConvertCase{English, "n", "20051231", "12312005"},
    ConvertCase{English, "f", "12/31/2005", "12312005"},
    ConvertCase{English, "X", "12/31/2005", ""},
    ConvertCase{English, "", "12/31/2005", ""}));

// Holds the cases where messages matter, apart from the tables above, whose test accepts none.
class ConvertDateMessages : public ::testing::Test
{
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
};

// In mode "M" a year of two digits gives an empty result and exactly one message. Years of other
// wrong lengths, as in 1/2/005 or 1/2/20051, give the empty result silently, and the zero form
// 00/00/00 is no error at all but converts to 00000000.
TEST_F(ConvertDateMessages, TwoDigitYearAsksForTheFullYear)
{
    for (const int language : {English, Spanish}) {
        LanguageID = language;
        // Set along with LanguageID, which governs the order of the date, so that the message text
        // is checked in both languages too.
        TextLanguage = language;
        ScriptedMessages messages;
        QString value = "1/2/05";
        EXPECT_EQ(ConvertDate(value, "M"), "");
        // Fatal on purpose: the checks below read the first message and would index an empty list
        // if none had been shown.
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, TextByNumber(1759));
        EXPECT_EQ(messages.shown()[0].title, TextByNumber(1760));
        EXPECT_EQ(messages.shown()[0].style, MsgStyle::OKOnly);
        // A missing text would make an empty message equal to an empty expectation, and the
        // comparison above would still pass. This check rules that out.
        EXPECT_FALSE(TextByNumber(1759).isEmpty());
    }
}

// Uses the very value that asks in mode "M". Only the silence is tested, so the results are
// ignored, and value can serve both calls because it has no outer blanks to trim.
TEST_F(ConvertDateMessages, OtherModesNeverAsk)
{
    ScriptedMessages messages;
    QString value = "1/2/05";
    ConvertDate(value, "F");
    ConvertDate(value, "D");
    EXPECT_TRUE(messages.shown().isEmpty());
}

// One call of FormatDisplayDate. Text that is not recognised as a date is expected back as it
// came, apart from outer blanks: "Tuesday" stays "Tuesday", and the impossible 2008-02-30 is
// neither rolled over into March nor emptied.
struct DisplayCase {
    int language;
    QString value;
    QString expected;
};

void PrintTo(const DisplayCase &c, std::ostream *os)
{
    *os << c.language << " \"" << c.value.toStdString() << "\"";
}

class FormatDisplayDateCases : public ::testing::TestWithParam<DisplayCase>
{
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
};

// Result and argument are checked separately because they lose different things. From " 2008-02-01
// 13:45:10 " the result drops the time and becomes 02/01/2008, while the caller's string keeps the
// time and loses only its outer blanks.
TEST_P(FormatDisplayDateCases, PutsComputerDatesInDisplayOrder)
{
    const DisplayCase c = GetParam();
    LanguageID = c.language;
    QString value = c.value;
    EXPECT_EQ(FormatDisplayDate(value), c.expected);
    EXPECT_EQ(value, c.value.trimmed());
}

INSTANTIATE_TEST_SUITE_P(DisplayDates, FormatDisplayDateCases, ::testing::Values(
    DisplayCase{English, "2008-02-01", "02/01/2008"},
    DisplayCase{0, "2008-02-01", "02/01/2008"},
    DisplayCase{Spanish, "2008-02-01", "01/02/2008"},
    DisplayCase{English, " 2008-02-01 13:45:10 ", "02/01/2008"},
    DisplayCase{Spanish, "2008-02-01T13:45:10", "01/02/2008"},
    DisplayCase{English, "", ""},
    DisplayCase{English, "   ", ""},
    DisplayCase{English, "Tuesday", "Tuesday"},
    DisplayCase{English, "00000000", "00000000"},
    DisplayCase{English, "00/00/0000", "00/00/0000"},
    DisplayCase{English, "2008-02-30", "2008-02-30"},
    DisplayCase{English, "1900-02-29", "1900-02-29"}));

// The system locale decides how today is written, so the input is produced by QLocale rather than
// spelled out. This test has no fixture and therefore resets the program state itself, first and
// last.
TEST(FormatDisplayDate, RecognisesTodayAsTheComputerWritesIt)
{
    ResetProgramState();
    const QDate today = QDate::currentDate();
    // No language has been set since the reset, so the month is expected first.
    const QString expected = today.toString("MM/dd/yyyy");
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        // Not const, because FormatDisplayDate may trim the string it is given.
        QString written = QLocale::system().toString(today, type);
        EXPECT_EQ(FormatDisplayDate(written), expected) << written.toStdString();
    }
    // A QDate must give the same text as its written forms. After that only LanguageID changes,
    // and day and month swap places.
    EXPECT_EQ(FormatDisplayDate(today), expected);
    LanguageID = Spanish;
    EXPECT_EQ(FormatDisplayDate(today), today.toString("dd/MM/yyyy"));
    ResetProgramState();
}

} // namespace
