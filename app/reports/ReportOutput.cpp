#include "ReportOutput.h"

#include "PrintTables.h"
#include "ProgramPrinter.h"
#include "ReportPainter.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <utility>

namespace report {

namespace {
ReportOutput programOutput;
ReportOutput *installed = nullptr;
QStringList pdfFilesWritten;

// A file name of its own in the print folder: the caption without the
// characters file systems refuse, then the date and time, then a count
// when a job of the same second already took that name.
QString newPdfFile(const QString &caption)
{
    const QDir folder(QFileInfo(PrintTextFile()).absolutePath());
    QString stem = caption;
    stem.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    stem = stem.trimmed().isEmpty() ? QStringLiteral("Report") : stem.trimmed();
    stem += QLatin1Char(' ') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString file = folder.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = folder.filePath(stem + QStringLiteral(" (%1).pdf").arg(n));
    return file;
}

bool printToPdfFile(const ReportDocument &doc)
{
    const QString file = newPdfFile(doc.caption);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    if (!WriteReportPdf(doc, file) || QFileInfo(file).size() == 0) {
        QFile::remove(file);
        return false;
    }
    pdfFilesWritten << file;
    return true;
}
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
    QPrinter &printer = ProgramPrinter();
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return PaintReport(doc, printer);
    if (printer.outputFileName().isEmpty())
        return printToPdfFile(doc);
    // A file named on the printer: the job is done when the file stands.
    const QString file = printer.outputFileName();
    QFile::remove(file);
    return PaintReport(doc, printer) && QFileInfo(file).size() > 0;
}

QStringList TakePdfFilesWritten()
{
    return std::exchange(pdfFilesWritten, QStringList());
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
