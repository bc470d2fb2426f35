#pragma once
// A banded report as the program lays it out in code: a report header,
// a page header, groups (outer to inner) each with a header and a footer,
// the detail band once per row, a page footer and a report footer. Every
// position and size is in twips (1440 to the inch) within its band; the
// page has its paper size and margins in twips too.
//
// Texts may hold "%p" (the page number), "%P" (the number of pages) and
// "%D" (the date of printing in the long form of the text language).

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

namespace report {

struct ReportItem {
    enum class Kind {
        Label, // shows `text`
        Field, // the row's value of column `field`
        Sum,   // the sum of column `field` over the rows of the band's scope
        Count, // the number of rows of the band's scope
    };
    QString name; // the control's name, to set its caption at run time
    Kind kind = Kind::Label;
    QString text;
    QString field;
    int left = 0, top = 0, width = 0, height = 240;
    Qt::Alignment align = Qt::AlignLeft;
    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // A text longer than the width wraps onto further lines and the band
    // grows. (A value too wide for its place always does: see LayOutReport.)
    bool canGrow = false;
    // A line drawn along the item's top edge instead of a text.
    bool rule = false;
};

struct ReportBand {
    int height = 0;
    QList<ReportItem> items;
    bool visible = true;
    // Items that stand wholly under an item that grew move down with it
    // (the band grows by as much), so a long text never covers what follows;
    // the items are then listed from top to bottom.
    bool growPushesDown = false;
};

struct ReportGroup {
    // The group holds each run of rows with equal values in these columns.
    QStringList keyFields;
    ReportBand header;
    ReportBand footer;
    // The next group starts on a new page.
    bool newPageAfter = false;
};

struct ReportDefinition {
    QString caption;
    bool landscape = false;
    // Letter paper, portrait; landscape turns it.
    int paperWidth = 12240, paperHeight = 15840;
    int marginLeft = 540, marginRight = 540, marginTop = 720, marginBottom = 720;

    ReportBand reportHeader;
    ReportBand pageHeader;
    QList<ReportGroup> groups;
    ReportBand detail;
    ReportBand pageFooter;
    ReportBand reportFooter;

    // The item of that name in any band, or nullptr.
    ReportItem *item(const QString &name);
    // Sets the text of the named item; false when there is none.
    bool setCaption(const QString &name, const QString &text);

    int pageWidth() const { return landscape ? paperHeight : paperWidth; }
    int pageHeight() const { return landscape ? paperWidth : paperHeight; }
};

} // namespace report
