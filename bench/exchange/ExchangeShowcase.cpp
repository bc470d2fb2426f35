// Shows one exchange window with sample data, for looking at it by hand (a
// screenshot):
//   exchange_showcase export|exported|import|importlog|extract [1033|1034] [seconds]
// (exported: the export window after the Export button wrote a file)

#include "AbsBaseId.h"
#include "DatabaseOpening.h"
#include "ExportState.h"
#include "ExportWriter.h"
#include "Subsystems.h"
#include "ImportFileChooser.h"
#include "MlStringModule.h"
#include "NAACCRImport.h"
#include "NAACCRParameters.h"
#include "ProgramState.h"
#include "RecordFile.h"
#include "SampleDataFolder.h"
#include "frmExport.h"
#include "frmExtract.h"
#include "frmImport.h"
#include "frmImportLog.h"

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
class NoReport : public ReportCommands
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
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("export");
    const int language = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 1033;
    const int seconds = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 30;
    InitTextTable();
    QTemporaryDir root;
    OpenSampleDataFolder(root.path(), language);
    LoadNAACCRParameters();
    WriteBaseId(StoreSampleAbstract()); // the sample is stored without raising the counter
    CurrentUserID = QStringLiteral("RBT");
    RegistryConnection.Execute(QStringLiteral("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (1, 'STATE REGISTRY')"));
    RegistryConnection.Execute(QStringLiteral("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (2, 'BREAST STUDY')"));
    FixedFile chooser;
    chooser.path = QDir(root.path()).filePath(QStringLiteral("state.txt"));
    WriteRecordFile(chooser.path, 20);
    installImportFileChooser(&chooser);

    std::unique_ptr<QDialog> window;
    if (which == QLatin1String("import")) {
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
    installImportFileChooser(nullptr);
    installExportFileDialog(nullptr);
    subsystems::install(static_cast<ReportCommands *>(nullptr));
    ResetExportState();
    CloseDatabases();
    ResetProgramState();
    return code;
}
