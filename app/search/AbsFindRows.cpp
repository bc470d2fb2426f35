/*
 * Turns an abstract record into the texts of one row of the find list, and supplies the list's
 * headers, widths and stored columns. Headers, widths and row cells belong together by position,
 * so a column added to one must be added to the others at the same place. FindListColumns must
 * name what FindListRow reads; its twenty names make eighteen cells, because a histology cell
 * joins two columns.
 */
#include "AbsFindRows.h"

#include "AbstractListColumns.h"
#include "DateForms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "RowValues.h"

namespace {

QString displayDate(const db::Recordset &row, const QString &column)
{
    const QString stored = RowText(row, column);
    // An empty date skips the conversion and leaves the cell blank.
    return stored.isEmpty() ? QString() : ConvertDate(stored, QStringLiteral("D"));
}

// Only Null counts as a missing part here.
QString histology(const db::Recordset &row, const QString &type, const QString &behaviour)
{
    // RowValue is used instead of RowText so that Null can be told from an empty text. Type 8140
    // with a Null behaviour gives "8140/ ", while an empty behaviour gives "8140/".
    const QVariant t = RowValue(row, type);
    const QVariant b = RowValue(row, behaviour);
    return (t.isNull() ? QStringLiteral("    ") : t.toString()) + QLatin1Char('/')
           + (b.isNull() ? QStringLiteral(" ") : b.toString());
}

} // namespace

QStringList FindListHeaders()
{
    // The two added headers belong to the last two cells of FindListRow.
    return AbstractListHeadings() << TextByNumber(703) << QStringLiteral("Held by Abstractor");
}

QVector<double> FindListWidths()
{
    // Two widths for the two headers added above.
    return AbstractListWidths() << 1.0 / 6 << 1.0 / 6;
}

QStringList FindListColumns()
{
    return {QStringLiteral("NAMEX"),         QStringLiteral("ABSREFID"),      QStringLiteral("BirthDate"),
            PIDColumn.isEmpty() ? QStringLiteral("SOCSEC") : PIDColumn,
            QStringLiteral("SEX"),           QStringLiteral("AccNumHosp"),    QStringLiteral("SeqNumHosp"),
            QStringLiteral("Date1stCont"),   QStringLiteral("DxDate"),        QStringLiteral("PSite"),
            QStringLiteral("RepHosp"),       QStringLiteral("Lateral"),       QStringLiteral("HistTypeICDO2"),
            QStringLiteral("BehaviorICDO2"), QStringLiteral("HistTypeICDO3"), QStringLiteral("BehaviorICDO3"),
            QStringLiteral("MedRecNum"),     QStringLiteral("DateLastContact"), QStringLiteral("VitalStatus"),
            QStringLiteral("Completed")};
}

QStringList FindListRow(const db::Recordset &row)
{
    QStringList cells;
    cells << RowText(row, QStringLiteral("NAMEX"));

    cells << PaddedAbsRefId(RowText(row, QStringLiteral("ABSREFID")));

    cells << displayDate(row, QStringLiteral("BirthDate"));
    // Makes the same choice as FindListColumns; otherwise the row would ask for a column the query
    // did not fetch.
    cells << RowText(row, PIDColumn.isEmpty() ? QStringLiteral("SOCSEC") : PIDColumn);

    cells << SexLetter(RowText(row, QStringLiteral("SEX")));

    cells << RowText(row, QStringLiteral("AccNumHosp")) << RowText(row, QStringLiteral("SeqNumHosp"))
          << displayDate(row, QStringLiteral("Date1stCont")) << displayDate(row, QStringLiteral("DxDate"))
          << RowText(row, QStringLiteral("PSite")) << RowText(row, QStringLiteral("RepHosp"))
          << RowText(row, QStringLiteral("Lateral"))
          << histology(row, QStringLiteral("HistTypeICDO2"), QStringLiteral("BehaviorICDO2"))
          << histology(row, QStringLiteral("HistTypeICDO3"), QStringLiteral("BehaviorICDO3"))
          << RowText(row, QStringLiteral("MedRecNum")) << displayDate(row, QStringLiteral("DateLastContact"));

    cells << VitalStatusText(RowText(row, QStringLiteral("VitalStatus")));

    // An empty value shows "0". Otherwise 2 shows "Yes", while 0, 1 and text that is no number,
    // which converts to 0, show "No".
    const QString completed = RowText(row, QStringLiteral("Completed"));
    if (completed.isEmpty())
        cells << QStringLiteral("0");
    else
        cells << (completed.trimmed().toDouble() > 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
    return cells;
}
