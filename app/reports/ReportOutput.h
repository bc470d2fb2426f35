#pragma once
// Where a laid-out report goes: the modal preview window (with its own
// zoom and print commands) or the program's printer without a dialog.
// Tests install their own output (a PDF writer in place of the preview).

#include "ReportDocument.h"

namespace report {

class ReportOutput
{
public:
    virtual ~ReportOutput() = default;
    // Shows the report in a modal preview window and returns when it closes.
    virtual void Preview(const ReportDocument &doc);
    // Prints the report on ProgramPrinter() as one job; false when the
    // printer does not accept it. A PDF printer without a file name of its
    // own makes each job a new PDF file in the print folder, named after the
    // report's caption; a PDF job counts as printed only when its file stands.
    virtual bool Print(const ReportDocument &doc);
};

// The PDF files the program's output has written since the last call
// (oldest first); the caller says where the printing went.
QStringList TakePdfFilesWritten();

ReportOutput &reportOutput();
// nullptr puts the program's own output back; the caller keeps ownership.
void installReportOutput(ReportOutput *output);

} // namespace report
