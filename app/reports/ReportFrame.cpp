/*
 * Builds the items and page settings that reports share. The small builders return values and can
 * be nested, as Title wraps Label in Bold; AddColumns instead appends to the definition it is
 * given. Nothing is measured here: the marks for page numbers and date stay in the texts until
 * LayOutReport fills them in.
 */
#include "ReportFrame.h"

#include "MlStringModule.h"

namespace report {

ReportItem Label(const QString &name, const QString &text, int left, int top, int width, const TextStyle &style,
                 Qt::Alignment align)
{
    ReportItem i;
    i.name = name;
    i.text = text;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = style.height;
    i.pointSize = style.pointSize;
    i.align = align;
    return i;
}

ReportItem Field(const QString &name, const QString &column, int left, int top, int width, const TextStyle &style,
                 Qt::Alignment align)
{
    // The text stays empty because a field's text comes from the row at layout time.
    ReportItem i = Label(name, QString(), left, top, width, style, align);
    i.kind = ReportItem::Kind::Field;
    i.field = column;
    return i;
}

ReportItem Rule(int top, int width)
{
    ReportItem i;
    i.rule = true;
    i.top = top;
    i.width = width;
    return i;
}

// Works on its own copy, so an item the caller keeps is unchanged.
ReportItem Bold(ReportItem item)
{
    item.bold = true;
    return item;
}

ReportItem Growing(ReportItem item)
{
    item.canGrow = true;
    return item;
}

ReportItem Title(const QString &name, const QString &text, int left, int top, int width, int height,
                 Qt::Alignment align)
{
    return Bold(Label(name, text, left, top, width, TextStyle{12, height}, align));
}

ReportDefinition LandscapeReport(const QString &caption, int marginLeft, int marginRight)
{
    // Landscape swaps the paper's sides, giving a width of 15840 twips; the default side margins
    // of 720 leave a body of 14400. The top and bottom margins keep their defaults.
    ReportDefinition def;
    def.caption = caption;
    def.landscape = true;
    def.marginLeft = marginLeft;
    def.marginRight = marginRight;
    return def;
}

QList<ReportItem> QueryItems(const QueryPlace &place, const QString &query, const TextStyle &style)
{
    // The query's item has the same name in every report built this way, so setCaption can find
    // it.
    return {Label(place.captionName, place.caption, place.captionLeft, place.captionTop, place.captionWidth, style),
            Growing(Label(QStringLiteral("lblSQLText"), query, place.queryLeft, place.queryTop, place.queryWidth,
                          style))};
}

ReportColumn PlainColumn(const QString &headingName, const QString &heading, const QString &column, int left,
                         int width, int headingTop, const TextStyle &style)
{
    return {Label(headingName, heading, left, headingTop, width, style),
            {Field(column + QStringLiteral("_"), column, left, 0, width, style)}};
}

void AddColumns(ReportDefinition &def, const QList<ReportColumn> &columns, int ruleWidth)
{
    for (const ReportColumn &column : columns) {
        def.pageHeader.items << Bold(column.heading);
        def.detail.items << column.cells;
    }
    // The rule's place is worked out from the band's height, so pageHeader.height must be set
    // before this call: 600 puts the rule at 570.
    def.pageHeader.items << Rule(def.pageHeader.height - 30, ruleWidth);
}

ReportItem PrintDate(const QString &name, int top, int width, const TextStyle &style)
{
    return Label(name, QStringLiteral("%D"), 0, top, width, style);
}

QString PageOfPagesText()
{
    // The first text is joined to the number without a space, so a gap there has to come from the
    // text itself.
    return TextByNumber(1360) + QStringLiteral("%p ") + TextByNumber(1925) + QStringLiteral(" %P");
}

QList<ReportItem> PageOfPagesBoxes(const QString &page, const QString &of, const FooterBox (&boxes)[4], int top,
                                   const TextStyle &style)
{
    // The order here must match that of `boxes`: word, page number, "of", page count.
    const QString texts[4] = {page, QStringLiteral("%p"), of, QStringLiteral("%P")};
    QList<ReportItem> items;
    for (int k = 0; k < 4; ++k)
        items << Label(boxes[k].name, texts[k], boxes[k].left, top, boxes[k].width, style,
                       k == 0 ? Qt::AlignRight : Qt::AlignHCenter);
    return items;
}

} // namespace report
