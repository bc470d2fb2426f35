// The selections of HLDataSets: abstracts, patients and tumours over their
// split tables, the thread's global record sets, any query, and the values
// of an abstract read back from its tagged text.

#include "HLDataSets.h"

#include "Abstract.h"
#include "HLConnection.h"
#include "HLError.h"
#include "NAACCRLayout.h"
#include "Patient.h"
#include "modGlobals.h"

#include <QDomDocument>
#include <algorithm>
#include <cmath>
#include <optional>

namespace hl {

namespace {

// Abstracts read at a time by a selection that walks in key order.
constexpr int SelectionBlockSize = 500;

// The record sets of every table of each kind, shared by the thread; a
// selection that received one keeps it when the array is made again.
struct GlobalRecordsets {
    std::optional<QVector<db::Recordset>> abstracts, patients, tumours;
};
GlobalRecordsets &globals()
{
    thread_local GlobalRecordsets g;
    return g;
}

QString tableName(const QString &base, int t)
{
    return t == 1 ? base : base + QLatin1Char('_') + QString::number(t);
}

void reopenIfClosed(db::Connection registry)
{
    if (registry.State() == db::adStateClosed)
        registry.Open();
}

void preserveIfAsked(db::Recordset &rs)
{
    if (settings().PreserveRecordsets) {
        rs.setProperty(QStringLiteral("Preserve on Commit"), true);
        rs.setProperty(QStringLiteral("Preserve on Abort"), true);
    }
}

// A table of a criteria selection: dynamic, optimistic, kept across commits
// when the library-wide setting asks; the cursor location only when given.
void prepareCriteriaTable(db::Recordset &rs, const db::Connection &registry, std::optional<int> cursorLocation)
{
    rs.setActiveConnection(registry);
    rs.setCursorType(db::adOpenDynamic);
    rs.setLockType(db::adLockOptimistic);
    if (cursorLocation)
        rs.setCursorLocation(*cursorLocation);
    preserveIfAsked(rs);
}

// Opens table 1 of a criteria selection; false when it has no row, and the
// split tables then stay empty slots.
bool firstTableHasRows(QVector<db::Recordset> &tables)
{
    if (!tables[1].EOF_())
        return true;
    tables.resize(2);
    return false;
}

bool openFirstTable(QVector<db::Recordset> &tables, const QString &sql, const QVariantList &values)
{
    tables[1].OpenWith(sql, values);
    return firstTableHasRows(tables);
}

bool openFirstTable(QVector<db::Recordset> &tables, const db::RowQuery &query)
{
    tables[1].OpenRows(query);
    return firstTableHasRows(tables);
}

// The rows of `table` whose `column` holds `id`, reading as before with the
// id in its text.
db::RowQuery rowsById(const QString &table, const QString &column, qint64 id, const QString &orderBy = QString())
{
    db::RowQuery query = db::RowQuery::of(table, column + QStringLiteral(" = ?"), {id}, orderBy);
    query.text = QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, column).arg(id);
    if (!orderBy.isEmpty())
        query.text += QStringLiteral(" ORDER BY ") + orderBy;
    return query;
}

// Table 1 of an abstract selection by criteria. An id is bound; a caller's
// condition without an order of its own is walked in key order a block at
// a time; one with its own order (or limit, or grouping) is read whole.
bool openAbstractsTable(QVector<db::Recordset> &tables, const std::optional<db::RowQuery> &byId,
                        const QString &condition, const QVariantList &values)
{
    db::Recordset &rs = tables[1];
    if (byId) {
        rs.OpenRows(*byId);
    } else {
        static const QStringList wholeOnly = {QStringLiteral("ORDER BY"), QStringLiteral("LIMIT"), QStringLiteral("GROUP BY"),
                                              QStringLiteral("UNION")};
        QString plain = condition.simplified();
        while (plain.endsWith(QLatin1Char(';')))
            plain.chop(1);
        const bool ordered = std::any_of(wholeOnly.cbegin(), wholeOnly.cend(),
                                         [&](const QString &w) { return plain.contains(w, Qt::CaseInsensitive); });
        if (ordered || plain.contains(QLatin1Char(';')) || plain.isEmpty())
            return openFirstTable(tables, QStringLiteral("SELECT * FROM Abstracts WHERE ") + condition, values);
        rs.OpenKeyBlocks({QStringLiteral("Abstracts"), plain, values, QString(), QStringLiteral("SELECT * FROM Abstracts WHERE ") + condition},
                         QStringLiteral("AbsRefID"), SelectionBlockSize);
    }
    if (!rs.EOF_())
        return true;
    tables.resize(2);
    return false;
}

// Whole tables opened for index seeks.
QVector<db::Recordset> openWholeTables(const QString &base, int n, const db::Connection &registry,
                                       std::optional<int> cursorLocation)
{
    QVector<db::Recordset> tables(n + 1);
    for (int t = 1; t <= n; ++t) {
        db::Recordset &rs = tables[t];
        rs.setActiveConnection(registry);
        rs.setSource(tableName(base, t));
        if (cursorLocation)
            rs.setCursorLocation(*cursorLocation);
        rs.Open(QString(), db::Connection(), db::adOpenDynamic, db::adLockPessimistic, db::adCmdTableDirect);
    }
    return tables;
}

} // namespace

template <typename S>
std::shared_ptr<S> HLDataSets::handOver(std::shared_ptr<NAACCRLayout> layout, const QVector<db::Recordset> &tables)
{
    auto selection = std::make_shared<S>();
    SplitSelection &base = *selection;
    base.SetLayout(std::move(layout));
    base.SetRecordsets(tables);
    return selection;
}

std::shared_ptr<Abstract> HLDataSets::GetAbstract(qint32 lAbsRefID, qint32 lPatientID, qint32 lMedRefID,
                                                  const QString &strWhere, const QVariantList &whereValues)
{
    return trapAs(1100, QStringLiteral("HLObjects.HLDatasets.GetAbstract"), [&] {
        auto L = layout();
        const int n = L->AbsTableCnt();
        db::Connection registry = manager().Registry();
        const db::SchemaPin pin(registry); // the opens of every table below

        if (strWhere.isEmpty() && lAbsRefID == -1 && lPatientID == -1 && lMedRefID == -1) {
            // Blank form: every table open and empty, ready for AddNew.
            globals().abstracts = QVector<db::Recordset>(n + 1);
            QVector<db::Recordset> &tables = *globals().abstracts;
            for (int t = 1; t <= n; ++t) {
                const QString table = tableName("Abstracts", t);
                tables[t].setCursorLocation(m_cursorLocation);
                tables[t].OpenRows({table, QStringLiteral("1 = 2"), {}, QString(), QStringLiteral("SELECT * FROM %1 WHERE 1 = 2").arg(table)},
                                   registry, db::adOpenDynamic, db::adLockPessimistic);
            }
            return handOver<Abstract>(L, tables);
        }
        if (lAbsRefID == -2) {
            globals().abstracts = openWholeTables(QStringLiteral("ABSTRACTS"), n, registry, std::nullopt);
            return handOver<Abstract>(L, *globals().abstracts);
        }
        if (strWhere.isEmpty() && lAbsRefID == 0) {
            reopenIfClosed(registry);
            // Every row of every table, walked in key order a block at a
            // time: a count or a move back reads the whole table then.
            QVector<db::Recordset> tables(n + 1);
            for (int t = 1; t <= n; ++t) {
                const QString table = tableName("ABSTRACTS", t);
                tables[t].OpenKeyBlocks({table, QString(), {}, QString(), QStringLiteral("SELECT * FROM %1").arg(table)},
                                        QStringLiteral("AbsRefID"), SelectionBlockSize, registry, db::adOpenStatic,
                                        db::adLockPessimistic);
            }
            auto selection = handOver<Abstract>(L, tables);
            // The split tables stand on their own first rows: fetch the
            // current abstract's rows on first use instead.
            selection->markSplitTables();
            return selection;
        }

        // The condition: the last id given wins, else the caller's text.
        QString condition = strWhere;
        QVariantList values = whereValues;
        std::optional<db::RowQuery> byId;
        auto selectBy = [&](const QString &column, qint32 id) {
            condition = QStringLiteral(" %1 = %2").arg(column).arg(id);
            values.clear();
            byId = db::RowQuery{QStringLiteral("Abstracts"), column + QStringLiteral(" = ?"), {id}, QString(),
                                QStringLiteral("SELECT * FROM Abstracts WHERE ") + condition};
        };
        if (lAbsRefID >= 0)
            selectBy(QStringLiteral("AbsRefID"), lAbsRefID);
        if (lPatientID >= 0)
            selectBy(QStringLiteral("PatientID"), lPatientID);
        if (lMedRefID >= 0)
            selectBy(QStringLiteral("MedRefID"), lMedRefID);

        QVector<db::Recordset> tables(n + 1);
        for (int t = 1; t <= n; ++t) {
            reopenIfClosed(registry);
            db::Recordset &rs = tables[t];
            prepareCriteriaTable(rs, registry, m_cursorLocation);
            if (t == 1) {
                if (!openAbstractsTable(tables, byId, condition, values))
                    break;
            } else {
                rs.setSource(rowsById(tableName("Abstracts", t), QStringLiteral("AbsRefID"),
                                      tables[1].Fields(QStringLiteral("AbsrefID")).Value().toLongLong()));
                rs.setMaxRecords(1);
            }
        }
        return handOver<Abstract>(L, tables);
    });
}

std::shared_ptr<Patient> HLDataSets::GetPatient(qint32 lPatientID, const QString &strWhere,
                                                const QVariantList &whereValues)
{
    return trapAs(1101, QStringLiteral("HLObjects.HLDatasets.GetPatient"), [&] {
        auto L = layout();
        const int n = L->PatTableCnt();
        db::Connection registry = manager().Registry();
        if (strWhere.isEmpty() && lPatientID == -1) {
            globals().patients = openWholeTables(QStringLiteral("Patients"), n, registry, m_cursorLocation);
            return handOver<Patient>(L, *globals().patients);
        }
        // A patient id is the program's own condition; anything else is the caller's text.
        const bool byId = lPatientID >= 0;
        QVector<db::Recordset> tables(n + 1);
        for (int t = 1; t <= n; ++t) {
            db::Recordset &rs = tables[t];
            prepareCriteriaTable(rs, registry, std::nullopt);
            const QString table = tableName(QStringLiteral("Patients"), t);
            if (t == 1) {
                const bool found = byId ? openFirstTable(tables, rowsById(table, QStringLiteral("PatientID"), lPatientID))
                                        : openFirstTable(tables, QStringLiteral("SELECT * FROM Patients WHERE ") + strWhere,
                                                         whereValues);
                if (!found)
                    break;
            } else if (byId) {
                rs.setSource(rowsById(table, QStringLiteral("PatientID"), lPatientID));
            } else {
                rs.setSource(QStringLiteral("SELECT * FROM %1 WHERE ").arg(table) + strWhere);
            }
        }
        return handOver<Patient>(L, tables);
    });
}

std::shared_ptr<Tumor> HLDataSets::GetTumor(qint32 lMedRefID, qint32 lPatientID, const QString &strWhere,
                                            const QVariantList &whereValues)
{
    return trapAs(1103, QStringLiteral("HLObjects.HLDatasets.GetTumor"), [&] {
        auto L = layout();
        const int n = L->MedTableCnt();
        db::Connection registry = manager().Registry();
        if (strWhere.isEmpty() && lMedRefID == -1 && lPatientID == -1) {
            globals().tumours = openWholeTables(QStringLiteral("MedicalSum"), n, registry, std::nullopt);
            return handOver<Tumor>(L, *globals().tumours);
        }
        // An id is the program's own condition (a patient's tumours in
        // sequence order); anything else is the caller's text.
        std::optional<db::RowQuery> byId;
        if (lMedRefID >= 0)
            byId = rowsById(QStringLiteral("MedicalSum"), QStringLiteral("MedRefID"), lMedRefID);
        if (lPatientID >= 0)
            byId = rowsById(QStringLiteral("MedicalSum"), QStringLiteral("PatientID"), lPatientID, QStringLiteral("SeqNumCentr"));
        const int location = registry.ConnectionString().contains(QLatin1String("Jet")) ? db::adUseServer : db::adUseClient;
        QVector<db::Recordset> tables(n + 1);
        for (int t = 1; t <= n; ++t) {
            db::Recordset &rs = tables[t];
            prepareCriteriaTable(rs, registry, location);
            if (t == 1) {
                const bool found = byId ? openFirstTable(tables, *byId)
                                        : openFirstTable(tables, QStringLiteral("SELECT * FROM MedicalSum WHERE ") + strWhere,
                                                         whereValues);
                if (!found)
                    break;
            } else {
                rs.setSource(rowsById(tableName(QStringLiteral("MedicalSum"), t), QStringLiteral("MedRefID"),
                                      tables[1].Fields(QStringLiteral("MedRefID")).Value().toLongLong()));
            }
        }
        return handOver<Tumor>(L, tables);
    });
}

void HLDataSets::OpenGlobalRecordsets()
{
    auto L = layout();
    db::Connection registry = manager().Registry();
    globals().abstracts = openWholeTables(QStringLiteral("ABSTRACTS"), L->AbsTableCnt(), registry, int(db::adUseClient));
    globals().patients = openWholeTables(QStringLiteral("Patients"), L->PatTableCnt(), registry, std::nullopt);
    globals().tumours = openWholeTables(QStringLiteral("MedicalSum"), L->MedTableCnt(), registry, std::nullopt);
}

void HLDataSets::CloseGlobalRecordsets()
{
    auto L = layout();
    auto close = [](std::optional<QVector<db::Recordset>> &tables, int n) {
        if (!tables)
            return;
        for (int t = 1; t <= n && t < tables->size(); ++t) {
            db::Recordset &rs = (*tables)[t];
            if (rs.State() == db::adStateOpen) {
                rs.CancelUpdate();
                rs.Close();
            }
        }
    };
    close(globals().abstracts, L->AbsTableCnt());
    close(globals().patients, L->PatTableCnt());
    close(globals().tumours, L->MedTableCnt());
}

db::Recordset HLDataSets::GetRecordset(const QString &strSQL, const QVariant &iCursorType, const QVariant &iLockType,
                                       const QVariantList &values)
{
    bool okCursor = false, okLock = false;
    const int cursorType = iCursorType.toInt(&okCursor);
    const int lockType = iLockType.toInt(&okLock);
    if (!okCursor || !okLock)
        throw HLError::platform(PlatformError::TypeMismatch,
                                QStringLiteral("Type mismatch: the cursor or lock type is not a whole number"));
    db::Recordset rs;
    rs.OpenWith(strSQL, values, manager().Registry(), cursorType, lockType);
    return rs;
}

std::shared_ptr<NAACCRLayout> HLDataSets::GetAbstractXML(const QString &strXML)
{
    auto L = layout();
    QDomDocument doc;
    doc.setContent(strXML);
    const QDomNode fields = doc.documentElement().firstChild().firstChild();
    if (fields.isNull())
        throw HLError::platform(PlatformError::ObjectNotSet,
                                QStringLiteral("Object variable not set: the text holds no record of fields"));
    for (QDomNode node = fields.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement field = node.toElement();
        if (field.isNull() || !field.hasAttribute(QStringLiteral("Index")) || !field.hasAttribute(QStringLiteral("Value")))
            throw HLError::platform(PlatformError::ObjectNotSet,
                                    QStringLiteral("Object variable not set: a field without Index or Value"));
        // The numeric value of the index text, 0 when it holds none.
        bool ok = false;
        double index = field.attribute(QStringLiteral("Index")).trimmed().toDouble(&ok);
        index = ok ? std::nearbyint(index) : 0;
        if (index < -32768 || index > 32767)
            throw HLError::platform(PlatformError::Overflow, QStringLiteral("Overflow: field index %1").arg(index));
        L->setFieldvalue(int(index), field.attribute(QStringLiteral("Value")));
    }
    return L;
}

} // namespace hl
