// The export selection preview over three selected abstracts: its rows and
// the project column, the heading sort that sets the export's order, Cancel
// and OK against the export window, and the printed preview report.
#include "ExportFixture.h"

#include "ExportPreviewReport.h"
#include "ExportState.h"
#include "ExportWriter.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportPreviews.h"
#include "ReportsRoom.h"
#include "frmExportLog.h"
#include "frmExpDtLog.h"
#include "frmExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

// Tests the preview dialog together with the export window it is opened from. A Select on the
// export window fixes the abstracts; the tests then either build the preview directly on that
// window or press Preview and act while the dialog is up. A click on a heading sorts the rows and
// writes the global ExportOrder, from which the printed report and the logged export take their
// ORDER BY. The tests follow that order from the click to the report lines, the stored selection
// and the reprint.
class ExportPreviewTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // The names run against the ids (1 CLARK, 2 ADAMS, 3 BROWN), so sorting by name visibly
        // changes the order.
        storeAbstract(1, {{"Completed", 1}, {"NAMEX", "CLARK"}, {"Abstractor", "AB1"}, {"RepHosp", "0000000002"},
                          {"AccNumHosp", "200300001"}, {"SeqNumHosp", "00"}, {"DXDATE", "20030512"},
                          {"Date1stCont", "20030501"}, {"DateCreated", "2003-06-01"}});
        storeAbstract(2, {{"Completed", 1}, {"NAMEX", "ADAMS"}, {"RepHosp", "0000000001"}, {"AccNumHosp", "200300002"},
                          {"SeqNumHosp", "01"}, {"DXDATE", "20021130"}});
        storeAbstract(3, {{"Completed", 1}, {"NAMEX", "BROWN"}, {"Abstractor", "AB2"}, {"RepHosp", "0000000001"},
                          {"AccNumHosp", "200300003"}, {"SeqNumHosp", "00"}});
        // Not completed: a selection by ids leaves this one out even when the range covers it,
        // while a selection of all abstracts includes it.
        storeAbstract(4, {{"Completed", 0}, {"NAMEX", "EVANS"}});
        window = std::make_unique<frmExport>();
    }
    void TearDown() override
    {
        // Destroyed before the base fixture takes down what the window was built on.
        window.reset();
        ExportFixture::TearDown();
    }

    void selectIds(const char *ids)
    {
        window->chkCaseID->setChecked(true);
        window->txtCaseID->setText(ids);
        window->cmdSelect->click();
        // Preview is available only after a Select, so a failure here means that the rest of the
        // test would have nothing to open.
        ASSERT_TRUE(window->cmdPreview->isEnabled());
    }
    // Column texts of the preview's rows, top to bottom.
    static QStringList column(const frmExpDtLog &preview, int c)
    {
        // Reads the rows in the order in which the list holds them, so the result shows the effect
        // of a sort.
        QStringList texts;
        for (int r = 0; r < preview.lstExport->topLevelItemCount(); ++r)
            texts << preview.lstExport->topLevelItem(r)->text(c);
        return texts;
    }
    static void clickHeading(frmExpDtLog &preview, int c)
    {
        QHeaderView *h = preview.lstExport->header();
        // The click goes to the middle of the section, because a press near its edge would start
        // resizing the column. Section positions are relative to the viewport, so the click is
        // sent there and not to the header itself.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    // Presses Preview on the export window and acts on the preview while it is shown.
    void whilePreviewShown(const std::function<void(frmExpDtLog &)> &act)
    {
        bool seen = false;
        // The click on Preview does not return while the modal dialog is open, so the action is
        // queued beforehand and runs inside the dialog's event loop.
        QTimer::singleShot(0, [&] {
            auto *preview = dynamic_cast<frmExpDtLog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(preview);
            // Without this flag, an action that never ran would take its checks with it and the
            // test would pass unnoticed.
            seen = true;
            act(*preview);
        });
        // Returns only when the dialog has closed, so act has to close it by Cancel, OK or
        // accept().
        window->cmdPreview->click();
        EXPECT_TRUE(seen);
    }

    std::unique_ptr<frmExport> window;
};

TEST_F(ExportPreviewTest, ListsTheSelectionWithEmptyNullCellsAndTheProjectTyped)
{
    selectIds("1-4");
    {
        frmExpDtLog preview(window.get());
        // Four ids were asked for, but abstract 4 is not completed, so three rows are listed.
        ASSERT_EQ(preview.lstExport->topLevelItemCount(), 3);
        ASSERT_EQ(preview.lstExport->columnCount(), 12);
        EXPECT_EQ(preview.lstExport->headerItem()->text(6), TextByNumber(89));
        EXPECT_EQ(column(preview, 0), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(column(preview, 1), (QStringList{"AB1", "", "AB2"})) << "a Null abstractor shows empty";
        EXPECT_EQ(column(preview, 2), (QStringList{"1", "1", "1"})) << "no project typed";
        EXPECT_EQ(column(preview, 6), (QStringList{"CLARK", "ADAMS", "BROWN"}));
        EXPECT_EQ(column(preview, 7)[0], "05/12/2003");
    }
    window->txtProject->setText(" 7");
    // A second preview is built after the project was typed. The blank in " 7" must not show up in
    // the column.
    frmExpDtLog preview(window.get());
    EXPECT_EQ(column(preview, 2), (QStringList{"7", "7", "7"}));
}

TEST_F(ExportPreviewTest, AHeadingSortsAscendingEveryTimeAndSetsTheExportOrder)
{
    selectIds("1-3");
    // A leftover value is planted first. Otherwise the check for an empty order would prove
    // nothing about opening the preview.
    ExportOrder = "AbsRefID";
    frmExpDtLog preview(window.get());
    EXPECT_TRUE(ExportOrder.isEmpty()) << "opening forgets an earlier choice";
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));

    clickHeading(preview, 6);
    EXPECT_EQ(column(preview, 6), (QStringList{"ADAMS", "BROWN", "CLARK"}));
    EXPECT_EQ(ExportOrder, "Namex");
    clickHeading(preview, 6);
    EXPECT_EQ(column(preview, 6), (QStringList{"ADAMS", "BROWN", "CLARK"})) << "a second click does not reverse";

    clickHeading(preview, 5);
    // ADAMS holds the only "01" and moves to the end, so this differs from the name order just
    // before it.
    EXPECT_EQ(column(preview, 5), (QStringList{"00", "00", "01"}));
    EXPECT_EQ(ExportOrder, "SeqNumHosp");
    clickHeading(preview, 2);
    // The click before left SeqNumHosp here, so the empty value shows that this heading clears the
    // order and does not merely leave it alone.
    EXPECT_TRUE(ExportOrder.isEmpty()) << "the project column keeps the default order";
}

TEST_F(ExportPreviewTest, CancelLeavesNothingToExportUntilTheNextSelect)
{
    selectIds("1-3");
    whilePreviewShown([](frmExpDtLog &preview) { preview.cmdCancel->click(); });
    EXPECT_FALSE(window->cmdExport->isEnabled());
    EXPECT_FALSE(window->cmdPreview->isEnabled());
    EXPECT_TRUE(window->pnlSearch->text().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    // The ids are still in the box, so Select alone brings the selection back.
    window->cmdSelect->click();
    EXPECT_TRUE(window->cmdExport->isEnabled());
}

TEST_F(ExportPreviewTest, OkExportsNothingOnceACriterionChanged)
{
    selectIds("1-3");
    // click() emits clicked as a user's press does, whereas setChecked() would emit only toggled.
    window->chkOnlyUOff->click(); // a criterion changed: Export is disabled
    ASSERT_FALSE(window->cmdExport->isEnabled());
    ASSERT_TRUE(window->cmdPreview->isEnabled());
    whilePreviewShown([](frmExpDtLog &preview) {
        EXPECT_FALSE(preview.cmdOK->isEnabled());
        // The disabled button ignores this click, so the dialog stays open until accept() closes
        // it with the same result that OK would give.
        preview.cmdOK->click();
        preview.accept(); // even an accepted preview exports nothing
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("|").toStdString();
    // Neither a question for a file nor a row in the log shows that the export stopped before its
    // first step.
    EXPECT_EQ(dialog.asked, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORTLOG"), 0);
}

TEST_F(ExportPreviewTest, EscapePrintsTheSelectionInTheChosenOrderOnALandscapePage)
{
    ReportPreviews reports(root.path());
    selectIds("1-3");
    frmExpDtLog preview(window.get());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    clickHeading(preview, 6);
    QTest::keyClick(&preview, Qt::Key_Escape);
    ASSERT_EQ(reports.documents.size(), 1);
    EXPECT_TRUE(preview.isVisible()) << "Escape prints, it does not close";
    const report::ReportDocument &doc = reports.documents[0];
    EXPECT_GT(doc.pageWidth, doc.pageHeight);
    const QStringList lines = ReportPreviews::DetailLines(doc);
    ASSERT_EQ(lines.size(), 3);
    // Abstract 2 has no abstractor and no first contact or creation date, so these fields print
    // empty between their bars.
    EXPECT_EQ(lines[0], "2||0000000001|200300002|01|ADAMS|11/30/2002|||");
    // The diagnosis and first contact dates are turned into display form, while the creation date
    // prints as it is stored.
    EXPECT_EQ(lines[2], "1|AB1|0000000002|200300001|00|CLARK|05/12/2003|05/01/2003|2003-06-01|");
    const QString sql = ReportPreviews::HeaderText(doc, "lblSQLText");
    // The typed "1-3" becomes a BETWEEN condition, and both 1 and -1 count as completed.
    EXPECT_TRUE(sql.contains("WHERE ( ABSREFID between 1 and 3) AND COMPLETED IN (1, -1)")) << sql.toStdString();
    EXPECT_TRUE(sql.endsWith(" ORDER BY Namex")) << sql.toStdString();
    ASSERT_EQ(reports.pdfs.size(), 1);
    const QString pdf = PdfText(reports.pdfs[0]);
    EXPECT_TRUE(pdf.contains("Export Abstracts Preview"));
    EXPECT_TRUE(pdf.contains("Page 1 of 1"));
}

TEST_F(ExportPreviewTest, EveryAbstractPrintsWithoutAConditionAndSpanishDatesDayFirst)
{
    useLanguage(1034);
    ReportPreviews reports;
    window->chkAll->setChecked(true);
    window->cmdSelect->click();
    frmExpDtLog preview(window.get());
    preview.cmdPrint->click();
    ASSERT_EQ(reports.documents.size(), 1);
    const QString sql = ReportPreviews::HeaderText(reports.documents[0], "lblSQLText");
    EXPECT_FALSE(sql.contains("WHERE")) << sql.toStdString();
    EXPECT_TRUE(sql.endsWith(QString(" ORDER BY ") + DefaultExportOrder));
    // Opening the preview emptied the order and no heading was clicked, so it is printing that
    // fills in the default.
    EXPECT_EQ(ExportOrder, DefaultExportOrder);
    const QStringList lines = ReportPreviews::DetailLines(reports.documents[0]);
    ASSERT_EQ(lines.size(), 4) << "incomplete abstracts too";
    // 20030512 and 20030501 print as 12/05/2003 and 01/05/2003. The lines are joined first, so the
    // check does not depend on where CLARK stands in the default order.
    EXPECT_TRUE(lines.join("\n").contains("|CLARK|12/05/2003|01/05/2003|")) << lines.join("\n").toStdString();
}

TEST_F(ExportPreviewTest, TheNameHeadingOrdersTheLoggedExportAndItsReprintListsTheSameAbstracts)
{
    ReportsRoom room;
    // Both the report after the export and the later reprint go through these installed commands.
    subsystems::install(&room);
    ReportPreviews reports(root.path());
    selectIds("1-3");
    window->chkMark->setChecked(true);
    whilePreviewShown([](frmExpDtLog &preview) {
        // The heading has to be clicked before OK, because the export uses the order that stands
        // when it starts.
        clickHeading(preview, 6);
        preview.cmdOK->click();
    });
    ASSERT_EQ(count("SELECT COUNT(*) FROM EXPORTLOG"), 1) << shownTexts().join("|").toStdString();
    const QString stored = value("SELECT SQLTEXT FROM EXPORTLOG").toString();
    EXPECT_TRUE(stored.endsWith(" ORDER BY Namex")) << stored.toStdString();
    // The logged ids stand in rising order although the abstracts are ordered by name as 2, 3, 1.
    // Only the stored selection keeps the chosen order.
    EXPECT_EQ(value("SELECT REGIDS FROM EXPORTLOG").toString(), "[1] [2] [3] ");
    ASSERT_EQ(reports.documents.size(), 1) << "the transmittal report of the export";
    const QStringList original = ReportPreviews::DetailLines(reports.documents[0]);
    ASSERT_EQ(original.size(), 3);
    EXPECT_TRUE(original[0].startsWith("ADAMS|") && original[1].startsWith("BROWN|") && original[2].startsWith("CLARK|"))
        << original.join("\n").toStdString();

    frmExportLog log;
    // The only logged export is chosen as soon as it is listed, so Print can follow at once.
    log.cmdShowAll->click();
    log.cmdPrint->click();
    ASSERT_EQ(reports.documents.size(), 2);
    EXPECT_EQ(ReportPreviews::DetailLines(reports.documents[1]), original);
    EXPECT_EQ(ReportPreviews::HeaderText(reports.documents[1], "lblSQLText"), stored);
    ASSERT_EQ(reports.pdfs.size(), 2);
    const QString first = PdfText(reports.pdfs[0]), reprint = PdfText(reports.pdfs[1]);
    EXPECT_LT(reprint.indexOf("ADAMS"), reprint.indexOf("BROWN"));
    EXPECT_LT(reprint.indexOf("BROWN"), reprint.indexOf("CLARK"));
    // The comparison starts at the first name, so text printed above the rows may differ between
    // the two reports.
    EXPECT_EQ(first.mid(first.indexOf("ADAMS")), reprint.mid(reprint.indexOf("ADAMS")));
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("|").toStdString();
    // Removes the pointer to room before that local object is destroyed.
    subsystems::install(static_cast<ReportCommands *>(nullptr));
}
