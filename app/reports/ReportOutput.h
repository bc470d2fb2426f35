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
    // printer does not accept it.
    virtual bool Print(const ReportDocument &doc);
};

ReportOutput &reportOutput();
// nullptr puts the program's own output back; the caller keeps ownership.
void installReportOutput(ReportOutput *output);

} // namespace report
