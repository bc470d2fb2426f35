// Shows the entry window with the sample abstract, maximised on the screen,
// in the language given, for looking at it by hand (a screenshot), with the
// field of an item number current (its pick list shown):
//   entry_showcase [1033|1034] [seconds] [item]

#include "DatabaseOpening.h"
#include "EntryWindow.h"
#include "FakeRooms.h"
#include "LookupsRoom.h"
#include "NAACCRLayout.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SampleDataFolder.h"
#include "VisualRoutines.h"
#include "frmAbsGrid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    const int language = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1033;
    const int seconds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 30;
    const int item = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 0;
    InitTextTable();
    QTemporaryDir root;
    OpenSampleDataFolder(root.path(), language);
    const qint32 id = StoreSampleAbstract();
    CopyAbstractIntoLayout(id);
    AbstractOpen = true;
    InstallLookups();
    RoomLookups().LoadPromptTables();
    EntryWindow entry;
    entry.form().show();
    ShowCaseCaption(id, 1);
    entry.ShowWindow();
    entry.ShowTextTab(0);
    if (item > 0 && CurrentLayout->FieldRow(CurrentLayout->IndexByNAACCRItemNo(item)) > 0) {
        entry.SetGridCurrentRow(CurrentLayout->FieldRow(CurrentLayout->IndexByNAACCRItemNo(item)));
        entry.form().grdAbstract_Click();
    }
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    delete &entry.form();
    CloseDatabases();
    ResetProgramState(); // the connections go while Qt's database layer is still there
    return code;
}
