#include "FuzzDataFolder.h"

#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "FieldIndexes.h"
#include "MlStringModule.h"
#include "NAACCRParameters.h"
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

    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tavrin-fuzz";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics go first, and a QApplication
    // destroyed after them crashes in Qt.
    new QApplication(argc, argv);
    static ScriptedMessages messages; // every box gets its first button
    static NoFolderDialog folderDialog;

    ResetProgramState();
    InitTextTable();
    const QString program = QDir(rootFolder()).filePath(QStringLiteral("program"));
    const QString mdbs = QDir(program).filePath(QStringLiteral("MDBS"));
    QDir(rootFolder()).removeRecursively();
    if (!QDir().mkpath(mdbs)) giveUp("cannot make the scratch folder");
    if (!QFile::copy(QDir(QStringLiteral(TAVRIN_APP_DIR)).filePath(QStringLiteral("MDBS/MASTER.MDB")),
                     QDir(mdbs).filePath(QStringLiteral("MASTER.MDB"))))
        giveUp("no MDBS/MASTER.MDB in the program folder");
    SetProgramFolder(program);
    installDatabaseFolderDialog(&folderDialog);
    SetupDatabases();
    OpenDatabases();
    LoadNAACCRParameters();
    ConnectionManager->setRegistry(RegistryConnection);
    ConnectionManager->setControl(ControlConnection);
    DataGateway->SetConnectionManager(ConnectionManager);
    CurrentLayout = DataGateway->GetNAACCRLayout(-1, QStringLiteral("Description"));
    DataGateway->SetNAACCRLayout(CurrentLayout);
    CacheFieldIndexes([](int itemNo) { return int(CurrentLayout->IndexByNAACCRItemNo(itemNo)); });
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
    return written && file.error() == QFile::NoError;
}
