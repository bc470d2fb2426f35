#include "SelectedCasesList.h"

#include "ListingReports.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <exception>

namespace {

QString text(const db::Recordset &row, const QString &column)
{
    try {
        if (!row.HasField(column))
            return QString();
        const QVariant v = row.value(column);
        return v.isNull() ? QString() : v.toString();
    } catch (const std::exception &) {
        return QString();
    }
}

bool isCode(const QString &value, int code)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    return ok && v == code;
}

// The program keeps an empty value as empty text where the classic
// database held Null: both count as missing.
QString histology(const db::Recordset &row, const QString &type, const QString &behaviour)
{
    const QString t = text(row, type), b = text(row, behaviour);
    return (t.isEmpty() ? QStringLiteral("    ") : t) + QLatin1Char('/') + (b.isEmpty() ? QStringLiteral(" ") : b);
}

} // namespace

QStringList SelectedCasesHeadings()
{
    return {TextByNumber(89),  TextByNumber(691), TextByNumber(149), PIDLabel, TextByNumber(178),
            TextByNumber(692), TextByNumber(693), TextByNumber(694), TextByNumber(695),  TextByNumber(696),
            TextByNumber(697), TextByNumber(698), TextByNumber(699), TextByNumber(700),  TextByNumber(701),
            TextByNumber(702), QStringLiteral("Vital Status")};
}

QVector<double> SelectedCasesWidths()
{
    return {1.0 / 3,  1.0 / 9,  1.0 / 12, 1.0 / 10, 1.0 / 22, 1.0 / 8, 1.0 / 8, 1.0 / 10, 1.0 / 10,
            1.0 / 15, 1.0 / 6, 1.0 / 15, 1.0 / 6,  1.0 / 6,  1.0 / 9, 1.0 / 6, 1.0 / 6};
}

QStringList SelectedCasesRow(const db::Recordset &row)
{
    QStringList cells;
    cells << text(row, QStringLiteral("NAMEX"));
    const QString id = text(row, QStringLiteral("AbsRefID"));
    cells << (id.isEmpty() ? QString() : (QStringLiteral("0000000000") + id).right(10));
    cells << text(row, QStringLiteral("BirthDate")) << text(row, PersonIdColumn());
    const QString sex = text(row, QStringLiteral("SEX")).trimmed();
    cells << (isCode(sex, 1) ? QStringLiteral("M") : isCode(sex, 2) ? QStringLiteral("F") : sex);
    for (const char *column : {"AccNumHosp", "SeqNumHosp", "Date1stCont", "DxDate", "PSite", "RepHosp", "Lateral"})
        cells << text(row, QString::fromLatin1(column));
    cells << histology(row, QStringLiteral("HistTypeICDO2"), QStringLiteral("BehaviorICDO2"))
          << histology(row, QStringLiteral("HistTypeICDO3"), QStringLiteral("BehaviorICDO3"))
          << text(row, QStringLiteral("MedRecNum")) << text(row, QStringLiteral("DateLastContact"));
    // A missing vital status is blank here as in the report.
    const QString vital = text(row, QStringLiteral("VitalStatus"));
    cells << (vital.isEmpty() ? QString() : isCode(vital, 1) ? TextByNumber(732) : TextByNumber(733));
    return cells;
}
