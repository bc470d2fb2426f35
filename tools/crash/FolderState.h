#pragma once
// What the harness compares after a kill: whether the next start opens the
// folder, the integrity check of each database, and a digest of the
// abstract database's rows and of the backup archive, printed one fact a line.
#include <QString>

// Prints the state of the open data folder; returns 0 when every check is ok.
int PrintFolderState();
