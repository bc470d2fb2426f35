// The reference imports: the frame's test of a file, the value rules of
// each import step, a re-import, and a failure that leaves the old rows.
#include "SearchFixture.h"

#include "ImportFileDialog.h"
#include "DatabaseCatalog.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReferenceValues.h"
#include "StatusPanel.h"
#include "frmDQImport.h"
#include "frmHPImport.h"
#include "frmRQImport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Answers the window's request for a file at once with a preset path, so an import runs without a
// visible dialog. It keeps the title and start folder of the last request, which lets a test check
// what the window asked for.
class ChosenFile : public ImportFileDialog
{
public:
    QString chooseFile(const QString &startFolder, const QString &title, const QString &filter) override
    {
        lastTitle = title;
        lastFolder = startFolder;
        return path;
    }
    QString path, lastTitle, lastFolder;
};

// A record of `length` blanks with each text put at its 1-based column.
QByteArray record(int length, const QList<QPair<int, QByteArray>> &fields)
{
    // Each text replaces as many blanks as it is long, so the record keeps its length. For example
    // {9, "ONE"} overwrites the bytes at index 8 to 10. A text has to end within `length`, as one
    // running over the end would make the record longer.
    QByteArray r(length, ' ');
    for (const auto &[start, text] : fields)
        r.replace(start - 1, text.size(), text);
    return r;
}

// One 96-column hospital record. The code has the eight columns before the name, and the name the
// forty before the contact. An empty text leaves its columns blank, which is how the tests express
// a missing value.
QByteArray hospital(const QByteArray &code, const QByteArray &name, const QByteArray &contact = "", const QByteArray &phone = "")
{
    return record(96, {{1, code}, {9, name}, {49, contact}, {84, phone}});
}

} // namespace

class ReferenceImportTest : public SearchFixture
{
protected:
    void SetUp() override
    {
        // The base opens the databases that addReferenceTables fills, and it resets the program
        // state, so AppPath is set only after it.
        SearchFixture::SetUp();
        addReferenceTables();
        AppPath = root.path();
        installImportFileDialog(&dialog);
    }
    void TearDown() override
    {
        // The dialog is a member of this fixture, so the installed pointer must be taken back
        // before the fixture goes away.
        installImportFileDialog(nullptr);
        SearchFixture::TearDown();
    }
    // Selects the file and runs the import in the window.
    void import(ReferenceImportWindow &w, const QString &path)
    {
        // The path has to be set before the first click, because click() runs the connected slots
        // before it returns and the window asks for the file there.
        dialog.path = path;
        w.cmdSelect->click();
        w.cmdImport->click();
    }

    ChosenFile dialog;
};

TEST(ReferenceValuesTest, NumbersDecimalsAndDates)
{
    // Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2. Exponents
    // are read, and text that is no number gives no value.
    struct Whole {
        const char *text;
        std::optional<qint32> value;
    } wholes[] = {{" 42 ", 42}, {"4x2", std::nullopt}, {"", std::nullopt}, {"12.5", 12}, {"13.5", 14},
                  {"-2.5", -2},  {"00012345", 12345}, {"1E3", 1000}, {".", std::nullopt}, {"99999999999", std::nullopt}};
    for (const Whole &w : wholes)
        EXPECT_EQ(ReadWholeNumber(w.text), w.value) << w.text;
    // Text that is no number and a number beyond 32 bits both give no value; the flag tells the
    // second case from the first. The import tests below depend on that difference: 4x2 becomes
    // Null, while an oversized number stops the import.
    bool tooLarge = false;
    ReadWholeNumber("99999999999", &tooLarge);
    EXPECT_TRUE(tooLarge);

    // The canonical form drops leading and trailing zeros, writes out the exponent and has no
    // negative zero. The last entry has 31 digits, more than a double can hold, so it passes only
    // if the digits are kept exactly. A nullptr expects an empty result; Qt compares a null and an
    // empty string as equal.
    struct Decimal {
        const char *text, *canonical;
    } decimals[] = {{"12.5", "12.5"}, {"0012.50", "12.5"}, {"00000042", "42"}, {"-0", "0"}, {".5", "0.5"},
                    {"1E3", "1000"},  {"1.25E-2", "0.0125"}, {"12a", nullptr}, {"", nullptr},
                    {"123456789012345678901234567890.5", "123456789012345678901234567890.5"}};
    for (const Decimal &d : decimals)
        EXPECT_EQ(CanonicalDecimal(d.text), d.canonical ? QString(d.canonical) : QString()) << d.text;

    // The language decides the order of day and month: 1033 reads the month first, 1034 the day
    // first. The year-first form with hyphens is read under 1034 as well.
    LanguageID = 1033;
    EXPECT_EQ(ReadDate("12/31/2002"), QDate(2002, 12, 31));
    EXPECT_FALSE(ReadDate("31/12/2002").isValid());
    LanguageID = 1034;
    EXPECT_EQ(ReadDate("31/12/2002"), QDate(2002, 12, 31));
    EXPECT_EQ(ReadDate("2002-12-31"), QDate(2002, 12, 31));
    EXPECT_FALSE(ReadDate("XX").isValid());
    // This test has no fixture to reset the program state, so it puts the global language back
    // itself.
    LanguageID = 0;
}

TEST_F(ReferenceImportTest, TheFrameTestsTheFileLength)
{
    // The record length L is 110 here, so a file has to be a multiple of 110 bytes without line
    // ends, or of 112 with CR LF. The CR case has 110 + 1 + 109 = 220 bytes, a multiple of 110,
    // and is still refused because a CR follows the first record. The LF case has 222 bytes and
    // fits neither length.
    const QByteArray one = record(110, {{1, "1"}});
    struct Case {
        const char *what;
        QByteArray bytes;
        bool accepted;
        qint64 records;
        bool crlf;
    } cases[] = {
        {"0 bytes", "", true, 0, false},
        {"one record without line end", one, true, 1, false},
        {"one record with CR LF", one + "\r\n", true, 1, true},
        {"CR at L + 1, length a multiple of L only", one + "\r" + record(109, {}), false, 0, false},
        {"LF alone after each record", one + "\n" + one + "\n", false, 0, false},
        {"two records with CR LF", one + "\r\n" + one + "\r\n", true, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The ending is empty because each case carries its own line ends in its bytes.
        const QString path = writeFile("frame.txt", {c.bytes}, "");
        // A new window for each case, so that labels filled by an earlier file cannot satisfy the
        // checks of a later one.
        frmRQImport w;
        dialog.path = path;
        w.cmdSelect->click();
        EXPECT_EQ(dialog.lastTitle, TextByNumber(1180));
        if (c.accepted) {
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_EQ(w.lblFileName->text(), " " + path);
            EXPECT_EQ(w.lblTotal->text(), " " + QString::number(c.records));
            EXPECT_EQ(w.lblCrLf->text(), TextByNumber(c.crlf ? 857 : 858));
        } else {
            EXPECT_EQ(shownTexts(), QStringList{path + TextByNumber(1183)});
            EXPECT_EQ(messages.shown()[0].title, TextByNumber(1182));
            EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);
            EXPECT_TRUE(w.lblFileName->text().isEmpty()) << "nothing is left to import";
        }
    }
    // A file that does not open.
    messages.clear();
    // The hospital window stands for the open failure, and its message puts the path between two
    // texts. No test writes missing.txt into the scratch folder.
    frmHPImport w;
    dialog.path = QDir(root.path()).filePath("missing.txt");
    w.cmdSelect->click();
    EXPECT_EQ(shownTexts(), QStringList{TextByNumber(853) + " " + dialog.path + TextByNumber(1075)});
}

TEST_F(ReferenceImportTest, RegistryQueryValuesFollowTheirTypes)
{
    // The shipped layout makes way for one with a field of each type: N, S and D, and X as a type
    // the import has no rule for.
    CatvalsConnection.Execute("DELETE FROM RQSV1");
    for (const auto &[name, start, length, type] : {std::tuple<QString, int, int, QString>{"NUMBER", 1, 5, "N"},
                                                   {"WORDS", 6, 5, "S"}, {"WHEN", 11, 10, "D"}, {"OTHER", 21, 3, "X"},
                                                   {"A_VERY_LONG_COLUMN_NAME", 24, 2, "S"}})
        CatvalsConnection.Execute("INSERT INTO RQSV1 VALUES (?, ?, ?, ?, 0)", {name, start, length, type});
    const QString path = writeFile("rqs.txt", {record(110, {{1, " 42 "}, {6, "     "}, {11, "12/31/2002"}, {21, "abc"}, {24, "zz"}}),
                                               record(110, {{1, "4x2"}, {6, "ab"}, {11, "letters"}}),
                                               record(110, {{1, "12.5"}, {11, "          "}})});
    frmRQImport w;
    import(w, path);
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("\n").toStdString();
    // A blank S field is stored as an empty text, while an unreadable N or D field becomes Null
    // without stopping the import. A field of type X is Null even where the record holds "abc".
    // The 23-character column name is cut to its first 15, and WHEN is quoted because it is an SQL
    // keyword.
    EXPECT_EQ(rows(RegistryConnection, "SELECT NUMBER, WORDS, \"WHEN\", OTHER, A_VERY_LONG_COL FROM REGISTRYQUERY"),
              (QList<QStringList>{{"42", "", "2002-12-31", "<null>", "zz"},
                                  {"<null>", "ab", "<null>", "<null>", ""},
                                  {"12", "", "<null>", "<null>", ""}}));
    EXPECT_EQ(w.pnlStatus->text(), TextByNumber(848));
    EXPECT_EQ(w.lblCurrent->text(), " 3");
}

TEST_F(ReferenceImportTest, ARegistryQueryImportReplacesTheTableAndAFailureKeepsIt)
{
    // Uses the shipped layout from the fixture, with the id from column 1 and the name from column
    // 9.
    auto rqs = [](const QByteArray &id, const QByteArray &name) { return record(110, {{1, id}, {9, name}}); };
    frmRQImport w;
    import(w, writeFile("first.txt", {rqs("00000001", "ONE"), rqs("00000002", "TWO")}));
    EXPECT_EQ(rows(RegistryConnection, "SELECT REGCASEID, NAMEX FROM REGISTRYQUERY"),
              (QList<QStringList>{{"1", "ONE"}, {"2", "TWO"}}));
    import(w, writeFile("second.txt", {rqs("00000003", "THREE")}));
    EXPECT_EQ(rows(RegistryConnection, "SELECT REGCASEID, NAMEX FROM REGISTRYQUERY"), (QList<QStringList>{{"3", "THREE"}}));

    // A case id beyond 32 bits in the third record: nothing of that file stays.
    messages.clear();
    import(w, writeFile("third.txt", {rqs("00000004", "FOUR"), rqs("00000005", "FIVE"), record(110, {{1, "99999999"}, {82, "9999999999"}})}));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(2357)));
    EXPECT_TRUE(messages.shown()[0].text.contains("HOSPITALID"));
    EXPECT_EQ(rows(RegistryConnection, "SELECT REGCASEID, NAMEX FROM REGISTRYQUERY"), (QList<QStringList>{{"3", "THREE"}}));
}

TEST_F(ReferenceImportTest, LayoutsThatCannotBeReadAreRefused)
{
    // Each case spoils the layout with one statement and expects the text that explains it. The
    // first adds 8 rows to 13, which makes 21 against a limit of 20. The second expects row 2,
    // because NAMEX is the second row inserted.
    struct Case {
        const char *what;
        QString sql;
        QString says;
    } cases[] = {
        {"more than 20 rows", "INSERT INTO RQSV1 SELECT 'X' || rowid, 1, 1, 'S', 0 FROM RQSV1 LIMIT 8",
         TextByNumber(2359).arg("RQSV1").arg(21).arg(20)},
        {"a Null cell", "UPDATE RQSV1 SET ColumnStart = NULL WHERE FieldName = 'NAMEX'",
         TextByNumber(2360).arg("RQSV1").arg(2).arg("ColumnStart")},
        {"a name that is no identifier", "UPDATE RQSV1 SET FieldName = 'NAMEX\"; DROP' WHERE FieldName = 'NAMEX'",
         TextByNumber(2361).arg("RQSV1", "NAMEX\"; DROP")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The statement of the previous case has changed the table, so each case starts again from
        // the same 13 rows.
        CatvalsConnection.Execute("DELETE FROM RQSV1");
        CatvalsConnection.Execute("INSERT INTO RQSV1 (FieldName, ColumnStart, FieldLength, datatype, idx) VALUES "
                                  "('REGCASEID', 1, 8, 'N', 1), ('NAMEX', 9, 40, 'S', 1), ('SEX', 94, 1, 'S', 0), "
                                  "('RACE', 92, 2, 'S', 0), ('PSITE', 95, 4, 'S', 0), ('VITALSTAT', 105, 1, 'S', 0), "
                                  "('BirthDate', 66, 8, 'S', 0), ('DXDATE', 74, 8, 'S', 0), ('SOCSEC', 49, 9, 'N', 0), "
                                  "('PID', 58, 8, 'N', 0), ('HOSPITALID', 82, 10, 'N', 0), ('SEQUENCE', 103, 2, 'S', 0), "
                                  "('HISTOLOGY', 99, 4, 'S', 0)");
        CatvalsConnection.Execute(c.sql);
        messages.clear();
        frmRQImport w;
        import(w, writeFile("any.txt", {record(110, {{1, "1"}})}));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, TextByNumber(2357) + "\n" + c.says);
        // No earlier import has run in this test, so a missing table shows that the layout is
        // checked before REGISTRYQUERY is created.
        EXPECT_FALSE(TableExists("REGISTRYQUERY", RegistryConnection)) << "nothing was made";
    }
}

TEST_F(ReferenceImportTest, DoctorQueryValuesAreAddedExactly)
{
    auto dqs = [](const QByteArray &id, const QByteArray &last, const QByteArray &first) {
        return record(286, {{1, id}, {9, last}, {39, first}});
    };
    frmDQImport w;
    import(w, writeFile("dqs.txt", {dqs("00000042", "SMITH", "A"), dqs("12.5", "SMALL", "     "), dqs("12a", "", "C")}));
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("\n").toStdString();
    const QString query = "SELECT DOCID, LASTNAME, FIRSTNAME, typeof(DOCID) FROM DOCTORQUERY ORDER BY rowid";
    // Ids are stored as text in their canonical form, so 00000042 becomes 42 and 12.5 keeps its
    // fraction, unlike the whole numbers of the other imports. Blank fields become Null here,
    // where the registry query import stores an empty text. An unreadable id such as 12a is Null
    // and its record is still added.
    EXPECT_EQ(rows(CatvalsConnection, query),
              (QList<QStringList>{{"42", "SMITH", "A", "text"}, {"12.5", "SMALL", "<null>", "text"}, {"<null>", "<null>", "C", "null"}}));
    EXPECT_EQ(w.lblCurrent->text(), "3");
    // A second import adds; a refused row leaves what was there.
    CatvalsConnection.Execute("CREATE TRIGGER refuse BEFORE INSERT ON DOCTORQUERY WHEN NEW.LASTNAME = 'BAD' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    import(w, writeFile("more.txt", {dqs("7", "JONES", "D"), dqs("8", "BAD", "E")}));
    EXPECT_EQ(rows(CatvalsConnection, "SELECT COUNT(*) FROM DOCTORQUERY"), QList<QStringList>{{"3"}});
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(855));
    import(w, writeFile("good.txt", {dqs("7", "JONES", "D")}));
    EXPECT_EQ(rows(CatvalsConnection, "SELECT COUNT(*) FROM DOCTORQUERY"), QList<QStringList>{{"4"}});
}

TEST_F(ReferenceImportTest, HospitalCodesOmitWhatFailsItsTestsAndReplaceTheRest)
{
    frmHPImport w;
    import(w, writeFile("h1.txt", {hospital("00012345", "GENERAL", "JANE DOE", "555-0100"), hospital("00000007", "        "),
                                   hospital("ABC", "LETTERS CLINIC"), hospital("", "NO CODE"), hospital("12.5", "HALF", "", "")}));
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("\n").toStdString();
    // Two of the five records are kept: 00012345 loses its zeros and 12.5 is rounded to 12. The
    // others have a blank name, a code of letters or no code, and they are omitted without a
    // message.
    EXPECT_EQ(rows(RegistryConnection, "SELECT Code, NAME, CONTACTNAME, PHONE FROM HospCodes ORDER BY rowid"),
              (QList<QStringList>{{"12345", "GENERAL", "JANE DOE", "555-0100"}, {"12", "HALF", "", ""}}));
    QStringList omitted;
    for (int i = 0; i < w.lstOmit->count(); ++i)
        omitted << w.lstOmit->item(i)->text();
    // An omitted line is the name, a tab and the code as it is in the file, so 00000007 keeps its
    // zeros.
    EXPECT_EQ(omitted, (QStringList{"\t00000007", "LETTERS CLINIC\tABC", "NO CODE\t"}));
    EXPECT_EQ(w.lblOmit->text(), "3");

    // A second import in the same window: the table replaced, the omit list longer, the count its own.
    import(w, writeFile("h2.txt", {hospital("9", "NINTH"), hospital("X1", "BAD CODE")}));
    EXPECT_EQ(rows(RegistryConnection, "SELECT Code, NAME FROM HospCodes"), (QList<QStringList>{{"9", "NINTH"}}));
    // The list carries on from 3 to 4 lines, while the label counts only the record omitted by
    // this import.
    EXPECT_EQ(w.lstOmit->count(), 4);
    EXPECT_EQ(w.lblOmit->text(), "1");

    // A failure on the last record keeps the rows of the last good import.
    RegistryConnection.Execute("CREATE TRIGGER refuse BEFORE INSERT ON HospCodes WHEN NEW.Code = 13 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    import(w, writeFile("h3.txt", {hospital("11", "ELEVEN"), hospital("13", "THIRTEEN")}));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(1076));
    EXPECT_EQ(rows(RegistryConnection, "SELECT Code, NAME FROM HospCodes"), (QList<QStringList>{{"9", "NINTH"}}));
}
