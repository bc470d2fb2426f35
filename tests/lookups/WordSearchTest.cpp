// The word search over a code table, and the search button of a window.
#include "LookupFixture.h"

#include "LookupWindow.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QLineEdit>
#include <QPushButton>

class WordSearchTest : public LookupFixture
{
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        CatvalsConnection.Execute("CREATE TABLE Histology2 (value VARCHAR(15), strHistologyBehaviour VARCHAR(1), "
                                  "label VARCHAR(255), HelpID VARCHAR(10), preferred BIT)");
        // Code and behaviour are stored apart and come back joined, as 8500/3. One row has a help
        // number, to show that it is carried along, and the doubled quotes put O'Brien's into a
        // label for the search text that contains a quote.
        CatvalsConnection.Execute("INSERT INTO Histology2 VALUES "
                                  "('8500', '3', 'Infiltrating duct carcinoma', '77', -1), "
                                  "('8520', '3', 'Lobular carcinoma', NULL, -1), "
                                  "('8522', '3', 'Infiltrating duct and lobular carcinoma', NULL, -1), "
                                  "('8000', '1', 'Tumor, NOS', NULL, -1), "
                                  "('8001', '1', 'Tumor cells, uncertain', NULL, -1), "
                                  "('9990', '9', 'O''Brien''s tumor', NULL, -1)");
        // Entered against code order, so a result sorted by code cannot come from the order of
        // entry.
        makeTable("HOSPCODES", {{"0000123", "General Hospital"}, {"0000045", "Saint Mary"}});
    }
    static QStringList codes(const QList<LookupRow> &rows)
    {
        QStringList out;
        for (const LookupRow &r : rows)
            out << r.code;
        return out;
    }
};

TEST_F(WordSearchTest, EveryWordMustOccurInTheLabelOrTheCode)
{
    const LookupSource h2 = SearchSourceFor(420);
    struct Case {
        const char *text;
        QStringList codes; // in label order
    };
    // Words are split at blanks and each may match part of the label or of the code. For
    // "carcinoma 852" the first word leaves three rows and the second, found in 8520 and 8522,
    // leaves two. A single word without a match empties the result, as nosx does; an empty text
    // sets no condition and returns the six rows.
    const Case cases[] = {
        {"duct lobular", {"8522/3"}},
        {"LOBULAR duct", {"8522/3"}},
        {"   duct    lobular  ", {"8522/3"}},
        {"carcinoma", {"8522/3", "8500/3", "8520/3"}},
        {"carcinoma 852", {"8522/3", "8520/3"}},
        {"lobula", {"8522/3", "8520/3"}},
        {"tumor nos", {"8000/1"}},
        {"tumor nosx", {}},
        {"O'Brien", {"9990/9"}},
        {"", {"8522/3", "8500/3", "8520/3", "9990/9", "8001/1", "8000/1"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(SearchLookupRows(h2, c.text)), c.codes) << "\"" << c.text << "\"";
}

TEST_F(WordSearchTest, LetterCaseIsIgnoredForAccentedLettersToo)
{
    // The stored labels are in upper and lower case, so folding the search text alone would miss
    // one of rows 01 and 02.
    makeTable("place_deathtab", {{"01", "Ganglio linfático"},
                                 {"02", "LINFÁTICO REGIONAL"},
                                 {"03", "Árbol bronquial"},
                                 {"04", "Niño Jesús"},
                                 {"ÑU5", "Código ñu"}});
    const LookupSource places = SearchSourceFor(1940); // ordered by code
    struct Case {
        const char *text;
        QStringList codes;
    };
    // The last case has a percent sign that no label contains, yet it finds Jesús: the sign works
    // as a wildcard, not as a plain character.
    const Case cases[] = {
        {"LINFÁTICO", {"01", "02"}},
        {"linfático", {"01", "02"}},
        {"Linfático regional", {"02"}},
        {"ÁRBOL", {"03"}},
        {"árbol BRONQUIAL", {"03"}},
        {"NIÑO jesús", {"04"}},
        {"ñu5", {"ÑU5"}}, // the code too
        {"linfatico", {}}, // an accent still counts: only letter case is ignored
        {"%ÚS", {"04"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(SearchLookupRows(places, c.text)), c.codes) << "\"" << c.text << "\"";
}

TEST_F(WordSearchTest, TheCurrentItemChoosesTheTableAndTheCodeColumn)
{
    // 8520 drops out because its label lacks duct. Position 1 counts from zero here and is 8500,
    // the row with the help number.
    const QList<LookupRow> histology = SearchLookupRows(SearchSourceFor(420), "carcinoma infiltrating duct");
    EXPECT_EQ(codes(histology), QStringList({"8522/3", "8500/3"}));
    EXPECT_EQ(histology.value(1).help, "77");
    const QList<LookupRow> hospitals = SearchLookupRows(SearchSourceFor(2410), "");
    EXPECT_EQ(codes(hospitals), QStringList({"0000045", "0000123"})) << "any other item: hospital codes by code";
    EXPECT_EQ(hospitals.first().help, "");
}

TEST_F(WordSearchTest, TheSearchButtonRefillsOrKeepsTheListWithAMessage)
{
    LookupWindow window(Histology2Kind(), nullptr);
    window.setTableName("Histology2");
    window.fill(ReadLookupRows(HistologySource("Histology2")));
    ASSERT_EQ(window.dataRows(), 6);
    auto *text = window.findChild<QLineEdit *>("txtSearch");
    auto *button = window.findChild<QPushButton *>("cmdSearch");

    // Without a current field the search runs over the hospital codes.
    text->setText("carcinoma");
    // Neither hospital name contains carcinoma, so the click brings the message and the histology
    // rows stay.
    button->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, TextByNumber(1583));
    EXPECT_EQ(messages.shown().first().icon(), MsgStyle::Information);
    EXPECT_EQ(window.dataRows(), 6) << "no match keeps the list";
    EXPECT_EQ(window.code(1), "8522/3");

    text->setText("saint");
    button->click();
    // Still the one message of the first click, as the messages were not cleared in between: a
    // search that finds something stays silent.
    EXPECT_EQ(messages.shown().size(), 1);
    ASSERT_EQ(window.dataRows(), 1);
    EXPECT_EQ(window.code(1), "0000045");
    EXPECT_EQ(window.currentDataRow(), 1);
}
