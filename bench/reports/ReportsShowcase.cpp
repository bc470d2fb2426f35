// Shows a printing window with the sample abstract stored, in the language
// given, for looking at it by hand (a screenshot), or writes the sample
// abstract's print report as a PDF file:
//   reports_showcase [1033|1034] window|preview|printfile [seconds]
//   reports_showcase [1033|1034] pdf|summarypdf|monthpdf|registerpdf|indexpdf FILE
//   reports_showcase [1033|1034] status [seconds]

#include "AbstractPrintReport.h"
#include "DatabaseOpening.h"
#include "FieldIndexes.h"
#include "NAACCRParameters.h"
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

#include "Abstract.h"
#include "HLDataSets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The report written to a file instead of shown.
class PdfFile : public report::ReportOutput
{
public:
    explicit PdfFile(QString path) : m_path(std::move(path)) {}
    void Preview(const report::ReportDocument &doc) override { report::WriteReportPdf(doc, m_path); }

private:
    QString m_path;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int language = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1033;
    const QString what = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("window");
    const QString argument = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    InitTextTable();
    QTemporaryDir root;
    OpenSampleDataFolder(root.path(), language);
    LoadNAACCRParameters();
    CacheFieldIndexes([](int itemNo) { return int(CurrentLayout->IndexByNAACCRItemNo(itemNo)); });
    InstallLookups();
    subsystems::lookups().LoadPromptTables();
    const qint32 id = StoreSampleAbstract();
    CurrentUserID = QStringLiteral("RBT");
    AbstractRecords = DataGateway->GetAbstract(id);
    AbstractRecords->setAutoFormatValues(true);

    int code = 0;
    if (what == QLatin1String("pdf")) {
        PdfFile file(argument);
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
    } else if (what == QLatin1String("summarypdf") || what == QLatin1String("monthpdf")) {
        PdfFile file(argument);
        report::installReportOutput(&file);
        QString from, to;
        const bool shown = what == QLatin1String("monthpdf") ? MonthlyStatusReport(from, to)
                                                            : SummaryStatusReport(from, to);
        code = shown ? 0 : 1;
        report::installReportOutput(nullptr);
    } else {
        const int seconds = argument.isEmpty() ? 30 : argument.toInt();
        QTimer::singleShot(seconds * 1000, &app, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                w->close();
            QApplication::quit();
        });
        if (what == QLatin1String("preview")) {
            PrintCurrentAbstract = true;
            QTimer::singleShot(0, [] { ShowAbstractPrintReport(); });
            code = app.exec();
        } else if (what == QLatin1String("status")) {
            frmRptStatus dialog;
            dialog.Tag = QStringLiteral("Monthly Status Report");
            dialog.setWindowTitle(TextByNumber(575));
            dialog.show();
            code = app.exec();
        } else if (what == QLatin1String("printfile")) {
            ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
            ProgramPrinter().setOutputFileName(root.filePath(QStringLiteral("printed.pdf")));
            PrintTextFilePath = PrintTextFile();
            frmPrintFile window;
            window.show();
            code = app.exec();
        } else {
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
    AbstractRecords.reset();
    CloseDatabases();
    ResetProgramState();
    return code;
}
