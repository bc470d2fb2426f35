// A program that edits a new abstract, writes the work file, says so on its
// standard output and then waits to be killed: the crash the work file is for.
// Argument: the program folder of a data folder made by the test.
#include "AbsBaseId.h"
#include "DataFolderStart.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SnapshotValues.h"
#include "VisualRoutines.h"
#include "WorkFile.h"

#include <QApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    ResetProgramState();
    InitTextTable();
    StartDataFolder(QString::fromLocal8Bit(argv[1]));

    UseWorkFile = true;
    AbstractOpen = true;
    AbstractIsNew = true;
    NewAbsRefID = ReadBaseId() + 1;
    ShowCaseCaption(NewAbsRefID, 2);
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        CurrentLayout->setFieldvalue(i, snapshotValue(i));
    ProjectFlags.fill(0);
    ProjectFlags[SnapshotProject] = -1;
    SetModified(true);
    WriteWorkFile();
    std::printf("written %d\n", int(NewAbsRefID));
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
