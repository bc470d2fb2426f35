// The print range window driven by its controls, offscreen.
#include "frmPrint.h"

#include "MlStringModule.h"
#include "ProgramState.h"

#include "Abstract.h"

#include "ReportFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PrintRangeWindow : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        window = new frmPrint;
        window->show();
        QApplication::setActiveWindow(window);
        settle();
    }
    void TearDown() override
    {
        delete window;
        ReportFixture::TearDown();
    }
    static void settle()
    {
        for (int k = 0; k < 3; ++k)
            QApplication::processEvents();
    }
    // Moves the focus into a box and out again, as the user's Tab does.
    void enterAndLeave(QLineEdit *box, const QString &typed)
    {
        box->setFocus(Qt::TabFocusReason);
        settle();
        box->setText(typed);
        window->cmdSelect->setFocus(Qt::TabFocusReason);
        settle();
    }
    QList<QCheckBox *> criteria() const
    {
        return {window->chkOnlyUOff, window->chkDateOff, window->chkDateCreated, window->chkHosp,
                window->chkAbstractor, window->chkCaseID, window->chkProject, window->chkAll};
    }
    frmPrint *window = nullptr;
};

TEST_F(PrintRangeWindow, LoadsWithNothingTickedAndBothPrintButtonsOff)
{
    for (QCheckBox *box : criteria())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(window->cmdPrint->isEnabled());
    EXPECT_FALSE(window->cmdPrintFile->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Print Abstracts");
    EXPECT_EQ(window->cmdPrintFile->text(), "&Generate Text File");
}

TEST_F(PrintRangeWindow, AllClearsEveryOtherCriterionAndAnyOtherCriterionClearsAll)
{
    window->chkOnlyUOff->setChecked(true);
    window->chkHosp->setChecked(true);
    window->txtHosp->setText("12");
    window->chkProject->setChecked(true);
    window->txtProject->setText("3");
    window->chkDateCreated->setChecked(true);
    window->mskDateCreatedFrom->setText("01/02/2020");

    window->chkAll->setChecked(true);
    for (QCheckBox *box : criteria())
        EXPECT_EQ(box->isChecked(), box == window->chkAll) << box->objectName().toStdString();
    EXPECT_TRUE(window->txtHosp->text().isEmpty());
    EXPECT_TRUE(window->txtProject->text().isEmpty());
    EXPECT_EQ(window->mskDateCreatedFrom->text(), "//");

    window->chkOnlyUOff->setChecked(true);
    EXPECT_FALSE(window->chkAll->isChecked());

    window->chkAll->setChecked(true);
    window->txtCaseId->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_TRUE(window->chkCaseID->isChecked());
    EXPECT_FALSE(window->chkAll->isChecked());
}

TEST_F(PrintRangeWindow, AbstractIdsUntickTheOtherCriteriaButNotUnexported)
{
    window->chkOnlyUOff->setChecked(true);
    window->chkHosp->setChecked(true);
    window->txtHosp->setText("12");
    window->chkCaseID->setChecked(true);
    EXPECT_TRUE(window->chkOnlyUOff->isChecked());
    EXPECT_FALSE(window->chkHosp->isChecked());
    EXPECT_TRUE(window->txtHosp->text().isEmpty());
}

TEST_F(PrintRangeWindow, AShortHospitalIdIsZeroFilledInTheBoxAndSelects)
{
    const qint32 a = storeAbstract({{2230, "SMITH"}});
    storeAbstract({{2230, "JONES"}});
    setColumn(a, "RepHosp", "0000000123");

    window->chkHosp->setChecked(true);
    window->txtHosp->setText("123");
    window->cmdSelect_Click();
    EXPECT_EQ(window->txtHosp->text(), "0000000123");
    EXPECT_EQ(window->pnlSearch->text(), " 1 Abstract selected.");
    EXPECT_TRUE(window->cmdPrint->isEnabled());
    ASSERT_TRUE(AbstractRecords);
    EXPECT_EQ(AbstractRecords->Fields("AbsRefID").toInt(), a);
    EXPECT_TRUE(AbstractRecords->AutoFormatValues());
}

TEST_F(PrintRangeWindow, ProjectFiveIsTypedAs05AndTwentyOneIsRefused)
{
    RegistryConnection.Execute("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (5, 'FIVE')");
    const qint32 a = storeAbstract({{2230, "SMITH"}});
    storeAbstract({{2230, "JONES"}});
    setColumn(a, "Project5", -1);

    enterAndLeave(window->txtProject, "05");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(window->chkProject->isChecked());
    window->cmdSelect_Click();
    EXPECT_EQ(window->pnlSearch->text(), " 1 Abstract selected.");
    EXPECT_EQ(AbstractRecords->Fields("AbsRefID").toInt(), a);

    enterAndLeave(window->txtProject, "21");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Project ID range is 1-20.  Selection denied.");
    EXPECT_TRUE(window->txtProject->text().isEmpty());
    EXPECT_FALSE(window->chkProject->isChecked());
}

TEST_F(PrintRangeWindow, KeysReachTheBoxesInUpperCaseAndTheProjectBoxTakesDigitsOnly)
{
    window->chkAbstractor->setChecked(true);
    QTest::keyClicks(window->txtAbstractor, "ab1");
    EXPECT_EQ(window->txtAbstractor->text(), "AB1");
    window->txtProject->setFocus();
    QTest::keyClicks(window->txtProject, "x7z");
    EXPECT_EQ(window->txtProject->text(), "7");
}

TEST_F(PrintRangeWindow, DateRangesSelectOnTheDayEitherEndIncludedAndRefuseAnOpenEnd)
{
    const qint32 a = storeAbstract({{2230, "SMITH"}});
    const qint32 b = storeAbstract({{2230, "JONES"}});
    storeAbstract({{2230, "BROWN"}});
    setColumn(a, "DateOffLoaded", "2024-03-01 08:15:00");
    setColumn(b, "DateOffLoaded", "2024-03-31 23:59:59");

    window->chkDateOff->setChecked(true);
    window->mskDateOffFrom->setText("03/01/2024");
    window->cmdSelect_Click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Incomplete date range for date off-loaded.");
    EXPECT_FALSE(window->cmdPrint->isEnabled());

    window->mskDateOffTo->setText("03/31/2024");
    window->cmdSelect_Click();
    EXPECT_EQ(window->pnlSearch->text(), " 2 abstracts selected.");

    window->chkOnlyUOff->setChecked(true); // unticks the off-loaded range
    window->cmdSelect_Click();
    EXPECT_EQ(window->pnlSearch->text(), " 1 Abstract selected.");

    window->chkOnlyUOff->setChecked(false);
    window->chkDateCreated->setChecked(true);
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    window->mskDateCreatedFrom->setText(today);
    window->mskDateCreatedTo->setText(QDate::currentDate().addDays(-1).toString("MM/dd/yyyy"));
    window->cmdSelect_Click();
    EXPECT_EQ(window->pnlSearch->text(), " No abstracts selected.") << "a From date after the To date selects nothing";
    EXPECT_FALSE(window->cmdPrint->isEnabled());
}

TEST_F(PrintRangeWindow, ARunKeepsEveryButtonThatWouldStartAnotherOffUntilItEnds)
{
    storeAbstract({{2230, "SMITH"}}, 12);
    storeAbstract({{2230, "JONES"}}, 15);
    addDisplayType("SMALL", {{2230, "NAMES"}});
    RegistryConnection.Execute("UPDATE Preferences SET DisplayName = 'SMALL' WHERE TVDefault <> 0");
    window->txtCaseId->setFocus(Qt::MouseFocusReason);
    settle();
    window->txtCaseId->setText("12,15");
    window->cmdSelect_Click();
    ASSERT_EQ(window->pnlSearch->text(), " 2 abstracts selected.");

    QList<bool> enabledDuringRun;
    struct Watching : PdfOutput {
        using PdfOutput::PdfOutput;
        std::function<void()> onPrint;
        bool Print(const report::ReportDocument &doc) override
        {
            onPrint();
            return PdfOutput::Print(doc);
        }
    } watching(root.path());
    watching.onPrint = [&] {
        for (QPushButton *b : {window->cmdSelect, window->cmdPrint, window->cmdPrintFile, window->cmdCancel})
            enabledDuringRun << b->isEnabled();
        enabledDuringRun << window->running();
    };
    report::installReportOutput(&watching);
    window->cmdPrint_Click();
    report::installReportOutput(output);

    ASSERT_EQ(watching.jobs.size(), 2);
    EXPECT_EQ(enabledDuringRun, (QList<bool>{false, false, false, false, true, false, false, false, false, true}));
    EXPECT_TRUE(window->cmdSelect->isEnabled());
    EXPECT_TRUE(window->cmdCancel->isEnabled());
    EXPECT_FALSE(window->cmdPrint->isEnabled()) << "a new selection is needed";
    EXPECT_FALSE(window->cmdPrintFile->isEnabled());
    EXPECT_TRUE(window->pnlStatus1->text().contains("2 abstracts formated."));
}

TEST_F(PrintRangeWindow, GenerateTextFileWritesTheFileAndOffersToPrintIt)
{
    storeAbstract({{2230, "SMITH"}}, 12);
    addDisplayType("SMALL", {{2230, "NAMES"}});
    RegistryConnection.Execute("UPDATE Preferences SET DisplayName = 'SMALL' WHERE TVDefault <> 0");
    EXPECT_FALSE(window->cmdPrintTextFile->isEnabled());
    window->chkAll->setChecked(true);
    window->cmdSelect_Click();
    window->cmdPrintFile_Click();
    EXPECT_EQ(PrintTextFilePath, QDir(AppPath).filePath("PRINT/PrtFile.txt"));
    EXPECT_TRUE(QFile::exists(PrintTextFilePath));
    EXPECT_TRUE(window->cmdPrintTextFile->isEnabled());
    EXPECT_TRUE(window->pnlSearch->text().endsWith(",   Ready."));
}

TEST_F(PrintRangeWindow, SpanishCaptions)
{
    TextLanguage = 1034;
    frmPrint spanish;
    EXPECT_EQ(spanish.windowTitle(), "Imprimir resúmenes");
    EXPECT_EQ(spanish.chkAll->text(), "Todos los resúmenes de la base de datos");
    EXPECT_EQ(spanish.cmdPrintTextFile->text(), "Imprimir archivo de te&xto");
}

} // namespace
