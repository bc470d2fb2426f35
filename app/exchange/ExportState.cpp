/*
 * Holds the state shared between a Select and the export that follows, and reopens or counts the
 * selected abstracts from their condition. These globals last until ResetExportState or a later
 * assignment, so values of an earlier run stay visible until then.
 */
#include "ExportState.h"

#include "DbError.h"
#include "HLDataSets.h"
#include "ProgramState.h"

#include <QSqlError>
#include <QSqlQuery>

std::shared_ptr<const SelectedAbstracts> ExportAbstracts;
QString SelectionTypes;
QString ExportOrder;
int ExportTypeID = -1;
bool ExtractCancel = false;
QDateTime ExportStamp;

void ResetExportState()
{
    ExportAbstracts.reset();
    SelectionTypes.clear();
    ExportOrder.clear();
    ExportTypeID = -1;
    ExtractCancel = false;
    // An invalid stamp makes ExportRun take the current time.
    ExportStamp = QDateTime();
}

SelectedAbstracts::SelectedAbstracts(bool all, const QString &condition, qint32 count)
    : m_all(all), m_condition(condition), m_count(count)
{
}

std::shared_ptr<hl::Abstract> SelectedAbstracts::Open() const
{
    std::shared_ptr<hl::Abstract> selection;
    if (m_all) {
        selection = DataGateway->GetAbstract(0, -1, -1, QString());
    } else {
        DataGateway->setCursorLocation(3);
        selection = DataGateway->GetAbstract(-1, -1, -1, m_condition);
    }
    // Turned on for both ways of opening, so readers get formatted values.
    selection->setAutoFormatValues(true);
    return selection;
}

qint32 CountSelectedAbstracts(bool all, const QString &condition)
{
    // The rows the data-object library would open for the same condition.
    QSqlQuery q(RegistryConnection.database());
    q.setForwardOnly(true);
    // The condition goes in as finished SQL text, so its values must already be checked literals.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM Abstracts") + (all ? QString() : QStringLiteral(" WHERE ") + condition);
    if (!q.exec(sql) || !q.next())
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("Export selection"), q.lastError().text());
    return q.value(0).toInt();
}
