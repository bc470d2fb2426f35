// Shows a printing window with the sample abstract stored, in the language
// given, for looking at it by hand (a screenshot), or writes the sample
// abstract's print report as a PDF file:
//   reports_showcase [1033|1034] window|preview|printfile [seconds]
//   reports_showcase [1033|1034] pdf|summarypdf|monthpdf|registerpdf|indexpdf FILE
//   reports_showcase [1033|1034] status [seconds]
//   reports_showcase [1033|1034] selcases [seconds]
//   reports_showcase [1033|1034] selcasespdf|selcaseslistpdf FILE

#include "AbstractPrintReport.h"
#include "DatabaseOpening.h"
#include "FakeRooms.h"
#include "LookupsRoom.h"
#include "MlStringModule.h"
#include "PrintTables.h"
#include "ProgramPrinter.h"
#include "ProgramState.h"
#include "ReportOutput.h"
#include "ReportPainter.h"
#include "SampleDataFolder.h"
#include "Subsystems.h"
#include "frmPrint.h"
#include "frmPrintFile.h"
#include "frmRptStatus.h"
#include "StatusReports.h"
#include "ListingReports.h"
#include "SearchWidgets.h"
#include "frmRptSearch.h"

#include "Abstract.h"
#include "HLDataSets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A few more abstracts beside the sample one, for the selected cases list.
void addSelectedCasesRows()
{
    // Columns in order: name, birth date, facility, completed, histology, behavior, vital status.
    // The empty status of the last row is stored as null rather than as an empty string.
    const char *const rows[][7] = {
        {"SMITH,JOHN,A", "19501231", "0000000123", "1", "8140", "3", "1"},
        {"SMITHSON,ANN", "19600101", "0000000456", "0", "8500", "2", "0"},
        {"SMI*THERS,BO", "19450704", "0000000123", "2", "8000", "3", ""},
    };
    int id = 900;
    // The braced list is evaluated from left to right, so ++id takes effect before the later uses
    // of id. The first row gets id 901, SOCSEC "123456781", record number "MR901" and accession
    // number "2024000901".
    for (const auto &r : rows)
        RegistryConnection.Execute(
            QStringLiteral("INSERT INTO Abstracts (AbsRefID, NameX, BirthDate, RepHosp, Completed, HistTypeICDO2, "
                           "BehaviorICDO2, VitalStatus, SOCSEC, MedRecNum, DxDate, DateLastContact, AccNumHosp, "
                           "SeqNumHosp, Sex, PSite, Lateral) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '20240315', "
                           "'20250110', ?, '00', '1', 'C509', '1')"),
            {++id, r[0], r[1], r[2], QString::fromLatin1(r[3]).toInt(), r[4], r[5],
             *r[6] ? QVariant(QString::fromLatin1(r[6])) : QVariant(), QStringLiteral("12345678%1").arg(id % 10),
             QStringLiteral("MR%1").arg(id), QStringLiteral("2024%1").arg(id, 6, 10, QLatin1Char('0'))});
}

// The report written to a file instead of shown.
class PdfFile : public report::ReportOutput
{
public:
    // Holds only the path; the file is written when a report reaches Preview. The object is
    // installed by pointer, so each branch of main uninstalls it before it goes out of scope.
    explicit PdfFile(QString path) : m_path(std::move(path)) {}
    void Preview(const report::ReportDocument &doc) override { report::WriteReportPdf(doc, m_path); }

private:
    QString m_path;
};

} // namespace

// Prepares the sample folder and one stored abstract, then takes one branch by the second
// argument. The PDF branches write their file without entering app.exec(), while the others show a
// window until it is closed or the time runs out.
int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    // Arguments count by position, so the language cannot be left out: "pdf out.pdf" would read as
    // language 0 and mode "out.pdf", which matches no branch and opens the print window.
    const int language = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1033;
    const QString what = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("window");
    // A file path for the PDF modes, a number of seconds for the window modes.
    const QString argument = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    InitTextTable();
    QTemporaryDir root;
    OpenSampleDataFolder(root.path(), language);
    // The lookups have to be installed before the next line asks for them.
    InstallLookups();
    subsystems::lookups().LoadPromptTables();
    const qint32 id = StoreSampleAbstract();
    CurrentUserID = QStringLiteral("RBT");
    // The current abstract is a global record set; it is opened on the stored sample before any
    // report or window is started.
    AbstractRecords = DataGateway->GetAbstract(id);
    AbstractRecords->setAutoFormatValues(true);

    int code = 0;
    if (what == QLatin1String("pdf")) {
        PdfFile file(argument);
        // From here until the reset to nullptr, a previewed report goes to the file. The reset has
        // to come before file is destroyed at the end of the branch, or a dangling pointer would
        // stay installed.
        report::installReportOutput(&file);
        PrintCurrentAbstract = true;
        code = ShowAbstractPrintReport() ? 0 : 1;
        report::installReportOutput(nullptr);
    } else if (what == QLatin1String("registerpdf") || what == QLatin1String("indexpdf")) {
        PdfFile file(argument);
        report::installReportOutput(&file);
        code = ShowListingReport(what == QLatin1String("indexpdf") ? Listing::PatientIndex : Listing::AccessionRegister)
                   ? 0
                   : 1;
        report::installReportOutput(nullptr);
    } else if (what == QLatin1String("selcasespdf") || what == QLatin1String("selcaseslistpdf")) {
        PdfFile file(argument);
        report::installReportOutput(&file);
        // The extra cases have to be stored before the retrieval below, which reads the database.
        addSelectedCasesRows();
        frmRptSearch window;
        window.show();
        // The click handlers are called directly, so no event loop is needed. One retrieval serves
        // both modes; they differ only in the button that follows.
        window.cmdRetrieve_Click();
        if (what == QLatin1String("selcasespdf"))
            window.cmdOk_Click();
        else
            window.cmdPrintList_Click();
        report::installReportOutput(nullptr);
    } else if (what == QLatin1String("summarypdf") || what == QLatin1String("monthpdf")) {
        PdfFile file(argument);
        report::installReportOutput(&file);
        QString from, to;
        const bool shown = what == QLatin1String("monthpdf") ? MonthlyStatusReport(from, to)
                                                            : SummaryStatusReport(from, to);
        code = shown ? 0 : 1;
        report::installReportOutput(nullptr);
    } else {
        // Without an argument the window stays for 30 seconds; text that is not a number reads as
        // 0 and closes it at once.
        const int seconds = argument.isEmpty() ? 30 : argument.toInt();
        // Started before any branch opens its window, because each branch then blocks in
        // app.exec(). The windows are closed first, so that they go through their normal closing
        // before the application is told to quit.
        QTimer::singleShot(seconds * 1000, &app, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                w->close();
            QApplication::quit();
        });
        if (what == QLatin1String("preview")) {
            PrintCurrentAbstract = true;
            // Queued with no delay, so the report is opened from inside app.exec() with events
            // already being handled.
            QTimer::singleShot(0, [] { ShowAbstractPrintReport(); });
            code = app.exec();
        } else if (what == QLatin1String("status")) {
            frmRptStatus dialog;
            dialog.Tag = QStringLiteral("Monthly Status Report");
            dialog.setWindowTitle(TextByNumber(575));
            dialog.show();
            code = app.exec();
        } else if (what == QLatin1String("selcases")) {
            addSelectedCasesRows();
            frmRptSearch window;
            window.show();
            // The search terms are set before the retrieval that uses them. All three added names
            // begin with "SMI".
            window.chkNamex->setChecked(true);
            window.txtNamex->setText(QStringLiteral("SMI"));
            window.cmdRetrieve_Click();
            window.lstResults->sortByColumn(0);
            window.optAll[2]->setChecked(true);
            code = app.exec();
        } else if (what == QLatin1String("printfile")) {
            // Printing from this window goes to a PDF in the temporary folder, so no real printer
            // is needed; the file disappears with root.
            ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
            ProgramPrinter().setOutputFileName(root.filePath(QStringLiteral("printed.pdf")));
            // The path is set before the window is created.
            PrintTextFilePath = PrintTextFile();
            frmPrintFile window;
            window.show();
            code = app.exec();
        } else {
            // Reached by "window", by no mode at all and by any unknown word. The abstractor typed
            // in below is the current user set above.
            frmPrint window;
            window.chkOnlyUOff->setChecked(true);
            window.chkAbstractor->setChecked(true);
            window.txtAbstractor->setText(QStringLiteral("RBT"));
            window.chkOnlyUOff->setFocus();
            window.show();
            window.cmdSelect_Click();
            code = app.exec();
        }
    }
    // The global record set is released before the connections it reads from are closed. The
    // windows are already gone, as each was local to its branch.
    AbstractRecords.reset();
    CloseDatabases();
    ResetProgramState();
    return code;
}
