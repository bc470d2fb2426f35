// The three forms of the text items: array, joined text and NAACCR record.
// The sample layout's text items are TextPE (2520), TextStaging (2600) and
// TextRemarks (2680); loaded by "Description" their indexes are 1, 3 and 2.

#include "ControlFixture.h"
#include "HLError.h"

using hl::HLError;

namespace {
// Checks how a layout converts its text items between an array, one joined text and the columns of
// a NAACCR record. The array follows the layout's indexes and leaves element 0 unused, while the
// joined text follows the item numbers, so remarks and staging change places between the two. In
// the joined text this character ends every item. The tests share the layout loaded in SetUp, and
// those that alter the control table load it again.
const QChar sep(2);
}

class TextItems : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        L = load("Description");
    }
    // Arguments are in index order: pe 1, remarks 2, staging 3.
    QStringList array(const QString &pe, const QString &remarks, const QString &staging)
    {
        return {QString(), pe, remarks, staging};
    }
    std::shared_ptr<hl::NAACCRLayout> L;
};

TEST_F(TextItems, JoinedInItemNumberOrderCleanedAndTrimmed)
{
    QString joined = "old";
    EXPECT_EQ(L->CompressMemoText(joined, array("a", "b", "")), 0);
    // The empty staging item still gets its separator, so three items always give three
    // separators. The former content "old" is replaced, not extended.
    EXPECT_EQ(joined, QString("a") + sep + sep + "b" + sep);

    // The carriage return and the line feed become one blank each, hence two between x and y; the
    // outer blanks are trimmed.
    EXPECT_EQ(L->CompressMemoText(joined, array(" x\r\ny ", "", "")), 0);
    EXPECT_EQ(joined, QString("x  y") + sep + sep + sep);
}

TEST_F(TextItems, SplitGivesBackTheItems)
{
    // Unlike joining, splitting doesn't trim: " remarks " keeps its blanks. As the third piece it
    // lands at index 2.
    QString joined = QString("pe") + sep + "staging" + sep + " remarks " + sep;
    QStringList items = array("", "", "");
    EXPECT_EQ(L->GetMemoTextArray(joined, items), 0);
    EXPECT_EQ(items, array("pe", " remarks ", "staging"));

    QString empty;
    EXPECT_EQ(L->GetMemoTextArray(empty, items), 0);
    EXPECT_EQ(items, array("", "", ""));
}

TEST_F(TextItems, SplitWithTooFewOrTooManySeparators)
{
    // Two separators where three are needed give -1. The missing one is added to the caller's own
    // text, so the second call returns 0.
    QString shortText = QString("pe") + sep + "staging" + sep;
    QStringList items = array("", "", "x");
    EXPECT_EQ(L->GetMemoTextArray(shortText, items), -1);
    EXPECT_EQ(items, array("pe", "", "staging"));
    EXPECT_EQ(shortText, QString("pe") + sep + "staging" + sep + sep);
    EXPECT_EQ(L->GetMemoTextArray(shortText, items), 0);

    QString noSeparator = "all";
    EXPECT_EQ(L->GetMemoTextArray(noSeparator, items), -1);
    EXPECT_EQ(items, array("all", "", ""));

    // One separator too many gives 1, and the fourth piece is dropped.
    QString longText = QString("1") + sep + "2" + sep + "3" + sep + "4" + sep;
    EXPECT_EQ(L->GetMemoTextArray(longText, items), 1);
    EXPECT_EQ(items, array("1", "3", "2"));
}

TEST_F(TextItems, FromANAACCRRecord)
{
    // TextPE 60-69, TextStaging 80-89, TextRemarks 100-109.
    QString record(120, ' ');
    // Positions in the string count from 0, so column 60 is offset 59.
    record.replace(59, 10, "  pe text ");
    record.replace(79, 10, "staging123");
    // Reading a record sizes the list itself, whatever it held before.
    QStringList items = {"stale"};
    EXPECT_EQ(L->GetTextFromNAACCRRec(record, items), 0);
    EXPECT_EQ(items, array("pe text", "", "staging123"));

    // The record now ends within TextStaging: columns 80 to 85 still give six characters, and
    // TextRemarks beyond the end is empty. Neither is an error.
    EXPECT_EQ(L->GetTextFromNAACCRRec(record.left(85), items), 0);
    EXPECT_EQ(items, array("pe text", "", "stagin"));
}

TEST_F(TextItems, FailuresRaiseTheMembersErrors)
{
    // Index 1 exists, but staging, next in item order, needs index 3.
    QStringList tooShort = {QString(), "a"};
    QString joined;
    try {
        L->CompressMemoText(joined, tooShort);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.code(), 1314);
        EXPECT_EQ(e.source(), "HLObjects.NAACCRLayOut.CompressMemoText_rtn");
    }
    EXPECT_EQ(joined, QString("a") + sep); // the items joined so far

    QString text = QString("1") + sep + "2" + sep + "3" + sep;
    try {
        L->GetMemoTextArray(text, tooShort);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.code(), 1313);
        EXPECT_EQ(e.source(), "HLObjects.NAACCRLayOut.GetMemoTextArray");
    }

    // A start of 0 is no valid column. The layout is loaded again to pick up the change.
    control.Execute("UPDATE Ctl11 SET ColumnStart = 0 WHERE FieldName = 'TextStaging'");
    L = load("Description");
    QStringList items;
    try {
        L->GetTextFromNAACCRRec(QString(200, ' '), items);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.code(), 1315);
        EXPECT_EQ(e.source(), "HLObjects.NAACCRLayOut.GetTextFromNAACCRRec");
    }
}

TEST_F(TextItems, ALayoutWithoutTextItems)
{
    auto rows = sampleControlRows();
    for (auto &r : rows)
        if (r.prompting == "X")
            r.prompting = "S";
    writeControlTable("Ctl11", rows);
    L = load();
    QString joined;
    EXPECT_EQ(L->CompressMemoText(joined, {}), 0);
    EXPECT_EQ(joined, "");
    // With no text items no separator is expected: one gives 1, none gives 0, and the array stays
    // as it was.
    QStringList items = {QString()};
    QString withSeparator = QString(sep);
    EXPECT_EQ(L->GetMemoTextArray(withSeparator, items), 1);
    QString without = "abc";
    EXPECT_EQ(L->GetMemoTextArray(without, items), 0);
    EXPECT_EQ(L->GetTextFromNAACCRRec("xyz", items), 0);
    EXPECT_EQ(items, QStringList({QString()}));
    QVector<qint16> numbers = {1, 2};
    L->getTextFields(numbers);
    EXPECT_TRUE(numbers.isEmpty());
}
