#include "ReportOutput.h"

#include "ProgramPrinter.h"
#include "ReportPainter.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

namespace {
ReportOutput programOutput;
ReportOutput *installed = nullptr;
} // namespace

void ReportOutput::Preview(const ReportDocument &doc)
{
    QPrinter &printer = ProgramPrinter();
    printer.setPageOrientation(doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(doc.caption);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc](QPrinter *target) { PaintReport(doc, *target); });
    dialog.resize(900, 1000);
    dialog.exec();
}

bool ReportOutput::Print(const ReportDocument &doc)
{
    return PaintReport(doc, ProgramPrinter());
}

ReportOutput &reportOutput()
{
    return installed ? *installed : programOutput;
}

void installReportOutput(ReportOutput *output)
{
    installed = output;
}

} // namespace report
