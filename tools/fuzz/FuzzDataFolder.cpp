#include "FuzzDataFolder.h"

#include "DataFolderStart.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "FakeRooms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "modGlobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class NoFolderDialog : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &) override { return QString(); }
};

// Worked out once and kept: process 4242 gets /dev/shm/tavrin-fuzz-4242, or the same name under
// the temp path.
QString rootFolder()
{
    static const QString root = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return QDir(base).filePath(QStringLiteral("tavrin-fuzz-%1").arg(getpid()));
    }();
    return root;
}

[[noreturn]] void giveUp(const char *why)
{
    std::fprintf(stderr, "fuzz data folder: %s\n", why);
    std::abort();
}

} // namespace

void OpenFuzzDataFolder()
{
    static bool open = false;
    if (open) return;
    open = true;

    // Qt reads this when the application object is constructed, so it must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps referring to argc and argv after this function returns.
    static int argc = 1;
    static char name[] = "tavrin-fuzz";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics go first, and a QApplication
    // destroyed after them crashes in Qt.
    new QApplication(argc, argv);
    static ScriptedMessages messages; // every box gets its first button
    static NoFolderDialog folderDialog;
    InstallFakesForMissingRooms(); // the rooms the targets do not exercise

    ResetProgramState();
    InitTextTable();
    const QString program = QDir(rootFolder()).filePath(QStringLiteral("program"));
    // A process that had the same id may have left files here; they go before the master is copied
    // in.
    QDir(rootFolder()).removeRecursively();
    if (!InstallMasterCopy(program, QDir(QStringLiteral(TAVRIN_APP_DIR)).filePath(QStringLiteral("MDBS/MASTER.MDB"))))
        giveUp("cannot copy the MDBS/MASTER.MDB of the program folder into the scratch folder");
    installDatabaseFolderDialog(&folderDialog);
    StartDataFolder(program);
    CurrentUserID = QStringLiteral("FUZ");
    std::atexit([] {
        // The program-wide connections go before Qt's database statics do.
        CloseDatabases();
        ResetProgramState();
        QDir(rootFolder()).removeRecursively();
    });
}

QString FuzzScratchFile(const QString &name)
{
    return QDir(rootFolder()).filePath(name);
}

bool WriteFuzzScratch(const QString &path, const char *data, qsizetype size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(data, size) == size;
    file.close();
    // Writes are buffered, so a full disk may show up only in the flush done by close; the error
    // is therefore read after it.
    return written && file.error() == QFile::NoError;
}
