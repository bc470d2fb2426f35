// crashdrive PROGRAM_FOLDER OPERATION [ARG]
// Operations: prepare COUNT, save-new, save-changed, naaccr-file FILE COUNT,
// import FILE, delete, backup, export FILE, restore, start (start-up only: an upgrade), state.
// Exit status: 0 done, 1 the operation reported a failure, 2 bad use or a
// start-up that failed.
#include "CrashOperations.h"
#include "DbError.h"
#include "FakeRooms.h"
#include "FolderState.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedMessages messages; // a message box takes its first button: nobody is there to click
    if (argc < 3) {
        std::fprintf(stderr, "usage: crashdrive PROGRAM_FOLDER OPERATION [ARG...]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray operation = argv[2];
    const QString arg = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    int status = 2;
    bool started = false;
    try {
        if (operation == "prepare") {
            status = Prepare(folder, arg.toInt());
        } else {
            StartUp(folder);
            started = true;
            if (operation == "start") status = 0;
            else if (operation == "state") status = PrintFolderState();
            else if (operation == "save-new") status = SaveNewAbstract();
            else if (operation == "save-changed") status = SaveChangedAbstract();
            else if (operation == "naaccr-file") status = WriteNAACCRFile(arg, argc > 4 ? std::atoi(argv[4]) : 1000);
            else if (operation == "import") status = ImportFile(arg);
            else if (operation == "delete") status = DeleteAbstracts();
            else if (operation == "backup") status = Backup();
            else if (operation == "export") status = ExportEveryAbstract(arg);
            else if (operation == "restore") status = RestoreBackup();
            else std::fprintf(stderr, "unknown operation %s\n", operation.constData());
        }
    } catch (const ProgramEnd &) {
        std::fprintf(stderr, "the program ended at start-up\n");
        status = 2;
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "database: %s\n", e.what());
        status = started ? 1 : 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 2;
    }
    if (status != 0)
        for (const auto &shown : messages.shown())
            std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
    // However the run ended, the program-wide connections close before Qt's
    // database statics go: a connection left open past them crashes the exit.
    try {
        ShutDown();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "shut-down: %s\n", e.what());
    }
    ResetProgramState();
    return status;
}
