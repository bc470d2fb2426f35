// The report layer: groups and sums, pages with "Page n of N", the date of
// printing, landscape, long texts, and the plain-text and PDF forms.
#include "MlStringModule.h"
#include "ReportLayout.h"
#include "ReportPainter.h"
#include "ReportText.h"

#include "ReportFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace report;

// Puts textOrField into text for a Label and into field for every other kind, so a Sum names the
// column it adds up and a Count is given an empty one. Positions and widths are in twips; the
// item's height, alignment and canGrow keep their defaults unless the test sets them.
ReportItem item(ReportItem::Kind kind, const QString &textOrField, int left, int top = 0, int width = 1400)
{
    ReportItem i;
    i.kind = kind;
    (kind == ReportItem::Kind::Label ? i.text : i.field) = textOrField;
    i.left = left;
    i.top = top;
    i.width = width;
    return i;
}

// Hospital / count rows grouped by hospital, with sums per group and overall.
ReportDefinition countsReport()
{
    ReportDefinition def;
    def.caption = "Counts";
    // In the page header %D becomes the long form of the date given to LayOutReport; in the page
    // footer %p and %P become the page's number and the number of pages.
    def.pageHeader.height = 300;
    def.pageHeader.items = {item(ReportItem::Kind::Label, "Printed %D", 0)};
    // A new group starts when Hosp changes. The Sum on N in this footer covers its own group,
    // while the same Sum in the report footer covers all rows: with three rows per hospital, 1+2+3
    // gives 6 twice and 12 at the end.
    ReportGroup group;
    group.keyFields = {"Hosp"};
    group.header.height = 300;
    group.header.items = {item(ReportItem::Kind::Field, "Hosp", 0)};
    group.footer.height = 300;
    group.footer.items = {item(ReportItem::Kind::Label, "Total", 0), item(ReportItem::Kind::Sum, "N", 2880),
                          item(ReportItem::Kind::Count, "", 5760)};
    def.groups = {group};
    def.detail.height = 300;
    def.detail.items = {item(ReportItem::Kind::Field, "Name", 1440), item(ReportItem::Kind::Field, "N", 2880)};
    def.pageFooter.height = 300;
    def.pageFooter.items = {item(ReportItem::Kind::Label, "Page %p of %P", 4000, 0, 2000)};
    def.reportFooter.height = 300;
    def.reportFooter.items = {item(ReportItem::Kind::Label, "Grand", 0), item(ReportItem::Kind::Sum, "N", 2880)};
    return def;
}

// The rows come out already in Hosp order, so each hospital forms one unbroken group. N runs from
// 1 to perGroup, which makes the expected sums easy to work out.
ReportRows countRows(int perGroup)
{
    ReportRows rows;
    rows.columns = {"Hosp", "Name", "N"};
    for (const QString hosp : {"H1", "H2"})
        for (int k = 1; k <= perGroup; ++k)
            rows.rows << QVariantList{hosp, QString("%1-%2").arg(hosp).arg(k), k};
    return rows;
}

// Gives one entry per placed item, with the lines of a wrapped item joined by a line break. A
// contains() on the result therefore matches an item's whole text, not a part of it.
QStringList texts(const ReportPage &page)
{
    QStringList out;
    for (const PlacedItem &p : page.items)
        out << p.lines.join("\n");
    return out;
}

TEST(ReportLayer, GroupsRunWithTheirHeadersFootersAndSums)
{
    const ReportDocument doc = LayOutReport(countsReport(), countRows(3), QDate(2026, 1, 15));
    ASSERT_EQ(doc.pages.size(), 1);
    // The plain-text form gives 120 twips to a character: Name at 1440 starts in column 12, N at
    // 2880 in column 24 and the count at 5760 in column 48. The page header appears in these
    // lines, the page footer does not.
    const QStringList lines = ReportTextLines(doc);
    const QStringList expected = {
        "Printed Thursday, January 15, 2026",
        "H1",
        "            H1-1        1",
        "            H1-2        2",
        "            H1-3        3",
        "Total                   6                       3",
        "H2",
        "            H2-1        1",
        "            H2-2        2",
        "            H2-3        3",
        "Total                   6                       3",
        "Grand                   12",
    };
    EXPECT_EQ(lines, expected) << lines.join("\n").toStdString();
}

TEST(ReportLayer, EveryPageCarriesItsHeaderAndPageNOfNAndNothingRunsIntoTheFooter)
{
    const ReportDefinition def = countsReport();
    // The 120 detail lines, two group headers, two group footers and the report footer make 125
    // bands of 300 twips, 37,500 in all, which two Letter pages of 15,840 twips cannot hold.
    const ReportDocument doc = LayOutReport(def, countRows(60), QDate(2026, 1, 15));
    ASSERT_GE(doc.pages.size(), 3);
    // Placed rectangles are measured on the page itself, so the limit is the page height less the
    // bottom margin and the footer band. The half twip in the check below allows for rounding.
    const double footerTop = def.pageHeight() - def.marginBottom - def.pageFooter.height;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const QStringList t = texts(doc.pages[p]);
        EXPECT_TRUE(t.contains("Printed Thursday, January 15, 2026")) << "page " << p + 1;
        EXPECT_TRUE(t.contains(QString("Page %1 of %2").arg(p + 1).arg(doc.pages.size()))) << "page " << p + 1;
        for (const PlacedItem &i : doc.pages[p].items) {
            // The footer's own text lies below the limit by design and is left out, here and in
            // the search for the lowest item.
            if (!i.lines.join("").startsWith("Page ")) {
                EXPECT_LE(i.rect.bottom(), footerTop + 0.5) << i.lines.join("").toStdString();
            }
        }
    }
    // A group header is never the last thing on a page.
    for (const ReportPage &page : doc.pages) {
        // Finds the item with the greatest top on the page. Only H2 needs the check, as H1's
        // header opens the report; a detail's text such as H2-1 is not equal to H2 and passes.
        const PlacedItem *lowest = nullptr;
        for (const PlacedItem &i : page.items)
            if (!i.lines.join("").startsWith("Page ") && (!lowest || i.rect.top() > lowest->rect.top()))
                lowest = &i;
        ASSERT_NE(lowest, nullptr);
        EXPECT_FALSE(lowest->lines.join("") == "H2" && lowest->item.kind == ReportItem::Kind::Field);
    }
}

TEST(ReportLayer, TheDateOfPrintingIsInTheLongFormOfTheTextLanguage)
{
    // TextLanguage is a global shared by the tests, so the English case comes last and leaves 1033
    // set for those that follow.
    TextLanguage = 1034;
    EXPECT_EQ(LongPrintDate(QDate(2026, 1, 15)), "jueves, 15 de enero de 2026");
    TextLanguage = 1033;
    EXPECT_EQ(LongPrintDate(QDate(2026, 1, 15)), "Thursday, January 15, 2026");
}

TEST(ReportLayer, AGrownTextPushesWhatStandsUnderItWhenTheBandAsks)
{
    const QString words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    for (bool push : {false, true}) {
        SCOPED_TRACE(push ? "pushes down" : "stays");
        ReportDefinition def;
        ReportItem text = item(ReportItem::Kind::Label, words, 0, 100, 2400);
        text.canGrow = true;
        def.reportHeader.items = {text, item(ReportItem::Kind::Label, "UNDER", 0, 400, 2400),
                                  item(ReportItem::Kind::Label, "BESIDE", 3000, 100, 2400)};
        def.reportHeader.height = 700;
        def.reportHeader.growPushesDown = push;
        // There are no rows at all, yet the report header is still laid out and is the first band
        // of the flow.
        const ReportDocument doc = LayOutReport(def, ReportRows{});
        const BandInstance &band = doc.flow[0];
        // An ungrown item is 240 high, so this is the height the wrapped text gained. The text
        // starts at 100 and would end at 340, above UNDER at 400; the band gains the same amount
        // whether or not UNDER moves.
        const double grown = band.items[0].rect.height() - 240;
        ASSERT_GT(grown, 240.0);
        EXPECT_EQ(band.items[1].rect.top(), push ? 400 + grown : 400);
        EXPECT_EQ(band.items[2].rect.top(), 100) << "an item beside the text stays";
        EXPECT_EQ(band.height, 700 + grown);
    }
}

TEST(ReportLayer, ALongTextGrowsItsBandAndWrapsInBothForms)
{
    ReportDefinition def;
    // One line of 240 twips below a top of 36 fills the band exactly, so any second line has to
    // make it grow.
    def.detail.height = 276;
    ReportItem label = item(ReportItem::Kind::Field, "Label", 36, 36, 3852);
    ReportItem value = item(ReportItem::Kind::Field, "Value", 3960, 36, 2400);
    value.canGrow = true;
    def.detail.items = {label, value};
    ReportRows rows;
    rows.columns = {"Label", "Value"};
    const QString words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    rows.rows << QVariantList{"Text: ", words} << QVariantList{"Next: ", "x"};
    const ReportDocument doc = LayOutReport(def, rows);
    ASSERT_EQ(doc.flow.size(), 2);
    EXPECT_GT(doc.flow[0].height, 2 * 240.0);
    EXPECT_GT(doc.flow[0].items[1].lines.size(), 2);
    // Joining the lines with blanks must give the original text, which shows that wrapping dropped
    // only the blanks at the breaks.
    EXPECT_EQ(doc.flow[0].items[1].lines.join(" "), words);
    // The second row starts below the grown first one.
    EXPECT_GE(doc.pages[0].items[2].rect.top(), doc.pages[0].items[1].rect.bottom());

    const QStringList lines = ReportTextLines(doc);
    ASSERT_GT(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Text:")) << lines[0].toStdString();
    // The value's left edge of 3960 twips at 120 to a character is column 33. Continuation lines
    // are indented to the same column, so they stay under the value and not under its label.
    EXPECT_EQ(lines[0].indexOf("one"), 33);
    EXPECT_TRUE(lines[1].startsWith(QString(33, ' '))) << lines[1].toStdString();
    EXPECT_EQ(lines.last(), "Next:                            x");
}

TEST(ReportLayer, LandscapeTurnsThePageOfThePdf)
{
    QTemporaryDir dir;
    ReportDefinition def = countsReport();
    def.landscape = true;
    const ReportDocument doc = LayOutReport(def, countRows(2), QDate(2026, 1, 15));
    EXPECT_GT(doc.pageWidth, doc.pageHeight);
    const QString path = dir.filePath("wide.pdf");
    ASSERT_TRUE(WriteReportPdf(doc, path));
    QProcess info;
    // Needs the pdfinfo program on the machine; when it cannot be started, the wait returns false
    // and the test stops here.
    info.start("pdfinfo", {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // Letter paper turned on its side, 11 by 8.5 inches at 72 points to the inch.
    EXPECT_TRUE(out.contains("Page size:       792 x 612 pts")) << out.toStdString();
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains("H2-2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1 of 1"));
}

TEST(ReportLayer, AnEmptyReportStillHasOnePageWithItsFrame)
{
    const ReportDocument doc = LayOutReport(countsReport(), ReportRows{{"Hosp", "Name", "N"}, {}}, QDate(2026, 1, 15));
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_TRUE(texts(doc.pages[0]).contains("Page 1 of 1"));
    // The entries are whole item texts, so "0" cannot be met by the zero inside the printed year.
    EXPECT_TRUE(texts(doc.pages[0]).contains("0")) << "the grand total of nothing";
}

} // namespace

TEST(ReportLayer, AValueTooWideForItsPlaceWrapsInsideItsBoxAndLosesNothing)
{
    // Three boxes on the detail line with 400 twips free between them; the
    // middle one holds the value.
    const QString words = "ANA MARIA DE LA CRUZ SOTO, ROSA ELENA";
    const QString digits30 = "123456789012345678901234567890";
    struct Case {
        const char *what;
        Qt::Alignment align;
        ReportItem::Kind kind;
        QString value;
        bool wraps;
        QString joiner; // how the printed lines join back into the value
    };
    // The joiner tells what a break takes away: nothing inside a run of digits, one blank between
    // words, and the line break itself where the value had one. The caption has the same words as
    // a wrapped value but keeps to one line, because only data is wrapped here.
    const Case cases[] = {
        {"fits its box", Qt::AlignLeft, ReportItem::Kind::Field, "1234", false, ""},
        {"a little wider runs into the free space", Qt::AlignLeft, ReportItem::Kind::Field, "12345678901", false, ""},
        {"right-aligned, a little wider", Qt::AlignRight, ReportItem::Kind::Field, "12345678901", false, ""},
        {"centred, a little wider", Qt::AlignHCenter, ReportItem::Kind::Field, "12345678901", false, ""},
        {"too long", Qt::AlignLeft, ReportItem::Kind::Field, digits30, true, ""},
        {"right-aligned, too long", Qt::AlignRight, ReportItem::Kind::Field, digits30, true, ""},
        {"centred, too long", Qt::AlignHCenter, ReportItem::Kind::Field, digits30, true, ""},
        {"words break between words", Qt::AlignLeft, ReportItem::Kind::Field, words, true, " "},
        {"a line break starts a line", Qt::AlignLeft, ReportItem::Kind::Field, "ONE\nTWO", true, "\n"},
        {"a caption is the report's own", Qt::AlignLeft, ReportItem::Kind::Label, words, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportDefinition def;
        def.detail.height = 240;
        // A Label carries the text itself, while a Field names column V and gets the text from the
        // row.
        ReportItem value = item(c.kind, c.kind == ReportItem::Kind::Label ? c.value : "V", 1000, 0, 1000);
        value.align = c.align;
        def.detail.items = {item(ReportItem::Kind::Field, "A", 0, 0, 600), value,
                            item(ReportItem::Kind::Field, "C", 2400, 0, 1000)};
        ReportRows rows;
        rows.columns = {"A", "V", "C"};
        rows.rows << QVariantList{"left", c.value, "right"};
        const ReportDocument doc = LayOutReport(def, rows);
        ASSERT_EQ(doc.flow.size(), 1);
        const BandInstance &line = doc.flow[0];
        const PlacedItem &placed = line.items[1];
        EXPECT_EQ(placed.lines.size() > 1, c.wraps) << placed.lines.join("|").toStdString();
        EXPECT_EQ(placed.lines.join(c.joiner).toStdString(), c.value.toStdString()) << "every character, in order";
        // The box stays from 1000 to 2000 in every case, even when a slightly wider text is
        // allowed to run into the free space beside it.
        EXPECT_EQ(placed.rect.left(), 1000);
        EXPECT_EQ(placed.rect.width(), 1000);
        EXPECT_EQ(line.height > 240, c.wraps) << "the line grows by the lines the value takes";
        for (int k : {0, 2})
            EXPECT_EQ(line.items[k].lines.size(), 1) << "its neighbours keep one line";
    }
}
