// The summary of records the status dialog offers: counts over the whole
// table under the dialog's dates, which they do not use.
#include "RecordsSummary.h"
#include "ReportLayout.h"
#include "ReportText.h"
#include "ReportToday.h"
#include "frmRptStatus.h"

#include "ProgramState.h"

#include "ReportFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class RecordsSummaryTest : public ReportFixture
{
protected:
    // Sets just the columns the summary could depend on, with a Null offload date for an abstract
    // not exported.
    void add(int id, int completed, const QVariant &offloaded, const QString &firstContact)
    {
        RegistryConnection.Execute("INSERT INTO Abstracts (AbsRefID, Completed, DateOffLoaded, Date1stCont) "
                                   "VALUES (?, ?, ?, ?)",
                                   {id, completed, offloaded, firstContact});
    }
};

TEST_F(RecordsSummaryTest, CountsTheWholeTableUnderTheDialogsDates)
{
    // Completed is 1 for abstracts 1 and 2, while 0 and 3 both count as incomplete. An offload
    // date makes 1 and 3 exported. Abstract 2 lies before the dialog's dates and 4 has none, yet
    // both count, giving 2 2 4 2.
    add(1, 1, "2024-01-02", "20240101");
    add(2, 1, QVariant(), "20100101");
    add(3, 0, "2024-01-02", "20240101");
    add(4, 3, QVariant(), "");
    // Fixed before the dialog is made, so its range ends on a known day.
    SetReportToday(QDate(2024, 6, 15));
    frmRptStatus dialog;
    dialog.cmdRecords->click();
    // Undone ahead of the first ASSERT, which would leave the test early.
    SetReportToday(QDate());

    ASSERT_EQ(output->documents.size(), 1);
    QStringList lines;
    for (const QString &line : report::ReportTextLines(output->documents[0]))
        lines << line.simplified();
    EXPECT_TRUE(lines.contains("Selected Date Range for Date Case Completed: 01/01/2024-06/15/2024"))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("2 2 4 2")) << "complete, incomplete, all, exported";
}

} // namespace
