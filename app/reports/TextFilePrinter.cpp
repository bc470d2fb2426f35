/*
 * Lays the lines of a text file out as pages in memory, then paints those pages on a printer.
 * PrintTextFileToPrinter reads the file, strips the line ends and hands the whole list to
 * PlanTextPrint, which touches no printer and settles the text, size, weight and column of each
 * printed line. The painting loop only turns that plan into device positions, so paging rules
 * belong in the plan and measuring in the loop.
 */
#include "TextFilePrinter.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {

constexpr int LinesPerPage = 59;

// The end line in either language: its own words, without ">>> " and " (".
bool isEndLine(const QString &line)
{
    if (line.contains(QLatin1String("END OF ABSTRACT")))
        return true;
    QString own = TextByNumber(1417);
    own.remove(QStringLiteral(">>>"));
    own.remove(QLatin1Char('('));
    own = own.trimmed();
    // The empty test matters: contains() is true for an empty string, so without it every body
    // line would end the abstract.
    return !own.isEmpty() && line.contains(own);
}

TextPrintLine centred(const QString &text, int size, bool strong)
{
    TextPrintLine line;
    line.text = text;
    line.pointSize = size;
    line.bold = strong;
    line.underline = strong;
    return line;
}

} // namespace

QList<TextPrintPage> PlanTextPrint(const QStringList &lines)
{
    QList<TextPrintPage> pages{TextPrintPage()};
    // header counts the header lines seen and stays at 4 through the body; onPage counts the lines
    // placed, blanks included. Both return to 0 after an end line, so a page never breaks inside a
    // header.
    int header = 0, onPage = 0;
    QStringList headers{QString(), QString(), QString()};
    const auto add = [&](const TextPrintLine &line) { pages.last().lines << line; };
    const auto empty = [&](int count) {
        TextPrintLine blank;
        blank.column = 1;
        for (int k = 0; k < count; ++k)
            add(blank);
    };

    for (int k = 0; k < lines.size(); ++k) {
        if (onPage > LinesPerPage) {
            empty(2);
            // The full page is still the last one here, so pages.size() is its own number. It
            // counts through the whole file and does not restart with an abstract.
            add(centred(TextByNumber(1360) + QString::number(pages.size()), 10, false));
            pages << TextPrintPage();
            empty(2);
            for (const QString &h : headers)
                add(centred(h.trimmed(), 12, true));
            empty(2);
            // Two blanks, three headers and two blanks are already placed, which leaves room for
            // 53 lines before the next break.
            onPage = 7;
        }
        const QString line = lines[k];
        ++onPage;
        if (header >= 4) {
            if (isEndLine(line)) {
                add(centred(line.trimmed(), 10, true));
                if (k + 1 < lines.size())
                    pages << TextPrintPage();
                header = 0;
                onPage = 0;
            } else if (!line.startsWith(QLatin1String("   ")) && line.contains(QLatin1Char(':'))) {
                const int colon = line.indexOf(QLatin1Char(':'));
                TextPrintLine body;
                body.text = line.left(colon + 1).trimmed();
                body.column = 5;
                // In "Name: Smith" the colon is at 4, so the label is the first 5 characters and
                // the value starts at 6, past the blank. Only the first colon splits: "Time:
                // 10:30" keeps "10:30" whole.
                body.valueText = line.mid(colon + 2);
                body.valueColumn = 40;
                body.pointSize = 10;
                add(body);
            } else {
                // A continuation, and a line without a label printed the same way.
                TextPrintLine more;
                more.text = line.trimmed();
                more.column = 40;
                more.pointSize = 10;
                add(more);
            }
            continue;
        }
        if (header == 0) {
            empty(2);
            onPage += 2;
        }
        if (header < 3)
            headers[header] = line;
        add(centred(line.trimmed(), header < 3 ? 12 : 10, header < 3));
        ++header;
    }
    return pages;
}

bool PrintTextFileToPrinter(QPrinter &printer, const std::function<void(int)> &progress)
{
    QFile file(PrintTextFilePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        MsgBox(TextByNumber(1359), MsgStyle::Critical, TextByNumber(517));
        return false;
    }
    const qint64 size = file.size();
    QStringList lines;
    qint64 read = 0;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        read += line.size() + 1;
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines << line;
        // The running count adds one per line to the decoded characters and can pass the byte
        // size, hence the cap at 100. The size is not zero here, as an empty file has already
        // returned.
        if (progress)
            progress(std::min<int>(100, int(std::lround(read * 100.0 / size))));
    }
    file.close();
    QCoreApplication::processEvents();

    printer.setFullPage(false);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) {
        MsgBox(TextByNumber(1363), MsgStyle::Critical, TextByNumber(517));
        return false;
    }
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QList<TextPrintPage> pages = PlanTextPrint(lines);
    for (int p = 0; p < pages.size(); ++p) {
        // begin() has opened the first page, so only later ones ask for a new page.
        if (p > 0 && !printer.newPage()) {
            painter.end();
            MsgBox(TextByNumber(1363), MsgStyle::Critical, TextByNumber(517));
            return false;
        }
        double y = 0;
        for (const TextPrintLine &line : pages[p].lines) {
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(line.pointSize);
            font.setBold(line.bold);
            font.setUnderline(line.underline);
            painter.setFont(font);
            // Measured against the printer, as screen metrics would give widths in another
            // resolution. Column 40 lies 39 average widths from the left, so columns line up only
            // between lines of the same point size.
            const QFontMetricsF metrics(font, &printer);
            const double column = metrics.averageCharWidth();
            y += metrics.lineSpacing();
            const double x = line.column == 0 ? (page.width() - metrics.horizontalAdvance(line.text)) / 2
                                              : (line.column - 1) * column;
            painter.drawText(QPointF(x, y - metrics.descent()), line.text);
            if (line.valueColumn > 0)
                painter.drawText(QPointF((line.valueColumn - 1) * column, y - metrics.descent()), line.valueText);
        }
    }
    return painter.end();
}
