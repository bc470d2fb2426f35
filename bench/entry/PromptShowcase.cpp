// Shows the entry window with the sample abstract and, over it, one of the
// prompts of the abstract commands, in the language given, for looking at
// it by hand (a screenshot):
//   prompt_showcase [1033|1034] [save|delete|projects|edits] [seconds]

#include "DatabaseOpening.h"
#include "EntryWindow.h"
#include "FakeRooms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SampleDataFolder.h"
#include "VisualRoutines.h"
#include "frmAbsGrid.h"
#include "frmDelAbstract.h"
#include "frmSave.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    const int language = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1033;
    const QString which = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("save");
    const int seconds = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 30;
    InitTextTable();
    QTemporaryDir root;
    OpenSampleDataFolder(root.path(), language);
    const qint32 id = StoreSampleAbstract();
    CopyAbstractIntoLayout(id);
    AbstractOpen = true;
    CurrentAbsRefID = id;
    EntryWindow entry;
    entry.form().show();
    ShowCaseCaption(id, 1);
    SetModified(true);
    entry.ShowWindow();

    frmSave save;
    frmDelAbstract deletion;
    if (which == QLatin1String("save")) {
        save.Show(BuildSavePromptView(1, 2, 3, false, false));
        save.show();
    } else if (which == QLatin1String("delete")) {
        QTimer::singleShot(0, &deletion, [&deletion] { deletion.DeleteAbstract(); });
    } else if (which == QLatin1String("projects")) {
        entry.form().tabAbstrEdits->setCurrentIndex(3);
        if (entry.form().lstProjects->count() > 0)
            entry.form().lstProjects->item(0)->setSelected(true);
    } else {
        entry.form().tabAbstrEdits->setCurrentIndex(1);
    }
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    delete &entry.form();
    CloseDatabases();
    ResetProgramState();
    return code;
}
