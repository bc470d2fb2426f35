/*
 * Builds the doctor search's SQL from the ticked criteria and turns a found row into the texts of
 * the list. Headers, widths and row texts rely on the same column order, so a column moved in one
 * has to move in the others.
 */
#include "DoctorSearch.h"

#include "MlStringModule.h"
#include "Recordset.h"
#include "RowValues.h"

SearchQuery BuildDoctorQuery(bool byName, const QString &name, bool byId, const QString &id)
{
    SearchQuery query;
    QStringList conditions;
    if (byName) {
        // Without IFNULL a Null first or last name would make the whole joined name Null, which
        // LIKE does not match.
        conditions << QStringLiteral("(IFNULL(LASTNAME, '') || ', ' || IFNULL(FIRSTNAME, '') LIKE ? OR ADDRESSNAME LIKE ?)");
        const QString pattern = NamePrefixPattern(name);
        // Bound twice, once for each ? of the condition above.
        query.params << pattern << pattern;
    }
    if (byId) {
        conditions << QStringLiteral("DOCID LIKE ?");
        query.params << NamePrefixPattern(id);
    }
    // Without a condition the SQL below has a bare WHERE and cannot run, so runnable has to be
    // tested before it is used.
    query.runnable = !conditions.isEmpty();
    query.sql = QStringLiteral("SELECT * FROM DOCTORQUERY WHERE ") + conditions.join(QStringLiteral(" AND "))
                + QStringLiteral(" ORDER BY lastname, firstname");
    return query;
}

QStringList DoctorListHeaders()
{
    return {TextByNumber(87), TextByNumber(89), TextByNumber(830), TextByNumber(831)};
}

QVector<double> DoctorListWidths()
{
    // Fractions in the order of the headers; together they come to about 0.93.
    return {1.0 / 12, 1.0 / 5, 1.0 / 2, 1.0 / 7};
}

namespace {

QString trimmed(const db::Recordset &row, const QString &column)
{
    return RowValue(row, column).toString().trimmed();
}

} // namespace

QStringList DoctorListRow(const db::Recordset &row)
{
    const QVariant id = RowValue(row, QStringLiteral("DOCID"));
    // DOCID 1234 becomes "000000001234" and is cut to "00001234". An id longer than eight
    // characters loses its front ones.
    const QString docId = id.isNull() ? QString() : (QStringLiteral("00000000") + id.toString()).right(8);

    QString name;
    // Only a Null first name selects ADDRESSNAME; an empty one leaves the last name followed by a
    // comma.
    if (!RowValue(row, QStringLiteral("FIRSTNAME")).isNull())
        name = trimmed(row, QStringLiteral("LASTNAME"))
               + (QStringLiteral(", ") + RowValue(row, QStringLiteral("FIRSTNAME")).toString()).trimmed();
    else
        name = trimmed(row, QStringLiteral("ADDRESSNAME"));

    QString address;
    if (!RowValue(row, QStringLiteral("ADDRESS1")).isNull())
        address = trimmed(row, QStringLiteral("ADDRESS1")) + QLatin1Char(',') + trimmed(row, QStringLiteral("ADDRESS2"))
                  + QStringLiteral("  ") + trimmed(row, QStringLiteral("CITY")) + QStringLiteral(", ")
                  + trimmed(row, QStringLiteral("State")) + QLatin1Char(' ') + trimmed(row, QStringLiteral("ZIPCODE"));

    return {docId, name, address, RowText(row, QStringLiteral("SPECIALTY"))};
}
