#include "SelectedCasesList.h"

#include "AbstractListColumns.h"
#include "ListingReports.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "RowValues.h"

namespace {

// The program keeps an empty value as empty text where the classic
// database held Null: both count as missing.
QString histology(const db::Recordset &row, const QString &type, const QString &behaviour)
{
    const QString t = RowText(row, type), b = RowText(row, behaviour);
    return (t.isEmpty() ? QStringLiteral("    ") : t) + QLatin1Char('/') + (b.isEmpty() ? QStringLiteral(" ") : b);
}

} // namespace

QStringList SelectedCasesHeadings()
{
    return AbstractListHeadings() << QStringLiteral("Vital Status");
}

QVector<double> SelectedCasesWidths()
{
    return AbstractListWidths() << 1.0 / 6;
}

QStringList SelectedCasesRow(const db::Recordset &row)
{
    QStringList cells;
    cells << RowText(row, QStringLiteral("NAMEX"));
    cells << PaddedAbsRefId(RowText(row, QStringLiteral("AbsRefID")));
    cells << RowText(row, QStringLiteral("BirthDate")) << RowText(row, PersonIdColumn());
    cells << SexLetter(RowText(row, QStringLiteral("SEX")));
    for (const char *column : {"AccNumHosp", "SeqNumHosp", "Date1stCont", "DxDate", "PSite", "RepHosp", "Lateral"})
        cells << RowText(row, QString::fromLatin1(column));
    cells << histology(row, QStringLiteral("HistTypeICDO2"), QStringLiteral("BehaviorICDO2"))
          << histology(row, QStringLiteral("HistTypeICDO3"), QStringLiteral("BehaviorICDO3"))
          << RowText(row, QStringLiteral("MedRecNum")) << RowText(row, QStringLiteral("DateLastContact"));
    // A missing vital status is blank here as in the report.
    cells << VitalStatusText(RowText(row, QStringLiteral("VitalStatus")));
    return cells;
}
