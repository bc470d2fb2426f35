/*
 * Turns a report definition and its rows into pages of placed and wrapped text. Runner first walks
 * the rows into one list of bands, comparing each row's group keys with its neighbours' to see
 * which headers and footers are due. It then copies those bands onto pages and fills in the page
 * numbers last, since the page count is not known earlier. The same list, with a page header put
 * in, becomes the document's flow. Fonts are measured at 1440 dots to the inch, so text widths and
 * item positions share one unit.
 */
#include "ReportLayout.h"

#include "MlStringModule.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <cmath>

namespace report {

namespace {

// Measures in twips: a device of 1440 dots to the inch.
const QPaintDevice &twipDevice()
{
    // Built once, on first use. The image takes dots per metre, and 1440 / 0.0254 rounds to 56693.
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(1440 / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

QString textOf(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // A whole number held as a double prints without decimals or exponent. Below 1e15 a double
    // holds whole numbers exactly and the cast to qint64 cannot overflow.
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
    }
    return value.toString();
}

QString numberText(double total)
{
    if (std::floor(total) == total && std::fabs(total) < 1e15)
        return QString::number(qint64(total));
    return QString::number(total, 'f', 2);
}

double textWidth(const QString &text, const QFont &font)
{
    return QFontMetricsF(font, &twipDevice()).horizontalAdvance(text);
}

// The width a value may take on its line: its box, widened into the free
// space beside it up to the nearest box on the same line (or the edge of the
// page's body), on the side its alignment lets it run to.
double roomOf(const ReportBand &band, int k, double bodyWidth)
{
    // Take two right-aligned boxes 2000 wide at 120 and 2880. The second ends at 4880 and the
    // first at 2120, so the second value has 4880 - 2120 = 2760 twips to run in.
    const ReportItem &item = band.items[k];
    const double left = item.left, right = item.left + item.width;
    double leftEdge = 0, rightEdge = bodyWidth;
    for (int j = 0; j < band.items.size(); ++j) {
        const ReportItem &other = band.items[j];
        // Boxes count as neighbours when their vertical ranges overlap, even if their tops differ.
        // Rules hold no text and do not limit the room.
        if (j == k || other.rule || other.top >= item.top + item.height || item.top >= other.top + other.height)
            continue;
        if (other.left > item.left)
            rightEdge = std::min<double>(rightEdge, other.left);
        else if (other.left < item.left)
            leftEdge = std::max<double>(leftEdge, other.left + other.width);
    }
    // Where boxes overlap, the edges are put back to the item's own box, so the room is never less
    // than its width.
    rightEdge = std::max(rightEdge, right);
    leftEdge = std::min(leftEdge, left);
    if (item.align & Qt::AlignRight)
        return right - leftEdge;
    // Centred text spreads equally to both sides, so the tighter side sets the limit for both.
    if (item.align & Qt::AlignHCenter)
        return item.width + 2 * std::min(left - leftEdge, rightEdge - right);
    return rightEdge - left;
}

// Whether a value stays on one line: it may run a little past its box, into
// free space, but never into the next box, where it would be read with
// the other column.
bool fitsOneLine(const ReportBand &band, int k, const QString &text, double bodyWidth)
{
    if (band.items[k].kind == ReportItem::Kind::Label || text.isEmpty())
        return true; // a caption is laid out by the report itself
    // A value with line breaks has to go through WrapToWidth, which splits it into its lines.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return false;
    // A quarter point of leeway: a box made to hold a code exactly may
    // measure a hair narrower than the code.
    constexpr double Leeway = 5;
    return textWidth(text, ItemFont(band.items[k])) <= roomOf(band, k, bodyWidth) + Leeway;
}

// A run of rows [first, last) whose scope a band's sums and counts cover.
struct Span {
    int first = 0;
    int last = 0;
};

// One layout run. It keeps references to the definition and the rows, so both must outlive it;
// LayOutReport creates and runs it in a single expression.
class Runner
{
public:
    Runner(const ReportDefinition &def, const ReportRows &rows, const QDate &date)
        : m_def(def), m_rows(rows), m_date(date)
    {
    }

    ReportDocument run()
    {
        ReportDocument doc;
        doc.caption = m_def.caption;
        doc.landscape = m_def.landscape;
        doc.pageWidth = m_def.pageWidth();
        doc.pageHeight = m_def.pageHeight();

        const Span all{0, int(m_rows.rows.size())};
        QList<BandInstance> flow;
        // Fields in the report header read the first row and those in the report footer the last,
        // while sums and counts in both cover all rows.
        add(flow, m_def.reportHeader, BandInstance::Role::ReportHeader, -1, all, all.first);
        const int levels = m_def.groups.size();
        for (int r = 0; r < m_rows.rows.size(); ++r) {
            // Headers of every group whose key changes here, outer first.
            int changed = levels;
            // The search stops at the outermost level that changed, and every level inside it
            // starts anew as well, even if its own key is the same. With two levels, a change in
            // the inner key alone gives 1 and prints only the inner header.
            for (int g = 0; g < levels; ++g)
                if (r == 0 || key(r, g) != key(r - 1, g)) {
                    changed = g;
                    break;
                }
            for (int g = changed; g < levels; ++g)
                add(flow, m_def.groups[g].header, BandInstance::Role::GroupHeader, g, spanFrom(r, g), r);
            // The scope is this single row, so a Sum here shows the row's own value and a Count
            // shows 1.
            add(flow, m_def.detail, BandInstance::Role::Detail, -1, Span{r, r + 1}, r);
            // Footers of every group that ends here, inner first.
            int ending = levels;
            // The same test looking ahead to the next row; the last row ends every group.
            for (int g = 0; g < levels; ++g)
                if (r + 1 == m_rows.rows.size() || key(r + 1, g) != key(r, g)) {
                    ending = g;
                    break;
                }
            for (int g = levels - 1; g >= ending; --g)
                add(flow, m_def.groups[g].footer, BandInstance::Role::GroupFooter, g, spanTo(r, g), r);
        }
        add(flow, m_def.reportFooter, BandInstance::Role::ReportFooter, -1, all, all.last - 1);

        // Pages get copies of the items, so filling in their numbers leaves `flow` untouched and
        // its own marks are filled separately below.
        paginate(doc, flow);
        fillPageNumbers(doc);

        // The text form: the bands as they ran, under the first page's header.
        BandInstance header = instance(m_def.pageHeader, BandInstance::Role::PageHeader, -1, all, 0);
        for (PlacedItem &p : header.items)
            fill(p, 1, doc.pages.size());
        // The flow is not divided into pages, so its page number is 1 throughout, though the page
        // count is the real one.
        for (BandInstance &b : flow)
            for (PlacedItem &p : b.items)
                fill(p, 1, doc.pages.size());
        // The header goes after the report header when that band ran, otherwise to the front. The
        // test is the one `add` makes for the other bands.
        if (m_def.pageHeader.visible && (m_def.pageHeader.height > 0 || !m_def.pageHeader.items.isEmpty()))
            flow.insert(flow.isEmpty() || flow.first().role != BandInstance::Role::ReportHeader ? 0 : 1, header);
        doc.flow = flow;
        return doc;
    }

private:
    // Builds one comparable text from all key columns of a level. The leading mark keeps Null
    // apart from an empty text, and the closing zero character keeps "a", "bc" apart from "ab",
    // "c". A column the rows lack is Null throughout and so never starts a new group.
    QString key(int row, int level) const
    {
        QString k;
        for (const QString &f : m_def.groups[level].keyFields) {
            const QVariant v = m_rows.value(row, f);
            k += v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString();
            k += QChar(0);
        }
        return k;
    }

    // Whether rows a and b lie in one group of `level` (and of every outer level).
    bool sameGroup(int a, int b, int level) const
    {
        // The outer keys count too: equal inner keys on both sides of an outer change belong to
        // different groups.
        for (int g = 0; g <= level; ++g)
            if (key(a, g) != key(b, g))
                return false;
        return true;
    }

    // Looks ahead from the group's first row, so a header can show a sum over rows not yet
    // printed. If rows 4 to 6 belong together, the result is {4, 7}.
    Span spanFrom(int first, int level) const
    {
        int last = first + 1;
        while (last < m_rows.rows.size() && sameGroup(first, last, level))
            ++last;
        return {first, last};
    }

    // The counterpart for footers: it walks back from the group's last row and returns the same
    // range that spanFrom gave the header.
    Span spanTo(int lastRow, int level) const
    {
        int first = lastRow;
        while (first > 0 && sameGroup(first - 1, lastRow, level))
            --first;
        return {first, lastRow + 1};
    }

    // Leaves out a band that is hidden or has neither height nor items. A band with height but no
    // items is kept, as it makes a gap.
    void add(QList<BandInstance> &flow, const ReportBand &band, BandInstance::Role role, int level, Span span,
             int row)
    {
        if (!band.visible || (band.height <= 0 && band.items.isEmpty()))
            return;
        flow << instance(band, role, level, span, row);
    }

    QString itemText(const ReportItem &item, Span span, int row) const
    {
        switch (item.kind) {
        case ReportItem::Kind::Label:
            // Only the date is known at this point; the page marks stay in the text until the
            // pages are counted. The replacement works on a copy because the definition is const.
            return QString(item.text).replace(QStringLiteral("%D"), LongPrintDate(m_date));
        case ReportItem::Kind::Field:
            return textOf(m_rows.value(row, item.field));
        case ReportItem::Kind::Sum: {
            double total = 0;
            // Null and text that is not a number add 0.
            for (int r = span.first; r < span.last; ++r)
                total += m_rows.value(r, item.field).toDouble();
            return numberText(total);
        }
        case ReportItem::Kind::Count:
            return QString::number(span.last - span.first);
        }
        return QString();
    }

    // Works out one band for one row and scope: the text of each item, its lines, how far it moves
    // down and how high the band becomes. Positions stay relative to the band, so the result can
    // be placed at any height on a page.
    BandInstance instance(const ReportBand &band, BandInstance::Role role, int level, Span span, int row) const
    {
        BandInstance b;
        b.role = role;
        b.groupLevel = level;
        double height = band.height;
        // Per item: how far it moved down, and where its grown bottom lies.
        QList<double> shifts, grownBottoms;
        const double bodyWidth = m_def.pageWidth() - m_def.marginLeft - m_def.marginRight;
        for (int k = 0; k < band.items.size(); ++k) {
            const ReportItem &item = band.items[k];
            PlacedItem p;
            p.item = item;
            const QString text = item.rule ? QString() : itemText(item, span, row);
            p.text = text;
            double itemHeight = item.height;
            // A value too wide for its place wraps within its box, and the
            // line of the report grows, rather than print over its neighbour.
            if (item.canGrow || (!item.rule && !fitsOneLine(band, k, text, bodyWidth))) {
                const QFont font = ItemFont(item);
                p.lines = WrapToWidth(text, font, item.width);
                // The box never shrinks below its set height. At a line height of 210, three lines
                // make a box of 240 grow to 630.
                itemHeight = std::max<double>(item.height, p.lines.size() * LineHeight(font));
            } else {
                p.lines = QStringList{text};
            }
            double shift = 0;
            // An item at top 0 with height 240 that grew to 630 moves an item at top 240 down by
            // 390, while one at top 100 stays, as it was not wholly below. Only items listed
            // earlier are looked at. A grown bottom includes that item's own shift, so shifts
            // carry on down the band.
            if (band.growPushesDown)
                for (int a = 0; a < shifts.size(); ++a) {
                    const ReportItem &above = band.items[a];
                    if (above.top + above.height <= item.top)
                        shift = std::max(shift, grownBottoms[a] - (above.top + above.height));
                }
            shifts << shift;
            grownBottoms << item.top + shift + itemHeight;
            p.rect = QRectF(item.left, item.top + shift, item.width, itemHeight);
            // Keeps the space that the definition leaves under the item. In a band of 320, an item
            // at top 40 with height 240 has 40 below it; grown to 480 it makes the band 40 + 480 +
            // 40 = 560.
            height = std::max(height, item.top + shift + itemHeight + std::max(0, band.height - item.top - item.height));
            b.items << p;
        }
        b.height = height;
        return b;
    }

    // Sets the bands one below another and opens a new page when the next does not fit. `y` runs
    // from the paper's top edge, and `limit` is where the page footer begins: on portrait Letter
    // with a footer of 420, 15840 - 720 - 420 = 14700.
    void paginate(ReportDocument &doc, const QList<BandInstance> &flow)
    {
        const double top = m_def.marginTop;
        const double bottom = m_def.pageHeight() - m_def.marginBottom;
        const double footer = m_def.pageFooter.visible ? m_def.pageFooter.height : 0;
        const double limit = bottom - footer;
        double y = top;
        bool pageHasBody = false;

        const auto place = [&](const BandInstance &b, double at) {
            // Each item is copied before it is moved, so the bands in `flow` keep their relative
            // positions.
            for (PlacedItem p : b.items) {
                p.rect.translate(m_def.marginLeft, at);
                doc.pages.last().items << p;
            }
        };
        const auto startPage = [&] {
            doc.pages << ReportPage();
            y = top;
            pageHasBody = false;
        };
        const auto pageHeader = [&] {
            if (m_def.pageHeader.visible) {
                // Fields in a page header or page footer read the first row on every page.
                const BandInstance h = instance(m_def.pageHeader, BandInstance::Role::PageHeader, -1, Span{}, 0);
                place(h, y);
                y += h.height;
            }
        };
        const auto finishPage = [&] {
            // The footer stands at `limit` however early the body ends.
            if (m_def.pageFooter.visible)
                place(instance(m_def.pageFooter, BandInstance::Role::PageFooter, -1, Span{}, 0), limit);
        };

        startPage();
        int k = 0;
        // The report header stands above the page header and on the first page only. The role is
        // tested because `add` may have left that band out.
        if (!flow.isEmpty() && flow.first().role == BandInstance::Role::ReportHeader) {
            place(flow.first(), y);
            y += flow.first().height;
            k = 1;
        }
        pageHeader();
        for (; k < flow.size(); ++k) {
            const BandInstance &b = flow[k];
            double needed = b.height;
            // A group header stays with the band after it.
            if (b.role == BandInstance::Role::GroupHeader && k + 1 < flow.size())
                needed += flow[k + 1].height;
            // Bands are not split. One that is too tall even for a fresh page is placed there
            // anyway; without pageHasBody it would first leave a page with no body behind.
            if (pageHasBody && y + needed > limit) {
                finishPage();
                startPage();
                pageHeader();
            }
            place(b, y);
            y += b.height;
            pageHasBody = true;
            // No break is made before the report footer, which stays with the last group, nor
            // before an outer group's footer, where that outer group's own setting decides.
            if (b.role == BandInstance::Role::GroupFooter && m_def.groups[b.groupLevel].newPageAfter
                && k + 1 < flow.size() && flow[k + 1].role != BandInstance::Role::ReportFooter
                && flow[k + 1].role != BandInstance::Role::GroupFooter) {
                finishPage();
                startPage();
                pageHeader();
            }
        }
        // The loop finishes a page only when it opens another, so the last one is still waiting
        // for its footer.
        finishPage();
    }

    // The replacement is case-sensitive, which keeps %p and %P apart.
    static QString fill(QString text, int page, int pages)
    {
        text.replace(QStringLiteral("%p"), QString::number(page));
        text.replace(QStringLiteral("%P"), QString::number(pages));
        return text;
    }

    static void fill(PlacedItem &item, int page, int pages)
    {
        // The lines were wrapped while they still held the marks and are not wrapped again, so
        // both forms of the text need filling.
        item.text = fill(item.text, page, pages);
        for (QString &line : item.lines)
            line = fill(line, page, pages);
    }

    static void fillPageNumbers(ReportDocument &doc)
    {
        for (int p = 0; p < doc.pages.size(); ++p)
            for (PlacedItem &item : doc.pages[p].items)
                fill(item, p + 1, doc.pages.size());
    }

    const ReportDefinition &m_def;
    const ReportRows &m_rows;
    QDate m_date;
};

} // namespace

// Without rows the report header, page header, page footer and report footer can still appear; no
// group or detail band runs.
ReportDocument LayOutReport(const ReportDefinition &definition, const ReportRows &rows, const QDate &printDate)
{
    return Runner(definition, rows, printDate).run();
}

// The fit test and the wrapping both take their font from here, so they measure the same text
// alike.
QFont ItemFont(const ReportItem &item)
{
    QFont font(item.fontFamily);
    font.setPointSizeF(item.pointSize);
    font.setBold(item.bold);
    font.setItalic(item.italic);
    font.setUnderline(item.underline);
    return font;
}

double LineHeight(const QFont &font)
{
    return QFontMetricsF(font, &twipDevice()).lineSpacing();
}

// Fills each line with as many words as fit. The result has at least one line, even for an empty
// text, and an empty paragraph stays as a blank line.
QStringList WrapToWidth(const QString &text, const QFont &font, double width)
{
    const QFontMetricsF metrics(font, &twipDevice());
    QStringList lines;
    QString normal = text;
    // The pair is replaced first; otherwise a "\r\n" would count as two line breaks.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &paragraph : normal.split(QLatin1Char('\n'))) {
        QString line;
        const auto flush = [&] {
            lines << line;
            line.clear();
        };
        // Empty entries are kept, so several spaces in a row survive within a line.
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (int w = 0; w < words.size(); ++w) {
            const QString candidate = w == 0 ? words[w] : line + QLatin1Char(' ') + words[w];
            if (metrics.horizontalAdvance(candidate) <= width || (line.isEmpty() && w == 0 && words[w].isEmpty())) {
                line = candidate;
                continue;
            }
            // A first word that is too wide has nothing before it to write out.
            if (!line.isEmpty() || w > 0)
                flush();
            // The word alone; when it is wider than the line, broken after a
            // slash that fits ("Hist/" over "Comp"), else between characters.
            QString word = words[w];
            // Each turn takes at least one character, so the loop ends even when the width is too
            // small for a single one.
            while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
                int fit = 1;
                while (fit < word.size() && metrics.horizontalAdvance(word.left(fit + 1)) <= width)
                    ++fit;
                // If 7 characters of "Hist/Comp" fit, the last slash among them is at index 4, so
                // the line takes 5 characters. A slash at the very start is passed over, as it
                // would stand alone on its line.
                const int slash = word.lastIndexOf(QLatin1Char('/'), fit - 1);
                if (slash > 0 && slash + 1 < word.size())
                    fit = slash + 1;
                lines << word.left(fit);
                word = word.mid(fit);
            }
            // The rest of a broken word opens the next line, and following words may join it.
            line = word;
        }
        flush();
    }
    return lines;
}

QString LongPrintDate(const QDate &date)
{
    // The date follows the program's text language and not the computer's regional settings: 1034
    // gives Spanish as in Spain, any other value US English.
    const QLocale locale(TextLanguage == 1034 ? QLocale::Spanish : QLocale::English,
                         TextLanguage == 1034 ? QLocale::Spain : QLocale::UnitedStates);
    return locale.toString(date, QLocale::LongFormat);
}

} // namespace report
