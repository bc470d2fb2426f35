/*
 * Lays out the print work table as a report and sends it to the preview, the printer or a text
 * file. ShowAbstractPrintReport reads the rows with ReadPrtFile, takes the frame from
 * AbstractPrintDefinition and then changes captions by item name to suit the chosen way. The
 * choice comes from the shared flags PrintCurrentAbstract and PrintToPrinter, which must be set
 * beforehand, and the header values from the current record of AbstractRecords. For the open
 * abstract the table has to be generated before it is read; the other two ways take it as it
 * stands.
 */
#include "AbstractPrintReport.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "PrintFileBuilder.h"
#include "PrintPause.h"
#include "PrintTables.h"
#include "ProgramState.h"
#include "ReportFrame.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportText.h"
#include "VisualRoutines.h"

#include "Abstract.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

using report::ReportItem;

ReportItem label(const QString &name, int left, int top, int width, int height, const QString &text = QString())
{
    ReportItem item;
    item.name = name;
    item.kind = ReportItem::Kind::Label;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    item.text = text;
    return item;
}

// Starts as a label without text and becomes a field bound to the column, so both kinds share the
// same placing.
ReportItem field(const QString &name, const QString &column, int left, int top, int width, int height)
{
    ReportItem item = label(name, left, top, width, height);
    item.kind = ReportItem::Kind::Field;
    item.field = column;
    return item;
}

// Gives an empty text when there is no record set, no current record or a null value, so the
// captions can be filled without checks of their own.
QString valueOf(hl::Abstract *records, const QString &column)
{
    if (!records || records->EOF_() || records->BOF())
        return QString();
    const QVariant v = records->Fields(column);
    return v.isNull() ? QString() : v.toString();
}

void setPageHeaderValues(report::ReportDefinition &def)
{
    hl::Abstract *records = AbstractRecords.get();
    def.setCaption(QStringLiteral("lblAbsRefID"), valueOf(records, QStringLiteral("AbsRefID")));
    def.setCaption(QStringLiteral("lblName"), valueOf(records, QStringLiteral("NameX")));
    def.setCaption(QStringLiteral("lblRepHosp"), valueOf(records, QStringLiteral("RepHosp")));
}

bool writeTextFile(const report::ReportDocument &doc)
{
    const QFileInfo file(PrintTextFilePath);
    QString error;
    // When the folder cannot be made, its own path serves as the reason in the message; otherwise
    // the reason is what WriteReportText put into error.
    if (!QDir().mkpath(file.absolutePath()))
        error = QDir::toNativeSeparators(file.absolutePath());
    else if (report::WriteReportText(doc, PrintTextFilePath, &error))
        return true;
    MsgBox(TextByNumber(2303) + QDir::toNativeSeparators(PrintTextFilePath) + QStringLiteral(": ") + error,
           MsgStyle::Critical, TextByNumber(517));
    return false;
}

} // namespace

report::ReportDefinition AbstractPrintDefinition()
{
    report::ReportDefinition def;
    def.caption = TextByNumber(517);
    def.reportHeader.height = 120;

    def.pageHeader.height = 1245;
    def.pageHeader.items = {
        label(QStringLiteral("Label10"), 72, 180, 1404, 240, TextByNumber(1404)),
        label(QStringLiteral("Label9"), 72, 468, 1404, 240, TextByNumber(1406)),
        label(QStringLiteral("Label11"), 72, 792, 1404, 240, TextByNumber(1408)),
        label(QStringLiteral("lblName"), 1620, 180, 9432, 252),
        label(QStringLiteral("lblAbsRefID"), 1620, 468, 2910, 255),
        label(QStringLiteral("lblRepHosp"), 1620, 792, 6525, 240),
    };
    // The name prefix decides the weight: "Label10" is a fixed heading and turns bold, "lblName"
    // holds a value and stays plain. The comparison is case-sensitive, so the name given to a new
    // item matters.
    for (ReportItem &item : def.pageHeader.items)
        item.bold = item.name.startsWith(QLatin1String("Label"));

    report::ReportGroup section;
    // With Num in the key, groups that share a section name but differ in number keep their own
    // headings.
    section.keyFields = {QStringLiteral("Num"), QStringLiteral("Section")};
    section.header.height = 510;
    ReportItem head = field(QStringLiteral("SectionHead"), QStringLiteral("Section"), 360, 108, 3495, 240);
    head.bold = true;
    head.underline = true;
    section.header.items = {head};
    section.footer.height = 159;
    def.groups = {section};

    def.detail.height = 276;
    ReportItem value = field(QStringLiteral("txtValue"), QStringLiteral("Value"), 3960, 36, 7020, 240);
    value.canGrow = true;
    def.detail.items = {field(QStringLiteral("txtLabel"), QStringLiteral("Label"), 36, 36, 3852, 240), value};

    def.pageFooter.height = 510;
    const report::FooterBox boxes[4] = {{QStringLiteral("Label7"), 3564, 1200},
                                        {QStringLiteral("Label1"), 4824, 350},
                                        {QStringLiteral("Label3"), 5184, 350},
                                        {QStringLiteral("Label2"), 5544, 350}};
    def.pageFooter.items = report::PageOfPagesBoxes(TextByNumber(1360), TextByNumber(1925), boxes, 144, {});

    def.reportFooter.height = 654;
    // The closing bracket and the arrows are added here, so text 1417 supplies only the part
    // before the display name.
    ReportItem end = label(QStringLiteral("Label8"), 4968, 180, 5148, 240,
                           TextByNumber(1417) + CurrentConfig.DisplayName + QStringLiteral(")") + QStringLiteral(" <<<"));
    end.bold = true;
    def.reportFooter.items = {end};
    return def;
}

bool ShowAbstractPrintReport()
{
    // writeTextFile takes its target from this shared path, so it is set before any of the three
    // ways is chosen.
    PrintTextFilePath = PrintTextFile();
    QCoreApplication::processEvents();
    if (PrintCurrentAbstract) {
        if (!GenerateCurrentPrintFile())
            return false;
        QCoreApplication::processEvents();
    }
    PrintPause(600);

    bool done = false;
    try {
        // Everything from reading the rows to the output stands in the try: an exception ends in a
        // message, leaves done false and still reaches SetDefaultPointer.
        const report::ReportRows rows = ReadPrtFile();
        report::ReportDefinition def = AbstractPrintDefinition();
        if (PrintCurrentAbstract) {
            setPageHeaderValues(def);
            report::reportOutput().Preview(report::LayOutReport(def, rows));
            done = true;
        } else {
            PrintPause(600);
            if (PrintToPrinter) {
                setPageHeaderValues(def);
                // The job's name (a PDF file's too) tells the abstracts apart.
                def.caption += QLatin1Char(' ') + valueOf(AbstractRecords.get(), QStringLiteral("AbsRefID")).trimmed();
                done = report::reportOutput().Print(report::LayOutReport(def, rows));
                if (!done)
                    MsgBox(TextByNumber(1363), MsgStyle::Critical, TextByNumber(517));
            } else {
                // One text file covers the whole range, so the headings and values of a single
                // abstract and the page numbers are blanked. The names must match those given in
                // AbstractPrintDefinition.
                for (const char *name : {"Label10", "Label9", "Label11", "lblAbsRefID", "lblName", "lblRepHosp",
                                         "Label1", "Label2", "Label7", "Label3"})
                    def.setCaption(QString::fromLatin1(name), QString());
                done = writeTextFile(report::LayOutReport(def, rows));
            }
            PrintPause(600);
        }
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2301) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(517));
    }
    SetDefaultPointer();
    return done;
}
