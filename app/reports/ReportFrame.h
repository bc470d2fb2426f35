#pragma once
// What the program's reports set up alike, in one place: their items, the
// landscape page, the title, the query a report lists in its header, the
// column headings over the detail line with the rule under them, and the
// page footer with the date of printing and "Page n of m". Each report
// gives only its own texts and places (twips, as in ReportDefinition).

#include "ReportDefinition.h"

#include <QList>
#include <QString>

namespace report {

// How a report sets its texts: the size in points and the height of a box.
struct TextStyle {
    double pointSize = 9;
    int height = 240;
};

// A fixed text at its place.
ReportItem Label(const QString &name, const QString &text, int left, int top, int width, const TextStyle &style = {},
                 Qt::Alignment align = Qt::AlignLeft);
// The row's value of `column` at its place.
ReportItem Field(const QString &name, const QString &column, int left, int top, int width,
                 const TextStyle &style = {}, Qt::Alignment align = Qt::AlignLeft);
// A line across `width` twips at `top`.
ReportItem Rule(int top, int width);
ReportItem Bold(ReportItem item);
// The text wraps within its width and its band grows.
ReportItem Growing(ReportItem item);
// A report title: bold, 12 points.
ReportItem Title(const QString &name, const QString &text, int left, int top, int width, int height,
                 Qt::Alignment align = Qt::AlignHCenter);

// A report on landscape paper with these side margins.
ReportDefinition LandscapeReport(const QString &caption, int marginLeft = 720, int marginRight = 720);

// The query a report lists in its header: its caption, then the query,
// which wraps; `query` gives its place and `caption` the caption's.
struct QueryPlace {
    QString captionName;
    QString caption;
    int captionLeft, captionTop, captionWidth;
    int queryLeft, queryTop, queryWidth;
};
QList<ReportItem> QueryItems(const QueryPlace &place, const QString &query, const TextStyle &style);

// A column of a listing: its heading in the page header over its values on
// the detail line (one or more, such as a code, "/" and a code).
struct ReportColumn {
    ReportItem heading;
    QList<ReportItem> cells;
};
// A column of one value under a heading of the same place and width; the
// value's item is named after its column and "_".
ReportColumn PlainColumn(const QString &headingName, const QString &heading, const QString &column, int left,
                         int width, int headingTop, const TextStyle &style);
// The headings (bold) into the page header and the values into the detail
// line, with a rule across `ruleWidth` at the foot of the page header.
void AddColumns(ReportDefinition &def, const QList<ReportColumn> &columns, int ruleWidth);

// "%D": the date of printing, left-aligned.
ReportItem PrintDate(const QString &name, int top, int width, const TextStyle &style);
// "Page %p of %P" with "Page" and "of" in the text language.
QString PageOfPagesText();
// "Page n of m" in four boxes on one line: the word "Page" right-aligned
// in its box, then the number, "of" and the count centred in theirs. Each
// box: its name, left edge and width.
struct FooterBox {
    QString name;
    int left, width;
};
QList<ReportItem> PageOfPagesBoxes(const QString &page, const QString &of, const FooterBox (&boxes)[4], int top,
                                   const TextStyle &style);

} // namespace report
