#pragma once
// A test's data folder in a temporary folder of its own: installed as the
// installation leaves it, and ended whatever state the test left it in.

#include "DatabaseFolder.h"

#include <QString>

#include <functional>

// The built master installed under <root>/program (program/MDBS/MASTER.MDB);
// returns that program folder, or an empty text when it cannot be made.
QString InstallScratchProgram(const QString &root);

// The whole start in English: the program-wide variables reset, the built
// master installed under <root>/program and the data folder started as the
// program starts it (StartDataFolder). Returns the program folder; empty,
// with nothing started, when the master could not be installed.
QString StartScratchDataFolder(const QString &root);

// Ends a test's data folder: `close` closes what the test opened (a failure
// there is the test's to report, not the teardown's), then the program
// folder is forgotten and the program-wide variables reset.
void EndScratchDataFolder(const std::function<void()> &close);
// The same, closing the databases.
void EndScratchDataFolder();

// The folder question of a start answered with no folder: a start that must
// find its folder without asking.
class NoFolderChoice : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &) override { return QString(); }
};

// Runs one statement on a database file through a connection of its own,
// as an earlier version of the program might have left the file.
void ExecOnDatabaseFile(const QString &path, const QString &sql);
