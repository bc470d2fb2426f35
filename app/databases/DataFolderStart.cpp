/*
 * Runs the start steps in the order they depend on each other: databases set up, then opened, then
 * read into the program-wide layout and parameters.
 */
#include "DataFolderStart.h"

#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "FieldIndexes.h"
#include "NAACCRParameters.h"
#include "ProgramState.h"

#include <QDir>
#include <QFile>

void LoadDataFolderLayout()
{
    // The manager gets both connections before the gateway gets the manager, because the layout
    // below is read through the gateway.
    ConnectionManager->setRegistry(RegistryConnection);
    ConnectionManager->setControl(ControlConnection);
    DataGateway->SetConnectionManager(ConnectionManager);
    CurrentLayout = DataGateway->GetNAACCRLayout(-1, QStringLiteral("Description"));
    DataGateway->SetNAACCRLayout(CurrentLayout);
    // Must follow the assignment of CurrentLayout, which the lambda dereferences for each item
    // number.
    CacheFieldIndexes([](int itemNo) { return int(CurrentLayout->IndexByNAACCRItemNo(itemNo)); });
}

void StartDataFolder(const QString &programFolder)
{
    SetProgramFolder(programFolder);
    SetupDatabases();
    OpenDatabases();
    LoadDataFolderLayout();
    LoadNAACCRParameters();
}

bool InstallMasterCopy(const QString &programFolder, const QString &master)
{
    const QString mdbs = QDir(programFolder).filePath(QStringLiteral("MDBS"));
    // mkpath also succeeds when the folder exists, but QFile::copy never overwrites, so a second
    // call on the same folder returns false.
    return QDir().mkpath(mdbs) && QFile::copy(master, QDir(mdbs).filePath(QStringLiteral("MASTER.MDB")));
}
