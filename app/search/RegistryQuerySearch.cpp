#include "RegistryQuerySearch.h"

#include "DateForms.h"
#include "MlStringModule.h"
#include "Recordset.h"
#include "ReferenceLayout.h"

#include <QStringList>

SearchQuery BuildRegistryQuery(const RegistryCriteria &c)
{
    SearchQuery query;
    QStringList conditions;
    if (c.name) {
        conditions << QStringLiteral("NAMEX LIKE ?");
        query.params << NamePrefixPattern(c.nameText);
    }
    if (c.ssn) {
        const QString column = TextByNumber(1137).section(QLatin1Char('='), 0, 0).trimmed();
        query.runnable = IsPlainIdentifier(column);
        conditions << QuotedName(column) + QStringLiteral(" = ?");
        query.params << c.ssnText.trimmed();
    }
    if (c.caseId) {
        conditions << QStringLiteral("REGCASEID = ?");
        query.params << c.caseIdText.trimmed();
    }
    if (c.dob) {
        conditions << QStringLiteral("BirthDate = ?");
        query.params << ConvertDate(c.dobText, QStringLiteral("M"));
    }
    if (c.hosp) {
        conditions << QStringLiteral("HOSPITALID = ?");
        query.params << c.hospText.trimmed();
    }
    query.sql = QStringLiteral("SELECT * FROM REGISTRYQUERY WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (conditions.isEmpty())
        query.runnable = false;
    return query;
}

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

// YYYYMMDD as MM/DD/YYYY in both languages.
QString monthFirst(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    return stored.mid(4, 2) + QLatin1Char('/') + stored.mid(6, 2) + QLatin1Char('/') + stored.left(4);
}

} // namespace

QString RegistryLine(const db::Recordset &row)
{
    QString id = text(row, QStringLiteral("REGCASEID"));
    if (!id.isEmpty() && id.size() < 8)
        id = id.rightJustified(8, QLatin1Char('0'));
    const QStringList fields = {id,
                                text(row, QStringLiteral("NAMEX")).left(30),
                                text(row, QStringLiteral("RACE")),
                                text(row, QStringLiteral("SEX")),
                                monthFirst(text(row, QStringLiteral("BirthDate"))),
                                text(row, QStringLiteral("PSITE")),
                                monthFirst(text(row, QStringLiteral("DXDATE"))),
                                text(row, QStringLiteral("VITALSTAT"))};
    return fields.join(QLatin1Char('\t'));
}
