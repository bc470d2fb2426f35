// The schema table viewer on the recording fake: columns and headers from
// the pattern, rows, notes and footnotes with bullets, picking plain codes,
// range rows and version-1 fields, and the message when no schema fits.
#include "StagingFixture.h"

#include "CsSchemaTable.h"
#include "LookupsRoom.h"
#include "MlStringModule.h"
#include "frmCollabLookup.h"

#include "ProgramState.h"
#include "VisualRoutines.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

// Gives null when the form is not loaded, which the tests use to check that no window was opened.
frmCollabLookup *viewer() { return qobject_cast<frmCollabLookup *>(FindLoadedForm("frmCollabLookup")); }

// Needs a header item in every column, since Qt returns null for a column that has none.
QStringList headers(QTableWidget *grid)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << grid->horizontalHeaderItem(c)->text();
    return out;
}

} // namespace

// Drives the viewer with canned answers: results holds the numbers the library calls return, texts
// the strings, and calls records each request with its arguments. SetUp describes one complete
// table, and a test then overrides just the answers it is about before it opens the window.
class CsSchemaViewer : public StagingFixture
{
protected:
    void SetUp() override
    {
        StagingFixture::SetUp();
        calls.results["CStage_VB_get_schema_number"] = 17;
        calls.results["CStage_VB_get_number_of_rows"] = 12;
        // The pattern counts the columns from left to right: code columns, description columns,
        // further code columns. Here that is one code, one description and three codes.
        calls.texts["CStage_VB_get_table_pattern"] = "1-1-3";
        // The outer blanks must be trimmed and the inner line break kept, as the break decides the
        // row's height.
        calls.texts["CStage_VB_get_description_string"] = "  Tumor confined\nto the breast  ";
        calls.texts["CStage_VB_get_code_string"] = "100";
        calls.texts["CStage_VB_get_table_title"] = "Breast";
        calls.texts["CStage_VB_get_table_subtitle"] = "CS Extension";
    }
    void TearDown() override
    {
        // The window goes before the base class clears the state it was opened on. Deleting null
        // does nothing, so tests that opened no window need no special care.
        delete viewer();
        StagingFixture::TearDown();
    }
    // Shows the table for a field of that item.
    frmCollabLookup *show(int itemNo, int table = 2)
    {
        // The field is made current before the table opens, because the item decides which form of
        // a picked code is stored.
        selectField(itemNo);
        ShowCsSchemaTable("C509", "8500", table);
        // Lets the pending show and layout events run, so that positions and visibility can be
        // checked at once.
        QCoreApplication::processEvents();
        return viewer();
    }
};

// The library numbers its code columns without counting the description. With pattern 1-1-3 grid
// columns 0, 2, 3 and 4 therefore ask for codes 1, 2, 3 and 4; with 0-1-2 grid columns 1 and 2 ask
// for codes 1 and 2.
TEST_F(CsSchemaViewer, ThePatternGivesTheColumnsAndTheLibraryColumnsTheirCodes)
{
    frmCollabLookup *window = show(2810);
    ASSERT_NE(window, nullptr);
    QTableWidget *grid = window->grid();
    EXPECT_EQ(headers(grid), (QStringList{"CODE", "DESCRIPTION", "CODE", "CODE", "CODE"}));
    EXPECT_EQ(grid->rowCount() + 1, 13) << "12 rows and the header row";
    // Keeping the calls whose third number is 1 limits the record to one row, so each column
    // number appears once.
    QList<int> columns;
    for (const auto &call : calls.calls)
        if (call.name == "CStage_VB_get_code_string" && call.numbers[2] == 1)
            columns << call.numbers[3];
    EXPECT_EQ(columns, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(grid->item(0, 1)->text(), "Tumor confined\nto the breast");
    // At 15 twips to the pixel, 3000 twips make 200 pixels.
    EXPECT_EQ(grid->columnWidth(1), 200) << "3000 twips";
    // Two lines plus a tenth, cut to whole pixels: a line spacing of 16 asks for at least 35, from
    // 35.2.
    const int line = QFontMetrics(grid->font()).lineSpacing();
    EXPECT_GE(grid->rowHeight(0), int(std::floor(2 * line * 1.1))) << "two lines";
    EXPECT_EQ(window->windowTitle(), "Collaborative Stage Lookup");
    EXPECT_EQ(window->findChild<QLabel *>("lblSchema")->text(), "Breast");
    EXPECT_EQ(window->findChild<QLabel *>("lblTable")->text(), "CS Extension");
    // The first row is selected on opening, so Enter works without a click.
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, QModelIndex()));

    calls.texts["CStage_VB_get_table_pattern"] = "0-1-2";
    // Without this the requests of the first fill would be counted again in the second list.
    calls.calls.clear();
    window = show(2810);
    EXPECT_EQ(headers(window->grid()), (QStringList{"DESCRIPTION", "CODE", "CODE"}));
    columns.clear();
    for (const auto &call : calls.calls)
        if (call.name == "CStage_VB_get_code_string" && call.numbers[2] == 1)
            columns << call.numbers[3];
    EXPECT_EQ(columns, (QList<int>{1, 2}));
}

TEST_F(CsSchemaViewer, NotesStandAboveTheGridAndFootnotesBelowItWithTheirBullets)
{
    calls.results["CStage_VB_get_number_of_notes"] = 0;
    calls.results["CStage_VB_get_number_of_footnotes"] = 3;
    calls.texts["CStage_VB_get_table_footnote"] = "A footnote";
    frmCollabLookup *window = show(2800, 1);
    ASSERT_NE(window, nullptr);
    // The first note label exists even when the table has no notes. It is hidden but still sets
    // the grid's position, 10 pixels below its lower edge.
    const QLabel *hidden = window->notes().first();
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(window->grid()->y(), hidden->y() + hidden->height() + 10) << "no notes";
    const QList<QLabel *> footnotes = window->footnotes();
    ASSERT_EQ(footnotes.size(), 3);
    EXPECT_EQ(footnotes[0]->y(), window->grid()->y() + window->grid()->height() + 10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(footnotes[i]->isVisible());
        // The first footnote keeps a gap of 10 to the grid; the following ones stand directly
        // below each other.
        if (i > 0) {
            EXPECT_EQ(footnotes[i]->y(), footnotes[i - 1]->y() + footnotes[i - 1]->height());
        }
        // With no notes the bullet index equals the footnote index. Notes have bullets of their
        // own, as the count of four after the second fill shows.
        const QLabel *bullet = window->bullets().at(i);
        EXPECT_TRUE(bullet->isVisible());
        EXPECT_EQ(bullet->y(), footnotes[i]->y() + 5);
        EXPECT_EQ(bullet->x(), 30);
    }

    // A second fill replaces what the first made.
    calls.results["CStage_VB_get_number_of_notes"] = 3;
    calls.results["CStage_VB_get_number_of_footnotes"] = 1;
    calls.texts["CStage_VB_get_table_note"] = "A note";
    window = show(2800, 1);
    EXPECT_EQ(window->notes().size(), 3);
    // The list keeps the design's two labels even for one footnote, so its size is not the number
    // of footnotes shown. That number is in m_iFootnotes, and the spare label must be hidden.
    EXPECT_EQ(window->footnotes().size(), 2) << "the design's two elements";
    EXPECT_EQ(window->m_iFootnotes, 1);
    EXPECT_FALSE(window->footnotes().at(1)->isVisible());
    // Three notes and one footnote make four bullets; those of the first fill must be gone.
    EXPECT_EQ(window->bullets().size(), 4);
    const QLabel *last = window->notes().at(2);
    EXPECT_EQ(window->notes().at(1)->y(), window->notes().at(0)->y() + window->notes().at(0)->height() + 5);
    EXPECT_EQ(window->grid()->y(), last->y() + last->height() + 10);
}

TEST_F(CsSchemaViewer, ARangeRowTakesAnAnswerBetweenItsEndsAsText)
{
    calls.texts["CStage_VB_get_code_string"] = "001-988";
    // "5" lies between "001" and "988" as text and is stored as typed, without padding. "990" lies
    // above the upper end, so the question is put again, and "0010" then passes with its zeros. An
    // empty answer ends the questions after one box and empties the value.
    const struct {
        QStringList answers;
        QString taken;
    } cases[] = {{{"5"}, "5"}, {{"990", "0010"}, "0010"}, {{""}, ""}};
    for (const auto &c : cases) {
        frmCollabLookup *window = show(2800, 1);
        ASSERT_NE(window, nullptr);
        messages.clear();
        for (const QString &answer : c.answers)
            messages.input(answer);
        grid.calls.clear();
        // This grid is the fixture's recorder of the entry grid, while window->grid() is the table
        // on screen. The start value "x" makes a missing write visible, above all in the case that
        // expects an empty value.
        grid.value = "x";
        QTest::keyClick(window->grid(), Qt::Key_Return);
        EXPECT_EQ(messages.shown().size(), c.answers.size()) << c.taken.toStdString();
        EXPECT_EQ(messages.shown().first().text, "Please select a value in the range 001-988");
        EXPECT_EQ(messages.shown().first().title, "Tavrin");
        EXPECT_EQ(grid.value, c.taken);
        EXPECT_EQ(grid.count("ok"), 1) << "Enter accepts the range answer once";
        EXPECT_FALSE(window->isVisible());
        // Accepting merely hides the window, so it is deleted here to let the next case start with
        // a new one.
        delete window;
    }
}

TEST_F(CsSchemaViewer, ExtensionAndNodesTakeTheirVersionOneCodes)
{
    // Items 2810 and 2830 store two digits: 100 becomes 10, 999 becomes 99 and 888 becomes 88.
    // Code 105 has no such form and is refused. Items 2800 and 2880 take the three digits
    // unchanged, even for 105 and 888.
    const struct {
        int item;
        const char *shown;
        const char *taken; // nullptr: refused
    } cases[] = {{2810, "100", "10"}, {2830, "999", "99"}, {2830, "888", "88"}, {2810, "105", nullptr},
                 {2800, "105", "105"}, {2880, "888", "888"}};
    for (const auto &c : cases) {
        calls.texts["CStage_VB_get_code_string"] = c.shown;
        frmCollabLookup *window = show(c.item);
        ASSERT_NE(window, nullptr);
        messages.clear();
        grid.calls.clear();
        grid.value = "before";
        QTest::keyClick(window->grid(), Qt::Key_Return);
        if (c.taken) {
            EXPECT_EQ(grid.value, c.taken) << c.item << " " << c.shown;
            EXPECT_EQ(grid.count("ok"), 1);
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            // A refusal leaves the old value, presses no OK and keeps the window open, so another
            // row can be picked.
            EXPECT_EQ(grid.value, "before") << c.shown;
            EXPECT_EQ(grid.count("ok"), 0) << "nothing to accept";
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown().first().text, TextByNumber(2233).arg(c.shown).arg(c.item));
            EXPECT_TRUE(window->isVisible());
        }
        delete viewer();
    }
}

TEST_F(CsSchemaViewer, NoSchemaGivesTheMessageWithBothCodesAndNoWindow)
{
    // A schema number of -1 means that none fits. The viewer must stop there: no window is made
    // and the number of rows is not requested.
    calls.results["CStage_VB_get_schema_number"] = -1;
    EXPECT_EQ(show(2810), nullptr);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, "No CS schema is defined for this site and histology; PSite = C509 "
                                             "Histology = 8500 Make sure these codes are valid.");
    EXPECT_EQ(callsOfName(calls, "CStage_VB_get_number_of_rows"), 0);
}

TEST_F(CsSchemaViewer, F4OnAStagingFieldWithoutSiteOrHistologyOpensNothingAndSaysWhy)
{
    // One missing code is enough to stop the lookup; here the site is filled and the histology
    // empty. OpenFieldLookup still returns true, because the field does have a lookup and the
    // message has answered the key.
    selectField(2830);
    CurrentLayout->setFieldvalue(IdxPrimarySite, "C509");
    CurrentLayout->setFieldvalue(IdxHistologyIcdO3, "");
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    EXPECT_EQ(viewer(), nullptr);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text,
              "Cannot get the lookup since either Primary Site or Histology Type or both are missing.");
    EXPECT_EQ(callsOfName(calls, "CStage_VB_get_number_of_rows"), 0);
}

TEST_F(CsSchemaViewer, F4OnAStagingFieldOpensItsTableAndResizingKeepsTheBarsOnTheEdges)
{
    selectField(2830);
    CurrentLayout->setFieldvalue(IdxPrimarySite, "C509");
    CurrentLayout->setFieldvalue(IdxHistologyIcdO3, "8500");
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    frmCollabLookup *window = viewer();
    ASSERT_NE(window, nullptr);
    // Other library calls may come before or after, so the record is searched for one request with
    // exactly these arguments: schema 17 from SetUp and table 4 for item 2830.
    bool asked = false;
    for (const auto &call : calls.calls)
        asked |= call.name == "CStage_VB_get_number_of_rows" && call.numbers == QList<int32_t>{17, 4};
    EXPECT_TRUE(asked) << "COLLABLOOKUP(4) asks table 4 of the schema";

    // The second size changes both width and height, so bars left at their old place would fail.
    // The viewport must fill just what the two bars leave free.
    for (const QSize size : {QSize(500, 400), QSize(700, 900)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        const QRect inner = window->contentsRect();
        EXPECT_EQ(window->verticalBar()->geometry().right(), inner.right());
        EXPECT_EQ(window->horizontalBar()->geometry().bottom(), inner.bottom());
        EXPECT_EQ(window->viewport()->width(), inner.width() - window->verticalBar()->width());
        EXPECT_EQ(window->viewport()->height(), inner.height() - window->horizontalBar()->height());
    }
    // A bar's value is the number of pixels by which the panel moves up or left, hence the minus
    // sign. QScrollBar limits a value to its range, so the ranges must reach 120 and 30 at the
    // last size set above.
    window->verticalBar()->setValue(120);
    EXPECT_EQ(window->panel()->y(), -120);
    window->horizontalBar()->setValue(30);
    EXPECT_EQ(window->panel()->x(), -30);
}
