/*
 * Turns abstracts into PrtFile rows and, for a range, sends them on to the report. Each builder
 * fetches a PrintFieldList and gives it to a Formatter, which finds the fields in CurrentLayout,
 * has PrintedValue make the text and stores one row at a time. The record position in
 * AbstractRecords is shared state: the builders move it, and the formatter reads whatever record
 * is current. Exceptions from the work end in the builders' catch blocks, where they become a
 * message and a false result.
 */
#include "PrintFileBuilder.h"

#include "AbstractPrintReport.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "PrintFieldList.h"
#include "PrintLabels.h"
#include "PrintPause.h"
#include "PrintTables.h"
#include "ProgramState.h"
#include "ReportOutput.h"
#include "TextRoutines.h"

#include "Abstract.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <cmath>

namespace {

// A run stopped by a failure: the abstract it was formatting and why.
struct PrintStop {
    // Empty while no single abstract is being worked on; showStop then leaves the id out of its
    // message.
    QString absRefId;
    QString reason;
};

QString upperName(const QString &name)
{
    return name.trimmed().toUpper();
}

QString fieldText(hl::Abstract &records, const QVariant &field)
{
    const QVariant v = records.Fields(field);
    return v.isNull() ? QString() : v.toString();
}

// An index of 0 or less gives empty text, so a column without a position reads as blank.
QString indexText(hl::Abstract &records, int index)
{
    return index > 0 ? fieldText(records, index) : QString();
}

PrintHeader headerOf(hl::Abstract &records)
{
    return PrintHeaderValues(fieldText(records, QStringLiteral("NAMEX")), fieldText(records, QStringLiteral("AbsRefID")),
                             fieldText(records, QStringLiteral("RepHosp")));
}

// One builder's run over the abstracts it formats.
class Formatter
{
public:
    // Fields and panels are kept by reference, so both must outlive the formatter.
    Formatter(bool rangeRun, const PrintFieldList &fields, const PrintPanels &panels)
        : m_range(rangeRun), m_fields(fields), m_panels(panels)
    {
    }

    void formatAbstract(hl::Abstract &records)
    {
        const PrintHeader header = headerOf(records);
        // The floor of 1 keeps the percentage below from dividing by zero. Both passes measure
        // against the first list, hence the cap: with 40 rows in it, k = 9 shows 25, while k = 59
        // in a longer second list would give 150 and shows 100.
        const int firstCount = std::max(1, int(m_fields.first.size()));
        const int passes = m_fields.twoPass ? 2 : 1;
        for (int pass = 1; pass <= passes; ++pass) {
            yield();
            const QList<PrintFieldRow> &rows = pass == 1 ? m_fields.first : m_fields.second;
            for (int k = 0; k < rows.size(); ++k) {
                if (!writeRow(records, header, rows[k], pass))
                    continue;
                yield();
                if (m_panels.field && m_panels.field->value() < 100)
                    m_panels.field->setValue(std::min(100, int(std::lround((k + 1) * 100.0 / firstCount))));
            }
        }
    }

private:
    void yield() const
    {
        // Only a range run handles events here; the open abstract is formatted without letting
        // other window code in between.
        if (m_range)
            QCoreApplication::processEvents();
    }

    bool writeRow(hl::Abstract &records, const PrintHeader &header, const PrintFieldRow &row, int pass)
    {
        const hl::NAACCRLayout &layout = *CurrentLayout;
        int index = 0;
        // Layout positions start at 1, which leaves 0 free to mean not found. The first field with
        // the item number wins.
        for (int i = 1; i <= layout.FieldsCount(); ++i)
            if (layout.FieldNumber(i) == row.itemNo) {
                index = i;
                break;
            }
        if (index == 0)
            return false; // an item the layout lacks has nothing to print
        const bool textPass = m_fields.twoPass && pass == 2;
        // The second pass goes through the whole control-table list again, so everything but type
        // X is dropped here; a dropped row does not move the progress bar.
        if (textPass && layout.FieldType(index).trimmed().compare(QLatin1String("X"), Qt::CaseInsensitive) != 0)
            return false;

        PrtFileRow out;
        // Text fields ignore their own section and share one heading, which keeps them together in
        // one group.
        if (textPass)
            out.section = TextByNumber(77).toUpper();
        else if (m_range)
            out.section = row.section.toString().isEmpty() ? QStringLiteral("SYSTEM FIELDS") : row.section.toString();
        else
            out.section = row.section.toString();
        // The group number grows whenever the section differs from the row before, so sections A,
        // A, B, A get 1, 1, 2, 3: a section that returns starts a new group. An empty section on
        // the very first row equals the initial value and stays in group 0.
        if (out.section != m_lastSection)
            ++m_group;
        out.num = m_group;
        out.name = header.name;
        out.absRefId = header.absRefId;
        out.repHosp = header.repHosp;
        out.label = layout.FieldDescription(index).trimmed() + QStringLiteral(": ");

        PrintedValueSource source;
        source.rangeRun = m_range;
        source.fieldName = layout.FieldName(index);
        source.itemNo = row.itemNo;
        source.value = indexText(records, index);
        source.behaviourIcdO2 = indexText(records, IdxBehaviorIcdO2);
        source.behaviourIcdO3 = indexText(records, IdxBehaviorIcdO3);
        source.stateAtDx = indexText(records, IdxDxState);
        source.stateCurrent = indexText(records, IdxCurrState);
        // The range run takes site and histology from the record being formatted, the single run
        // from the values held by the layout. They matter only to surgery items, where they choose
        // the code table.
        if (m_range) {
            source.site = indexText(records, IdxPrimarySite);
            source.histologyIcdO3 = indexText(records, IdxHistologyIcdO3);
        } else {
            source.site = IdxPrimarySite > 0 ? layout.fieldvalue(IdxPrimarySite) : QString();
            source.histologyIcdO3 = IdxHistologyIcdO3 > 0 ? layout.fieldvalue(IdxHistologyIcdO3) : QString();
        }
        out.value = PrintedValue(source);
        AddPrtFileRow(out);
        m_lastSection = out.section;
        return true;
    }

    const bool m_range;
    const PrintFieldList &m_fields;
    const PrintPanels &m_panels;
    // Both members carry over between the abstracts of a range run, so the numbering goes on
    // instead of starting again.
    qint64 m_group = 0;
    QString m_lastSection;
};

void showStop(const PrintStop &stop)
{
    const QString text = stop.absRefId.isEmpty()
                             ? TextByNumber(2301) + stop.reason
                             : TextByNumber(2300) + stop.absRefId + QStringLiteral(": ") + stop.reason;
    MsgBox(text, MsgStyle::Critical, TextByNumber(517));
}

void setText(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

void setBar(QProgressBar *bar, int percent, bool showPercent)
{
    if (!bar)
        return;
    bar->setTextVisible(showPercent);
    bar->setValue(percent);
}

QString currentId(hl::Abstract &records)
{
    return fieldText(records, QStringLiteral("AbsRefID")).trimmed();
}

} // namespace

// The hospital label is looked up with the code as it was passed in, not with the zero-filled form
// that is printed before it.
PrintHeader PrintHeaderValues(const QString &namex, const QString &absRefId, const QString &hospital)
{
    PrintHeader h;
    h.name = namex.trimmed();
    const QString id = absRefId.trimmed();
    h.absRefId = PadValue(id.isEmpty() ? TextByNumber(1405) : id, QStringLiteral("R"), 10);
    h.repHosp = PadValue(hospital, QStringLiteral("Y"), 15) + printLabels().PromptLabel(540, hospital);
    return h;
}

QString PrintedValue(const PrintedValueSource &s)
{
    // A value of blanks only counts as present in a range run and goes on to the label lookup; for
    // the open abstract it prints as "***".
    const bool empty = s.rangeRun ? s.value.isEmpty() : s.value.trimmed().isEmpty();
    if (empty)
        return QStringLiteral("***");
    PrintLabels &labels = printLabels();
    const QString name = upperName(s.fieldName);
    const QString code = s.value.trimmed();
    // Each rule by the field's name as the layout of the original columns
    // spells it, or by the item that column holds.
    const auto is = [&](std::initializer_list<const char *> names, int item) {
        for (const char *n : names)
            if (name == QLatin1String(n))
                return true;
        return item > 0 && s.itemNo == item;
    };
    QString suffix;
    // The first matching rule wins, so the tests by name or item come before the general ones, and
    // PromptLabel serves whatever is left. Items 3030, 3040 and 3050 are printed without a label.
    // Some lookups get the trimmed code, others the value as stored, so keep the argument of each
    // when moving rules.
    if (is({"HISTTYPEICDO2"}, 420))
        suffix = labels.HistologyIcdO2Label(s.value, s.behaviourIcdO2);
    else if (is({"HISTTYPEICDO3"}, 522))
        suffix = labels.HistologyIcdO3Label(s.value, s.behaviourIcdO3);
    else if (is({"DXCOUNTY"}, 90))
        suffix = labels.CountyLabel(s.value, s.stateAtDx);
    else if (is({"CURRCOUNTY"}, 1840))
        suffix = labels.CountyLabel(s.value, s.stateCurrent);
    else if (is({"DX_COUNTRY", "CURR_COUNTRY", "DTHPLACE"}, 1940))
        suffix = labels.PlaceOfDeathLabel(code);
    else if (is({"PSITE"}, 400))
        suffix = labels.PrimarySiteLabel(code);
    else if (is({"BPCODE"}, 250))
        suffix = labels.PlaceOfBirthLabel(code);
    else if (labels.IsSurgeryCodeItem(s.itemNo)) {
        // The surgery table depends on both site and histology; when either is blank, CodeLabel is
        // called with an empty table name.
        const QString site = s.site.trimmed(), histology = s.histologyIcdO3.trimmed();
        const QString table =
            !site.isEmpty() && !histology.isEmpty() ? labels.SurgeryTableForSite(site, histology) : QString();
        suffix = labels.CodeLabel(table, code);
    } else if (s.itemNo == 3030 || s.itemNo == 3040 || s.itemNo == 3050)
        suffix.clear();
    else if (labels.IsCsDerivedItem(s.itemNo) || (s.rangeRun && labels.IsCsInputItem(s.itemNo)))
        suffix = QStringLiteral(" (") + labels.CsDisplayText(s.itemNo, s.value) + QStringLiteral(")");
    else
        suffix = labels.PromptLabel(s.itemNo, s.value);
    // The value is printed untrimmed and nothing is put between it and the label, so a label has
    // to bring its own leading space.
    return s.value + suffix;
}

bool GeneratePrintFile(const PrintPanels &panels)
{
    // The local shared pointer keeps the records alive should AbstractRecords be replaced while
    // events are handled during the run.
    const std::shared_ptr<hl::Abstract> records = AbstractRecords;
    if (!records)
        return false;
    PrintStop stop;
    try {
        records->MoveLast();
        records->MoveFirst();
        const qint64 count = records->RecordCount();
        const PrintFieldList fields = RangePrintFields();

        setText(panels.search, QStringLiteral(" ") + PrintTextFilePath + TextByNumber(1402));
        setBar(panels.overall, 0, true);
        setBar(panels.field, 0, true);
        QCoreApplication::processEvents();

        EmptyPrtFile();
        report::TakePdfFilesWritten(); // only this run's files are told
        records->MoveFirst();
        QString ids;
        Formatter formatter(true, fields, panels);
        for (qint64 i = 1; i <= count && !records->EOF_(); ++i) {
            QCoreApplication::processEvents();
            // Noted before formatting starts, so that a failure names the abstract it happened in.
            stop.absRefId = currentId(*records);
            ids += QStringLiteral("[") + stop.absRefId + QStringLiteral("] ");
            setText(panels.status, TextByNumber(1385) + QString::number(count) + QStringLiteral("]")
                                       + TextByNumber(1403) + QString::number(i));
            setBar(panels.field, 0, true);
            {
                // One transaction per abstract, committed and closed before the pause and the
                // report that follow.
                db::Transaction rows(RegistryConnection);
                formatter.formatAbstract(*records);
                rows.commit();
            }
            // Updates stop once the bar shows 99: of 100 abstracts, the 99th sets 99 and the 100th
            // leaves it there. The full 100 is then set after the log row.
            if (panels.overall && panels.overall->value() < 99)
                panels.overall->setValue(int(std::lround(i * 100.0 / count)));
            PrintPause(600);
            // When printing, each abstract gets its own report, and the table is emptied
            // afterwards so the next report does not repeat its rows. Otherwise rows pile up for
            // the single report after the loop.
            if (PrintToPrinter) {
                if (!ShowAbstractPrintReport())
                    return false;
                EmptyPrtFile();
            }
            records->MoveNext();
        }
        // From here a failure concerns the whole selection, so the message must not name the last
        // abstract.
        stop.absRefId.clear();
        if (!PrintToPrinter && !ShowAbstractPrintReport())
            return false;

        // Reached only when the reports have succeeded; a report that returns false leaves
        // earlier, without a log row or a message from here.
        AddPrintLogRow(count, ids);
        setBar(panels.overall, 100, true);
        const QStringList pdfFiles = report::TakePdfFilesWritten();
        if (PrintToPrinter && !pdfFiles.isEmpty()) {
            // Printed as PDF files: the line says which folder holds them.
            const QString folder = QDir::toNativeSeparators(QFileInfo(pdfFiles.first()).absolutePath());
            setText(panels.search, QLatin1Char(' ') + TextByNumber(2743).arg(pdfFiles.size()).arg(folder)
                                       + TextByNumber(1387));
            if (panels.search)
                panels.search->setToolTip(QDir::toNativeSeparators(pdfFiles.join(QLatin1Char('\n'))));
        } else {
            setText(panels.search, QStringLiteral(" ") + PrintTextFilePath + TextByNumber(1387));
        }
        setText(panels.status, QStringLiteral(" ") + QString::number(count) + TextByNumber(1422));
        return true;
    } catch (const std::exception &e) {
        stop.reason = QString::fromUtf8(e.what());
    }
    showStop(stop);
    return false;
}

bool GenerateCurrentPrintFile()
{
    const std::shared_ptr<hl::Abstract> records = AbstractRecords;
    PrintStop stop;
    try {
        // Thrown rather than returned, so that a missing abstract takes the same way to the
        // message as a failing query. The text travels as UTF-8 and is read back as such in the
        // catch block.
        if (!records || !CurrentLayout)
            throw std::runtime_error(TextByNumber(2302).toStdString());
        records->MoveFirst();
        if (records->EOF_())
            throw std::runtime_error(TextByNumber(2302).toStdString());
        stop.absRefId = currentId(*records);
        const PrintFieldList fields = CurrentPrintFields();
        // Opened before the table is emptied, so clearing and refilling stand under one commit,
        // unlike in the range run, which empties first.
        db::Transaction rows(RegistryConnection);
        EmptyPrtFile();
        // The temporary panels live until the end of this statement, as long as the formatter that
        // refers to them. With all their pointers null, no progress is shown.
        Formatter(false, fields, PrintPanels()).formatAbstract(*records);
        rows.commit();
        return true;
    } catch (const std::exception &e) {
        stop.reason = QString::fromUtf8(e.what());
    }
    showStop(stop);
    return false;
}
