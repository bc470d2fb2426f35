#include "ReportPainter.h"

#include "ReportLayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

namespace {

QPageLayout pageLayoutOf(const ReportDocument &doc)
{
    // The page size as the report was laid out, portrait; the orientation turns it.
    const int width = doc.landscape ? doc.pageHeight : doc.pageWidth;
    const int height = doc.landscape ? doc.pageWidth : doc.pageHeight;
    const QPageSize size(QSizeF(width / 1440.0, height / 1440.0), QPageSize::Inch, QString(),
                         QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Fonts sized in twips, as the painter draws in twips.
QFont twipFont(const ReportItem &item)
{
    QFont font = ItemFont(item);
    font.setPixelSize(qMax(1, qRound(item.pointSize * 20)));
    return font;
}

void paintPage(QPainter &painter, const ReportPage &page)
{
    for (const PlacedItem &p : page.items) {
        if (p.item.rule) {
            painter.setPen(QPen(Qt::black, 15));
            painter.drawLine(p.rect.topLeft(), p.rect.topRight());
            continue;
        }
        painter.setPen(Qt::black);
        const QFont font = twipFont(p.item);
        painter.setFont(font);
        const double lineHeight = p.lines.size() > 1 ? LineHeight(ItemFont(p.item)) : p.rect.height();
        for (int k = 0; k < p.lines.size(); ++k) {
            const QRectF line(p.rect.left(), p.rect.top() + k * lineHeight, p.rect.width(), lineHeight);
            // A text a little wider than its box is shown whole, as a clipped
            // code would read as another code; the layout has wrapped any
            // value that would have reached the next box.
            painter.drawText(line, int(p.item.align | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                             p.lines[k]);
        }
    }
}

bool paintAll(const ReportDocument &doc, QPagedPaintDevice &device, int resolution)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double scale = resolution / 1440.0;
    for (int k = 0; k < doc.pages.size(); ++k) {
        if (k > 0 && !device.newPage())
            return false;
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, doc.pages[k]);
        painter.restore();
    }
    return painter.end();
}

} // namespace

bool PaintReport(const ReportDocument &doc, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(doc));
    if (!doc.caption.isEmpty())
        printer.setDocName(doc.caption);
    return paintAll(doc, printer, printer.resolution());
}

bool WriteReportPdf(const ReportDocument &doc, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(pageLayoutOf(doc));
    writer.setTitle(doc.caption);
    writer.setCreator(QStringLiteral("Tavrin"));
    return paintAll(doc, writer, writer.resolution());
}

} // namespace report
