/*
 * Imports a file of fixed-position records into DOCTORQUERY. The layout is loaded first and turned
 * into an INSERT, the target columns are checked, and only then are the records stored, all inside
 * one transaction. Refused layouts and database errors end in reportFailure, and only a complete
 * run reaches endProgress.
 */
#include "frmDQImport.h"

#include "Catalog.h"
#include "DbError.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReferenceValues.h"
#include "WindowGeometry.h"


namespace {

const ImportFrameTexts Texts = {"frmDQImport", 286, 48, 186, 165, 183, 185, 851, true, 855, 856, 854, 301, false, 10235};

const QString Table = QStringLiteral("DOCTORQUERY");

} // namespace

frmDQImport::frmDQImport(QWidget *parent) : ReferenceImportWindow(Texts, parent)
{
    CentreOnScreen(this);
}

void frmDQImport::LoadDQSLayout()
{
    m_layout = LoadReferenceLayout(ControlConnection, QStringLiteral("DQSV1"));
}

void frmDQImport::ImportDQSRecords(const QString &file)
{
    // The file is opened before the layout is read, so an unreadable file is reported without
    // touching either database.
    ReferenceRecords records(file, texts().recordLength, recordForm());
    if (!records.open()) {
        reportFailure(records.errorString());
        return;
    }
    try {
        LoadDQSLayout();
        const LayoutInsert insert = BuildLayoutInsert(Table, m_layout, QStringLiteral("NS"));
        // insert.fields holds indexes into m_layout. A missing column is refused here, before the
        // transaction starts, with a message naming table and column.
        for (int j : insert.fields)
            if (!db::columnExists(CatvalsConnection, Table, m_layout[j].name))
                throw LayoutRefused(TextByNumber(2362).arg(Table, m_layout[j].name));
        if (insert.fields.isEmpty())
            throw LayoutRefused(TextByNumber(2358).arg(QStringLiteral("DQSV1")));

        db::Transaction transaction(CatvalsConnection);
        storeRecords(records, file, CatvalsConnection, insert.sql, [&](const QByteArray &record, qint64) {
            QVariantList values;
            // The values must follow the order of insert.fields, which is the order the INSERT was
            // built with.
            for (int j : insert.fields) {
                const ReferenceField &f = m_layout[j];
                const QString text = RecordField(record, f.start, f.length);
                if (f.type == QLatin1Char('N')) {
                    // Numbers travel as canonical text rather than as double, so no digits are
                    // lost: "007.50" is stored as "7.5". Text that is no number becomes NULL.
                    const QString number = CanonicalDecimal(text);
                    values << (number.isNull() ? QVariant() : QVariant(number));
                } else {
                    // An empty field is stored as NULL, not as an empty string.
                    values << (text.isEmpty() ? QVariant() : QVariant(text));
                }
            }
            return values;
        });
        // Reached only when storeRecords has returned without an exception.
        transaction.commit();
    } catch (const LayoutRefused &e) {
        reportFailure(e.message());
        return;
    } catch (const db::DbError &e) {
        reportFailure(e.description());
        return;
    }
    endProgress();
}
