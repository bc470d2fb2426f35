/*
 * Stands in for the report output while an instance lives: the constructor installs it and the
 * destructor installs null again. Preview keeps each document and, given a folder, writes it as a
 * PDF; the static helpers and PdfText then read back what was shown.
 */
#include "ReportPreviews.h"

#include "ReportPainter.h"

#include <QDir>
#include <QProcess>

ReportPreviews::ReportPreviews(QString pdfFolder) : m_folder(std::move(pdfFolder))
{
    report::installReportOutput(this);
}

ReportPreviews::~ReportPreviews()
{
    report::installReportOutput(nullptr);
}

void ReportPreviews::Preview(const report::ReportDocument &doc)
{
    documents << doc;
    if (m_folder.isEmpty())
        return;
    // The document is already in the list, so numbering starts at report-1.pdf; a failed write
    // uses up its number but adds no path.
    const QString path = QDir(m_folder).filePath(QString("report-%1.pdf").arg(documents.size()));
    if (report::WriteReportPdf(doc, path))
        pdfs << path;
}

QStringList ReportPreviews::DetailLines(const report::ReportDocument &doc)
{
    QStringList lines;
    for (const report::BandInstance &band : doc.flow) {
        if (band.role != report::BandInstance::Role::Detail)
            continue;
        QStringList texts;
        for (const report::PlacedItem &item : band.items)
            texts << item.text;
        lines << texts.join('|');
    }
    return lines;
}

QString ReportPreviews::HeaderText(const report::ReportDocument &doc, const QString &name)
{
    for (const report::BandInstance &band : doc.flow)
        if (band.role == report::BandInstance::Role::ReportHeader)
            for (const report::PlacedItem &item : band.items)
                if (item.item.name == name)
                    return item.text;
    return QString();
}

QString PdfText(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    // A pdftotext that cannot start or runs past 30 seconds yields a null string.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
