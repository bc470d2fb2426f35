/*
 * Turns stored codes into bracketed labels for print. The public functions choose a table, a
 * condition and a fallback text; firstLabel resolves the names against the database, runs the
 * query and reports whether a row was found. Nothing is cached, so each lookup opens its own
 * recordset.
 */
#include "CodeLabels.h"

#include "CodeTableNames.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include "Catalog.h"
#include "Recordset.h"

namespace {

// Keeps "no row" apart from "row with an empty label": the first gives the caller's fallback, the
// second gives empty brackets.
struct Found {
    bool found = false;
    QString label; // a Null label reads as empty
};

// The label of the first row of `table` that the condition selects.
Found firstLabel(const QString &table, const QString &condition, const QVariantList &values,
                 const QString &labelColumn = QString())
{
    // An unknown table may leave this empty, but QuotedCodeTable on the next line throws before
    // the name is used for the label column.
    const QString stored = db::findTable(CatvalsConnection, table);
    const QString quoted = QuotedCodeTable(CatvalsConnection, table);
    const QString label = labelColumn.isEmpty() ? QuotedLabelColumn(CatvalsConnection, stored) : labelColumn;
    db::Recordset row;
    // Names and the condition become SQL text, while values are bound in the order of the question
    // marks. The condition stands directly before LIMIT, so it may end in an ORDER BY.
    row.OpenWith(QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(label, quoted, condition), values,
                 CatvalsConnection, db::adOpenStatic, db::adLockReadOnly);
    if (row.EOF_())
        return {};
    return {true, row.Fields(0).toString()};
}

QString bracketed(const Found &found) { return QStringLiteral(" (") + found.label + QLatin1Char(')'); }

QString preferredLabel(const QString &table, const QString &code)
{
    if (code.trimmed().isEmpty())
        return QString();
    const Found found = firstLabel(table, QStringLiteral("value = ? AND preferred <> 0"), {code});
    return found.found ? bracketed(found) : QString();
}

QString histologyLabel(const QString &table, const QString &code, const QString &behaviour, const QString &none)
{
    const Found found =
        firstLabel(table, QStringLiteral("value = ? AND strHistologyBehaviour = ? AND preferred <> 0"), {code, behaviour});
    // Unlike bracketed(), this form has no leading space.
    return found.found ? QLatin1Char('(') + found.label + QLatin1Char(')') : none;
}

} // namespace

QString GetHistologyICDO2Label(const QString &code, const QString &behaviour)
{
    return histologyLabel(QStringLiteral("Histology2"), code, behaviour, TextByNumber(1618));
}

QString GetHistologyICDO3Label(const QString &code, const QString &behaviour)
{
    return histologyLabel(QStringLiteral("Histology3"), code, behaviour, TextByNumber(2030));
}

// For state "TX" with rows under both "TX" and "*", the ORDER BY comparison gives 0 and 1, so the
// "TX" row comes first and LIMIT 1 keeps it.
QString GetCountyLabel(const QString &county, const QString &state)
{
    if (state.trimmed().isEmpty())
        return TextByNumber(1628);
    // The state's own row first, then a code offered with every state ("*").
    const Found found = firstLabel(QStringLiteral("countytab"),
                                   QStringLiteral("countynum = ? AND (countystate = ? OR countystate = '*') "
                                                  "ORDER BY countystate = '*'"),
                                   {county, state}, QStringLiteral("countyname"));
    return found.found ? bracketed(found) : TextByNumber(1631);
}

QString GetPlaceOfDeathLabel(const QString &code) { return preferredLabel(QStringLiteral("place_deathtab"), code); }
QString GetPlaceOfBirthLabel(const QString &code) { return preferredLabel(QStringLiteral("place_birthtab"), code); }
QString GetPrimarySiteLabel(const QString &code) { return preferredLabel(QStringLiteral("HLSites"), code); }

QString GetCodeLabel(const QString &table, const QString &code)
{
    if (table.trimmed().isEmpty())
        return QString();
    // A blank code is not filtered out here, unlike in preferredLabel; it is looked up as it
    // stands.
    const Found found = firstLabel(table, QStringLiteral("value = ?"), {code});
    return found.found ? bracketed(found) : QString();
}
