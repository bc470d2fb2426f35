// The edit results and the edit windows on the screen, to look at:
//   edit_windows_showcase panel|info|review|individual|preferences [1033|1034] [seconds]
// panel: the entry window's edits tab after the record edits of the sample
// case with a wrong sex and laterality; info: its edit information tab and
// the description window; review: the latest edit activity with two
// projects, one of them missing a critical field; individual: the per-edit
// options with a few edits given words of their own; preferences: System
// Preferences on each of its tabs in turn, its width printed.

#include "BridgeState.h"
#include "CriticalFields.h"
#include "DatabaseOpening.h"
#include "EngineLibrary.h"
#include "EntryWindow.h"
#include "FakeRooms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SampleDataFolder.h"
#include "ValidationRoom.h"
#include "VisualRoutines.h"
#include "frmAbsGrid.h"
#include "frmEdSetCnfg.h"
#include "frmEdSetOptions.h"
#include "frmEdSetRslt.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString which = args.value(1, QStringLiteral("panel"));
    const int language = args.value(2, QStringLiteral("1033")).toInt();
    const int seconds = args.value(3, QStringLiteral("8")).toInt();
    InitTextTable();
    QTemporaryDir root;
    OpenSampleDataFolder(root.path(), language);
    const qint32 id = StoreSampleAbstract();
    CopyAbstractIntoLayout(id);
    AbstractOpen = true;
    LoadCritFieldCheck();
    EntryWindow entry;
    subsystems::install(&entry);
    InstallValidation();
    SetEngineLibraryPath(QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("vetra32")));
    subsystems::validation().InitEdits(QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("Vetra/TAVRIN11.RMF")));

    hl::NAACCRLayout &layout = *CurrentLayout;
    layout.setFieldvalue(layout.IndexByNAACCRItemNo(220), QStringLiteral("7"));
    layout.setFieldvalue(layout.IndexByNAACCRItemNo(410), QStringLiteral("x"));
    ProjectFlags.fill(0);
    ProjectFlags[1] = ProjectFlags[2] = -1;
    CriticalProjectMasks = QVector<quint32>(layout.FieldsCount() + 1, 0);
    CriticalProjectMasks[layout.IndexByNAACCRItemNo(20)] = 2;
    layout.setFieldvalue(layout.IndexByNAACCRItemNo(20), QString());

    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("panel") || which == QLatin1String("info")) {
        entry.form().show();
        ShowCaseCaption(id, 1);
        entry.ShowWindow();
        subsystems::validation().LoadAbstractIntoEngine(0);
        subsystems::validation().RunRecordEdits(false);
        entry.ShowEditsTab(which == QLatin1String("panel") ? 1 : 2);
        if (which == QLatin1String("info")) {
            CurMsgNo = 2; // the sex edit, with its description from the metafile
            subsystems::validation().ShowEditMessage(CurMsgNo);
            subsystems::validation().EditsAction(12);
        }
    } else {
        subsystems::validation().LoadAbstractIntoEngine(0);
        subsystems::validation().RunRecordEdits(false);
        if (which == QLatin1String("preferences")) {
            auto *options = new frmEdSetOptions;
            window.reset(options);
            // Each tab for a third of the time.
            for (int tab = 0; tab < 3; ++tab)
                QTimer::singleShot(seconds * 1000 * tab / 3, options, [options, tab] {
                    options->SSTab1->setCurrentIndex(tab);
                    std::printf("tab %d: %d x %d\n", tab, options->width(), options->height());
                    std::fflush(stdout);
                });
        } else if (which == QLatin1String("individual")) {
            EditList[2].OptionWord = 8;
            EditList[3].OptionWord = 0x81;
            EditList[5].OptionWord = 0;
            window = std::make_unique<frmEdSetCnfg>();
        } else {
            window = std::make_unique<frmEdSetRslt>();
        }
        window->show();
        window->move(20, 20);
    }
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    window.reset();
    subsystems::install(static_cast<EntryScreen *>(nullptr));
    delete &entry.form();
    CloseDatabases();
    ResetProgramState(); // the connections go while Qt's database layer is still there
    return code;
}
