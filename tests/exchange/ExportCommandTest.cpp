// The Export button: the administrator's gate for all abstracts, the
// confirmation of an export without marks, the field-set window, the report
// query and the transmittal report that follows a written export.
#include "ExportFixture.h"

#include "ExportCommand.h"
#include "MlStringModule.h"
#include "FakeRooms.h"
#include "frmExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace {

// Stands in for the administrator's window. It copies AdminGateOnly at the moment of the call and
// answers through AdminGranted, the global in which a granted password outlasts the run.
class GateRecorder : public FakeAdminWindows
{
public:
    void ShowAdminWindow() override
    {
        ++shown;
        gateOnly = AdminGateOnly;
        AdminGranted = grant;
    }
    int shown = 0;
    bool grant = false, gateOnly = false;
};

// Keeps the query and the log row of a report at the same index in both lists.
class ReportRecorder : public FakeReportCommands
{
public:
    void ShowTransmittalReport(const QString &query, const ExportLogRow &row) override
    {
        queries << query;
        rows << row;
    }
    QStringList queries;
    QList<ExportLogRow> rows;
};

// Three abstracts cover the cases: 1 is completed and never off-loaded, 2 is completed and
// off-loaded in 2001, 3 is not completed. All abstracts therefore means 3, without an off-load
// date 2 (ids 1 and 3), and completed but never off-loaded just id 1.
class ExportCommandTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        subsystems::install(&gate);
        subsystems::install(&reports);
        store(1, {{"LastName", "ONE"}, {"Completed", 1}, {"DxDate", "20031205"}, {"DtCaseComp", "20040110"}});
        store(2, {{"LastName", "TWO"}, {"Completed", 1}, {"DateOffLoaded", "2001-01-01 00:00:00"}});
        store(3, {{"LastName", "THREE"}, {"Completed", 0}});
        window = std::make_unique<frmExport>();
    }
    void TearDown() override
    {
        // The window goes first, while the fakes and the databases it may use are still there. The
        // fakes are members of this fixture, so their pointers are cleared before it is destroyed.
        window.reset();
        // The cast tells install which subsystem to clear; a bare nullptr carries no type to
        // choose by.
        subsystems::install(static_cast<AdminWindows *>(nullptr));
        subsystems::install(static_cast<ReportCommands *>(nullptr));
        ExportFixture::TearDown();
    }
    void selectAll()
    {
        window->chkAll->setChecked(true);
        window->cmdSelect->click();
    }
    void exportNow(bool mark)
    {
        window->chkMark->setChecked(mark);
        // A click on a disabled button does nothing. Enabling it here lets a test reach the export
        // whatever state Select left the button in.
        window->cmdExport->setEnabled(true);
        window->cmdExport->click();
    }
    int logRows() { return count("SELECT COUNT(*) FROM EXPORTLOG"); }

    GateRecorder gate;
    ReportRecorder reports;
    std::unique_ptr<frmExport> window;
};

TEST_F(ExportCommandTest, AllAbstractsPassTheAdministratorsGateOncePerRun)
{
    ExportAllPref = 0;
    selectAll();
    exportNow(true);
    EXPECT_EQ(gate.shown, 1);
    EXPECT_TRUE(gate.gateOnly);
    EXPECT_EQ(dialog.asked, 0) << "the gate shut: no file dialog";
    EXPECT_EQ(logRows(), 0);
    EXPECT_FALSE(window->cmdExport->isEnabled());
    EXPECT_FALSE(window->cmdPreview->isEnabled());

    // From here the gate grants. The first run sets AdminGranted, which stays set, so the second
    // run adds a log row but no further showing of the window.
    gate.grant = true;
    selectAll();
    exportNow(true);
    EXPECT_EQ(gate.shown, 2);
    EXPECT_EQ(logRows(), 1);
    selectAll();
    exportNow(true);
    EXPECT_EQ(gate.shown, 2) << "the password once accepted is not asked again";
    EXPECT_EQ(logRows(), 2);

    // With the earlier grant withdrawn, the preference alone can explain why the gate stays at 2
    // showings.
    AdminGranted = false;
    ExportAllPref = 1;
    selectAll();
    exportNow(true);
    EXPECT_EQ(gate.shown, 2) << "the configuration lets every user export all";
    EXPECT_EQ(logRows(), 3);
}

TEST_F(ExportCommandTest, AnExportWithoutMarksIsConfirmedFirst)
{
    ExportAllPref = 1;
    selectAll();
    // The answer is queued before the click, because the message box opens and is answered inside
    // it.
    messages.answer(MsgAnswer::Cancel);
    exportNow(false);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Abstracts will be exported without being marked as off-loaded.");
    EXPECT_EQ(messages.shown()[0].title, "Export Abstracts");
    EXPECT_EQ(messages.shown()[0].buttons(), MsgStyle::OKCancel);
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Information);
    EXPECT_EQ(dialog.asked, 0);

    selectAll();
    messages.answer(MsgAnswer::OK);
    exportNow(false);
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(count("SELECT MARKED FROM EXPORTLOG"), 0);
    // Abstracts 1 and 3 still have no date; 2 keeps the one it was stored with. The unmarked
    // export has stamped none of them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts WHERE DateOffLoaded IS NULL"), 2);
}

TEST_F(ExportCommandTest, TheReportFollowsAWrittenExportWithItsLogRow)
{
    ExportAllPref = 1;
    selectAll();
    exportNow(true);
    ASSERT_EQ(reports.rows.size(), 1);
    EXPECT_EQ(reports.rows[0].offloadId, 1);
    EXPECT_EQ(reports.rows[0].absCount, 3);
    EXPECT_EQ(reports.queries[0], value("SELECT SQLTEXT FROM EXPORTLOG").toString());
    // Just the end is compared, because the select list before the star holds the computed D_ date
    // columns that are read below.
    EXPECT_TRUE(reports.queries[0].endsWith(" * FROM ABSTRACTS ORDER BY RepHosp, AccNumHosp, SeqNumHosp"));
    EXPECT_EQ(window->pnlStatus1->text(), " 3 abstracts exported.");
    EXPECT_TRUE(window->pnlSearch->text().endsWith(",   Ready."));

    // The query lists the abstracts with their dates in the language's order.
    QStringList rows;
    QSqlQuery q(RegistryConnection.database());
    ASSERT_TRUE(q.exec(reports.queries[0])) << q.lastError().text().toStdString();
    while (q.next())
        rows << q.value("AbsRefID").toString() + " " + q.value("D_DxDate").toString() + " "
                    + q.value("D_DtCaseComp").toString();
    // 20031205 comes out as 12/05/2003 under language 1033. A missing date leaves its three parts
    // empty, so the two slashes remain. For 1034 the day, at position 7, is placed before the
    // month, at position 5.
    EXPECT_EQ(rows, (QStringList{"1 12/05/2003 01/10/2004", "2 // //", "3 // //"}));
    EXPECT_TRUE(WithReportDates("SELECT * FROM ABSTRACTS", 1034).contains("IFNULL(substr(DxDate, 7, 2), '') || '/' || "
                                                                           "IFNULL(substr(DxDate, 5, 2), '')"));

    // A written export of a refused Select's leftovers shows no report.
    window->totalrecs = 0;
    // The zero total withholds the report, not the export: the log grows to 2 rows while the
    // reports stay at 1.
    exportNow(true);
    EXPECT_EQ(logRows(), 2);
    EXPECT_EQ(reports.rows.size(), 1);
}

TEST_F(ExportCommandTest, NeverExportedAndMarkedReportsTheAbstractsThisExportMarked)
{
    window->chkOnlyUOff->setChecked(true);
    window->cmdSelect->click();
    ASSERT_EQ(window->totalrecs, 1);
    exportNow(true);
    ASSERT_EQ(reports.queries.size(), 1);
    // Marking gives abstract 1 an off-load date, so the condition it was selected by no longer
    // finds it. The report query looks for this export's stamp instead, which also leaves out
    // abstract 2 with its date of 2001. The stamp is read after the run, to compare with the one
    // the export used.
    const QString stamp = ExportStamp.toString("yyyy-MM-dd HH:mm:ss");
    EXPECT_TRUE(reports.queries[0].contains("COMPLETED = 1 AND DATEOFFLOADED = '" + stamp + "'"));
    QSqlQuery q(RegistryConnection.database());
    ASSERT_TRUE(q.exec(reports.queries[0]));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("AbsRefID").toInt(), 1);
    EXPECT_FALSE(q.next());
}

TEST_F(ExportCommandTest, ACancelledFieldSetStopsTheDelimitedExport)
{
    ExportAllPref = 1;
    selectAll();
    window->optCommaDelimited->setEnabled(true);
    window->optCommaDelimited->setChecked(true);
    // The timer is set before the click, since exportNow does not return until the field-set
    // window has closed. It fires in that window's own event loop and presses Cancel there.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmExtract" && w->isVisible())
                w->findChild<QPushButton *>("cmdCancel")->click();
    });
    exportNow(true);
    EXPECT_EQ(dialog.asked, 0);
    EXPECT_EQ(logRows(), 0);
}

} // namespace
