#include "SelectedCasesList.h"

#include "AbstractListColumns.h"
#include "DateForms.h"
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

ListingRow SelectedCasesRow(const db::Recordset &row)
{
    ListingRow cells;
    QStringList &texts = cells.texts;
    // A stored date in the language's order; a text that is no stored date
    // is shown as it is rather than hidden.
    const auto date = [&](const char *column) {
        const QString stored = RowText(row, QString::fromLatin1(column)).trimmed();
        const QString shown = ConvertDate(stored, QStringLiteral("D"));
        cells.sortKeys.insert(int(texts.size()), stored);
        texts << (shown.isEmpty() ? stored : shown);
    };
    texts << RowText(row, QStringLiteral("NAMEX"));
    texts << PaddedAbsRefId(RowText(row, QStringLiteral("AbsRefID")));
    date("BirthDate");
    texts << RowText(row, PersonIdColumn());
    texts << SexLetter(RowText(row, QStringLiteral("SEX")));
    for (const char *column : {"AccNumHosp", "SeqNumHosp"})
        texts << RowText(row, QString::fromLatin1(column));
    date("Date1stCont");
    date("DxDate");
    for (const char *column : {"PSite", "RepHosp", "Lateral"})
        texts << RowText(row, QString::fromLatin1(column));
    texts << histology(row, QStringLiteral("HistTypeICDO2"), QStringLiteral("BehaviorICDO2"))
          << histology(row, QStringLiteral("HistTypeICDO3"), QStringLiteral("BehaviorICDO3"))
          << RowText(row, QStringLiteral("MedRecNum"));
    date("DateLastContact");
    // A missing vital status is blank here as in the report.
    texts << VitalStatusText(RowText(row, QStringLiteral("VitalStatus")));
    return cells;
}
