// Shows one exchange window with sample data, for looking at it by hand (a
// screenshot):
//   exchange_showcase export|exported|import|importlog|extract|preview|exportlog [1033|1034] [seconds]
// (exported: the export window after the Export button wrote a file)
//   exchange_showcase reprint|previewpdf [1033|1034] FILE.pdf   the export log's reprint or the
//                                                  printed preview as a PDF file

#include "AbsBaseId.h"
#include "DatabaseOpening.h"
#include "ExportState.h"
#include "ExportWriter.h"
#include "FakeRooms.h"
#include "ImportFileChooser.h"
#include "MlStringModule.h"
#include "NAACCRImport.h"
#include "ProgramState.h"
#include "RecordFile.h"
#include "SampleDataFolder.h"
#include "frmExport.h"
#include "frmExtract.h"
#include "frmImport.h"
#include "frmImportLog.h"
#include "ExportLog.h"
#include "ReportLayout.h"
#include "ReportPainter.h"
#include "RptTL.h"
#include "ExportPreviewReport.h"
#include "frmExpDtLog.h"
#include "frmExportLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

class SaveAs : public ExportFileDialog
{
public:
    QString chooseSaveFile(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return path;
    }
    QString path;
};

// The transmittal report is not shown here: only the window is looked at.
class NoReport : public FakeReportCommands
{
public:
    void ShowTransmittalReport(const QString &, const ExportLogRow &) override {}
};

class FixedFile : public ImportFileChooser
{
public:
    QString chooseFile(QWidget *, const QString &, const QString &) override { return path; }
    QString path;
};

} // namespace

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("export");
    const int language = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 1033;
    const int seconds = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 30;
    InitTextTable();
    QTemporaryDir root;
    OpenSampleDataFolder(root.path(), language);
    WriteBaseId(StoreSampleAbstract()); // the sample is stored without raising the counter
    CurrentUserID = QStringLiteral("RBT");
    RegistryConnection.Execute(QStringLiteral("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (1, 'STATE REGISTRY')"));
    RegistryConnection.Execute(QStringLiteral("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (2, 'BREAST STUDY')"));
    FixedFile chooser;
    chooser.path = QDir(root.path()).filePath(QStringLiteral("state.txt"));
    WriteRecordFile(chooser.path, 20);
    installImportFileChooser(&chooser);

    // Three logged exports of the imported abstracts, as the export leaves them.
    auto logExports = [] {
        const QString query = QStringLiteral(
            "SELECT (substr(DxDate, 5, 2) || '/' || substr(DxDate, 7, 2) || '/' || substr(DxDate, 1, 4)) AS D_DxDate, "
            "(substr(Date1stCont, 5, 2) || '/' || substr(Date1stCont, 7, 2) || '/' || substr(Date1stCont, 1, 4)) AS "
            "D_Date1stCont, '' AS D_DtCaseComp, * FROM ABSTRACTS WHERE ( ABSREFID between 2 and 9) AND COMPLETED = 1 "
            "ORDER BY RepHosp, AccNumHosp, SeqNumHosp");
        const struct {
            const char *date, *type, *ids;
            int marked, count;
            QString sql;
        } rows[] = {{"2008-03-04", "1", "[2] [3] [4] [5] [6] [7] [8] [9] ", 1, 8, query},
                    {"2008-06-30", "69", "[2] [3] ", 0, 2, query},
                    {"2009-01-12", "8", "[1] ", 1, 1, QString()}};
        for (const auto &r : rows) {
            ExportLogRow row;
            row.dateExported = QLatin1String(r.date);
            row.type = QLatin1String(r.type);
            row.regIds = QLatin1String(r.ids);
            row.marked = r.marked;
            row.absCount = r.count;
            row.authId = QStringLiteral("RBT");
            row.fileName = QStringLiteral("/home/registry/EXPORTS/state-%1.txt").arg(QLatin1String(r.date));
            row.sqlText = r.sql;
            AddExportLogRow(row);
        }
    };
    auto importSample = [&chooser] {
        ImportOptions options;
        options.file = CheckImportFile(chooser.path);
        options.listProjects = {1};
        options.projectChoice = {true};
        ImportNAACCRRecords(options);
        // Names, hospital and eleven-digit record numbers as a registry has them.
        RegistryConnection.Execute(QStringLiteral(
            "UPDATE Abstracts SET COMPLETED = 1, NAMEX = 'PATIENT' || AbsRefID || ', ANN', RepHosp = '0000000124', "
            "AccNumHosp = '2008' || printf('%05d', AbsRefID), Abstractor = 'RBT', DateCreated = '2008-02-0' || (AbsRefID % 9 + 1), "
            "MedRecNum = '9876543' || printf('%04d', AbsRefID)"));
    };

    std::unique_ptr<QDialog> window;
    std::unique_ptr<frmExport> exportWindow;
    if (which == QLatin1String("reprint") || which == QLatin1String("previewpdf")) {
        importSample();
        logExports();
        const QString pdf = argc > 3 ? QString::fromLocal8Bit(argv[3]) : which + QStringLiteral(".pdf");
        bool written = false;
        if (which == QLatin1String("reprint")) {
            const ExportLogRow row = ReadExportLogRow(1);
            written = report::WriteReportPdf(
                report::LayOutReport(TransmittalDefinition(row.sqlText, row), TransmittalRows(row.sqlText)), pdf);
        } else {
            const QString sql = ExportPreviewSql(QStringLiteral("( ABSREFID between 1 and 12) AND COMPLETED = 1"),
                                                 QStringLiteral("Namex"), language);
            written = report::WriteReportPdf(report::LayOutReport(ExportPreviewDefinition(sql),
                                                                  report::ReadReportRows(RegistryConnection, sql)),
                                             pdf);
        }
        installImportFileChooser(nullptr);
        CloseDatabases();
        ResetProgramState();
        return written ? 0 : 1;
    }
    if (which == QLatin1String("preview")) {
        importSample();
        exportWindow = std::make_unique<frmExport>();
        exportWindow->chkCaseID->setChecked(true);
        exportWindow->txtCaseID->setText(QStringLiteral("1-12"));
        exportWindow->cmdSelect->click();
        window = std::make_unique<frmExpDtLog>(exportWindow.get());
    } else if (which == QLatin1String("exportlog")) {
        importSample();
        logExports();
        auto *w = new frmExportLog;
        window.reset(w);
        w->cmdShowAll->click();
    } else if (which == QLatin1String("import")) {
        auto *w = new frmImport;
        window.reset(w);
        w->cmdSelect->click();
        w->lstProjects->item(0)->setSelected(true);
        w->cmdImport->click();
    } else if (which == QLatin1String("importlog")) {
        ImportOptions options;
        options.file = CheckImportFile(chooser.path);
        options.listProjects = {1};
        options.projectChoice = {true};
        ImportNAACCRRecords(options);
        window = std::make_unique<frmImportLog>();
    } else if (which == QLatin1String("extract")) {
        RegistryConnection.Execute(QStringLiteral("INSERT INTO ExtractFields VALUES (1, 1, 2230), (1, 2, 2240), (1, 3, 390), (1, 4, 400)"));
        window = std::make_unique<frmExtract>();
    } else if (which == QLatin1String("exported")) {
        ImportOptions options;
        options.file = CheckImportFile(chooser.path);
        options.listProjects = {1};
        options.projectChoice = {true};
        ImportNAACCRRecords(options);
        static SaveAs saveAs;
        saveAs.path = QDir(root.path()).filePath(QStringLiteral("EXPORTS/june.txt"));
        QDir().mkpath(QFileInfo(saveAs.path).path());
        installExportFileDialog(&saveAs);
        static NoReport noReport;
        subsystems::install(&noReport);
        ExportAllPref = 1;
        auto *w = new frmExport;
        window.reset(w);
        w->show();
        w->chkAll->setChecked(true);
        w->cmdSelect->click();
        w->chkMark->setChecked(true);
        w->optAType->setEnabled(true);
        w->optAType->setChecked(true);
        w->cmdExport->click();
    } else {
        auto *w = new frmExport;
        window.reset(w);
        w->chkOnlyUOff->setChecked(true);
        w->chkDxDate->setChecked(true);
        w->mskDxDateFrom->setText(language == 1034 ? QStringLiteral("01/01/2008") : QStringLiteral("01/01/2008"));
        w->mskDxDateTo->setText(language == 1034 ? QStringLiteral("31/12/2008") : QStringLiteral("12/31/2008"));
        w->cmdSelect->click();
    }
    window->show();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    window.reset();
    exportWindow.reset();
    installImportFileChooser(nullptr);
    installExportFileDialog(nullptr);
    subsystems::install(static_cast<ReportCommands *>(nullptr));
    ResetExportState();
    CloseDatabases();
    ResetProgramState();
    return code;
}
