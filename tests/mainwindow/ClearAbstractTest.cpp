// Blanking for a new abstract, on the layout of the shipped control database
// and a recording data-entry window.
#include "MainWindowFixture.h"

#include "ClearAbstract.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"

class ClearAbstractTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Called for its effect: the recorder has to be in place before load(). Its calls are
        // emptied afterwards, so a test does not see those made by loading.
        recorder();
        // If loading fails, SetUp ends here with layout still null; GoogleTest then skips the test
        // body, so nothing uses it.
        ASSERT_TRUE(load()) << shownMessages().join("\n").toStdString();
        recorder().calls.clear();
        AppVersion = "2.3.0 (02/01/2008)";
        layout = CurrentLayout.get();
        // With "old" in each field, a value the blanking leaves out shows up; row -1 takes the
        // field off the grid.
        for (int i = 1; i <= layout->FieldsCount(); ++i) {
            layout->setFieldvalue(i, "old");
            layout->setFieldRow(i, -1);
        }
    }

    int field(int itemNo) const { return layout->IndexByNAACCRItemNo(itemNo); }

    hl::NAACCRLayout *layout = nullptr;
};

TEST_F(ClearAbstractTest, ValuesBecomeDefaultsAndShowInTheirGridRows)
{
    // Three situations side by side: sex has a default and a row, race a row without a default,
    // site a default without a row. Row 3 belongs to no field, so its cell must survive.
    const int sex = field(220), race = field(160), site = field(400);
    layout->setFieldDefaultVal(sex, "9");
    layout->setFieldRow(sex, 2);
    layout->setFieldRow(race, 1);
    layout->setFieldDefaultVal(site, "C50");
    recorder().gridRows = 3;
    recorder().grid[{3, 1}] = "untouched";

    ClearAbstract();

    EXPECT_EQ(layout->fieldvalue(sex), "9");
    EXPECT_EQ(layout->fieldvalue(race), "");
    EXPECT_EQ(layout->fieldvalue(site), "C50") << "a default shows without a grid row too";
    EXPECT_EQ(layout->fieldvalue(field(390)), "") << "no default, no row: empty";
    EXPECT_EQ(recorder().grid.value({2, 1}), "9");
    EXPECT_EQ(recorder().grid.value({1, 1}), "");
    EXPECT_EQ(recorder().grid.value({3, 1}), "untouched") << "only rows of fields are written";
    EXPECT_EQ(GridRowCount, 2);
    EXPECT_EQ(CurGridRow, 1);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ClearAbstractTest, TheVendorNameFollowsTheConfiguration)
{
    struct Case {
        bool autoFill, isNew;
        QString value;
    };
    const Case cases[] = {
        {false, true, "OWN"},        // the display type's default stays
        {false, false, "OWN"},
        {true, true, "TV 2.3.0 ("}, // "TV " and the first 7 characters of the version
        {true, false, "TV 2.3.0 ("},
    };
    const int vendor = field(2170);
    ASSERT_GT(vendor, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("autofill %1, new %2").arg(c.autoFill).arg(c.isNew).toStdString());
        // Set again for each case, so that none depends on what the blanking before it left
        // behind. Both values of AbstractIsNew give the same name: AutoFillVendorPref alone
        // decides between the cases.
        layout->setFieldDefaultVal(vendor, "OWN");
        AutoFillVendorPref = c.autoFill;
        AbstractIsNew = c.isNew;
        ClearAbstract();
        EXPECT_EQ(layout->fieldvalue(vendor), c.value);
    }
}

// The display type's defaults are cleared when it is applied, and the
// decimal version number does not fit the one-character item: the record
// type and version are the program's own from the first abstract on, as
// the export writes them and the import checks them.
TEST_F(ClearAbstractTest, TheRecordTypeAndVersionAreTheProgramsOwnFromTheFirstBlanking)
{
    const int type = field(10), version = field(50);
    ASSERT_GT(type, 0);
    ASSERT_GT(version, 0);
    ASSERT_EQ(CurNAACCRVersion, "B") << "the shipped control database is of version 11";
    layout->setFieldRow(type, 1);
    layout->setFieldRow(version, 2);
    recorder().gridRows = 3;
    // No default, a misleading pair and the decimal version: each must end as A and B, which means
    // the defaults of these two items are overruled.
    const QList<QPair<QString, QString>> defaults = {{"", ""}, {"I", "A"}, {"A", "11"}};
    for (const auto &d : defaults) {
        SCOPED_TRACE((d.first + "/" + d.second).toStdString());
        layout->setFieldDefaultVal(type, d.first);
        layout->setFieldDefaultVal(version, d.second);
        // The second round checks that the first one did not leave something behind that changes
        // the result.
        for (int blanking = 1; blanking <= 2; ++blanking) {
            ClearAbstract();
            EXPECT_EQ(layout->fieldvalue(type), "A");
            EXPECT_EQ(layout->fieldvalue(version), "B");
            EXPECT_EQ(recorder().grid.value({1, 1}), "A");
            EXPECT_EQ(recorder().grid.value({2, 1}), "B");
        }
    }
}

TEST_F(ClearAbstractTest, TheWindowIsPreparedForTheFirstField)
{
    recorder().gridRows = 5;
    recorder().projects = {3, 5, 21};
    // Marked with -1 so that a flag set to 0 can be told from one left alone, as project 4 must
    // be.
    ProjectFlags.fill(-1);
    AbstractOpen = true;
    AbstractChanged = true;
    // Column 3 of the first row holds a field index as text. A leading blank is accepted, " 12"
    // giving 12, and an empty cell gives 0.
    for (const auto &[cell, index] : {std::pair<QString, int>{" 12", 12}, {"", 0}}) {
        SCOPED_TRACE(cell.toStdString());
        recorder().grid[{1, 3}] = cell;
        recorder().calls.clear();
        ClearAbstract();
        EXPECT_EQ(CurFieldIndex, index);
    }
    const QString bitmaps = QDir(AppPath).filePath("bitmaps/");
    // The list is emptied in each round, so this is the order of the second one. Row and column
    // are set before PrepTxtItem, and row 1 is set once more before MiniPrepAbstract; a call
    // added, dropped or moved fails the comparison.
    EXPECT_EQ(recorder().calls,
              (QStringList{"SetGridCurrentRow(1)", "SetGridTopRow(1)", "SetGridCurrentColumn(3)", "PrepTxtItem",
                           "ShowTextTab(0)", "SetCompletionOptions(0,1)", "UnselectProjects",
                           "SetGridHeaderPictures(" + bitmaps + "up.bmp," + bitmaps + "dn.bmp)", "RefreshGrid",
                           "EnableSectionAndConfigLists", "SetGridCurrentRow(1)", "MiniPrepAbstract"}));
    EXPECT_EQ(ProjectFlags[3], 0);
    EXPECT_EQ(ProjectFlags[5], 0);
    EXPECT_EQ(ProjectFlags[4], -1) << "only the listed projects are cleared";
    EXPECT_EQ(GridClickCount, 0);
    EXPECT_FALSE(AbstractChanged);
}

TEST_F(ClearAbstractTest, AFailureStopsItWithTheDisplayTypeMessage)
{
    const int sex = field(220);
    // PrepTxtItem comes after the values are blanked and before MiniPrepAbstract, so its failure
    // shows both what remains done and what is no longer reached.
    recorder().failing << "PrepTxtItem";
    ClearAbstract();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text,
              "Error displaying fields, check Display Type. Correct and close application. 'PrepTxtItem failed'");
    EXPECT_EQ(messages.shown()[0].title, "Tavrin");
    EXPECT_EQ(messages.shown()[0].buttons(), MsgStyle::OKOnly);
    EXPECT_EQ(layout->fieldvalue(sex), "") << "what was cleared stays cleared";
    EXPECT_FALSE(recorder().calls.contains("MiniPrepAbstract"));
}
