#pragma once
// The lines of an export file. NAACCR format: one record per abstract,
// every layout field at its column, dates as MMDDYYYY, text items without
// control characters, then the record type in column 1, the 20 project
// flags in columns 5925 to 5944. Delimited format: a header of the export
// type's column names joined by "|", then one line of values per abstract
// joined by ",". Every line of either format is 6694 single-byte characters
// followed by CR LF, whatever the record type.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace hl {
class Abstract;
}

constexpr int NAACCRLineLength = 6694;
constexpr int ExportLineBytes = NAACCRLineLength + 2;

// Told how far the current line has been built: 20, 40, 60, 80 and 100
// percent, as the fields or items pass the tenths 2, 4, 6, 8 and the end.
using LineProgress = std::function<void(int percent)>;

// What a marking export puts into the line of an abstract that was never
// exported: the display date of the export for its empty DateExported (the
// mark is written after the file is complete, the line must already carry
// it). Empty when the export does not mark.
struct ExportMarkDate {
    QString displayDate;
};

// The record of the selection's current abstract without record type,
// project flags and line end, its trailing blanks removed. The selection
// hands out auto-formatted values.
QString BuildExportRecord(hl::Abstract &selection, const ExportMarkDate &mark = {},
                          const LineProgress &progress = {});

// The export file's line of that abstract: the record filled with blanks to
// 6694 characters (cut when longer), the record type and project flags
// written over it, CR LF after it.
QString CompleteNAACCRRecord(const QString &record, hl::Abstract &selection);

// The items of an export type (NAACCR item numbers in Seq order) that the
// current layout holds, as layout field indexes.
QList<int> DelimitedFields(const QList<int> &itemNumbers);
// The value line of the current abstract: its values of those fields joined
// by ",", a Null one empty, one holding a comma in double quotes, text items
// without control characters; the line without blanks at either end.
QString BuildDelimitedLine(hl::Abstract &selection, const QList<int> &fields, const ExportMarkDate &mark = {},
                           const LineProgress &progress = {});

// A line of the file: the text in single bytes, cut or filled with blanks
// to 6694, then CR LF.
QByteArray ExportFileLine(const QString &text);
