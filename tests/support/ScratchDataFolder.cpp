/*
 * Builds and clears away the program folder a test runs in. The start and the end both reset the
 * program-wide variables, so no test depends on what the one before it left.
 */
#include "ScratchDataFolder.h"

#include "Connection.h"
#include "DataFolderStart.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QDir>

QString InstallScratchProgram(const QString &root)
{
    const QString program = QDir(root).filePath(QStringLiteral("program"));
    return InstallMasterCopy(program, QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("MDBS/MASTER.MDB"))) ? program
                                                                                                         : QString();
}

QString StartScratchDataFolder(const QString &root)
{
    ResetProgramState();
    const QString program = InstallScratchProgram(root);
    // Returns before StartDataFolder, which needs the installed master.
    if (program.isEmpty())
        return program;
    StartDataFolder(program);
    // Set after the start, so that English stands whatever language the start chose.
    LanguageID = 1033;
    TextLanguage = 1033;
    return program;
}

void EndScratchDataFolder(const std::function<void()> &close)
{
    // Any exception from close is dropped here; otherwise the folder and the variables below would
    // carry over into the next test.
    try {
        close();
    } catch (...) {
    }
    SetProgramFolder(QString());
    ResetProgramState();
}

void EndScratchDataFolder()
{
    EndScratchDataFolder([] { CloseDatabases(); });
}

void ExecOnDatabaseFile(const QString &path, const QString &sql)
{
    db::Connection c = db::Connection::create();
    c.Open(path);
    c.Execute(sql);
    c.Close();
}
