// The import window and the import log window, driven by object name.
#include "ExchangeFixture.h"

#include "DateForms.h"
#include "DateInputs.h"
#include "ImportFileChooser.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "frmImport.h"
#include "frmImportLog.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QPlainTextEdit>

namespace {

// Takes the place of the file dialog: it answers with the path a test has set and notes folder and
// title of the request, in that order, so the first call fills entries 0 and 1. An empty path
// plays the part of a cancelled dialog.
class ChosenFile : public ImportFileChooser
{
public:
    QString chooseFile(QWidget *, const QString &folder, const QString &title) override
    {
        asked << folder << title;
        return path;
    }
    QString path;
    QStringList asked;
};

} // namespace

// Works the two windows through their controls, with ChosenFile in place of the dialog. The
// projects are stored before a test builds its window, because the import window fills its project
// list when it opens.
class ImportWindowTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        useLanguage(1033);
        installImportFileChooser(&chooser);
        RegistryConnection.Execute("DELETE FROM PROJECTS"); // the test's own projects, without the shipped one
        RegistryConnection.Execute("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (2, 'SECOND')");
        RegistryConnection.Execute("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (10, 'TENTH')");
    }
    void TearDown() override
    {
        // The chooser is a member of the test object, so it is taken out before it is destroyed
        // and the program no longer points to it.
        installImportFileChooser(nullptr);
        ExchangeFixture::TearDown();
    }
    void choose(frmImport &w, const QString &path)
    {
        chooser.path = path;
        w.cmdSelect->click();
    }
    // The counts are fixed and only date and file name vary, as the range test tells its rows
    // apart by file name. The date is stored as given and may include a time.
    void logImport(const QString &isoDate, const QString &file)
    {
        RegistryConnection.Execute("INSERT INTO IMPORTLOG (FILENAME, ABSCOUNT, ABSIMPORTED, ABSVOIDED, AUTHID, DATEIMPORTED, REJECTED) "
                                   "VALUES (?, 3, 2, 1, 'ABC', ?, 'record 3: why')", {file, isoDate});
    }
    static QStringList column(const QTableWidget *grid, int c)
    {
        QStringList cells;
        // A cell without an item reads as an empty text, so an empty row can be compared like a
        // filled one.
        for (int r = 0; r < grid->rowCount(); ++r)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return cells;
    }
    ChosenFile chooser;
};

TEST_F(ImportWindowTest, AChosenFileIsShownAndImported)
{
    frmImport w;
    EXPECT_FALSE(w.cmdImport->isEnabled());
    EXPECT_EQ(w.lstProjects->count(), 2);
    // The number is padded to two places: as plain text "10" would come before "2", but " 2" comes
    // before "10".
    EXPECT_EQ(w.lstProjects->item(0)->text(), " 2\tSECOND") << "sorted by number";
    QList<QByteArray> records;
    for (int i = 0; i < 10; ++i)
        records << blankRecord('C');
    choose(w, writeFile("ten.txt", records, false));
    // The method value gives an empty string when the chooser was not asked, so the test then
    // fails here instead of reading past the list.
    EXPECT_EQ(chooser.asked.value(1), TextByNumber(1100));
    EXPECT_TRUE(chooser.asked.value(0).endsWith("IMPORTS"));
    EXPECT_EQ(w.lblType->text(), " C");
    EXPECT_EQ(w.lblCrLf->text(), TextByNumber(858));
    EXPECT_EQ(w.lblTotal->text(), " 10");
    EXPECT_EQ(w.lblLayoutVer->text(), CurNAACCRVersion);
    ASSERT_TRUE(w.cmdImport->isEnabled());

    // Neither the file's projects nor a chosen one: refused before anything is read.
    w.cmdImport->click();
    EXPECT_EQ(shownTexts(), QStringList{TextByNumber(1098)});
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(1083));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts"), 0);

    // Row 1 is project 10, so the abstracts must have Project10 set to -1 and Project2 at 0. The
    // choice optComplete0 stores Completed as 1.
    w.lstProjects->item(1)->setSelected(true);
    w.optComplete0->setChecked(true);
    w.cmdImport->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts WHERE Project10 = -1 AND Project2 = 0 AND Completed = 1"), 10);
    EXPECT_EQ(w.lblLoaded->text(), "10");
    EXPECT_EQ(w.lblVoided->text(), "0");
    EXPECT_EQ(w.pnlStatus->format(), TextByNumber(1093));
    // The button goes off after the import, so the same file cannot be imported twice by a second
    // click.
    EXPECT_FALSE(w.cmdImport->isEnabled());
    // The one message is the refusal from before; a completed import reports through the labels
    // and the progress bar only.
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_F(ImportWindowTest, ARefusedFileLeavesNothingToImport)
{
    frmImport w;
    QByteArray bad = blankRecord('A');
    bad[0] = 'Q';
    choose(w, writeFile("bad.txt", {bad}, false));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(1081) + " Q. " + TextByNumber(1099));
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);
    EXPECT_FALSE(w.cmdImport->isEnabled());

    choose(w, writeFile("good.txt", {blankRecord('A')}, true));
    ASSERT_TRUE(w.cmdImport->isEnabled());
    // A cancelled choice drops the good file chosen before it but leaves the button on. The click
    // therefore gets through and is answered with a message, whereas a click on a disabled button
    // would do nothing.
    choose(w, QString()); // cancelled: the file fields are empty
    w.cmdImport->click();
    EXPECT_EQ(shownTexts().last(), TextByNumber(1097));
}

TEST_F(ImportWindowTest, RecordsNotImportedAreListedInTheWindowAndTheLog)
{
    frmImport w;
    // With the file's projects in use no entry of the list has to be chosen.
    w.chkProjects->setChecked(true);
    QByteArray otherVersion = blankRecord('A');
    otherVersion[18] = 'Z';
    choose(w, writeFile("mixed.txt", {blankRecord('A'), otherVersion, blankRecord('A')}, true));
    w.cmdImport->click();
    ASSERT_EQ(w.lstRejected->count(), 1);
    // Record 2 has version Z, so the window lists it while records 1 and 3 are stored.
    EXPECT_EQ(w.lstRejected->item(0)->text(), TextByNumber(2254).arg(2).arg("Z", CurNAACCRVersion));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts"), 2);

    frmImportLog log;
    // The log window is opened after the import and shows its row: 2 imported out of 3, the day of
    // the import, and the same refusal line that the import window lists.
    EXPECT_EQ(column(log.grdLog, 3), QStringList{"2"});
    EXPECT_EQ(column(log.grdLog, 0), QStringList{FormatDisplayDate(QDate::currentDate())});
    EXPECT_EQ(log.txtRejected->toPlainText(), w.lstRejected->item(0)->text());
}

TEST_F(ImportWindowTest, TheLogsDateRangeIncludesBothEndsInEitherLanguage)
{
    // The first and third dates are the ends of the range asked for below, and the fourth is one
    // day past it. The second has a time as well, which must not keep it out of the range.
    logImport("2003-01-01", "first");
    logImport("2003-06-15 10:00:00", "middle");
    logImport("2003-12-31", "last");
    logImport("2004-01-01", "after");
    for (int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        // The message of the first language has to go, since the list of shown texts is compared
        // as a whole.
        messages.clear();
        frmImportLog log;
        EXPECT_EQ(column(log.grdLog, 5), (QStringList{"first", "middle", "last", "after"}));
        EXPECT_EQ(column(log.grdLog, 0).first(), language == 1033 ? "01/01/2003" : "01/01/2003");
        // 1 January reads the same in both languages; only this date, 12/31 against 31/12, shows
        // that the order of day and month changes.
        EXPECT_EQ(column(log.grdLog, 0).at(2), language == 1033 ? "12/31/2003" : "31/12/2003");

        log.mskFrom->setText("01/01/2003");
        log.mskTo->setText(language == 1033 ? "12/31/2003" : "31/12/2003");
        log.cmdSelectDate->click();
        EXPECT_EQ(column(log.grdLog, 5), (QStringList{"first", "middle", "last"}));

        // From after To matches nothing: one row of empty cells.
        log.mskFrom->setText(language == 1033 ? "12/31/2004" : "31/12/2004");
        // From is now in 2004 and To still in 2003. The button cmdSelect then drops the range and
        // lists the four rows again.
        log.cmdSelectDate->click();
        EXPECT_EQ(column(log.grdLog, 5), QStringList{""});
        log.cmdSelect->click();
        EXPECT_EQ(log.grdLog->rowCount(), 4);

        // With one end empty the range is refused with a message, and no new selection is made.
        ClearDateInput(log.mskTo);
        log.cmdSelectDate->click();
        EXPECT_EQ(shownTexts(), QStringList{TextByNumber(1111)});
        EXPECT_EQ(messages.shown()[0].title, TextByNumber(140));
        EXPECT_EQ(log.grdLog->rowCount(), 4) << "the list stays as it was";
    }
}

TEST_F(ImportWindowTest, AnEmptyLogShowsOneEmptyRow)
{
    frmImportLog log;
    // An empty log looks the same as a range without matches: one row of empty cells, so a row
    // count of 1 does not mean there is an entry.
    EXPECT_EQ(log.grdLog->rowCount(), 1);
    EXPECT_EQ(column(log.grdLog, 0), QStringList{""});
    EXPECT_EQ(log.windowTitle(), TextByNumber(140));
}
