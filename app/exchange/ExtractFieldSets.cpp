/*
 * Keeps each export type as numbered rows of ExtractFields and moves them between the table and a
 * pair of list boxes. Rows hold item numbers while the lists show descriptions, so loading
 * translates number to description and saving translates back, both through CurrentLayout. The
 * layout current at the time therefore decides which items can be shown or saved.
 */
#include "ExtractFieldSets.h"

#include "LayoutLookups.h"
#include "ListRoutines.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The first layout field with this description, or 0.
int fieldByDescription(const QString &description)
{
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        if (CurrentLayout->FieldDescription(i) == description)
            return i;
    return 0;
}

// The query comes back executed but before its first row, so callers start with next().
QSqlQuery run(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(RegistryConnection.database());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("ExtractFields"), q.lastError().text());
    return q;
}

} // namespace

void FillExportTypeList(QListWidget *types)
{
    types->clear();
    // Saving numbers the rows from 1, so the row with Seq 1 stands for its type and each type is
    // listed once.
    QSqlQuery q = run(QStringLiteral("SELECT ExtractID FROM ExtractFields WHERE Seq = 1 ORDER BY ExtractID"));
    while (q.next()) {
        auto *entry = new QListWidgetItem(q.value(0).toString(), types);
        entry->setData(ItemDataRole, q.value(0).toInt());
    }
    if (types->count() > 0)
        types->setCurrentRow(0);
}

QList<int> ExportTypeItems(int exportType)
{
    QList<int> items;
    QSqlQuery q = run(QStringLiteral("SELECT Field FROM ExtractFields WHERE ExtractID = ? ORDER BY Seq"), {exportType});
    while (q.next())
        items << q.value(0).toInt();
    return items;
}

QString ExportTypeHeader(int exportType)
{
    db::Recordset rows;
    rows.OpenRows(db::RowQuery::of(QStringLiteral("ExtractFields"), QStringLiteral("ExtractID = ?"), {exportType},
                                   QStringLiteral("Seq")),
                  RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    return JoinExtractFieldNames(rows, QStringLiteral("|"));
}

void LoadExportTypeFields(int exportType, QListWidget *from, QListWidget *to)
{
    const QList<int> items = ExportTypeItems(exportType);
    for (int position = 0; position < items.size(); ++position) {
        const int i = FieldIndexByItemNo(QString::number(items[position]));
        if (i < 1)
            continue;
        const QString description = CurrentLayout->FieldDescription(i);
        auto *entry = new QListWidgetItem(description, to);
        // Positions count stored rows from 0: for items 20, 9999 and 550, with 9999 not in the
        // layout, the entries carry 0 and 2.
        entry->setData(ItemDataRole, position);
        const auto matches = from->findItems(description, Qt::MatchExactly);
        // takeItem only detaches the entry and hands over its ownership, so it is deleted here.
        if (!matches.isEmpty())
            delete from->takeItem(from->row(matches.first()));
    }
}

void SaveExportTypeFields(int exportType, const QListWidget *to)
{
    db::Transaction transaction(RegistryConnection);
    RegistryConnection.Execute(QStringLiteral("DELETE FROM ExtractFields WHERE ExtractID = ?"), {exportType});
    int seq = 0;
    for (int r = 0; r < to->count(); ++r) {
        const int i = fieldByDescription(to->item(r)->text());
        // The skip comes before ++seq: of three entries with the second unknown, the others get
        // Seq 1 and 2.
        if (i == 0)
            continue;
        RegistryConnection.Execute(QStringLiteral("INSERT INTO ExtractFields (ExtractID, Seq, Field) VALUES (?, ?, ?)"),
                                   {exportType, ++seq, int(CurrentLayout->FieldNumber(i))});
    }
    transaction.commit();
}

int NewExportTypeNumber()
{
    // MAX over an empty table is NULL, which IFNULL turns into 0, so the first type gets number 1.
    return RegistryConnection.scalar(QStringLiteral("SELECT IFNULL(MAX(ExtractID), 0) + 1 FROM ExtractFields")).toInt();
}
