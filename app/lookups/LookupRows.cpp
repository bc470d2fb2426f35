/*
 * Builds and runs the SELECT behind a pick list, for a whole table or for a word search. Both
 * public readers end in readRows, which picks columns and order from the LookupSource flags and
 * turns the records into LookupRow values. SearchLookupRows adds a condition with bound patterns.
 * Database errors are not caught here and reach the caller.
 */
#include "LookupRows.h"

#include "CodeTableNames.h"
#include "ProgramState.h"
#include "SqliteFunctions.h"

#include "Catalog.h"
#include "Recordset.h"

#include <QRegularExpression>

// The three flags are help, behaviour and byValue, in the struct's order.
LookupSource SitesSource(const QString &table) { return {table, true, false, false}; }
LookupSource HistologySource(const QString &table) { return {table, true, true, false}; }
LookupSource GenericSource(const QString &table) { return {table, false, false, false}; }

LookupSource SearchSourceFor(int itemNo)
{
    switch (itemNo) {
    case 250: return {QStringLiteral("place_birthtab"), false, false, true};
    case 400: return SitesSource(QStringLiteral("HLSites"));
    case 420: return HistologySource(QStringLiteral("Histology2"));
    case 522: return HistologySource(QStringLiteral("Histology3"));
    case 1940: return {QStringLiteral("place_deathtab"), false, false, true};
    default: return {QStringLiteral("HOSPCODES"), false, false, true};
    }
}

namespace {

QList<LookupRow> readRows(const LookupSource &source, const QString &condition, const QVariantList &values)
{
    // Identifiers cannot be bound as parameters, so table and column names enter the SQL text
    // through the quoting helpers.
    const QString table = QuotedCodeTable(CatvalsConnection, source.table);
    const QString label = QuotedLabelColumn(CatvalsConnection, db::findTable(CatvalsConnection, source.table));
    QStringList columns{QStringLiteral("value"), label};
    if (source.behaviour)
        columns << QStringLiteral("strHistologyBehaviour");
    if (source.help)
        columns << QStringLiteral("HelpID");
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1String(", ")), table);
    // A search condition holds %1 once per word; a single arg call puts the label column in for
    // all of them.
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.arg(label);
    sql += QStringLiteral(" ORDER BY ") + (source.byValue ? QStringLiteral("value") : label);
    db::Recordset rs;
    rs.OpenWith(sql, values, CatvalsConnection, db::adOpenStatic, db::adLockReadOnly);
    QList<LookupRow> rows;
    rows.reserve(rs.RecordCount());
    // The indexes follow the order in which the columns were added: behaviour comes third when
    // present, and HelpID is last, at 2 or 3.
    const int behaviourAt = source.behaviour ? 2 : -1;
    const int helpAt = source.help ? columns.size() - 1 : -1;
    for (; !rs.EOF_(); rs.MoveNext()) {
        LookupRow row;
        row.code = rs.Fields(0).toString();
        // A value 8500 with behaviour 3 becomes 8500/3.
        if (behaviourAt >= 0)
            row.code += QLatin1Char('/') + rs.Fields(behaviourAt).toString();
        row.label = rs.Fields(1).toString();
        if (helpAt >= 0)
            row.help = rs.Fields(helpAt).toString();
        rows.append(row);
    }
    return rows;
}

} // namespace

QList<LookupRow> ReadLookupRows(const LookupSource &source) { return readRows(source, QString(), {}); }

QList<LookupRow> SearchLookupRows(const LookupSource &source, const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral(" +"));
    QStringList words = text.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        words << QString();
    // LIKE folds A to Z only: both sides are case-folded first, so that
    // "LINFÁTICO" finds "linfático" as "LOBULAR" finds "lobular".
    RegisterFoldCaseFunction(CatvalsConnection);
    QStringList conditions;
    QVariantList values;
    for (const QString &word : std::as_const(words)) {
        conditions << QStringLiteral("(FOLDCASE(%1) LIKE ? OR FOLDCASE(value) LIKE ?)");
        // "lobular carc" makes two conditions and four values; the pattern is added twice because
        // each condition has two placeholders, one for the label and one for the value.
        const QString pattern = QLatin1Char('%') + word.toCaseFolded() + QLatin1Char('%');
        values << pattern << pattern;
    }
    return readRows(source, conditions.join(QLatin1String(" AND ")), values);
}
