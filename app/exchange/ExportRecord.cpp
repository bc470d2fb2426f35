#include "ExportRecord.h"

#include "Abstract.h"
#include "DateForms.h"
#include "NAACCRText.h"
#include "ProgramState.h"
#include "ProjectTables.h"

namespace {

constexpr int RecordTypeItem = 10;
constexpr int ProjectFlagColumn = 5924; // project n in column 5924 + n

} // namespace

QString BuildExportRecord(hl::Abstract &selection)
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    QString buffer(NAACCRLineLength + 2, QLatin1Char(' '));
    for (int i = 1; i <= L.FieldsCount(); ++i) {
        QString v = selection.Fields(i).toString();
        if (!v.isEmpty() && L.FieldJustification(i) == QLatin1String("D"))
            v = ConvertDate(ConvertDate(v, QStringLiteral("M")), QStringLiteral("N"));
        if (L.FieldType(i).startsWith(QLatin1Char('X'), Qt::CaseInsensitive))
            v = ReplaceNonPrintable(v);
        const int start = L.FieldStart(i), length = L.FieldLength(i);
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
    if (!type.isEmpty())
        line[0] = type.at(0);
    for (int n = FirstProjectId; n <= LastProjectId; ++n)
        line[ProjectFlagColumn + n - 1] =
            selection.Fields(ProjectColumnName(n)).toInt() == -1 ? QLatin1Char('1') : QLatin1Char('0');
    return line + QStringLiteral("\r\n");
}
