/*
 * Checks text helpers and a wildcard file lookup through what they return. Padding, cutting and
 * replacing are table-driven: a row struct reaches the test body through GetParam, and a PrintTo
 * overload beside the struct describes the row when it fails. The other tests call their routines
 * directly, and the file lookup works on a temporary directory it fills itself, so no test depends
 * on another having run.
 */
#include "QtPrinters.h"
#include "FileRoutines.h"
#include "TextRoutines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PadCase {
    QString value;
    QString code;
    int width;
    QString expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PadCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PadCase &c, std::ostream *os)
{
    *os << "\"" << c.value.toStdString() << "\" " << c.code.toStdString() << " " << c.width;
}

class PadValueCases : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadValueCases, FillsTheTrimmedValueToTheWidth)
{
    const PadCase c = GetParam();
    EXPECT_EQ(PadValue(c.value, c.code, c.width), c.expected);
}

// Y puts zeros on the left, Z zeros on the right and R blanks on the left, after the value is
// trimmed: " 12  " with Y and 5 becomes "12", then gets three zeros. Any other code, lower case
// included, only trims. An empty value stays empty under Y and Z, but R still fills it, so "" at
// width 3 gives three blanks. A value longer than the width is never cut.
INSTANTIATE_TEST_SUITE_P(FillCodes, PadValueCases, ::testing::Values(
    PadCase{"12", "Y", 5, "00012"},
    PadCase{"12", "Z", 5, "12000"},
    PadCase{"12", "R", 5, "   12"},
    PadCase{"12", "D", 5, "12"},
    PadCase{"12", "", 5, "12"},
    PadCase{"12", "y", 5, "12"},
    PadCase{"12", "z", 5, "12"},
    PadCase{" 12  ", "Y", 5, "00012"},
    PadCase{" 12  ", "X", 5, "12"},
    PadCase{"", "Y", 5, ""},
    PadCase{"   ", "Z", 5, ""},
    PadCase{"", "R", 3, "   "},
    PadCase{"123456", "Y", 4, "123456"},
    PadCase{"123456", "R", 4, "123456"},
    PadCase{"1234", "Z", 4, "1234"},
    PadCase{"12", "Y", 0, "12"}));

struct CutCase {
    QString text;
    QString expected;
};

// QString::replace changes its object, hence the copy of the const row. NUL characters are printed
// as \0 to keep them visible.
void PrintTo(const CutCase &c, std::ostream *os)
{
    *os << "\"" << QString(c.text).replace(QChar(0), "\\0").toStdString() << "\"";
}

class CutAtNullCases : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutAtNullCases, KeepsWhatPrecedesTheFirstNul)
{
    const CutCase c = GetParam();
    EXPECT_EQ(CutAtNull(c.text), c.expected);
    // The byte overload must agree with the string one. QByteArray carries its length, so the NULs
    // survive toLatin1 and reach the routine.
    EXPECT_EQ(CutAtNull(c.text.toLatin1()), c.expected.toLatin1());
}

// NULs are joined on as QChar because a plain literal would end at its first one. In the first row
// both the padding and the "xx" behind it are dropped, leaving the five characters "05.20".
INSTANTIATE_TEST_SUITE_P(Buffers, CutAtNullCases, ::testing::Values(
    CutCase{QString("05.20") + QChar(0) + QChar(0) + QChar(0) + "xx", "05.20"},
    CutCase{QString(10, QChar(0)), ""},
    CutCase{QString(QChar(0)) + "abc", ""},
    CutCase{"no nul here", "no nul here"},
    CutCase{"", ""}));

struct ReplaceCase {
    const char *routine;
    QString text;
    QString search;
    QString replacement;
    QString expected;
};

void PrintTo(const ReplaceCase &c, std::ostream *os)
{
    *os << c.routine << " \"" << c.text.toStdString() << "\"";
}

class ReplaceCases : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceCases, ReplaceEveryOccurrenceOnce)
{
    const ReplaceCase c = GetParam();
    const QString routine = c.routine;
    QString result;
    // The row's name picks the call; a name matching neither string runs ReplaceAll.
    if (routine == "ReplaceSubstring")
        result = ReplaceSubstring(c.text, c.search, c.replacement).toString();
    else if (routine == "ReplaceSubstringNoCase")
        result = ReplaceSubstring(c.text, c.search, c.replacement, CompareNoCase).toString();
    else
        result = ReplaceAll(c.text, c.search, c.replacement);
    EXPECT_EQ(result, c.expected);
}

// The two families differ in direction: replacing "aa" in "aaa" by "b" gives "ba" from the left
// and "ab" from the right. Inserted text is not searched again, so "a" to "aa" turns three letters
// into six and ends. An empty search string returns the text unchanged.
INSTANTIATE_TEST_SUITE_P(TextRoutines, ReplaceCases, ::testing::Values(
    ReplaceCase{"ReplaceSubstring", "O'Ne'il", "'", "''", "O''Ne''il"},
    ReplaceCase{"ReplaceSubstring", "aaa", "a", "aa", "aaaaaa"},
    ReplaceCase{"ReplaceSubstring", "aaa", "aa", "b", "ba"},
    ReplaceCase{"ReplaceSubstring", "AbAb", "ab", "x", "AbAb"},
    ReplaceCase{"ReplaceSubstringNoCase", "AbAb", "ab", "x", "xx"},
    ReplaceCase{"ReplaceSubstring", "abc", "", "x", "abc"},
    ReplaceCase{"ReplaceAll", "A&B&C", "&", "&&", "A&&B&&C"},
    ReplaceCase{"ReplaceAll", "aaa", "aa", "b", "ab"},   // from the right
    ReplaceCase{"ReplaceAll", "&", "&", "&&", "&&"},
    ReplaceCase{"ReplaceAll", "a\tb\tc", "\t", "", "abc"},
    ReplaceCase{"ReplaceAll", "abc", "x", "y", "abc"},
    ReplaceCase{"ReplaceAll", "abc", "", "y", "abc"}));

TEST(ReplaceSubstring, NullStaysNull)
{
    // A null value has to come back as null, not as an empty string, which a database would store
    // differently.
    EXPECT_TRUE(ReplaceSubstring(QVariant(), "'", "''").isNull());
    EXPECT_TRUE(EscapeSqlText(QVariant(), 0).isNull());
}

TEST(LastInStr, CountsOverlappingOccurrences)
{
    // Positions count from 1, and 0 means not found. The match at position 2 shares its first
    // letter with the one at position 1 and still counts.
    EXPECT_EQ(LastInStr("aaa", "aa"), 2);
    EXPECT_EQ(LastInStr("abcabc", "bc"), 5);
    EXPECT_EQ(LastInStr("abc", "x"), 0);
    EXPECT_EQ(LastInStr("abc", ""), 0);
    EXPECT_EQ(LastInStr("", "a"), 0);
}

TEST(EscapeSqlText, DoublesQuotesOnlyForALiteralsContent)
{
    // With 0 the text is the content of a literal, so its quote is doubled; with 1 the quote stays
    // single. The asterisk becomes a percent sign either way.
    EXPECT_EQ(EscapeSqlText("O'Neil*", 0).toString(), "O''Neil%");
    EXPECT_EQ(EscapeSqlText("O'Neil*", 1).toString(), "O'Neil%");
    // With -1 the argument is a whole condition whose quotes delimit literals and must stay. The
    // bar is taken out of the literal and joined back as char(124).
    EXPECT_EQ(EscapeSqlText("NAMEX LIKE 'a|b*'", -1).toString(), "NAMEX LIKE 'a' || char(124) || 'b%'");
    EXPECT_EQ(LikeWildcards("O'Ne*l*"), "O'Ne%l%");
}

TEST(BlankNonPrintable, BlanksAndTrims)
{
    // Each character outside printable ASCII becomes one blank, the accented letter too. The
    // control character and the letter leave the two inner blanks, while the blanks at both ends
    // are trimmed off.
    QString text = QString("\tA\x01") + QChar(0xE9) + "B~\r\n";
    BlankNonPrintable(text);
    EXPECT_EQ(text, "A  B~");
    QString empty;
    BlankNonPrintable(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(FilterNumericKey, KeepsDigitsPointAndBackspace)
{
    for (const int kept : {int('0'), int('5'), int('9'), int('.'), 8})
        EXPECT_EQ(FilterNumericKey(kept), kept);
    // The slash and the colon are the ASCII neighbours of 0 and 9, so they catch a digit range
    // that is one too wide.
    for (const int dropped : {int('a'), int('Z'), int('-'), int(','), int(' '), int('/'), int(':'), 13, 0})
        EXPECT_EQ(FilterNumericKey(dropped), 0) << dropped;
}

TEST(TrimBlanks, RemovesSpacesOnly)
{
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    // A tab is not a blank here: it stays, while the space at the end goes.
    EXPECT_EQ(TrimBlanks("\ta "), "\ta");
    EXPECT_EQ(TrimBlanks("   "), "");
}

} // namespace

namespace {

TEST(FileExists, FindsOrdinaryFilesInAnyCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("TEMPMASTER.MDB"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFile hidden(dir.filePath(".hidden.mdb"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    // A directory whose name fits the pattern, to show that only files count.
    QDir(dir.path()).mkdir("Folder.mdb");

    EXPECT_TRUE(FileExists(dir.filePath("TEMPMASTER.MDB")));
    EXPECT_TRUE(FileExists(dir.filePath("tempmaster.mdb")));
    // Only TEMPMASTER.MDB can satisfy this pattern, and only when case is ignored, since the other
    // two matching names are a hidden file and a directory.
    EXPECT_TRUE(FileExists(dir.filePath("*.mdb")));
    EXPECT_TRUE(FileExists(dir.filePath("tempmaster.md?")));
    EXPECT_FALSE(FileExists(dir.filePath("other.mdb")));
    EXPECT_FALSE(FileExists(dir.filePath("*.zip")));
    EXPECT_FALSE(FileExists(dir.filePath("Folder.mdb")));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.filePath(".hidden.mdb")));
    EXPECT_FALSE(FileExists(dir.filePath("missing/TEMPMASTER.MDB")));
    EXPECT_FALSE(FileExists("/no/such/drive/TAVRIN.MDB"));
    EXPECT_FALSE(FileExists(""));
}

} // namespace
