/*
 * Turns the current abstract of a selection into the text of one export line. For the NAACCR
 * format, BuildExportRecord lays the layout fields into a blank buffer, and CompleteNAACCRRecord
 * then fixes the length and writes the record type and project flags over it. For the delimited
 * format, DelimitedFields resolves item numbers to field indexes, from which BuildDelimitedLine
 * joins the values. ExportFileLine gives a text its final byte length and line end.
 */
#include "ExportRecord.h"

#include "Abstract.h"
#include "DateForms.h"
#include "NAACCRText.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "TextRoutines.h"

namespace {

constexpr int RecordTypeItem = 10;
constexpr int DateExportedItem = 2110;
constexpr int ProjectFlagColumn = 5924; // project n in column 5924 + n

// Reports 20, 40, 60, 80 and 100 percent as `done` of `total` steps passes
// the tenths 2, 4, 6 and 8 and the end.
void tellProgress(const LineProgress &progress, int done, int total)
{
    if (!progress)
        return;
    if (done == total) {
        progress(100);
        return;
    }
    // The division is integral, so short runs skip some percentages: with 3 steps the tenths fall
    // on 0, 1, 1 and 2, and the steps report 40, 80 and 100.
    for (int k = 2; k <= 8; k += 2)
        if (done == total * k / 10) {
            progress(k * 10);
            return;
        }
}

bool isTextItem(int i)
{
    return CurrentLayout->FieldType(i).startsWith(QLatin1Char('X'), Qt::CaseInsensitive);
}

// The value of field i as the export writes it: the marking export's date
// where the abstract has no export date yet.
QString exportValue(hl::Abstract &selection, int i, const QVariant &key, const ExportMarkDate &mark)
{
    QString v = selection.Fields(key).toString();
    // A value of blanks counts as no date. writeMarks uses the same test for DateExported, so line
    // and database agree.
    if (v.trimmed().isEmpty() && !mark.displayDate.isEmpty()
        && CurrentLayout->FieldNumber(i) == DateExportedItem)
        v = mark.displayDate;
    return v;
}

} // namespace

QString BuildExportRecord(hl::Abstract &selection, const ExportMarkDate &mark, const LineProgress &progress)
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    const int count = L.FieldsCount();
    QString buffer(ExportLineBytes, QLatin1Char(' '));
    for (int i = 1; i <= count; ++i) {
        tellProgress(progress, i, count);
        QString v = exportValue(selection, i, i, mark);
        if (!v.isEmpty() && L.FieldJustification(i) == QLatin1String("D"))
            v = ConvertDate(ConvertDate(v, QStringLiteral("M")), QStringLiteral("N"));
        if (isTextItem(i))
            v = ReplaceNonPrintable(v);
        const int start = L.FieldStart(i), length = L.FieldLength(i);
        // Start columns count from 1. As many characters are replaced as are inserted, so later
        // fields keep their columns: "AB" in a field at column 10 overwrites indexes 9 and 10
        // only. A field reaching past the buffer is left out.
        if (start >= 1 && start + length <= buffer.size())
            buffer.replace(start - 1, qMin<int>(v.size(), length), v.left(length));
    }
    while (buffer.endsWith(QLatin1Char(' ')))
        buffer.chop(1);
    return buffer;
}

QString CompleteNAACCRRecord(const QString &record, hl::Abstract &selection)
{
    QString line = record.left(NAACCRLineLength).leftJustified(NAACCRLineLength, QLatin1Char(' '));
    const int typeField = CurrentLayout->IndexByNAACCRItemNo(RecordTypeItem);
    const QString type = typeField > 0 ? selection.Fields(typeField).toString().trimmed() : QString();
    // Without a type, column 1 keeps what the record holds there.
    if (!type.isEmpty())
        line[0] = type.at(0);
    // A project is set when its column holds -1. Project 1 goes to index 5924, which is column
    // 5925.
    for (int n = FirstProjectId; n <= LastProjectId; ++n)
        line[ProjectFlagColumn + n - 1] =
            selection.Fields(ProjectColumnName(n)).toInt() == -1 ? QLatin1Char('1') : QLatin1Char('0');
    return line + QStringLiteral("\r\n");
}

QList<int> DelimitedFields(const QList<int> &itemNumbers)
{
    QList<int> fields;
    for (int item : itemNumbers) {
        const int idx = CurrentLayout->IndexByNAACCRItemNo(item);
        if (idx > 0)
            fields << idx;
    }
    return fields;
}

QString BuildDelimitedLine(hl::Abstract &selection, const QList<int> &fields, const ExportMarkDate &mark,
                           const LineProgress &progress)
{
    QString line;
    for (int r = 0; r < fields.size(); ++r) {
        tellProgress(progress, r + 1, int(fields.size()));
        const int idx = fields[r];
        QString v = exportValue(selection, idx, CurrentLayout->FieldName(idx), mark);
        // A line break inside a value would split the record in two.
        if (isTextItem(idx))
            v = ReplaceNonPrintable(v);
        if (v.contains(QLatin1Char(',')))
            v = QLatin1Char('"') + v + QLatin1Char('"');
        // Testing the position, not the text so far, keeps the separator after an empty first
        // value: an empty value, a,b and 5 give ,"a,b",5.
        if (r > 0)
            line += QLatin1Char(',');
        line += v;
    }
    return TrimBlanks(line);
}

QByteArray ExportFileLine(const QString &text)
{
    // The cut also drops a CR LF that CompleteNAACCRRecord put after column 6694, so the line does
    // not end twice.
    QByteArray line = SingleByteText(text.left(NAACCRLineLength));
    line.append(NAACCRLineLength - line.size(), ' ');
    line.append("\r\n", 2);
    return line;
}
