#pragma once
// The NAACCR record of one abstract as the export writes it: every layout
// field at its column, dates as MMDDYYYY, text items without control
// characters, then the record type in column 1, the 20 project flags in
// columns 5925 to 5944 and the line end. Every record is 6694 characters
// long whatever its type.

#include <QString>

namespace hl {
class Abstract;
}

constexpr int NAACCRLineLength = 6694;

// The record of the selection's current abstract without record type,
// project flags and line end, its trailing blanks removed. The selection
// hands out auto-formatted values.
QString BuildExportRecord(hl::Abstract &selection);

// The export file's line of that abstract: the record filled with blanks to
// 6694 characters (cut when longer), the record type and project flags
// written over it, CR LF after it.
QString CompleteNAACCRRecord(const QString &record, hl::Abstract &selection);
