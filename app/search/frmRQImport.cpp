/*
 * Rebuilds RegistryQuery from a record file under a layout read at run time. The layout drives
 * everything: it gives the columns of the new table, the INSERT statement and the place and type
 * of each value cut from a record. It must be loaded before the table is created or a record
 * converted, and the table and rows are committed together. Each kind of failure has its own
 * handler, which reports it and returns before the closing steps.
 */
#include "frmRQImport.h"

#include "DbError.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReferenceValues.h"

#include <QGridLayout>
#include <QLabel>
#include <QStringList>

namespace {

const ImportFrameTexts Texts = {"frmRQImport", 110, 129, 139, 134, 135, 130, 1180, false, 1182, 1183, 1181, 857, true, 10230};

// A value of a record that no column can take: the import stops there.
struct ValueRefused {
    // The finished text for the user, with record number, field name and value already filled in.
    QString message;
};

} // namespace

frmRQImport::frmRQImport(QWidget *parent) : ReferenceImportWindow(Texts, parent)
{
    auto *rule1 = new QLabel(TextByNumber(137), this);
    rule1->setObjectName(QStringLiteral("Label3"));
    auto *rule2 = new QLabel(TextByNumber(133), this);
    rule2->setObjectName(QStringLiteral("Label15"));
    extraArea()->addWidget(rule1, 0, 0);
    extraArea()->addWidget(rule2, 1, 0);
}

void frmRQImport::LoadRQSLayout()
{
    // The layout comes from the code-value database, while the table built from it lies in the
    // abstract database behind RegistryConnection.
    m_layout = LoadReferenceLayout(CatvalsConnection, QStringLiteral("RQSV1"));
}

void frmRQImport::RecreateRQSTable()
{
    // Needs m_layout to be filled already, and relies on the caller's transaction to bring the old
    // table back if the creation fails after the drop.
    showMessageLine(1862);
    RegistryConnection.Execute(QStringLiteral("DROP TABLE IF EXISTS RegistryQuery"));
    showMessageLine(1175);
    QStringList columns;
    for (const ReferenceField &f : m_layout) {
        const QString name = QuotedName(f.name);
        // The type letter chooses the declaration: an S field of length 25 becomes VARCHAR(25)
        // COLLATE NOCASE, so its comparisons ignore case. A letter other than N, S or D gives a
        // column with no declared type.
        if (f.type == QLatin1Char('N'))
            columns << name + QStringLiteral(" INTEGER");
        else if (f.type == QLatin1Char('S'))
            columns << name + QStringLiteral(" VARCHAR(%1) COLLATE NOCASE").arg(f.length);
        else if (f.type == QLatin1Char('D'))
            columns << name + QStringLiteral(" DATETIME");
        else
            columns << name;
    }
    RegistryConnection.Execute(QStringLiteral("CREATE TABLE RegistryQuery (%1)").arg(columns.join(QStringLiteral(", "))));
    hideMessageLine();
}

void frmRQImport::ImportRQSRecords(const QString &file)
{
    ReferenceRecords records(file, texts().recordLength, recordForm());
    if (!records.open()) {
        reportFailure(records.errorString());
        return;
    }
    try {
        // Layout and INSERT are prepared before the transaction, so a refused layout is reported
        // before the old table is touched.
        LoadRQSLayout();
        const LayoutInsert insert = BuildLayoutInsert(QStringLiteral("RegistryQuery"), m_layout, QStringLiteral("NSD"));

        db::Transaction transaction(RegistryConnection);
        RecreateRQSTable();
        storeRecords(records, file, RegistryConnection, insert.sql, [&](const QByteArray &record, qint64 k) {
            QVariantList values;
            // insert.fields holds indexes into m_layout. The values must be appended in exactly
            // this order, because they are bound to the statement by position.
            for (int j : insert.fields) {
                const ReferenceField &f = m_layout[j];
                const QString text = RecordField(record, f.start, f.length);
                if (f.type == QLatin1Char('N')) {
                    // Two failures are kept apart: text that is no number is stored as null, but a
                    // number beyond 32 bits, such as 3000000000, stops the whole import, so that
                    // no value is lost unnoticed.
                    bool tooLarge = false;
                    const std::optional<qint32> number = ReadWholeNumber(text, &tooLarge);
                    if (tooLarge)
                        throw ValueRefused{TextByNumber(2363).arg(k).arg(f.name, text)};
                    values << (number ? QVariant(*number) : QVariant());
                } else if (f.type == QLatin1Char('S')) {
                    values << text;
                } else {
                    // Dates are stored as ISO text, such as 2004-03-09, which sorts in date order;
                    // text that gives no valid date is stored as null.
                    const QDate date = ReadDate(text);
                    values << (date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant());
                }
            }
            return values;
        });
        transaction.commit();
    } catch (const LayoutRefused &e) {
        hideMessageLine();
        reportFailure(e.message());
        return;
    } catch (const ValueRefused &e) {
        hideMessageLine();
        reportFailure(e.message);
        return;
    } catch (const db::DbError &e) {
        hideMessageLine();
        reportFailure(e.description());
        return;
    }
    // Reached only after the commit, since every handler above returns.
    RecreateRQSIndex();
    endProgress();
}
