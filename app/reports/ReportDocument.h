#pragma once
// A report laid out: its pages, each with the items placed on it (texts
// worked out, long texts wrapped, "%p", "%P" and "%D" filled in), and the
// bands in the order the report runs, which the plain-text form writes.
// Positions are twips from the paper's top-left corner.

#include "ReportDefinition.h"

#include <QList>
#include <QRectF>
#include <QStringList>

namespace report {

struct PlacedItem {
    ReportItem item;   // the control, for its font, alignment and kind
    QRectF rect;       // where it stands on the page
    QString text;      // its text as worked out
    QStringList lines; // the text as printed, one entry per line
};

struct ReportPage {
    QList<PlacedItem> items;
};

// One band as the report ran it, with its items' texts worked out.
struct BandInstance {
    enum class Role { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
    Role role = Role::Detail;
    int groupLevel = -1; // for group headers and footers
    double height = 0;
    QList<PlacedItem> items; // rects relative to the band's top-left corner
};

struct ReportDocument {
    QString caption;
    bool landscape = false;
    int pageWidth = 0, pageHeight = 0;
    QList<ReportPage> pages;
    // Report header, the first page's header, then every band between,
    // then the report footer: what the text form writes.
    QList<BandInstance> flow;
};

} // namespace report
