/*
 * Turns a report's flow into plain lines of text and saves them as UTF-8. Each band's items are
 * grouped by top edge, sorted by left edge, wrapped where they may grow, then joined piece by
 * piece into lines. Positions arrive in twips but text is cut by character count, so columns line
 * up only in a fixed-width font.
 */
#include "ReportText.h"

#include "PatientFiles.h"

#include <QMap>
#include <QSaveFile>
#include <algorithm>

namespace report {

namespace {

constexpr double TwipsPerColumn = 120;

// The text cut into pieces of at most `width` characters, between words where it can.
QStringList wrapColumns(const QString &text, int width)
{
    QStringList lines;
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QString rest : normal.split(QLatin1Char('\n'))) {
        rest = rest.trimmed();
        // The body runs at least once, so an empty line in the text still gives one empty piece.
        do {
            if (rest.size() <= width) {
                lines << rest;
                break;
            }
            // The search starts at index `width` itself, so a word that exactly fills the line
            // stays whole: "alpha beta" at width 5 finds the blank at 5 and gives "alpha" and
            // "beta".
            int cut = rest.lastIndexOf(QLatin1Char(' '), width);
            if (cut <= 0)
                cut = width;
            lines << rest.left(cut).trimmed();
            rest = rest.mid(cut).trimmed();
        } while (!rest.isEmpty());
    }
    return lines;
}

// Appends the text at its column, or one blank past the end when the line already reaches that
// column: "abc" with column 2 continues at 4.
void put(QString &line, int column, const QString &text)
{
    if (text.isEmpty())
        return;
    int at = column;
    if (!line.isEmpty() && at <= line.size())
        at = int(line.size()) + 1; // never over another item's text
    if (line.size() < at)
        line += QString(at - line.size(), QLatin1Char(' '));
    line += text;
}

QStringList bandLines(const BandInstance &band)
{
    // Items grouped by the line of their top edge, each group in left-to-right order.
    QMap<int, QList<const PlacedItem *>> rows;
    // Tops are rounded to steps of 240 twips, so 0 and 100 share a line while 130 falls on the
    // next. The map's key order gives the lines from top to bottom.
    for (const PlacedItem &p : band.items)
        if (!p.item.rule && !p.text.trimmed().isEmpty())
            rows[qRound(p.rect.top() / 240.0)] << &p;

    QStringList out;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        QList<const PlacedItem *> items = it.value();
        std::sort(items.begin(), items.end(),
                  [](const PlacedItem *a, const PlacedItem *b) { return a->rect.left() < b->rect.left(); });
        QList<QStringList> pieces;
        int depth = 0;
        for (const PlacedItem *p : items) {
            // At least 1, since a width of 0 would make wrapColumns cut nothing and loop forever.
            const int width = std::max(1, int(p->rect.width() / TwipsPerColumn));
            QStringList lines = p->item.canGrow ? wrapColumns(p->text, width) : QStringList{p->text};
            depth = std::max(depth, int(lines.size()));
            pieces << lines;
        }
        for (int k = 0; k < depth; ++k) {
            QString line;
            for (int i = 0; i < items.size(); ++i) {
                const PlacedItem *p = items[i];
                // value(k) is empty once an item has run out of pieces, and put() then leaves its
                // column blank.
                const QString text = pieces[i].value(k);
                int column = qRound(p->rect.left() / TwipsPerColumn);
                const int width = std::max(1, int(p->rect.width() / TwipsPerColumn));
                // "42" right-aligned in a box of 1200 twips, 10 columns, moves 8 columns to the
                // right.
                if (p->item.align & Qt::AlignRight)
                    column += std::max(0, width - int(text.size()));
                else if (p->item.align & Qt::AlignHCenter)
                    column += std::max(0, (width - int(text.size())) / 2);
                put(line, column, text);
            }
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out << line;
        }
    }
    return out;
}

} // namespace

QStringList ReportTextLines(const ReportDocument &doc)
{
    QStringList lines;
    for (const BandInstance &band : doc.flow)
        lines << bandLines(band);
    return lines;
}

bool WriteReportText(const ReportDocument &doc, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !PatientFiles::restrict(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Nothing replaces the old file until commit(), which also fails if an earlier write did, so
    // the writes need no check of their own.
    for (const QString &line : ReportTextLines(doc))
        file.write((line + QLatin1Char('\n')).toUtf8());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace report
