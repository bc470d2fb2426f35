#pragma once
// The words of a PDF file with where they stand (pdftotext -bbox), to test
// where a report prints what.

#include <QList>
#include <QString>

struct PdfWord {
    int page = 0; // from 1
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points from the page's top-left corner
};

// Every word of every page in the order pdftotext reads them.
QList<PdfWord> PdfWords(const QString &path);
