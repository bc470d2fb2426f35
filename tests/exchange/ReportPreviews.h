#pragma once
// The report preview replaced for tests: each report shown is kept, and
// written as a PDF file when a folder is given.

#include "ReportOutput.h"

#include <QList>
#include <QString>
#include <QStringList>

class ReportPreviews : public report::ReportOutput
{
public:
    explicit ReportPreviews(QString pdfFolder = QString());
    ~ReportPreviews() override;
    void Preview(const report::ReportDocument &doc) override;

    QList<report::ReportDocument> documents;
    QStringList pdfs;

    // The texts of the detail lines of a report, one line per row, the
    // items' texts joined by "|".
    static QStringList DetailLines(const report::ReportDocument &doc);
    // The text of the item of that name in the report header.
    static QString HeaderText(const report::ReportDocument &doc, const QString &name);

private:
    QString m_folder;
};

// The text of a PDF file, laid out as on the page.
QString PdfText(const QString &path);
