#include "AbsFindRows.h"

#include "DateForms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <exception>

namespace {

// The column's value, Null when it cannot be read.
QVariant read(const db::Recordset &row, const QString &column)
{
    try {
        return row.HasField(column) ? row.value(column) : QVariant();
    } catch (const std::exception &) {
        return QVariant();
    }
}

QString text(const db::Recordset &row, const QString &column)
{
    const QVariant v = read(row, column);
    return v.isNull() ? QString() : v.toString();
}

QString displayDate(const db::Recordset &row, const QString &column)
{
    const QString stored = text(row, column);
    return stored.isEmpty() ? QString() : ConvertDate(stored, QStringLiteral("D"));
}

bool equalsNumber(const QString &value, int number)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    return ok && v == number;
}

QString histology(const db::Recordset &row, const QString &type, const QString &behaviour)
{
    const QVariant t = read(row, type);
    const QVariant b = read(row, behaviour);
    return (t.isNull() ? QStringLiteral("    ") : t.toString()) + QLatin1Char('/')
           + (b.isNull() ? QStringLiteral(" ") : b.toString());
}

} // namespace

QStringList FindListHeaders()
{
    return {TextByNumber(89),  TextByNumber(691), TextByNumber(149), PIDLabel,          TextByNumber(178),
            TextByNumber(692), TextByNumber(693), TextByNumber(694), TextByNumber(695), TextByNumber(696),
            TextByNumber(697), TextByNumber(698), TextByNumber(699), TextByNumber(700), TextByNumber(701),
            TextByNumber(702), TextByNumber(703), QStringLiteral("Held by Abstractor")};
}

QVector<double> FindListWidths()
{
    return {1.0 / 3, 1.0 / 9,  1.0 / 12, 1.0 / 10, 1.0 / 22, 1.0 / 8, 1.0 / 8, 1.0 / 10, 1.0 / 10,
            1.0 / 15, 1.0 / 6, 1.0 / 15, 1.0 / 6,  1.0 / 6,  1.0 / 9, 1.0 / 6, 1.0 / 6,  1.0 / 6};
}

QStringList FindListRow(const db::Recordset &row)
{
    QStringList cells;
    cells << text(row, QStringLiteral("NAMEX"));

    const QString id = text(row, QStringLiteral("ABSREFID"));
    cells << (id.isEmpty() ? QString() : (QStringLiteral("0000000000") + id).right(10));

    cells << displayDate(row, QStringLiteral("BirthDate"));
    cells << text(row, PIDColumn.isEmpty() ? QStringLiteral("SOCSEC") : PIDColumn);

    const QString sex = text(row, QStringLiteral("SEX")).trimmed();
    cells << (equalsNumber(sex, 1) ? QStringLiteral("M") : equalsNumber(sex, 2) ? QStringLiteral("F") : sex);

    cells << text(row, QStringLiteral("AccNumHosp")) << text(row, QStringLiteral("SeqNumHosp"))
          << displayDate(row, QStringLiteral("Date1stCont")) << displayDate(row, QStringLiteral("DxDate"))
          << text(row, QStringLiteral("PSite")) << text(row, QStringLiteral("RepHosp"))
          << text(row, QStringLiteral("Lateral"))
          << histology(row, QStringLiteral("HistTypeICDO2"), QStringLiteral("BehaviorICDO2"))
          << histology(row, QStringLiteral("HistTypeICDO3"), QStringLiteral("BehaviorICDO3"))
          << text(row, QStringLiteral("MedRecNum")) << displayDate(row, QStringLiteral("DateLastContact"));

    const QString vital = text(row, QStringLiteral("VitalStatus"));
    cells << (vital.isEmpty() ? QString() : equalsNumber(vital, 1) ? TextByNumber(732) : TextByNumber(733));

    const QString completed = text(row, QStringLiteral("Completed"));
    if (completed.isEmpty())
        cells << QStringLiteral("0");
    else
        cells << (completed.trimmed().toDouble() > 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
    return cells;
}
