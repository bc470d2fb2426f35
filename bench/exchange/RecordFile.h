#pragma once
// Generated NAACCR files: "A" records with every layout field filled (dates,
// zero-filled numbers, codes, text items), one record in ten voided.

#include <QString>

// Writes `count` records with CR LF to `path`.
void WriteRecordFile(const QString &path, int count);
