// Select in the export window over a data folder whose abstracts sit on the
// ends of the ranges and carry missing and undetermined dates.
#include "ExchangeFixture.h"

#include "DateInputs.h"
#include "ExportState.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "frmExport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Presses Select in the export window over a small database and checks that three results agree:
// the status text and buttons, the record set in ExportAbstracts, and the SearchSql text, which
// must find the same rows when run again. SetUp stores five abstracts and then opens the window; a
// test ticks criteria, and select() clicks the button and returns the status. ExportAbstracts,
// SearchSql and SelectionTypes live outside the window, so a refused or failed Select is also
// checked for what an earlier one left there.
class ExportSelectTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        // Dates typed in these tests are month first, as in 12/31/2003.
        useLanguage(1033);
        // On the ends of 2003, inside, outside, unset and undetermined.
        storeAbstract(1, {{"Completed", 1}, {"DateCreated", "2003-01-01"}, {"DXDATE", "20030101"}});
        // The last second of 2003: a range ending on 12/31/2003 has to cover that whole day, not
        // just its midnight.
        storeAbstract(2, {{"Completed", 1}, {"DateCreated", "2003-12-31 23:59:59"}, {"DateOffLoaded", "2003-12-31 10:00:00"},
                          {"DXDATE", "20031231"}});
        // Has no DateCreated, was exported one day after 2003, and has 99 as its diagnosis day, so
        // it counts as diagnosed on 1800-01-01 and not in 2003.
        storeAbstract(3, {{"Completed", 1}, {"DateOffLoaded", "2004-01-01"}, {"DXDATE", "20030199"}});
        // The incomplete abstract. Its dates lie inside 2003, so the created and diagnosed counts
        // would be 3 instead of 2 if Completed were ignored.
        storeAbstract(4, {{"Completed", 0}, {"DateCreated", "2003-06-01"}, {"DXDATE", "20030601"}});
        // The quotes would end an SQL string early if they were not escaped or bound.
        storeAbstract(5, {{"Completed", 1}, {"DateCreated", "2002-12-31"}, {"DXDATE", "99999999"},
                          {"RepHosp", "0000O'NEIL"}, {"Abstractor", "O'B"}, {"Project3", -1}});
        RegistryConnection.Execute("INSERT INTO PROJECTS (projectID, PROJECTNAME) VALUES (3, 'FOLLOW-UP')");
        window = std::make_unique<frmExport>();
    }
    void TearDown() override
    {
        // The window goes before the base fixture takes down what it set up.
        window.reset();
        ExchangeFixture::TearDown();
    }

    // click() runs the connected handler before it returns, so the label already holds the
    // outcome. A disabled button ignores click().
    QString select()
    {
        window->cmdSelect->click();
        return window->pnlSearch->text();
    }
    // Sets the controls directly without moving the focus, so the checks made on leaving an input
    // play no part here.
    void range(QCheckBox *box, QLineEdit *from, QLineEdit *to, const char *f, const char *t)
    {
        box->setChecked(true);
        from->setText(f);
        to->setText(t);
    }

    std::unique_ptr<frmExport> window;
};

TEST_F(ExportSelectTest, CountsIncludeBothEndsAndCountMissingDatesAs1800)
{
    // Worked from SetUp: abstracts 1, 2, 3 and 5 are complete. Of these, 1 and 5 have no
    // DateOffLoaded, which gives 2 for never exported, both as a tick and as a range on
    // 1800-01-01. Only chkAll takes in abstract 4, hence 5 there and 0 when its id is asked for.
    const struct {
        const char *name;
        std::function<void(frmExport &)> tick;
        int count;
    } cases[] = {
        {"all, complete or not", [](frmExport &w) { w.chkAll->setChecked(true); }, 5},
        {"never exported", [](frmExport &w) { w.chkOnlyUOff->setChecked(true); }, 2},
        {"created in 2003", [this](frmExport &w) { range(w.chkDateCreated, w.mskDateCreatedFrom, w.mskDateCreatedTo, "01/01/2003", "12/31/2003"); }, 2},
        {"exported in 2003", [this](frmExport &w) { range(w.chkDateOff, w.mskDateOffFrom, w.mskDateOffTo, "01/01/2003", "12/31/2003"); }, 1},
        {"diagnosed in 2003", [this](frmExport &w) { range(w.chkDxDate, w.mskDxDateFrom, w.mskDxDateTo, "01/01/2003", "12/31/2003"); }, 2},
        {"dx on 1800-01-01: undetermined and 99", [this](frmExport &w) { range(w.chkDxDate, w.mskDxDateFrom, w.mskDxDateTo, "01/01/1800", "01/01/1800"); }, 2},
        {"never exported on 1800-01-01", [this](frmExport &w) { range(w.chkDateOff, w.mskDateOffFrom, w.mskDateOffTo, "01/01/1800", "01/01/1800"); }, 2},
        {"hospital with a quote", [](frmExport &w) { w.chkHosp->setChecked(true), w.txtHosp->setText("O'NEIL"); }, 1},
        {"abstractor with a quote", [](frmExport &w) { w.chkAbstractor->setChecked(true), w.txtAbstractor->setText("o'b"); }, 1},
        {"project 3", [](frmExport &w) { w.chkProject->setChecked(true), w.txtProject->setText("3"); }, 1},
        {"ids 1 to 3 and 5", [](frmExport &w) { w.chkCaseID->setChecked(true), w.txtCaseID->setText("1-3,5"); }, 4},
        {"id of the incomplete one", [](frmExport &w) { w.chkCaseID->setChecked(true), w.txtCaseID->setText("4"); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no tick or text is carried over from the case before.
        window = std::make_unique<frmExport>();
        c.tick(*window);
        const QString status = select();
        // Messages are not cleared between cases, so one shown early also fails the cases after
        // it.
        EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("|").toStdString();
        EXPECT_EQ(window->totalrecs, c.count);
        // Three wordings: none and one have their own texts, while larger counts are put before
        // text 974 with a leading space, as in " 5" for chkAll.
        const QString expected = c.count == 0 ? TextByNumber(972)
                                 : c.count == 1 ? TextByNumber(973)
                                                : " " + QString::number(c.count) + TextByNumber(974);
        EXPECT_EQ(status, expected);
        EXPECT_EQ(window->cmdExport->isEnabled(), c.count > 0);
        EXPECT_EQ(window->cmdPreview->isEnabled(), c.count > 0);
        // Ends the test here if there is no record set, since the next lines dereference it.
        ASSERT_TRUE(ExportAbstracts);
        EXPECT_EQ(ExportAbstracts->RecordCount(), c.count);
        // The abstracts the preview opens again are the ones counted.
        EXPECT_EQ(ExportAbstracts->Open()->RecordCount(), c.count);
        // The stored text selects the same abstracts when run again.
        const QString stored = SearchSql;
        // replace() changes the string in place, so it works on a copy. It relies on the stored
        // text containing "SELECT *" in just this form.
        EXPECT_EQ(count(QString(stored).replace("SELECT *", "SELECT COUNT(*)")), c.count) << stored.toStdString();
    }
}

TEST_F(ExportSelectTest, CompletionCodesOneAndMinusOneAreComplete)
{
    // -1 is how earlier versions stored a complete abstract.
    const struct {
        int code;
        bool selected;
    } codes[] = {{1, true}, {-1, true}, {0, false}, {2, false}, {3, false}};
    // Gives ids 10 to 14 the five codes in table order. Selecting by that id range leaves
    // Completed as the one thing that can tell the rows apart.
    for (int k = 0; k < 5; ++k)
        storeAbstract(10 + k, {{"Completed", codes[k].code}});
    window->chkCaseID->setChecked(true);
    window->txtCaseID->setText("10-14");
    select();
    EXPECT_EQ(window->totalrecs, 2);
    // Asks for each id by adding a condition to the stored text, which works only while that text
    // ends in its WHERE clause with no ORDER BY behind it.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(count(QString(SearchSql).replace("SELECT *", "SELECT COUNT(*)") + " AND AbsRefID = ?", {10 + k}),
                  codes[k].selected ? 1 : 0)
            << codes[k].code;
}

// Codes are padded on the left with zeros to ten characters: "123" gets seven zeros. This is why
// SetUp stores O'NEIL with four.
TEST_F(ExportSelectTest, TheHospitalInputShowsThePaddedCode)
{
    window->chkHosp->setChecked(true);
    window->txtHosp->setText("123");
    select();
    EXPECT_EQ(window->txtHosp->text(), "0000000123");
    EXPECT_EQ(SelectionTypes, "4");
}

TEST_F(ExportSelectTest, NothingTickedIsRefused)
{
    select();
    // Stops before indexing if the list is empty.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(992));
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(128));
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Exclamation);
}

TEST_F(ExportSelectTest, ARefusedSelectAfterAGoodOneLeavesNothingToExport)
{
    window->chkCaseID->setChecked(true);
    window->txtCaseID->setText("1,2");
    select();
    ASSERT_TRUE(window->cmdExport->isEnabled());
    ASSERT_TRUE(ExportAbstracts);
    // Kept to show below that a refusal leaves SearchSql alone while it clears the record set, the
    // total and SelectionTypes. A filled SearchSql is therefore no sign of a current selection.
    const QString goodQuery = SearchSql;

    window->txtCaseID->setText("1(2");
    select();
    // value(0) yields an empty string when no message was shown, so the check fails without an
    // index error.
    EXPECT_TRUE(shownTexts().value(0).endsWith("do not use parenthesis."));
    EXPECT_FALSE(window->cmdExport->isEnabled());
    EXPECT_FALSE(window->cmdPreview->isEnabled());
    EXPECT_EQ(window->totalrecs, 0);
    EXPECT_FALSE(ExportAbstracts) << "no earlier selection is left to be written";
    EXPECT_TRUE(SelectionTypes.isEmpty());
    EXPECT_EQ(SearchSql, goodQuery);

    messages.clear();
    // Enabled by hand because a disabled button ignores click(); this reaches the preview's own
    // check for a missing selection.
    window->cmdPreview->setEnabled(true);
    window->cmdPreview->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(972));
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(338));
}

TEST_F(ExportSelectTest, AFailedVersionUpdateAndSelectionAreReportedAndTheWindowWorksOn)
{
    // Opening the window updates the record version in Abstracts_2, so without that table the
    // constructor itself has to report an error.
    RegistryConnection.Execute("DROP TABLE Abstracts_2");
    window = std::make_unique<frmExport>();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(2250)));
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);

    // With Abstracts renamed, the query behind Select fails too. The first message is still in the
    // list, so the new one is at index 1.
    RegistryConnection.Execute("ALTER TABLE Abstracts RENAME TO Abstracts_away");
    window->chkCaseID->setChecked(true);
    window->txtCaseID->setText("1");
    select();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown()[1].text.startsWith(TextByNumber(2251)));
    EXPECT_FALSE(window->cmdExport->isEnabled());
    EXPECT_TRUE(window->cmdSelect->isEnabled());
    EXPECT_FALSE(ExportAbstracts);
}

TEST_F(ExportSelectTest, OpeningTheWindowGivesEveryAbstractTheCurrentRecordVersion)
{
    RegistryConnection.Execute("UPDATE Abstracts_2 SET NAACCRRecVer = 'Z'");
    window = std::make_unique<frmExport>();
    // Cancelled without a Select: opening alone must have updated the five rows.
    window->cmdCancel->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts_2 WHERE NAACCRRecVer = ?", {CurNAACCRVersion}), 5);
    // Without this, an empty version written to the rows could also satisfy the count.
    EXPECT_FALSE(CurNAACCRVersion.isEmpty());
}
