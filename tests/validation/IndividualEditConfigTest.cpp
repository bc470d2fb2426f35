// The individual edit configuration window, driven by double clicks on its
// grid: the option words it shows and gives back, the rules that keep each
// row one valid choice, the column totals, Cancel, and a suppressed edit
// that stays quiet in the next run.
#include "BridgeFixture.h"
#include "EditGridDriving.h"

#include "BridgeState.h"
#include "ConfigStore.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "frmEdSetCnfg.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Grid columns, with column 0 holding the edit's name. The cases below tie them to option words:
// 512 is UseSet, 8 Suppress, 1 SkipEmpty, 2 SkipFail, 0x80 SuppressWarn and 0 NoSkips. Only the
// two skips and SuppressWarn combine, by adding their bits, so 0x83 shows three columns.
enum { UseSet = 1, Suppress = 2, SkipEmpty = 3, SkipFail = 4, SuppressWarn = 5, NoSkips = 6 };

// Runs the window on a hand-made edit list, without starting the engine. The program and bridge
// state is global, so it is reset both before and after each test.
class IndividualEditConfig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        ResetBridgeState();
        TextLanguage = 1033;
        CurrentConfig.EditSetName = "NAACCR 11 Edits";
    }
    void TearDown() override
    {
        ResetBridgeState();
        ResetProgramState();
    }
    // Three edits; the second carries the word under test.
    void giveEdits(int word)
    {
        EditList = QVector<EditListEntry>(4);
        // The neighbours start at 512, so a change written to the wrong row shows up as a
        // different word.
        const int words[] = {512, word, 512};
        // Entry 0 stays unused, so that list positions match grid rows; EditIndex counts from 0.
        // Names are padded to 50 characters, the width the started engine's list has.
        for (int i = 1; i <= 3; ++i) {
            EditList[i].EditName = QString("Edit %1").arg(i).leftJustified(50, ' ');
            EditList[i].OptionWord = words[i - 1];
            EditList[i].EditIndex = i - 1;
        }
        CurrentConfig.EditCount = 3;
    }
    // Compares the count in each option column's title with the rows that show "Yes" there, so a
    // total that is not updated after a click is caught.
    void expectTotalsMatchCells(const EditGrid &grid)
    {
        for (int c = UseSet; c <= NoSkips; ++c)
            EXPECT_EQ(yesRows(grid, c).size(), titleCount(grid, c)) << "column " << c;
    }
    ScriptedMessages messages;
};

} // namespace

// Each case is traced from word to cells, through the clicks, and back to a word. In "a
// combination built up", 512 shows UseSet; clicking SkipFail replaces it, SuppressWarn joins it,
// and OK gives 2 + 0x80 = 0x82. Switching off the last choice returns the row to UseSet instead of
// leaving it empty.
TEST_F(IndividualEditConfig, DoubleClicksKeepOneChoicePerRowAndOkGivesItsWord)
{
    struct Case {
        const char *name;
        int word;
        QList<int> shownBefore;
        QList<int> clicks;
        QList<int> shownAfter;
        int wordAfter;
    } cases[] = {
        {"three combined options", 0x83, {SkipEmpty, SkipFail, SuppressWarn}, {}, {SkipEmpty, SkipFail, SuppressWarn}, 0x83},
        {"no skips, then skip empty", 0, {NoSkips}, {SkipEmpty}, {SkipEmpty}, 1},
        {"the only choice toggled off", 8, {Suppress}, {Suppress}, {UseSet}, 512},
        {"the set's options over two skips", 3, {SkipEmpty, SkipFail}, {UseSet}, {UseSet}, 512},
        {"no skips over combined options", 0x81, {SkipEmpty, SuppressWarn}, {NoSkips}, {NoSkips}, 0},
        {"suppress stands alone", 2, {SkipFail}, {Suppress}, {Suppress}, 8},
        {"a combination built up", 512, {UseSet}, {SkipFail, SuppressWarn}, {SkipFail, SuppressWarn}, 0x82},
        {"one of a combination off", 0x83, {SkipEmpty, SkipFail, SuppressWarn}, {SkipFail}, {SkipEmpty, SuppressWarn}, 0x81},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the flag are set anew for every case, because OK writes into EditList and a
        // double click leaves Changed set.
        giveEdits(c.word);
        CurrentConfig.Changed = false;
        frmEdSetCnfg window;
        window.show();
        EditGrid &grid = *window.findChild<EditGrid *>("grdEdSet");
        // One title row and three edits.
        ASSERT_EQ(4, grid.Rows());
        EXPECT_EQ(EditList[2].EditName, grid.TextMatrix(2, 0));
        EXPECT_EQ(c.shownBefore, yesColumns(grid, 2));
        expectTotalsMatchCells(grid);
        for (int col : c.clicks) {
            doubleClickCell(grid, 2, col);
            expectTotalsMatchCells(grid);
        }
        EXPECT_EQ(c.shownAfter, yesColumns(grid, 2));
        // Checked before OK is pressed: the double clicks themselves set Changed, and merely
        // opening the window does not.
        EXPECT_EQ(!c.clicks.isEmpty(), CurrentConfig.Changed);
        window.findChild<QPushButton *>("cmdOk")->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(c.wordAfter, EditList[2].OptionWord);
        EXPECT_EQ(512, EditList[1].OptionWord);
        EXPECT_EQ(512, EditList[3].OptionWord);
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}

TEST_F(IndividualEditConfig, TitlesCountTheChoicesAndTheHeaderNamesTheRunFlags)
{
    giveEdits(0x83);
    EditList[3].OptionWord = 0;
    CurrentConfig.RunFlags = 0x81;
    frmEdSetCnfg window;
    window.show();
    EditGrid &grid = *window.findChild<EditGrid *>("grdEdSet");
    // The -1 only fills index 0, as the columns start at 1. The words 512, 0x83 and 0 give one row
    // for UseSet, one each for SkipEmpty, SkipFail and SuppressWarn, one for NoSkips, and none for
    // Suppress.
    const int expected[] = {-1, 1, 0, 1, 1, 1, 1};
    for (int c = UseSet; c <= NoSkips; ++c)
        EXPECT_EQ(expected[c], titleCount(grid, c)) << "column " << c;
    EXPECT_TRUE(grid.TextMatrix(0, UseSet).startsWith(TextByNumber(872) + "\n" + TextByNumber(256)));
    EXPECT_EQ("Individual Edit Configuration", window.windowTitle());
    // RunFlags uses the same bits as the option words: 0x81 is 1 + 0x80, named SKIPEMPTY and
    // SUPPRESSWARN. With no flags, the second window must leave that part out.
    EXPECT_EQ(TextByNumber(862) + " NAACCR 11 Edits (3" + TextByNumber(864) + "\n" + TextByNumber(868)
                  + " SKIPEMPTY SUPPRESSWARN \n" + TextByNumber(271),
              window.findChild<QLabel *>("pnlESRslt")->text());

    CurrentConfig.RunFlags = 0;
    frmEdSetCnfg plain;
    plain.show();
    EXPECT_FALSE(plain.findChild<QLabel *>("pnlESRslt")->text().contains(TextByNumber(868)));
}

// The totals row's title reads in the language, as in the edit activity
// review window.
TEST_F(IndividualEditConfig, TheColumnTotalsTitleReadsInTheLanguage)
{
    for (const int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        TextLanguage = language;
        giveEdits(512);
        frmEdSetCnfg window;
        window.show();
        const QString title = window.findChild<EditGrid *>("grdEdSet")->TextMatrix(0, 0);
        EXPECT_TRUE(title.endsWith(TextByNumber(938))) << title.toStdString();
        // The English words must be missing in the other language; otherwise a title that ignores
        // TextLanguage could go unnoticed.
        EXPECT_EQ(language == 1033, title.contains("Column Totals"));
    }
}

// The clicks change only the grid, and the words are written on OK, so Cancel has nothing to
// restore. Changed was already set by the clicks and is not taken back.
TEST_F(IndividualEditConfig, CancelKeepsTheWordsButCountsAsAChange)
{
    giveEdits(0x83);
    CurrentConfig.Changed = false;
    frmEdSetCnfg window;
    window.show();
    EditGrid &grid = *window.findChild<EditGrid *>("grdEdSet");
    doubleClickCell(grid, 2, Suppress);
    doubleClickCell(grid, 1, NoSkips);
    window.findChild<QPushButton *>("cmdClose")->click();
    EXPECT_EQ(512, EditList[1].OptionWord);
    EXPECT_EQ(0x83, EditList[2].OptionWord);
    EXPECT_TRUE(CurrentConfig.Changed);
}

// A word with no option the window knows shows no "Yes"; OK says so and
// gives the edit the set's options.
TEST_F(IndividualEditConfig, ARowWithoutAChoiceFallsBackToTheSetsOptions)
{
    // 0x40 contains none of the known option bits and is not 0 either, so not even NoSkips is
    // shown.
    giveEdits(0x40);
    frmEdSetCnfg window;
    window.show();
    EXPECT_TRUE(yesColumns(*window.findChild<EditGrid *>("grdEdSet"), 2).isEmpty());
    window.findChild<QPushButton *>("cmdOk")->click();
    EXPECT_EQ(512, EditList[2].OptionWord);
    ASSERT_EQ(1, messages.shown().size());
    // EditName goes in with its padding, so the expected text has the blanks before its last part.
    EXPECT_EQ(TextByNumber(859) + " " + EditList[2].EditName + TextByNumber(860), messages.shown()[0].text);
    EXPECT_EQ(TextByNumber(861), messages.shown()[0].title);
    EXPECT_EQ(MsgStyle::Information, messages.shown()[0].icon());
}

// With the engine: an edit suppressed in the window, once the options are
// applied, raises nothing in the next record run.
TEST_F(BridgeFixture, AnEditSuppressedInTheIndividualWindowStaysQuiet)
{
    startEngine();
    putAbstract({{220, "7"}});
    assignProject({});
    subsystems::validation().LoadAbstractIntoEngine(0);
    subsystems::validation().RunRecordEdits(false);
    // Without this message in the first run, its absence after the change would prove nothing.
    ASSERT_TRUE(messageEditNames().contains("Sex (NAACCR)"));
    const int before = EditErrorCount;

    frmEdSetCnfg window;
    window.show();
    EditGrid &grid = *window.findChild<EditGrid *>("grdEdSet");
    const int row = rowNamed(grid, "Sex (NAACCR)");
    // Row 0 holds the titles. Stopping here keeps a name that was not found from being used as a
    // row to click and as an index into EditList.
    ASSERT_GT(row, 0);
    doubleClickCell(grid, row, Suppress);
    window.findChild<QPushButton *>("cmdOk")->click();
    EXPECT_EQ(8, EditList[row].OptionWord);
    // OK only stores the word 8 in EditList; this call has to come before the next run for the
    // suppression to take effect there.
    UpdateAll();

    subsystems::validation().RunRecordEdits(false);
    EXPECT_FALSE(messageEditNames().contains("Sex (NAACCR)")) << messageEditNames().join(", ").toStdString();
    // Exactly one error fewer: the other edits must still report as they did before.
    EXPECT_EQ(before - 1, EditErrorCount);
}
