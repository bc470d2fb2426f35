// The export log window over a data folder with four logged exports: the
// listing by date range, case id, both and all; the chosen export's ids,
// type, marks and re-run selection; refused stored selections; the reprint.
#include "ExchangeFixture.h"

#include "ExportLogRows.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportPreviews.h"
#include "ReportsRoom.h"
#include "frmExportLog.h"

#include <QDir>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

// Drives the export log window through its own boxes, buttons and grids against a real database.
// SetUp stores four abstracts and four exports, which get the numbers 1 to 4 and so stand in grid
// rows 0 to 3 after Show All. A test opens a window, lists exports, chooses a row and then reads
// what the labels, the type list and the re-run grid show. Messages are recorded rather than
// answered and pile up until cleared, so tests clear them before counting again.
class ExportLogWindowTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        useLanguage(1033);
        // Abstract 15 fills nearly every grid column, while 51 leaves most of them out and has a
        // date of zeros. Their names sort against their ids, ADAMS (51) before BROWN (15), which
        // makes the stored order visible.
        storeAbstract(15, {{"Completed", 1}, {"NAMEX", "BROWN"}, {"RepHosp", "0000000001"}, {"AccNumHosp", "200300015"},
                           {"SeqNumHosp", "00"}, {"MedRecNum", "M15"}, {"PSite", "C509"}, {"DXDATE", "20030512"},
                           {"Date1stCont", "20030501"}, {"DateOffloaded", "2003-05-10 14:03:22"}});
        storeAbstract(51, {{"Completed", 1}, {"NAMEX", "ADAMS"}, {"DXDATE", "00000000"},
                           {"DateOffloaded", "2003-05-10 14:03:22"}});
        storeAbstract(5, {{"Completed", 1}, {"NAMEX", "CLARK"}});
        storeAbstract(7, {{"Completed", 1}, {"NAMEX", "DAVIS"}});
        addExport("2003-05-10", 0, "9", 2, "[15] [51] ", reportQuery("WHERE ABSREFID IN (15, 51) ORDER BY Namex"));
        // Abstract 6 has gone since: the selection finds fewer than logged.
        addExport("2003-12-01", -1, "12", 3, "[5] [6] [7] ", reportQuery("WHERE ABSREFID IN (5, 6, 7) ORDER BY Namex"));
        // An export with neither a type nor a stored selection: it can be listed and chosen, but
        // there is nothing to run again.
        addExport("2004-01-15", 1, "", 1, "[7] ", QVariant());
        // Every abstract matches now: only the first ABSCOUNT are shown.
        addExport("2004-02-01", 1, "6", 1, "[15] ", reportQuery("ORDER BY Namex"));
    }
    void TearDown() override
    {
        // The window goes first, so that it never outlives what the base fixture set up.
        window.reset();
        ExchangeFixture::TearDown();
    }

    // A stored selection as the export command leaves it: the report's
    // display dates before the abstracts' own columns.
    static QString reportQuery(const QString &rest)
    {
        // The caller supplies both the condition and the order, so passing only an ORDER BY
        // selects every abstract. For 20030512 the first expression gives 05/12/2003.
        return "SELECT (substr(DxDate, 5, 2) || '/' || substr(DxDate, 7, 2) || '/' || substr(DxDate, 1, 4)) AS D_DxDate, "
               "'' AS D_Date1stCont, '' AS D_DtCaseComp, * FROM ABSTRACTS " + rest;
    }
    void addExport(const QString &date, int marked, const QString &type, int absCount, const QString &regIds,
                   const QVariant &sql)
    {
        // The values are bound as parameters, so a selection text that contains quotes needs no
        // escaping. The file name is built from the date, which lets the print test recognise the
        // export by its report header.
        RegistryConnection.Execute("INSERT INTO EXPORTLOG (DATEEXPORTED, MARKED, TYPE, ABSCOUNT, AUTHID, FILENAME, REGIDS, "
                                   "SQLTEXT) VALUES (?, ?, ?, ?, 'ABC', ?, ?, ?)",
                                   {date, marked, type, absCount, "/exports/file-" + date + ".txt", regIds, sql});
    }
    frmExportLog &open()
    {
        // The new window is built before the assignment destroys the previous one, so references
        // from an earlier call are no longer valid afterwards.
        window = std::make_unique<frmExportLog>();
        return *window;
    }
    void dates(const char *from, const char *to)
    {
        // setText() emits neither textEdited nor editingFinished, so this fills the boxes without
        // acting like a user who leaves them. The test of leaving a box uses keys and focus
        // instead.
        window->mskFrom->setText(from);
        window->mskTo->setText(to);
    }
    // The export numbers in the log grid.
    QStringList listed() const
    {
        QStringList ids;
        for (int r = 0; r < window->grdLog->rowCount(); ++r)
            if (const auto *cell = window->grdLog->item(r, 0))
                ids << cell->text();
        return ids;
    }
    QStringList caseRow(int row) const
    {
        QStringList cells;
        // The re-run grid is a view over a model and has no items of its own, so its texts are
        // read through the model's indexes.
        const QAbstractItemModel *grid = window->txtLog1->model();
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->index(row, c).data().toString();
        return cells;
    }
    // Qt reports a change only when the current cell really moves, so choosing the row that is
    // already current does nothing.
    void choose(int row) { window->grdLog->setCurrentCell(row, 1); }
    QString chosenType() const
    {
        const auto *item = window->lstType->currentItem();
        // A list can keep a current item after its selection is cleared, so the item counts as
        // chosen only when it is selected too.
        return item && item->isSelected() ? item->text() : QString();
    }

    std::unique_ptr<frmExportLog> window;
};

TEST_F(ExportLogWindowTest, SelectListsByDateRangeCaseIdOrBoth)
{
    // The first range covers exports 2 (2003-12-01) and 3 (2004-01-15) and ends before export 4
    // (2004-02-01). Adding id 5 leaves only export 2, because 3 holds "[7] ". An unfilled mask and
    // an empty string both mean that no date was given.
    const struct {
        const char *name;
        const char *from, *to, *id;
        QStringList found;
    } cases[] = {
        // As display text 12/01/2003 would sort after 01/31/2004.
        {"a range over the turn of the year", "11/15/2003", "01/31/2004", "", {"2", "3"}},
        {"a range and an id together", "11/15/2003", "01/31/2004", "5", {"2"}},
        {"both ends included", "05/10/2003", "05/10/2003", "", {"1"}},
        {"an id of two exports", "__/__/____", "__/__/____", "15", {"1", "4"}},
        {"5 is not 15 or 51", "", "", "5", {"2"}},
        {"a leading zero", "", "", "07", {}},
        {"From after To", "06/01/2003", "05/01/2003", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new window, so no listing or choice of the case before can be
        // mistaken for its result.
        open();
        dates(c.from, c.to);
        window->txtCaseID->setText(c.id);
        window->cmdSelect->click();
        EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("|").toStdString();
        EXPECT_EQ(window->ListedCount(), c.found.size());
        // A search without a result must also empty everything that depends on a chosen export:
        // the label falls back to its plain text, the ids vanish and no type stays selected.
        if (c.found.isEmpty()) {
            EXPECT_EQ(listed(), QStringList());
            EXPECT_EQ(window->grdLog->rowCount(), 1);
            EXPECT_EQ(window->pnlStatus->text(), TextByNumber(1023));
            EXPECT_EQ(window->lblCases->text(), TextByNumber(110));
            EXPECT_TRUE(window->txtLog->toPlainText().isEmpty());
            EXPECT_EQ(chosenType(), QString());
        } else {
            EXPECT_EQ(listed(), c.found);
            // One export has a text of its own. From two on, the count is put before the text with
            // a leading blank, as in " 2".
            EXPECT_EQ(window->pnlStatus->text(), c.found.size() == 1 ? TextByNumber(1024)
                                                                     : " " + QString::number(c.found.size()) + TextByNumber(1025));
        }
    }
}

TEST_F(ExportLogWindowTest, ShowAllIgnoresTheBoxesAndLeavesThemAsTheyAre)
{
    open();
    // This reversed range and the id 07 each find nothing with Select, so four listed rows prove
    // that Show All did not use them.
    dates("06/01/2003", "05/01/2003");
    window->txtCaseID->setText("07");
    window->cmdShowAll->click();
    EXPECT_EQ(listed(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(window->mskFrom->displayText(), "06/01/2003");
    EXPECT_EQ(window->txtCaseID->text(), "07");
}

TEST_F(ExportLogWindowTest, SelectWithoutCriteriaOrWithHalfARangeListsNothing)
{
    open();
    window->cmdSelect->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(1020) + "\n" + TextByNumber(1021));
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(97));
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);

    // Without this the warning just checked would still be in the list and fail the next check for
    // no messages.
    messages.clear();
    // One date without the other brings no warning, yet it lists nothing either.
    window->mskFrom->setText("05/01/2003");
    window->cmdSelect->click();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(window->ListedCount(), 0);
}

TEST_F(ExportLogWindowTest, TheChosenExportShowsItsIdsTypeMarksAndWhatItsSelectionFindsNow)
{
    open();
    window->cmdShowAll->click();
    // The first export is chosen at once.
    EXPECT_EQ(window->lblCases->text(), "Exported Case IDs for  05/10/2003.");
    EXPECT_EQ(window->txtLog->toPlainText(), "[15] [51] ");
    EXPECT_EQ(window->grdLog->item(0, 5)->text(), "No");
    EXPECT_EQ(chosenType(), "9\t" + TextByNumber(1826));
    ASSERT_EQ(window->txtLog1->model()->rowCount(), 2);
    // ADAMS comes first because the stored selection orders by name, although the log names [15]
    // before [51]. Columns without a value are empty, while the stored date of zeros is shown as
    // zeros with slashes.
    EXPECT_EQ(caseRow(0), (QStringList{"51", "", "/", "ADAMS", "", "", "00/00/0000", "", "", "2003-05-10 14:03:22"}));
    EXPECT_EQ(caseRow(1), (QStringList{"15", "0000000001", "200300015/00", "BROWN", "M15", "C509", "05/12/2003",
                                       "05/01/2003", "", "2003-05-10 14:03:22"}));

    choose(1); // fewer than logged: empty rows follow
    EXPECT_EQ(window->grdLog->item(1, 5)->text(), "Yes");
    EXPECT_EQ(chosenType(), TextByNumber(1032));
    // The number of rows follows the logged ABSCOUNT of 3 and not the two abstracts still found.
    ASSERT_EQ(window->txtLog1->model()->rowCount(), 3);
    EXPECT_EQ(caseRow(0).mid(0, 4), (QStringList{"5", "", "/", "CLARK"}));
    EXPECT_EQ(caseRow(1)[3], "DAVIS");
    // A filler row is empty in all ten cells. It lacks even the "/" that a real abstract without
    // accession number shows.
    EXPECT_EQ(caseRow(2), QStringList(10, QString()));

    choose(3); // more than logged: the first ABSCOUNT in the stored order
    // The selection finds four abstracts but ABSCOUNT is 1. The row left is ADAMS, id 51, although
    // REGIDS names 15: the count cuts the list, and the logged ids do not filter it.
    ASSERT_EQ(window->txtLog1->model()->rowCount(), 1);
    EXPECT_EQ(caseRow(0)[3], "ADAMS");
    EXPECT_EQ(chosenType(), "6\t" + TextByNumber(172));
    // This check has to come before row 2 is chosen, since that choice brings a message of its
    // own.
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("|").toStdString();

    choose(2); // no stored selection, no type
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "No details available for this export.");
    // The date label and the ids come from the log entry itself, so they follow the choice even
    // when no selection can be run.
    EXPECT_EQ(window->lblCases->text(), "Exported Case IDs for  01/15/2004.");
    EXPECT_EQ(window->txtLog->toPlainText(), "[7] ");
    // The ADAMS row of the export chosen before must be gone, not left standing under the new
    // label.
    EXPECT_EQ(caseRow(0), QStringList(10, QString()));
    EXPECT_EQ(chosenType(), QString());
}

TEST_F(ExportLogWindowTest, DatesAreReadAndShownDayFirstInSpanish)
{
    useLanguage(1034);
    open();
    // The same range as in the first English case. Read month first, 15/11/2003 would be no date
    // at all, so finding exports 2 and 3 shows that the day is taken first.
    dates("15/11/2003", "31/01/2004");
    window->cmdSelect->click();
    EXPECT_EQ(listed(), (QStringList{"2", "3"}));
    EXPECT_EQ(window->lblCases->text(), TextByNumber(1033) + " 01/12/2003.");
}

TEST_F(ExportLogWindowTest, ATamperedStoredSelectionIsRefusedAndChangesNothing)
{
    const QString attached = QDir(root.path()).filePath("elsewhere.db");
    const QString tampered[] = {"DELETE FROM Abstracts",
                                "SELECT * FROM Abstracts; DELETE FROM Abstracts",
                                "ATTACH DATABASE '" + attached + "' AS elsewhere"};
    for (const QString &sql : tampered)
        addExport("2005-01-01", 1, "1", 4, "[5] ", sql);
    ReportPreviews reports;
    open();
    dates("01/01/2005", "01/01/2005");
    window->cmdSelect->click();
    ASSERT_EQ(listed().size(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(tampered[row].toStdString());
        // Listing has already chosen row 0 and brought its message. Choosing it again would change
        // nothing and bring no second one.
        if (row > 0)
            choose(row);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(2541))) << messages.shown()[0].text.toStdString();
        EXPECT_EQ(caseRow(0), QStringList(10, QString()));
        // Cleared so that the refusal on choosing and the refusal on printing are counted apart.
        messages.clear();
        window->cmdPrint->click();
        EXPECT_EQ(messages.shown().size(), 1) << "the reprint is refused too";
        messages.clear();
    }
    EXPECT_TRUE(reports.documents.isEmpty());
    // The four abstracts of SetUp are still there after both kinds of DELETE were offered, each
    // once by choosing and once by printing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts"), 4);
    EXPECT_FALSE(QFile::exists(attached));
}

TEST_F(ExportLogWindowTest, AnInvalidDateIsRefusedAndEmptyingOneEndEmptiesTheOther)
{
    open();
    window->show();
    // Focus moves between the boxes only in a window that is really shown, and the date checks
    // below depend on a box losing the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->mskFrom->setFocus(Qt::TabFocusReason);
    // The mask supplies the slashes, so these digits read 13/45/2003, which is no date in
    // month-first order.
    QTest::keyClicks(window->mskFrom, "13452003");
    window->mskTo->setFocus(Qt::TabFocusReason);
    // Gives the event loop a moment to finish whatever leaving the box has queued before the
    // message is counted.
    QTest::qWait(20);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(1002));
    EXPECT_EQ(window->mskFrom->displayText(), "__/__/____");

    dates("05/01/2003", "05/31/2003");
    // The focus goes to the To box first, so that moving on to the case id afterwards counts as
    // leaving To.
    window->mskTo->setFocus(Qt::TabFocusReason);
    window->mskTo->clear();
    window->txtCaseID->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_EQ(window->mskFrom->displayText(), "__/__/____");
}

TEST_F(ExportLogWindowTest, PrintShowsTheTransmittalReportOfTheChosenExportOnly)
{
    ReportsRoom room;
    // The window's Print button reaches the report through the installed commands, so a
    // ReportsRoom has to be in place before it is clicked.
    subsystems::install(&room);
    ReportPreviews reports(root.path());
    open();
    window->cmdPrint->click();
    EXPECT_TRUE(reports.documents.isEmpty()) << "nothing is chosen before a listing";
    EXPECT_TRUE(messages.shown().isEmpty());

    window->cmdShowAll->click();
    window->cmdPrint->click();
    ASSERT_EQ(reports.documents.size(), 1);
    EXPECT_EQ(ReportPreviews::HeaderText(reports.documents[0], "lblFileName"), "/exports/file-2003-05-10.txt");
    EXPECT_EQ(ReportPreviews::HeaderText(reports.documents[0], "lblAbsCount"), "2");
    const QStringList lines = ReportPreviews::DetailLines(reports.documents[0]);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("ADAMS|")) << lines[0].toStdString();
    // The report keeps accession number, slash and sequence number as three fields, where the
    // re-run grid joins them into one cell.
    EXPECT_TRUE(lines[1].startsWith("BROWN|200300015|/|00|")) << lines[1].toStdString();

    choose(2);
    // Choosing an export without a selection has just brought its message. Clearing it lets the
    // later check speak for Print alone.
    messages.clear();
    window->cmdPrint->click();
    ASSERT_EQ(reports.documents.size(), 2);
    EXPECT_EQ(ReportPreviews::HeaderText(reports.documents[1], "lblFileName"), "/exports/file-2004-01-15.txt");
    EXPECT_EQ(ReportPreviews::HeaderText(reports.documents[1], "lblSQLText"), "");
    EXPECT_TRUE(ReportPreviews::DetailLines(reports.documents[1]).isEmpty()) << "no query: the header and no rows";
    EXPECT_TRUE(messages.shown().isEmpty());
    // The installed pointer refers to a local object, so it is taken back before room goes out of
    // scope and cannot reach into a later test.
    subsystems::install(static_cast<ReportCommands *>(nullptr));
}

TEST_F(ExportLogWindowTest, ALargeExportShowsEveryLoggedRowInTheStoredOrderAsTheGridReachesIt)
{
    // 1,000 numbered rows in descending order, 900 of them logged: rows on
    // several pages, read forwards, backwards and out of order again after
    // other pages have been read since.
    const QString numbers = "SELECT * FROM (WITH RECURSIVE n(ABSREFID) AS (SELECT 1 UNION ALL SELECT ABSREFID + 1 FROM n "
                            "WHERE ABSREFID < 1000) SELECT ABSREFID, 'N' || ABSREFID AS Namex FROM n) "
                            "ORDER BY ABSREFID DESC ;";
    // The recursive WITH stands inside an outer SELECT, so the stored text still begins as a plain
    // query. It yields only ABSREFID and Namex, which leaves the other grid columns without a
    // source.
    addExport("2006-03-01", 1, "1", 900, "[1] ", numbers);
    open();
    dates("03/01/2006", "03/01/2006");
    window->cmdSelect->click();
    ASSERT_EQ(listed(), QStringList{"5"});
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("|").toStdString();
    ASSERT_EQ(window->txtLog1->model()->rowCount(), 900);
    // Neighbouring rows such as 199, 200 and 201 are mixed with jumps, and rows 0 and 899 come
    // twice, the second time after distant rows were read.
    const int rows[] = {0, 199, 200, 899, 450, 1, 650, 0, 899, 201};
    for (int row : rows) {
        SCOPED_TRACE(row);
        const QStringList cells = caseRow(row);
        // With ids falling from 1000, row r holds 1000 - r: row 0 shows 1000, row 450 shows 550
        // and the last row, 899, shows 101.
        EXPECT_EQ(cells[0], QString::number(1000 - row));
        EXPECT_EQ(cells[3], "N" + QString::number(1000 - row));
    }
    // Reading cells through the model must not move the view, so the first row is still the
    // current one.
    EXPECT_EQ(window->txtLog1->currentIndex().row(), 0);
}

TEST_F(ExportLogWindowTest, AnElevenDigitMedicalRecordNumberAndAnOffloadStampAreShownWholeInBothLanguages)
{
    // Abstract 15 is BROWN, the second row of the export that Show All chooses, hence the row
    // index 1 below.
    RegistryConnection.Execute("UPDATE ABSTRACTS SET MedRecNum = '12345678901', DateOffloaded = '2006-12-28 23:58:59' "
                               "WHERE ABSREFID = 15");
    const struct {
        int column;
        const char *value;
    } cells[] = {{4, "12345678901"}, {9, "2006-12-28 23:58:59"}};
    for (const int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        open();
        window->cmdShowAll->click();
        for (const auto &c : cells) {
            SCOPED_TRACE(c.column);
            ASSERT_EQ(caseRow(1)[c.column], c.value);
            // The width the grid's own cell drawing asks for that value.
            QStyleOptionViewItem option;
            // Takes over the font and metrics of the view, so that the size hint measures the text
            // as this grid would draw it.
            option.initFrom(window->txtLog1);
            const QModelIndex cell = window->txtLog1->model()->index(1, c.column);
            EXPECT_GE(window->txtLog1->columnWidth(c.column), window->txtLog1->itemDelegate()->sizeHint(option, cell).width());
            // The column must hold its heading as well as the value, and this is checked again in
            // the second language.
            EXPECT_GE(window->txtLog1->columnWidth(c.column), window->txtLog1->horizontalHeader()->sectionSizeHint(c.column));
        }
    }
}
