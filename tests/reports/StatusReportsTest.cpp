// The completion status reports: the count of cases summary, the status
// dialog, the completion status by month and the save guard before it.
#include "ReportSaveGuard.h"
#include "ReportText.h"
#include "ReportToday.h"
#include "StatusReports.h"
#include "frmRptStatus.h"

#include "MlStringModule.h"
#include "ProgramState.h"

#include "ReportFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

class StatusReportsTest : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        SetReportToday(QDate(2024, 6, 15));
        LanguageID = 1033;
    }
    void TearDown() override
    {
        SetReportToday(QDate());
        ReportFixture::TearDown();
    }
    // An abstract row with what the reports read.
    void add(int completed, const QVariant &offloaded, const QVariant &firstContact)
    {
        RegistryConnection.Execute("INSERT INTO Abstracts (AbsRefID, Completed, DateOffLoaded, Date1stCont) "
                                   "VALUES (?, ?, ?, ?)",
                                   {++m_id, completed, offloaded, firstContact});
    }
    // The report's lines as text, runs of blanks made one.
    QStringList lines(int document = -1)
    {
        const report::ReportDocument &doc =
            output->documents[document < 0 ? output->documents.size() - 1 : document];
        QStringList out;
        for (QString line : report::ReportTextLines(doc))
            out << line.simplified();
        return out;
    }
    void summaryFixture()
    {
        add(1, "2024-02-01 10:00:00", "20240110");
        add(1, QVariant(), "20240215");
        add(0, "2024-03-05 09:00:00", "20240301");
        add(2, QVariant(), "20230505");
        add(3, QVariant(), "20240615");
        add(0, QVariant(), "");
    }
    void monthFixture()
    {
        add(1, QVariant(), "20240105");
        add(0, QVariant(), "20240120");
        add(1, QVariant(), "20240311");
        add(1, QVariant(), "20240399");
        add(2, QVariant(), "20240420");
        add(1, QVariant(), "20230512");
        add(0, QVariant(), "20239999");
        add(1, QVariant(), "20221201");
        add(1, QVariant(), "20210701");
        add(3, QVariant(), "20190201");
        add(1, QVariant(), "99999999");
        add(1, QVariant(), "");
        add(0, QVariant(), QVariant());
    }
    int m_id = 100;
};

// ---- Summary ----------------------------------------------------------------

struct SummaryCase {
    const char *from, *to;
    QList<int> counts; // complete exported, unexported, total; incomplete the same
    const char *range;
};

TEST_F(StatusReportsTest, TheSummaryCountsEachAbstractOnceByCompletionAndExport)
{
    summaryFixture();
    const SummaryCase cases[] = {
        {"", "", {1, 1, 2, 1, 3, 4}, "(All cases in database)"},
        {"01/01/2024", "06/15/2024", {1, 1, 2, 1, 1, 2},
         "Selected Date Range for Date of Adm/1st Contact: 01/01/2024-06/15/2024"},
        {"02/15/2024", "02/15/2024", {0, 1, 1, 0, 0, 0},
         "Selected Date Range for Date of Adm/1st Contact: 02/15/2024-02/15/2024"},
        {"01/01/2020", "12/31/2020", {0, 0, 0, 0, 0, 0},
         "Selected Date Range for Date of Adm/1st Contact: 01/01/2020-12/31/2020"},
    };
    for (const SummaryCase &c : cases) {
        QString from = c.from, to = c.to;
        ASSERT_TRUE(SummaryStatusReport(from, to));
        const QStringList l = lines();
        const QList<int> &n = c.counts;
        EXPECT_TRUE(l.contains(c.range)) << c.from << "\n" << l.join("\n").toStdString();
        EXPECT_TRUE(l.contains(QString("Number Complete %1 %2 %3").arg(n[0]).arg(n[1]).arg(n[2]))) << c.from;
        EXPECT_TRUE(l.contains(QString("Number Incomplete %1 %2 %3").arg(n[3]).arg(n[4]).arg(n[5]))) << c.from;
        EXPECT_TRUE(l.contains(QString("Total %1 %2 %3").arg(n[0] + n[3]).arg(n[1] + n[4]).arg(n[2] + n[5])))
            << c.from;
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(StatusReportsTest, AnEmptyTableGivesTheMessageAndNoReport)
{
    QString from, to;
    EXPECT_FALSE(SummaryStatusReport(from, to));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "There are no abstracts in the database.");
    EXPECT_EQ(messages.shown()[0].title, "Tavrin");
    EXPECT_TRUE(output->documents.isEmpty());
}

TEST_F(StatusReportsTest, TheSpanishSummaryTakesItsCaptionsFromTheQuotedTexts)
{
    summaryFixture();
    TextLanguage = 1034;
    LanguageID = 1034;
    QString from = "01/01/2024", to = "15/06/2024";
    ASSERT_TRUE(SummaryStatusReport(from, to));
    const QStringList l = lines();
    TextLanguage = 1033;
    EXPECT_EQ(QuotedCaption(544), "Number Complete");
    EXPECT_TRUE(l.contains("Número Completo 1 1 2")) << l.join("\n").toStdString();
    EXPECT_TRUE(l.contains("Número Incompleto 1 1 2"));
    EXPECT_EQ(from, "20240101") << "the arguments come back converted";
}

// ---- The dialog ---------------------------------------------------------------

TEST_F(StatusReportsTest, TheDialogOpensOnThisYearAndRefusesWhatNoReportCanUse)
{
    add(1, QVariant(), "20240110");
    frmRptStatus dialog;
    dialog.Tag = "Summary Status Report";
    EXPECT_EQ(dialog.txtStartDate->text(), "01/01/2024");
    EXPECT_EQ(dialog.txtEndDate->text(), "06/15/2024");

    struct Case {
        const char *start, *end;
        bool all;
        const char *message; // nullptr: the report runs
    } cases[] = {
        {"", "06/15/2024", false, "A valid date range must be selected to run this report."},
        {"01/01/2024", "", true, "A valid date range must be selected to run this report."},
        {"06/16/2024", "06/15/2024", false, "Start Date must be less than or equal to End Date"},
        {"01/01/2024", "01/01/2099", false, "Invalid Date."},
        {"02/30/2024", "06/15/2024", false, "Invalid Date."},
        {"06/15/2024", "06/15/2024", false, nullptr},
        {"01/01/2024", "06/15/2024", true, nullptr},
    };
    for (const Case &c : cases) {
        messages.clear();
        output->documents.clear();
        dialog.txtStartDate->setText(c.start);
        dialog.txtEndDate->setText(c.end);
        dialog.chkAllCases->setChecked(c.all);
        dialog.cmdOk_Click();
        if (c.message) {
            ASSERT_EQ(messages.shown().size(), 1) << c.start << " " << c.end;
            EXPECT_EQ(messages.shown()[0].text.toStdString(), c.message);
            EXPECT_TRUE(output->documents.isEmpty());
        } else {
            EXPECT_TRUE(messages.shown().isEmpty()) << c.start;
            ASSERT_EQ(output->documents.size(), 1) << c.start;
            EXPECT_EQ(lines().contains("(All cases in database)"), c.all);
        }
    }
    messages.clear();
    output->documents.clear();
    dialog.Tag = "summary status report";
    dialog.cmdOk_Click();
    EXPECT_TRUE(output->documents.isEmpty()) << "another Tag runs nothing";
}

// ---- By month -----------------------------------------------------------------

TEST_F(StatusReportsTest, AllCasesListThreeYearsByMonthThenEarlierYearsThenTheUnknownYear)
{
    monthFixture();
    QString from, to;
    ASSERT_TRUE(MonthlyStatusReport(from, to));
    const QStringList l = lines();
    const QStringList expected = {
        "Completion Status of Abstracts by Month of Date of Adm/1st Contact",
        "(All Cases in Database)",
        "Year Month Complete Incomplete Total",
        "2024",
        "January 1 1 2",
        "March 2 0 2",
        "April 0 1 1",
        "Total 3 2 5",
        "2023",
        "May 1 0 1",
        "Unknown Month 0 1 1",
        "Total 1 1 2",
        "2022",
        "December 1 0 1",
        "Total 1 0 1",
        "2021 and earlier",
        "1 1 2",
        "Total 1 1 2",
        "Unknown Year",
        "1 0 1",
        "Total 1 0 1",
        "Grand Total 7 4 11",
    };
    EXPECT_EQ(l, expected) << l.join("\n").toStdString();
}

TEST_F(StatusReportsTest, ARangeCountsWholeMonthsWithoutEarlierOrUnknownRows)
{
    monthFixture();
    QString from = "03/15/2024", to = "04/10/2024";
    ASSERT_TRUE(MonthlyStatusReport(from, to));
    const QStringList l = lines();
    EXPECT_TRUE(l.contains("(Selected Date Range for Date of Adm/1st Contact: 03/15/2024 - 04/10/2024)"));
    EXPECT_TRUE(l.contains("March 2 0 2"));
    EXPECT_TRUE(l.contains("April 0 1 1"));
    EXPECT_TRUE(l.contains("Grand Total 2 1 3"));
    EXPECT_FALSE(l.join("|").contains("earlier"));
    EXPECT_FALSE(l.join("|").contains("Unknown"));
}

TEST_F(StatusReportsTest, SpanishMonthNamesAndYearLabels)
{
    monthFixture();
    TextLanguage = 1034;
    LanguageID = 1034;
    QString from, to;
    ASSERT_TRUE(MonthlyStatusReport(from, to));
    const QStringList l = lines();
    TextLanguage = 1033;
    EXPECT_TRUE(l.contains("Enero 1 1 2")) << l.join("\n").toStdString();
    EXPECT_TRUE(l.contains("Diciembre 1 0 1"));
    EXPECT_TRUE(l.contains("Mes desconocido 0 1 1"));
    EXPECT_TRUE(l.contains("2021 y anterior"));
    EXPECT_TRUE(l.contains("Año Desconocido"));
}

TEST_F(StatusReportsTest, TheMonthReportReadsBackFromItsPdf)
{
    monthFixture();
    QString from, to;
    ASSERT_TRUE(MonthlyStatusReport(from, to));
    ASSERT_EQ(output->previews.size(), 1);
    const QString text = PdfText(output->previews[0]);
    EXPECT_TRUE(text.contains("Completion Status of Abstracts by Month of Date of Adm/1st Contact"));
    EXPECT_TRUE(text.contains(QRegularExpression("2021 and earlier")));
    EXPECT_TRUE(text.contains(QRegularExpression("Grand Total\\s+7\\s+4\\s+11")));
    EXPECT_TRUE(text.contains(QRegularExpression("Saturday, June 15, 2024")));
    EXPECT_TRUE(text.contains(QRegularExpression("Page\\s+1\\s+of\\s+1")));
}

// ---- The save guard -------------------------------------------------------------

class ScriptedSave : public FakeAbstractCommands
{
public:
    int prepFrmSave(int option) override
    {
        options << option;
        return result;
    }
    int result = 1;
    QList<int> options;
};

TEST_F(StatusReportsTest, TheSaveGuardAsksOnlyForAChangedOrNewAbstract)
{
    struct Case {
        bool isNew, changed;
        int saveResult;
        bool passes, asked, hidden;
    } cases[] = {
        {false, false, 1, true, false, false},
        {false, true, 1, true, true, true},
        {true, false, 1, true, true, true},
        {false, true, 3, false, true, false},
        {true, true, 2, false, true, false},
    };
    ScriptedSave save;
    subsystems::install(&save);
    for (const Case &c : cases) {
        messages.clear();
        save.options.clear();
        save.result = c.saveResult;
        entry.hides = 0;
        AbstractOpen = true;
        AbstractIsNew = c.isNew;
        AbstractChanged = c.changed;
        EXPECT_EQ(ReportSaveGuard(), c.passes);
        EXPECT_EQ(save.options, c.asked ? QList<int>{3} : QList<int>{});
        EXPECT_EQ(entry.hides, c.hidden ? 1 : 0);
        EXPECT_EQ(AbstractOpen, !c.hidden);
        if (c.passes) {
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].text, "Current abstract must be saved before report can be printed.");
            EXPECT_EQ(messages.shown()[0].title, "Printing Cancelled!");
        }
    }
    subsystems::install(static_cast<AbstractCommands *>(nullptr));
}

} // namespace
