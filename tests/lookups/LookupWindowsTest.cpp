// The pick-list windows driven as a registrar does, on the shipped tables:
// F4 on a field, typing, Enter, the close box, sorting, the surgery table.
#include "LookupFixture.h"

#include "LookupsRoom.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SurgeryCodeTable.h"
#include "VisualRoutines.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// The windows and databases are shared by the tests of this suite, so a test sets the field, the
// sort direction or the table it depends on and does not rely on a fresh start.
class LookupWindowsTest : public ShippedDataFixture
{
protected:
    LookupWindow *single(const char *name) { return RoomLookups().forms().single(name); }
    // Emits the header's signal directly, which runs the connected sorting without needing the
    // position of a section on screen.
    static void clickHeader(LookupWindow *window, int column)
    {
        emit window->findChild<QTableWidget *>("grdList")->horizontalHeader()->sectionClicked(column);
    }
    // Sends the keys one by one, so the search runs after each character as it does for a user;
    // setText would make a single change of it.
    static void type(LookupWindow *window, const QString &text)
    {
        QTest::keyClicks(window->findChild<QLineEdit *>("txtSearch"), text);
    }
};

TEST_F(LookupWindowsTest, F4OnIcdO2HistologyTypingAndEnterAcceptOnce)
{
    selectField(420);
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    LookupWindow *window = single("frmHistology2");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), TextByNumber(1624));
    // Data rows count from 1 up to and including dataRows().
    const int all = window->dataRows();
    EXPECT_GT(all, 1000);
    EXPECT_EQ(entry.value, window->code(1).left(4)) << "showing puts the first row's code in the value box";

    // Opening the window has already written to the entry screen; clearing leaves just the effects
    // of typing.
    entry.calls.clear();
    type(window, "850");
    const int row = window->currentDataRow();
    EXPECT_TRUE(window->code(row).startsWith("850")) << window->code(row).toStdString();
    // The search must stop at the first match in list order, so no earlier row may begin with the
    // typed text in its code or its description.
    for (int earlier = 1; earlier < row; ++earlier)
        EXPECT_FALSE(window->code(earlier).startsWith("850") || window->description(earlier).startsWith("850"));
    EXPECT_EQ(entry.value.size(), 4);
    EXPECT_EQ(entry.value, window->code(row).left(4));

    entry.calls.clear();
    QTest::keyClick(window->findChild<QLineEdit *>("txtSearch"), Qt::Key_Return);
    // The whole record is compared, not just the number of "ok" entries: the code was already
    // handed over while typing, and Enter must not send it a second time.
    EXPECT_EQ(entry.calls, QStringList{"ok"}) << "Enter stores through OK once, so the screen moves one field";
}

TEST_F(LookupWindowsTest, TheCloseBoxHidesAndTheNextF4RefillsWithAnEmptySearchBox)
{
    selectField(522);
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    LookupWindow *window = single("frmHistology3");
    ASSERT_NE(window, nullptr);
    const int all = window->dataRows();
    auto *text = window->findChild<QLineEdit *>("txtSearch");
    // Text set without key presses is followed by the search button, which narrows the list
    // instead of moving within it. The row count falling below the full one proves that, and the
    // empty message list shows that something was found.
    text->setText("lobular carcinoma");
    window->findChild<QPushButton *>("cmdSearch")->click();
    ASSERT_TRUE(messages.shown().isEmpty());
    ASSERT_LT(window->dataRows(), all);
    for (int row = 1; row <= window->dataRows(); ++row)
        EXPECT_TRUE(window->code(row).contains('/')) << "item 522 lists code/behaviour";

    window->close();
    EXPECT_FALSE(window->isVisible());
    // The same pointer comes back after closing, so the later F4 has to reset the search text and
    // the rows itself.
    EXPECT_EQ(RoomLookups().forms().single("frmHistology3"), window) << "hidden, not unloaded";

    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(window->dataRows(), all);

    RoomLookups().HideLookupForms();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(LookupWindowsTest, OneSortToggleServesEveryWindow)
{
    // The toggle is shared and may hold any value from an earlier test. Starting from false makes
    // the first click sort ascending.
    LookupWindow::sortedAscending() = false;
    selectField(420);
    RoomLookups().OpenFieldLookup();
    LookupWindow *histology = single("frmHistology2");
    clickHeader(histology, 1);
    EXPECT_TRUE(LookupWindow::sortedAscending());
    // Neighbouring rows are compared at every 97th place, rows 1 and 2, then 98 and 99, which
    // samples the long list cheaply.
    for (int row = 2; row <= histology->dataRows(); row += 97)
        EXPECT_LE(histology->code(row - 1), histology->code(row));

    selectField(400);
    RoomLookups().OpenFieldLookup();
    LookupWindow *sites = single("frmPSites");
    clickHeader(sites, 1);
    // The histology click left the toggle true, so this click turns it to false although the site
    // window was not sorted before.
    EXPECT_FALSE(LookupWindow::sortedAscending()) << "the first click in another window sorts descending";
    EXPECT_EQ(sites->code(1), "C809");
    // Sorting also makes the new first row current and hands its code to the entry screen.
    EXPECT_EQ(sites->currentDataRow(), 1);
    EXPECT_EQ(entry.value, "C809");
}

TEST_F(LookupWindowsTest, GenericWindowsAreKeptByItemAndShareByTable)
{
    selectField(1940);
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    // The key is the item number as text, while HasGenericLookup below finds the same window by
    // its table name, in any case of letters.
    LookupWindow *death = RoomLookups().forms().generic("1940");
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->objectName(), "frmGridLookup");
    EXPECT_EQ(death->tableName(), "place_deathtab");
    EXPECT_EQ(death->windowTitle(), CurrentLayout->FieldDescription(CurFieldIndex));
    EXPECT_TRUE(RoomLookups().HasGenericLookup("PLACE_DEATHTAB"));
    // A second F4 on the same field must reuse the window, so the count may not grow.
    const int windows = RoomLookups().forms().genericCount();
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    EXPECT_EQ(RoomLookups().forms().genericCount(), windows);

    selectField(250);
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    LookupWindow *birth = RoomLookups().forms().generic("250");
    ASSERT_NE(birth, nullptr);
    // Birthplace and place of death belong to different items and therefore get separate windows.
    EXPECT_NE(birth, death);
    EXPECT_GT(birth->dataRows(), 100);
    type(birth, "999");
    EXPECT_EQ(entry.value, "999");
}

TEST_F(LookupWindowsTest, F4OnSurgeryShowsTheTableOfTheSiteOrSaysWhyNot)
{
    selectField(1290);
    // Three sites go through the three outcomes: an empty one gives the message on missing codes,
    // C800 the message that no table applies, and C509 opens the table. The messages are not
    // cleared between them, so the expected count rises from 1 to 2.
    CurrentLayout->setFieldvalue(IdxPrimarySite, "");
    CurrentLayout->setFieldvalue(IdxHistologyIcdO3, "8500");
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().first().text.contains("Primary Site or Histology"));
    // After the message the focus goes back to the value box, so typing can continue there.
    EXPECT_EQ(entry.calls.last(), "focus");
    EXPECT_FALSE(IsFormLoaded("frmCollabLookup"));

    CurrentLayout->setFieldvalue(IdxPrimarySite, "C800");
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown().last().text, TextByNumber(2032));
    EXPECT_FALSE(IsFormLoaded("frmCollabLookup"));

    CurrentLayout->setFieldvalue(IdxPrimarySite, "C509");
    ASSERT_TRUE(RoomLookups().OpenFieldLookup());
    auto *window = qobject_cast<frmCollabLookup *>(FindLoadedForm("frmCollabLookup"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), TextByNumber(2031));
    EXPECT_EQ(window->findChild<QLabel *>("lblTable")->text(), "Surgery of Primary Site: Breast");
    // The expected number is read from the shipped table, which also holds title and note rows;
    // rows of type 4 are the codes.
    EXPECT_EQ(window->grid()->rowCount(),
              CatvalsConnection.scalar("SELECT COUNT(*) FROM Surgery_BREAST WHERE rowtype = 4").toInt());
    EXPECT_EQ(window->grid()->item(0, 0)->text(), "00");
    // Removed so that a later test which looks for this form does not find the old window.
    delete window;
}

TEST_F(LookupWindowsTest, ASurgeryTableWithTwoNotesAndAFootnote)
{
    CatvalsConnection.Execute("CREATE TABLE Surgery_Fixture (value VARCHAR(15), label VARCHAR(255), rowtype SMALLINT, "
                              "orderno SMALLINT)");
    // The rows are out of order on purpose, so the display must sort them by orderno within their
    // kind. Type 1 is the title, 2 a note, 3 a footnote and 4 a code; type 7 must not appear
    // anywhere.
    CatvalsConnection.Execute("INSERT INTO Surgery_Fixture VALUES "
                              "('20', 'Second code', 4, 2), ('10', 'First code\nsecond line', 4, 1), "
                              "(NULL, 'Footnote', 3, 1), (NULL, 'Note two', 2, 2), (NULL, 'Note one', 2, 1), "
                              "(NULL, 'Fixture table', 1, 1), (NULL, 'Other kind', 7, 1), (NULL, 'Null code', 4, 3)");
    selectField(1290);
    // Called directly with the table's name, which passes by the choice of a table from site and
    // histology. The current field is still needed, as its description is shown in lblSchema.
    ShowSurgeryCodeTable("Surgery_Fixture");
    auto *window = qobject_cast<frmCollabLookup *>(FindLoadedForm("frmCollabLookup"));
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->findChild<QLabel *>("lblSchema")->text(), CurrentLayout->FieldDescription(CurFieldIndex));
    // Notes come first and footnotes after them in one list, and here the footnote stands above
    // the grid too. Only the bold font sets the notes apart from it.
    const QList<QLabel *> notes = window->noteLabels();
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[0]->text(), "Note one");
    EXPECT_EQ(notes[1]->text(), "Note two");
    EXPECT_EQ(notes[2]->text(), "Footnote");
    EXPECT_TRUE(notes[0]->font().bold());
    EXPECT_TRUE(notes[1]->font().bold());
    EXPECT_FALSE(notes[2]->font().bold());
    EXPECT_LT(notes[0]->y(), notes[1]->y());
    EXPECT_LT(notes[1]->y(), notes[2]->y());
    EXPECT_GT(window->grid()->y(), notes[2]->y() + notes[2]->height()) << "the grid stands below the third label";

    QTableWidget *grid = window->grid();
    ASSERT_EQ(grid->rowCount(), 3) << "code rows only";
    EXPECT_EQ(grid->item(0, 0)->text(), "10");
    EXPECT_EQ(grid->item(2, 0)->text(), "") << "a Null code shows empty";
    // The two pixels allow for the frame counted once in a double row: if a single row has 20
    // pixels, 38 are enough.
    EXPECT_GE(grid->rowHeight(0), 2 * grid->rowHeight(1) - 2) << "a line feed makes two lines";

    entry.calls.clear();
    // Grid rows count from 0, so this is the second code. Moving to it already writes the code,
    // and Enter then adds just the OK.
    grid->setCurrentCell(1, 0);
    EXPECT_EQ(entry.value, "20");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(entry.calls.count("ok"), 1);
    EXPECT_FALSE(window->isVisible()) << "accepting closes the window";
    delete window;
}
