#pragma once
// A data folder made from the shipped master in memory-backed scratch space
// (/dev/shm when there is one) and opened as the program opens it, for the
// fuzz targets that store what they read. Message boxes answer with their
// first button; nothing waits for a person.
#include <QString>

// Sets up the folder once per process; later calls return at once.
void OpenFuzzDataFolder();

// Scratch file for one input of this process, inside the folder.
QString FuzzScratchFile(const QString &name);

// Writes bytes to a scratch file; false when it cannot.
bool WriteFuzzScratch(const QString &path, const char *data, qsizetype size);
