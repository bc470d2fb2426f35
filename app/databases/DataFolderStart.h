#pragma once
// The start of a data folder: the databases found or made from the master,
// upgraded and opened, then what every room reads from them loaded into the
// program-wide variables. The main window's load runs the same steps with
// its own questions in between; tools and tests that start without the main
// window run them at once.

#include <QString>

// What the rooms read once the databases are open: the connection manager
// on RegistryConnection and ControlConnection, the data gateway on the
// manager, the current NAACCR layout with its descriptions in CurrentLayout
// (also the gateway's layout) and the layout indexes of the items the rooms
// look up by name (CacheFieldIndexes).
void LoadDataFolderLayout();

// The whole start for a program without the main window: the program folder
// set, SetupDatabases, OpenDatabases, LoadDataFolderLayout and the NAACCR
// parameters. Errors are raised as those routines raise them.
void StartDataFolder(const QString &programFolder);

// A program folder as the installation leaves it: `master` copied to
// <programFolder>/MDBS/MASTER.MDB, the folders made. False when the folder
// cannot be made or the file not copied (an existing copy is kept).
bool InstallMasterCopy(const QString &programFolder, const QString &master);
