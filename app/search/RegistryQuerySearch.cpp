/*
 * Turns the ticked criteria into one SELECT over REGISTRYQUERY and formats a found row as a
 * tab-separated line. Each ticked criterion adds a condition with a placeholder and, in the same
 * step, its value to the parameters, so the two lists stay in the same order. The two functions
 * share no state.
 */
#include "RegistryQuerySearch.h"

#include "DateForms.h"
#include "MlStringModule.h"
#include "Recordset.h"
#include "ReferenceLayout.h"
#include "RowValues.h"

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
        // The column name is the part of the text before the first "=", so a change to that text
        // changes the column searched.
        const QString column = TextByNumber(1137).section(QLatin1Char('='), 0, 0).trimmed();
        // The name goes into the statement itself and cannot be a parameter, so anything but a
        // plain identifier makes the query not runnable.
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
    // Without a condition the statement would end in a bare WHERE, so it must not be run.
    if (conditions.isEmpty())
        query.runnable = false;
    return query;
}

namespace {

// YYYYMMDD as MM/DD/YYYY in both languages.
QString monthFirst(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    // Cuts by position: "20240315" becomes "03/15/2024".
    return stored.mid(4, 2) + QLatin1Char('/') + stored.mid(6, 2) + QLatin1Char('/') + stored.left(4);
}

} // namespace

QString RegistryLine(const db::Recordset &row)
{
    QString id = RowText(row, QStringLiteral("REGCASEID"));
    // Short ids are filled with zeros on the left, "12345" to "00012345"; an empty id stays empty
    // and a longer one is not cut.
    if (!id.isEmpty() && id.size() < 8)
        id = id.rightJustified(8, QLatin1Char('0'));
    const QStringList fields = {id,
                                RowText(row, QStringLiteral("NAMEX")).left(30),
                                RowText(row, QStringLiteral("RACE")),
                                RowText(row, QStringLiteral("SEX")),
                                monthFirst(RowText(row, QStringLiteral("BirthDate"))),
                                RowText(row, QStringLiteral("PSITE")),
                                monthFirst(RowText(row, QStringLiteral("DXDATE"))),
                                RowText(row, QStringLiteral("VITALSTAT"))};
    return fields.join(QLatin1Char('\t'));
}
