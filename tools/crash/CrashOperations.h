#pragma once
// The operations the crash harness interrupts, each run on a program folder
// as the program runs it, after the same start-up. Each returns 0 when the
// operation reports success.
#include <QString>

// Start-up as the program does it: the data folder found or made beside
// the program folder, upgraded when older, opened, the layout loaded.
void StartUp(const QString &programFolder);
void ShutDown();

// A program folder with the shipped master and `count` stored abstracts.
int Prepare(const QString &programFolder, int count);
// A new abstract saved (three tables and the id counter).
int SaveNewAbstract();
// The first stored abstract changed in every table and saved again.
int SaveChangedAbstract();
// A NAACCR file of `count` incidence records written to `file`.
int WriteNAACCRFile(const QString &file, int count);
// The file imported.
int ImportFile(const QString &file);
// The deletion: the checked deletion archive, then abstracts 1-50 deleted.
int DeleteAbstracts();
// tavrin.zip written and checked in the data folder.
int Backup();
// Every abstract exported as NAACCR records to `file`, marked, and logged.
int ExportEveryAbstract(const QString &file);
// The data folder's tavrin.zip restored in place of the abstract database.
int RestoreBackup();
