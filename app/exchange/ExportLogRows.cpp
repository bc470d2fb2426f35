/*
 * Prepares the query, texts and cells that show export log entries and their abstracts; it runs no
 * query itself and gets stored values from its callers. Some functions must stay in step:
 * ExportTypeRow returns positions in the list of ExportTypeRows, RegIdsContain expects a key made
 * by RegIdsKey, and CaseGridTitles and CaseGridCells give ten columns in the same order.
 */
#include "ExportLogRows.h"

#include "DateForms.h"
#include "MlStringModule.h"


QString ExportLogQuery(bool byDateRange)
{
    QString sql = QStringLiteral("SELECT * FROM EXPORTLOG");
    // The caller binds the first day, then the last. DATE drops the time, so an export late on the
    // last day still counts.
    if (byDateRange)
        sql += QStringLiteral(" WHERE DATE(DATEEXPORTED) >= ? AND DATE(DATEEXPORTED) <= ?");
    return sql + QStringLiteral(" ORDER BY OFFLOADID");
}

QString RegIdsKey(const QString &caseId)
{
    // The brackets bound the id: [12] is not found in [123], where a bare 12 would be.
    return QLatin1Char('[') + caseId.trimmed() + QLatin1Char(']');
}

bool RegIdsContain(const QString &regIds, const QString &key)
{
    return regIds.contains(key, Qt::CaseSensitive);
}

QStringList ExportTypeRows()
{
    const int texts[] = {1026, 1027, 1028, 1029, 1030, 172, 785, 1031, 1826};
    QStringList rows;
    // Digit 1 becomes row 0 and digit 9 row 8; the text added after the loop is row 9.
    for (int digit = 1; digit <= 9; ++digit)
        rows << QString::number(digit) + QLatin1Char('\t') + TextByNumber(texts[digit - 1]);
    rows << TextByNumber(1032);
    return rows;
}

int ExportTypeRow(const QString &type)
{
    // Two or more characters give the last row, while "3" gives row 2. An empty type, "0" or
    // another single character gives -1.
    if (type.size() >= 2)
        return 9;
    if (type.size() == 1 && type.at(0) >= QLatin1Char('1') && type.at(0) <= QLatin1Char('9'))
        return type.at(0).digitValue() - 1;
    return -1;
}

QString MarkedText(const QVariant &marked)
{
    return TextByNumber(marked.toInt() == 0 ? 286 : 301);
}

QStringList CaseGridTitles()
{
    return {TextByNumber(1871), TextByNumber(1892), TextByNumber(1935), TextByNumber(89),   TextByNumber(1897),
            TextByNumber(1895), TextByNumber(695),  TextByNumber(1958), TextByNumber(1938), TextByNumber(1957)};
}

QStringList CaseGridCells(const std::function<QVariant(const char *column)> &value)
{
    auto text = [&](const char *column) { return value(column).toString(); };
    auto date = [&](const char *column) {
        const QVariant stored = value(column);
        // An invalid value leads on to the D_ column, which is already in the language's order and
        // is not converted. A valid but empty value is converted here and does not get that far.
        if (stored.isValid())
            return ConvertDate(stored.toString(), QStringLiteral("D"));
        // The completion date lives in another abstracts table than the
        // stored selection reads: its report form stands in for it, a
        // missing date ("//") shown empty.
        const QString shown = value((QByteArray("D_") + column).constData()).toString();
        return shown == QLatin1String("//") ? QString() : shown;
    };
    return {text("ABSREFID"),
            text("RepHosp"),
            text("AccNumHosp") + QLatin1Char('/') + text("SeqNumHosp"),
            text("Namex"),
            text("MedRecNum"),
            text("PSite"),
            date("DxDate"),
            date("Date1stCont"),
            date("DtCaseComp"),
            // As stored, with its time of day.
            text("DateOffloaded")};
}
