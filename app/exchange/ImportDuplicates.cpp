/*
 * Looks for another stored abstract with the same three identifiers as one just stored. The
 * constructor picks the key columns from the layout and prepares one query, which find runs again
 * for each record. The record's bytes only decide whether there is anything to compare; the
 * compared values come from the table, so the abstract has to be stored before find is called.
 */
#include "ImportDuplicates.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "modGlobals.h"

#include <QSqlError>
#include <stdexcept>

namespace {

constexpr int KeyItems[] = {20, 550, 560};

// Columns past the end of a short record count as blank. Columns are numbered from 1, hence the c
// - 1.
bool blank(const QByteArray &record, const FieldCut &cut)
{
    for (int c = cut.start; c < cut.start + cut.length && c <= record.size(); ++c)
        if (record.at(c - 1) != ' ')
            return false;
    return true;
}

} // namespace

DuplicateFinder::DuplicateFinder() : m_query(RegistryConnection.database())
{
    for (const FieldCut &cut : ImportFieldCuts())
        for (int item : KeyItems)
            if (cut.item == item)
                m_keys << cut;
    // The stored values are compared, so a value the store fills (zeros on
    // the left of a number) matches however the record wrote it.
    if (!m_query.prepare(QStringLiteral(
            "SELECT b.AbsRefID FROM Abstracts a JOIN Abstracts b ON b.PID = a.PID AND b.AccNumHosp = a.AccNumHosp "
            "AND b.SeqNumHosp = a.SeqNumHosp AND b.AbsRefID <> a.AbsRefID WHERE a.AbsRefID = ? "
            "ORDER BY b.AbsRefID LIMIT 1")))
        throw std::runtime_error(m_query.lastError().text().toStdString());
}

qint32 DuplicateFinder::find(const QByteArray &record, qint32 id)
{
    bool identified = false;
    for (const FieldCut &cut : m_keys)
        identified = identified || !blank(record, cut);
    if (!identified)
        return 0;
    m_query.addBindValue(id);
    if (!m_query.exec())
        throw std::runtime_error(m_query.lastError().text().toStdString());
    const qint32 other = m_query.next() ? m_query.value(0).toInt() : 0;
    // Ends the result but keeps the statement prepared for the next record.
    m_query.finish();
    return other;
}

QString DuplicateLine(qint64 n, qint32 other)
{
    return TextByNumber(2262).arg(n).arg(other);
}
