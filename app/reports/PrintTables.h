#pragma once
// The print work table PrtFile and the print log PRINTLOG of the abstracts
// database (RegistryConnection).

#include "ReportData.h"

#include <QString>

struct PrtFileRow {
    qint64 num = 0; // group numbers never wrap
    QString section;
    QString name;
    QString absRefId;
    QString repHosp;
    QString label;
    QString value;
};

void EmptyPrtFile();
void AddPrtFileRow(const PrtFileRow &row);
// The rows in group-number order and, within a group, in the order added.
report::ReportRows ReadPrtFile();

// One row for a print range run: today (ISO), the count, CurrentUserID and
// the ids as "[id] " each.
void AddPrintLogRow(qint64 count, const QString &ids);

// The print text file PRINT/PrtFile.txt in the program folder, the folder
// and the file found without regard to case (named so when missing).
QString PrintTextFile();
