#pragma once
// Paints a laid-out report: onto a printer (the program's printer without a
// dialog, or the printer of the preview window), or into a PDF file.

#include "ReportDocument.h"

#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace report {

// Sets the printer's paper, orientation and margins for the report and
// paints every page onto it as one job. False when the printer refuses
// the job.
bool PaintReport(const ReportDocument &doc, QPrinter &printer);
// Writes the report as a PDF file, replacing one of that name. False when
// the file cannot be written.
bool WriteReportPdf(const ReportDocument &doc, const QString &path);

} // namespace report
