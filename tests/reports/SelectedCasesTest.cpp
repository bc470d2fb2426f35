// The selected cases window and its report: the query as a table of
// criteria, the list's sort and the report's order, the report's header
// query with its values written in, and the printed columns.
#include "SelectedCasesQuery.h"
#include "SelectedCasesReport.h"
#include "frmRptSearch.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "SearchWidgets.h"

#include "ReportFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <functional>

namespace {

// Holds seven abstracts chosen so that each search rule has a row it must find and a near miss it
// must leave out, and reads results back from the window's list and from the last previewed
// report. Tests drive the real window, so the query, the list and the report are checked together.
class SelectedCases : public ReportFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be up first, because add() writes through RegistryConnection.
        // The globals after it are set again for each test, since some tests change them.
        ReportFixture::SetUp();
        LanguageID = 1033;
        UsePID = false;
        PIDLabel = "SSN";
        PIDColumn = "SOCSEC";
        // id, name, SSN, birth date, hospital, medical record, completed,
        // vital status, histology ICD-O-2 and behaviour
        add(1, "SMITH,JOHN", "123456789", "19501231", "0000000123", "123", 1, "1", "8140", "3");
        // An empty SSN here and a null one in abstract 3: a ticked but empty SSN box must find
        // both.
        add(2, "SMITHSON,ANN", "", "19600101", "0000000456", "00123", 0, "0", "8140", "2");
        add(3, "SMI*THERS,BO", QVariant(), "19501230", "0000000123", "ABC", 2, QVariant(), "8500", "3");
        // SMIXTH would be found by SMI*TH if the asterisk stood for any character. The null
        // medical record and the vital status 9 are used by other tests.
        add(4, "SMIXTH,CY", "111", "19700101", "0000000456", QVariant(), 3, "9", "8500", "2");
        // Differs from abstract 6 only in having % where that has X, so a % taken as a wildcard
        // would find both. The hospital has eleven digits, past the ten to which shorter numbers
        // are padded.
        add(5, "100%PURE,AL", "987654321", "19801111", "12345678901", "", 1, "1", QVariant(), QVariant());
        add(6, "100XPURE,AL", "222", "19801112", "0000000789", "456", 0, "0", "8000", "3");
        add(7, "O'NEIL,PAT", "333", "19990909", "0000000789", "ABC123", 1, "1", "8000", "2");
    }
    void add(int id, const QString &name, const QVariant &ssn, const QString &birth, const QString &hospital,
             const QVariant &medRec, int completed, const QVariant &vital, const QVariant &hist, const QVariant &beh)
    {
        // The values are bound, so the quote in O'NEIL needs no escaping. Every abstract gets the
        // same diagnosis date and a null date of first contact, and its PID is P followed by its
        // id.
        RegistryConnection.Execute(
            "INSERT INTO Abstracts (AbsRefID, NameX, SOCSEC, PID, BirthDate, RepHosp, MedRecNum, Completed, "
            "VitalStatus, HistTypeICDO2, BehaviorICDO2, DxDate, Date1stCont, DateLastContact) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, name, ssn, QString("P%1").arg(id), birth, hospital, medRec, completed, vital, hist, beh,
             "20240315", QVariant(), "2025019" + QString::number(id)});
    }
    // Column 1 shows the id padded to ten digits; toInt turns 0000000001 back into 1. The ids keep
    // the list's order, so comparing them checks the sort as well as the rows found.
    static QList<int> listed(const frmRptSearch &w)
    {
        QList<int> ids;
        for (int i = 0; i < w.lstResults->topLevelItemCount(); ++i)
            ids << w.lstResults->topLevelItem(i)->text(1).toInt();
        return ids;
    }
    static QStringList column(const frmRptSearch &w, int c)
    {
        QStringList texts;
        for (int i = 0; i < w.lstResults->topLevelItemCount(); ++i)
            texts << w.lstResults->topLevelItem(i)->text(c);
        return texts;
    }
    static void clickHeading(frmRptSearch &w, int c)
    {
        // A real mouse click only lands on a visible heading, so the header is scrolled to the
        // column first. The click position is worked out after the scroll because it depends on
        // it.
        QHeaderView *h = w.lstResults->header();
        h->setOffsetToSectionPosition(c);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    // The values of a column in the report last previewed, in its order.
    QStringList reported(const QString &field)
    {
        // Walks the flow of bands and not the pages, so page breaks play no part, and takes Detail
        // bands only, so a field repeated in a header is not counted. With nothing previewed the
        // list is empty.
        QStringList values;
        if (output->documents.isEmpty())
            return values;
        for (const report::BandInstance &band : output->documents.last().flow)
            if (band.role == report::BandInstance::Role::Detail)
                for (const report::PlacedItem &p : band.items)
                    if (p.item.kind == report::ReportItem::Kind::Field && p.item.field == field)
                        values << p.text;
        return values;
    }
    // Returns the text of the first item named lblSQLText, in whatever band it stands, or an empty
    // string when there is no report or no such item.
    QString reportedQuery()
    {
        if (output->documents.isEmpty())
            return QString();
        for (const report::BandInstance &band : output->documents.last().flow)
            for (const report::PlacedItem &p : band.items)
                if (p.item.name == "lblSQLText")
                    return p.text;
        return QString();
    }
};

TEST_F(SelectedCases, CriteriaFindTheirAbstracts)
{
    using Fill = std::function<void(frmRptSearch &)>;
    // Wraps a typed name in a fill step that also ticks the name's box. The pointer is kept, not
    // the text, which is fine for the string literals passed here.
    const auto name = [](const char *typed) -> Fill {
        return [typed](frmRptSearch &w) { w.chkNamex->setChecked(true); w.txtNamex->setText(typed); };
    };
    // Results are in name order: % sorts before X, and the comma of SMITH,JOHN before the S of
    // SMITHSON. A medical record is compared as text or by its leading number, so 00123 finds 123
    // and ABC counts as 0; abstracts 5 and 4, whose record is empty or null, are found in both
    // cases.
    struct Case {
        const char *what;
        Fill fill;
        QList<int> found; // in name order
        int language = 1033;
    } cases[] = {
        {"no criterion, all", [](frmRptSearch &) {}, {5, 6, 7, 3, 1, 2, 4}},
        {"SMITH* by leading letters", name("SMITH*"), {1, 2}},
        {"SMI*TH takes the asterisk as a character", name("SMI*TH"), {3}},
        {"a % in the name matches only itself", name("100%"), {5}},
        {"a _ in the name matches only itself", name("100_"), {}},
        {"a quote in the name", name("O'NEIL"), {7}},
        {"' OR 1=1 -- in the name", name("' OR 1=1 --"), {}},
        {"' OR 1=1 -- in the hospital",
         [](frmRptSearch &w) { w.chkHosp->setChecked(true); w.txtHosp->setText("' OR 1=1 --"); }, {}},
        {"SSN", [](frmRptSearch &w) { w.chkSSN->setChecked(true); w.txtSSN->setText("123456789"); }, {1}},
        {"SSN empty also finds null", [](frmRptSearch &w) { w.chkSSN->setChecked(true); }, {3, 2}},
        {"medical record 00123 finds 123", [](frmRptSearch &w) { w.txtMedRec->setText("00123"); }, {5, 1, 2, 4}},
        {"medical record ABC reads as 0", [](frmRptSearch &w) { w.txtMedRec->setText("ABC"); }, {5, 7, 3, 4}},
        {"ids and ranges", [](frmRptSearch &w) { w.chkCaseID->setChecked(true); w.txtCaseId->setText("1,3,5-6,"); }, {5, 6, 3, 1}},
        {"DOB month first in 1033",
         [](frmRptSearch &w) { w.chkDOB->setChecked(true); w.txtDOB->setText("12/31/1950"); }, {1}},
        {"DOB day first in 1034",
         [](frmRptSearch &w) { w.chkDOB->setChecked(true); w.txtDOB->setText("31/12/1950"); }, {1}, 1034},
        {"DOB month first finds nothing in 1034",
         [](frmRptSearch &w) { w.chkDOB->setChecked(true); w.txtDOB->setText("12/31/1950"); }, {}, 1034},
        {"hospital 123 padded to ten",
         [](frmRptSearch &w) { w.chkHosp->setChecked(true); w.txtHosp->setText("123"); }, {3, 1}},
        {"a hospital of ten or more stays as typed",
         [](frmRptSearch &w) { w.chkHosp->setChecked(true); w.txtHosp->setText("12345678901"); }, {5}},
        {"complete only", [](frmRptSearch &w) { w.optAll[1]->setChecked(true); }, {5, 7, 1}},
        {"incomplete only", [](frmRptSearch &w) { w.optAll[2]->setChecked(true); }, {6, 3, 2, 4}},
        {"incomplete and held",
         [](frmRptSearch &w) { w.optAll[2]->setChecked(true); w.chkIncomplete[1]->setChecked(true); }, {3}},
        {"ids with complete only",
         [](frmRptSearch &w) { w.chkCaseID->setChecked(true); w.txtCaseId->setText("1,2"); w.optAll[1]->setChecked(true); }, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The language is set before the window is built. In 1034 the typed 12/31/1950 would mean
        // month 31, so it finds nothing.
        LanguageID = TextLanguage = c.language;
        frmRptSearch w;
        w.show();
        c.fill(w);
        w.cmdRetrieve->click();
        EXPECT_EQ(listed(w), c.found);
        const int n = c.found.size();
        // The status line has its own text for no result and for a single one; from two on the
        // number stands before text 730.
        EXPECT_EQ(w.lblQueryStatus->text(),
                  n == 0 ? TextByNumber(728) : n == 1 ? TextByNumber(729) : QString::number(n) + TextByNumber(730));
        // SqlText keeps the condition without what was typed; the values travel beside it in
        // SqlTextValues. Quotes or SQL words in a box are therefore compared as data and cannot
        // change the query.
        EXPECT_FALSE(SqlText.contains("SMI") || SqlText.contains("OR 1=1") || SqlText.contains("123"))
            << "typed values stay out of the query: " << SqlText.toStdString();
    }
}

TEST_F(SelectedCases, TheBoxesShowTheirRulesAndARefusedIdListRunsNothing)
{
    frmRptSearch w;
    w.show();
    w.chkNamex->setChecked(true);
    w.txtNamex->setText("SMI*TH");
    w.chkHosp->setChecked(true);
    w.txtHosp->setText("123");
    w.cmdRetrieve->click();
    // The name loses its last character: SMI*TH becomes SMI*T, which still fits the start of
    // SMI*THERS,BO. In the same way SMITH* becomes the leading letters SMITH.
    EXPECT_EQ(w.txtNamex->text(), "SMI*T");
    EXPECT_EQ(w.txtHosp->text(), "0000000123");
    // Kept to show that the refused id list leaves the last good query as it was, although the
    // list on screen is emptied.
    const QString before = SqlText;

    w.chkCaseID->setChecked(true);
    w.txtCaseId->setText("(1,3)");
    w.cmdRetrieve->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.endsWith("do not use parenthesis."));
    EXPECT_EQ(messages.shown()[0].title, "Abstract ID");
    EXPECT_EQ(w.lblQueryStatus->text(), TextByNumber(690));
    EXPECT_EQ(w.lstResults->topLevelItemCount(), 0);
    EXPECT_EQ(SqlText, before);

    // With no rows listed, asking for the report gives a message and no preview. The recorder
    // keeps earlier messages, so this one is the second.
    w.cmdOk->click();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].text, TextByNumber(1159));
    EXPECT_EQ(messages.shown()[1].title, TextByNumber(100));
    EXPECT_TRUE(output->previews.isEmpty());
}

TEST_F(SelectedCases, TheListShowsStoredValuesAndABlankForAMissingVitalStatus)
{
    frmRptSearch w;
    w.show();
    w.cmdRetrieve->click();
    // Fixes the row order that the indexes below rely on: row 4 is abstract 1 and row 0 is
    // abstract 5.
    ASSERT_EQ(listed(w), (QList<int>{5, 6, 7, 3, 1, 2, 4}));
    EXPECT_EQ(column(w, 1)[4], "0000000001");
    EXPECT_EQ(column(w, 2)[4], "12/31/1950") << "the language's date form";
    // In row order the stored codes are 1, 0, 1, null, 1, 0, 9. The list shows 9 as Dead, whereas
    // the report leaves it blank.
    EXPECT_EQ(column(w, 16), (QStringList{"Alive", "Dead", "Alive", "", "Alive", "Dead", "Dead"}))
        << "Null blank, 9 Dead";
    // Abstract 5 has neither histology nor behaviour, so four blanks and one blank stand on either
    // side of the slash.
    EXPECT_EQ(column(w, 12)[0], "    / ");
    EXPECT_EQ(column(w, 12)[4], "8140/3");
}

// The list shows dates in the language's order and sorts them by their
// stored form, as the report orders them; the report leaves a missing date
// empty instead of printing its bare slashes.
TEST_F(SelectedCases, DatesReadInTheLanguageAndAMissingOneStaysEmpty)
{
    // An eighth abstract with an empty birth date, which must sort before all the others and print
    // as nothing.
    add(8, "SMYTH,NODATE", "444", "", "0000000123", "9", 1, "1", "8140", "3");
    struct Case {
        int language;
        QString birth, diagnosis; // of abstract 1
        const char *reportedBirth;
    } cases[] = {
        {1033, "12/31/1950", "03/15/2024", "12/31/1950"},
        {1034, "31/12/1950", "15/03/2024", "31/12/1950"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // Only LanguageID changes here, which is enough to turn the order of day and month in both
        // the list and the report.
        LanguageID = c.language;
        frmRptSearch w;
        w.show();
        w.cmdRetrieve->click();
        const int first = listed(w).indexOf(1), blank = listed(w).indexOf(8);
        ASSERT_GE(first, 0);
        ASSERT_GE(blank, 0);
        EXPECT_EQ(column(w, 2)[first], c.birth);
        EXPECT_EQ(column(w, 8)[first], c.diagnosis);
        EXPECT_EQ(column(w, 7)[first], "") << "no date of first contact";
        EXPECT_EQ(column(w, 2)[blank], "");
        // Each heading click reverses the direction, whichever column it hits. The list starts
        // ascending, so a single click on the birth date would sort it descending; the click on
        // the name first uses up that turn.
        clickHeading(w, 0); // descending, then the next click ascending
        clickHeading(w, 2);
        // Sorting by the text shown would put 01/01/1960 before 12/30/1950. By the stored form
        // 19501230 comes before 19600101, so abstract 3 precedes 2.
        EXPECT_EQ(listed(w), (QList<int>{8, 3, 1, 2, 4, 5, 6, 7})) << "by the stored birth date";
        w.cmdOk->click();
        const QStringList births = reported("D_BirthDate");
        ASSERT_EQ(births.size(), 8);
        EXPECT_EQ(births[0], "") << "not \"//\"";
        // The report follows the list's order 8, 3, 1, so the third value belongs to abstract 1.
        EXPECT_EQ(births[2], c.reportedBirth);
    }
}

TEST_F(SelectedCases, AHeadingClickSortsTheListAndTheReportFollowsIt)
{
    // The direction turns with every click and the list starts ascending by name: one click on
    // name gives DESC, two give ascending again, and name then birth date gives birth date
    // ascending. Column 12 sorts by histology and then behaviour, so 8500/3 comes before 8500/2,
    // and abstract 5 with nulls comes last in descending order.
    struct Case {
        QList<int> clicks;
        const char *order;  // the report's ORDER BY
        QList<int> listed;  // the list after the clicks
    } cases[] = {
        {{}, "ORDER BY Namex", {5, 6, 7, 3, 1, 2, 4}},
        {{0}, "ORDER BY Namex DESC", {4, 2, 1, 3, 7, 6, 5}},
        {{0, 0}, "ORDER BY Namex", {5, 6, 7, 3, 1, 2, 4}},
        {{0, 2}, "ORDER BY BirthDate", {3, 1, 2, 4, 5, 6, 7}},
        {{12}, "ORDER BY HistTypeICDO2 DESC, BehaviorICDO2 DESC", {3, 4, 1, 2, 6, 7, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        frmRptSearch w;
        w.show();
        w.cmdRetrieve->click();
        for (int k : c.clicks)
            clickHeading(w, k);
        const QList<int> shown = listed(w);
        // value(0) gives 0 for an empty list of clicks, so this covers the cases with no click or
        // a first click on the name. For column 12 only the report's order is compared with the
        // expected ids.
        if (c.clicks.value(0) == 0) {
            EXPECT_EQ(shown, c.listed);
        }
        w.cmdOk->click();
        EXPECT_TRUE(reportedQuery().endsWith(c.order)) << reportedQuery().toStdString();
        QList<int> ids;
        for (const QString &id : reported("AbsRefID"))
            ids << id.toInt();
        EXPECT_EQ(ids, c.listed);
        // Running the report must not reload or sort the window's list.
        EXPECT_EQ(listed(w), shown) << "the list keeps its rows and order after the report";
    }
}

TEST_F(SelectedCases, SortColumn16OrdersByTheVitalStatusText)
{
    EXPECT_EQ(SelectedCasesOrder(16, true), "VS DESC");
    // The query is set by hand, without the window. This condition takes in all seven abstracts
    // and has no placeholders, so the list of values must be empty to match.
    SqlText = "COMPLETED >= 0";
    SqlTextValues.clear();
    const SelectedCasesRun run = ReadSelectedCases(SqlText, SqlTextValues, 16, true);
    QStringList vs;
    for (int r = 0; r < run.rows.rows.size(); ++r)
        vs << run.rows.value(r, "VS").toString();
    // VS is the text worked out from VitalStatus. Descending, Dead comes before Alive, and the
    // blanks last: they are abstract 3 with a null and abstract 4 with a 9.
    EXPECT_EQ(vs, (QStringList{"Dead", "Dead", "Alive", "Alive", "Alive", "", ""}));
    EXPECT_EQ(run.rows.value(0, "VitalStatus").toString(), "0") << "the stored column keeps its name";
}

TEST_F(SelectedCases, ThePdfShowsTheQueryWithItsValuesAndTheColumnsInTheLanguage)
{
    LanguageID = TextLanguage = 1034;
    UsePID = true;
    // The program's identity column is switched from SSN to PID, so the report has to print the
    // PID heading and values such as P1.
    PIDColumn = PIDLabel = "PID";
    frmRptSearch w;
    w.show();
    w.chkNamex->setChecked(true);
    w.txtNamex->setText("S");
    w.txtMedRec->setText("00123");
    w.cmdRetrieve->click();
    // The name S leaves abstracts 1 to 4, and the medical record drops number 3, whose ABC is not
    // 123. Abstract 4 stays because it has no record number.
    ASSERT_EQ(listed(w), (QList<int>{1, 2, 4}));
    w.cmdOk->click();
    ASSERT_EQ(output->previews.size(), 1);
    EXPECT_EQ(w.txtNamex->text(), "") << "the window's entries are reset when the preview closes";

    // The text shown has the values written into the condition, unlike SqlText. The ESCAPE clause
    // is what lets a typed % or _ stand for itself, and the medical record appears both as the
    // text typed and as the number 123.
    const QString shown = reportedQuery();
    EXPECT_TRUE(shown.contains("NAMEX LIKE 'S%' ESCAPE '\\'")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("TRIM(MedRecNum) = '00123' OR VAL(MedRecNum) = 123")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("SELECT *, CASE WHEN VitalStatus"));

    const QString pdf = PdfText(output->previews[0], false);
    // A long caption or the query may be broken over several lines in the PDF, so runs of white
    // space are made into single blanks before the search.
    const QString flat = QString(pdf).replace(QRegularExpression("\\s+"), " ");
    EXPECT_TRUE(pdf.contains(TextByNumber(318))) << pdf.toStdString();
    EXPECT_TRUE(flat.contains(TextByNumber(1923)));
    EXPECT_TRUE(flat.contains("'S%'")) << "the header query with its values";
    EXPECT_TRUE(pdf.contains(QRegularExpression("\\bPID\\b")));
    EXPECT_TRUE(pdf.contains("P1"));
    EXPECT_TRUE(pdf.contains("31/12/1950")) << "day first in 1034";
    EXPECT_TRUE(pdf.contains("Alive") && pdf.contains("Dead")) << "the words stay English";
    EXPECT_TRUE(pdf.contains(TextByNumber(1901)));

    // Read again with the layout kept, so that one abstract's columns stand on one line. The
    // patterns use [^\n]* to stay within that line and tie the name to its own dates and vital
    // status.
    const QString layout = PdfText(output->previews[0]);
    EXPECT_TRUE(layout.contains(QRegularExpression("SMITH,JOHN[^\\n]*31/12/1950[^\\n]*15/03/2024[^\\n]*Alive")))
        << layout.toStdString();
    // Checks that the row is there at all; without this the next check would also pass if the
    // abstract were missing from the report.
    EXPECT_TRUE(layout.contains(QRegularExpression("SMIXTH,CY[^\\n]*\\n")));
    EXPECT_FALSE(layout.contains(QRegularExpression("SMIXTH,CY[^\\n]*(Alive|Dead)"))) << "vital status 9 prints blank";
    EXPECT_TRUE(layout.contains(QRegularExpression("SMITHSON,ANN[^\\n]*Dead")));
}

TEST_F(SelectedCases, TheCompactListingShowsTheListQueryAndNoVitalStatus)
{
    frmRptSearch w;
    w.show();
    w.chkNamex->setChecked(true);
    w.txtNamex->setText("O'NEIL");
    w.cmdRetrieve->click();
    w.cmdPrintList->click();
    ASSERT_EQ(output->previews.size(), 1);
    // The listing shows the list's own query, with no computed vital status column, and the quote
    // in O'NEIL is doubled so that the text reads as valid SQL.
    EXPECT_EQ(reportedQuery(), "SELECT * FROM ABSTRACTS WHERE NAMEX LIKE 'O''NEIL%' ESCAPE '\\' ORDER BY NAMEX");
    // This listing prints dates with blanks around the slashes, unlike the 12/31/1950 form of the
    // full report.
    EXPECT_EQ(reported("D_BirthDate"), QStringList{"09 / 09 / 1999"});
    const QString pdf = PdfText(output->previews[0]);
    EXPECT_TRUE(pdf.contains("O'NEIL,PAT")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("Alive") || pdf.contains(TextByNumber(1901)));
    EXPECT_LT(pdf.indexOf(TextByNumber(1898)), pdf.indexOf(TextByNumber(1899))) << "the id after the last contact";
}

TEST_F(SelectedCases, TheReportReadsTheDatabaseInUseAfterARestore)
{
    // The window stays open across the restore and keeps its condition, so the report must run
    // that condition on the connection in use at the time of the click.
    frmRptSearch w;
    w.show();
    w.chkCaseID->setChecked(true);
    w.txtCaseId->setText("1");
    w.cmdRetrieve->click();
    ASSERT_EQ(listed(w), QList<int>{1});

    // A restore: the database file is replaced and opened again.
    const QString file = RegistryDbFile;
    // The program's own connection is closed before the file is changed through a second one, and
    // startUp opens the changed file again.
    shutDown();
    {
        // The inner block ends the life of this connection object before removeDatabase is called;
        // Qt warns that a connection is still in use if a copy of it remains.
        QSqlDatabase restored = QSqlDatabase::addDatabase("QSQLITE", "restored");
        restored.setDatabaseName(file);
        ASSERT_TRUE(restored.open());
        QSqlQuery(restored).exec("UPDATE Abstracts SET NameX = 'RESTORED,ROW' WHERE AbsRefID = 1");
        restored.close();
    }
    QSqlDatabase::removeDatabase("restored");
    startUp();

    w.cmdOk->click();
    // The list was filled before the change, so the new name can only come from reading the
    // database again.
    EXPECT_EQ(reported("Namex"), QStringList{"RESTORED,ROW"});
}

} // namespace
