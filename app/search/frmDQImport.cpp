#include "frmDQImport.h"

#include "Catalog.h"
#include "DbError.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReferenceValues.h"
#include "WindowGeometry.h"

#include <QStringList>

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
    ReferenceRecords records(file, texts().recordLength, recordForm());
    if (!records.open()) {
        reportFailure(records.errorString());
        return;
    }
    try {
        LoadDQSLayout();
        QStringList names, marks;
        QVector<int> written;
        for (int j = 0; j < m_layout.size(); ++j) {
            const QChar type = m_layout[j].type;
            if (type != QLatin1Char('N') && type != QLatin1Char('S'))
                continue;
            if (!db::columnExists(CatvalsConnection, Table, m_layout[j].name))
                throw LayoutRefused(TextByNumber(2362).arg(Table, m_layout[j].name));
            written << j;
            names << QuotedName(m_layout[j].name);
            marks << QStringLiteral("?");
        }
        if (written.isEmpty())
            throw LayoutRefused(TextByNumber(2358).arg(QStringLiteral("DQSV1")));
        const QString insert = QStringLiteral("INSERT INTO DOCTORQUERY (%1) VALUES (%2)")
                                   .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));

        db::Transaction transaction(CatvalsConnection);
        startProgress();
        QByteArray record;
        for (qint64 k = 1; k <= recordCount(); ++k) {
            showRecordNumber(k);
            if (!records.next(record))
                throw db::DbError(0, file, records.errorString());
            QVariantList values;
            for (int j : written) {
                const ReferenceField &f = m_layout[j];
                const QString text = RecordField(record, f.start, f.length);
                if (f.type == QLatin1Char('N')) {
                    const QString number = CanonicalDecimal(text);
                    values << (number.isNull() ? QVariant() : QVariant(number));
                } else {
                    values << (text.isEmpty() ? QVariant() : QVariant(text));
                }
            }
            CatvalsConnection.Execute(insert, values);
            countRecord(k);
        }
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
