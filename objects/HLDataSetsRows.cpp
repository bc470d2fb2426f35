// New rows and ids: an abstract inserted from a NAACCR record, and the next
// value of a named counter in BaseIDs.

#include "HLDataSets.h"

#include "Abstract.h"
#include "BusyDatabase.h"
#include "Catalog.h"
#include "HLConnection.h"
#include "HLError.h"
#include "NAACCRLayout.h"
#include "modGlobals.h"

#include <QStringList>

namespace hl {

std::shared_ptr<Abstract> HLDataSets::AddAbstract(const QString &strNAACCRRec, bool, const QVector<qint16> &,
                                                  qint32 AbsRefID)
{
    auto L = layout();
    QVariantList values[3] = {{AbsRefID}, {AbsRefID}, {AbsRefID}};
    for (int i = 1; i <= L->FieldsCount(); ++i) {
        if (L->FieldType(i) == QLatin1String("X") || L->FieldName(i).toUpper() == QLatin1String("ABSREFID"))
            continue;
        QString v = strNAACCRRec.mid(L->FieldStart(i) - 1, L->FieldLength(i)).trimmed();
        if (v.isNull())
            v = QStringLiteral(""); // a blank field is an empty text, not a Null
        const QString justification = L->FieldJustification(i);
        if (justification == QLatin1String("D"))
            v = DateForStoring(RecordDateForDisplay(v), L->FieldName(i));
        else if (!v.isEmpty())
            v = PadField(v, justification, L->FieldLength(i));
        const int t = L->FieldAbsTable(i);
        if (t >= 1 && t <= 3)
            values[t - 1] << v;
    }

    db::Connection registry = manager().Registry();
    const QStringList &lists = settings().AbsTableColumnLists;
    db::Transaction transaction(registry);
    for (int t = 0; t < 3; ++t) {
        // The column names come from the control table: each is quoted.
        QStringList columns, marks;
        for (const QString &name : lists.value(t, QStringLiteral("AbsRefID")).split(QLatin1Char(','))) {
            columns << db::quoteIdent(name.trimmed());
            marks << QStringLiteral("?");
        }
        const QString table = t == 0 ? QStringLiteral("Abstracts") : QStringLiteral("Abstracts_%1").arg(t + 1);
        registry.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks.join(',')),
                         values[t]);
    }
    transaction.commit();
    return nullptr;
}

qint32 HLDataSets::NewBaseId(const QString &base)
{
    db::Connection registry = manager().Registry();
    // Another program may hold the database for longer than the busy time-out.
    const int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        try {
            db::Transaction transaction(registry);
            const int changed =
                registry.Execute(QStringLiteral("UPDATE BaseIDs SET BaseID = BaseID + 1 WHERE BaseIDName = ?"), {base});
            if (changed == 0)
                return 0; // no such counter; nothing was changed
            const qint32 id = registry.scalar(QStringLiteral("SELECT BaseID FROM BaseIDs WHERE BaseIDName = ?"), {base}).toInt();
            transaction.commit();
            return id;
        } catch (const db::DbError &e) {
            if (!isBusy(e) || attempt >= attempts)
                throw;
        }
    }
}

} // namespace hl
