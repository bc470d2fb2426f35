// NAACCR record buffers: the fixed-width record of an abstract (or of a
// patient and a tumour) built from the gateway's layout, and a record
// stored back into an abstract's rows.

#include "HLDataSets.h"

#include "Abstract.h"
#include "AbstractRecordStore.h"
#include "HLConnection.h"
#include "HLError.h"
#include "NAACCRLayout.h"
#include "Patient.h"
#include "modGlobals.h"

namespace hl {

namespace {

// Writes at most `length` characters of value from column `start` (1-based),
// never past the end of the buffer; the rest of the field stays blank.
void place(QString &buffer, int start, int length, const QString &value)
{
    if (start < 1)
        throw HLError::platform(PlatformError::InvalidArgument,
                                QStringLiteral("Invalid procedure call or argument: start column %1").arg(start));
    const int from = start - 1;
    const int count = std::min({length, int(value.size()), int(buffer.size()) - from});
    for (int k = 0; k < count; ++k)
        buffer[from + k] = value[k];
}

bool isDate(const NAACCRLayout &L, int i)
{
    return L.FieldJustification(i) == QLatin1String("D") || L.FieldType(i) == QLatin1String("D");
}

// Whether Fields(name) reads `name` as a column name (not as a field index).
bool readsAsName(const QString &name)
{
    const QChar first = name.isEmpty() ? QChar() : name.front();
    return !(first.isDigit() || first == QLatin1Char('-') || first == QLatin1Char('+') || first == QLatin1Char('.'));
}

} // namespace

struct HLDataSets::BufferPlan {
    struct Field {
        QString name;    // trimmed, as the record reads it
        int byName = -1; // the layout index of that name; -1: read through Fields
        int start = 0, length = 0;
        bool date = false;
    };
    std::shared_ptr<NAACCRLayout> layout; // held: the plan is for this one
    int fieldsCount = -1;
    int recordLength = 0;
    QString blank; // a record of recordLength blanks, copied for each record
    QVector<Field> fields;
};

const HLDataSets::BufferPlan &HLDataSets::bufferPlan(const std::shared_ptr<NAACCRLayout> &L)
{
    if (m_bufferPlan && m_bufferPlan->layout == L && m_bufferPlan->fieldsCount == L->FieldsCount())
        return *m_bufferPlan;
    auto plan = std::make_shared<BufferPlan>();
    plan->layout = L;
    plan->fieldsCount = L->FieldsCount();
    plan->recordLength = L->RecordLength(hlRecordTypeA);
    plan->blank = QString(plan->recordLength, QLatin1Char(' '));
    for (int i = 1; i <= L->FieldsCount(); ++i) {
        if (L->FieldAbsTable(i) < 1 || L->FieldStart(i) <= 0)
            continue;
        BufferPlan::Field f;
        f.name = L->FieldName(i).trimmed();
        f.byName = readsAsName(f.name) ? L->IndexByFieldName(f.name) : -1;
        f.start = L->FieldStart(i);
        f.length = L->FieldLength(i);
        f.date = isDate(*L, i);
        plan->fields << f;
    }
    m_bufferPlan = plan;
    return *plan;
}

QString HLDataSets::CreateFacilityNAACCRBuffer(Abstract &hlAbstract)
{
    const bool remembered = hlAbstract.AutoFormatValues();
    try {
        const BufferPlan &plan = bufferPlan(layout());
        QString buffer = plan.blank;
        QChar *const text = buffer.data(); // the record's own copy from here
        hlAbstract.setAutoFormatValues(true);
        for (const BufferPlan::Field &f : plan.fields) {
            QString value;
            if (f.byName >= 0) {
                // Most fields go straight from the stored text into the record.
                if (hlAbstract.placeRecordText(f.name, f.byName, f.date, text, buffer.size(), f.start, f.length))
                    continue;
                value = hlAbstract.RecordTextByLayoutName(f.name, f.byName, f.date);
            } else if (const QVariant v = hlAbstract.Fields(f.name); !v.isNull()) {
                value = v.toString();
                if (f.date)
                    value = ConvertNAACCRDate(value, QStringLiteral("F"));
            }
            place(buffer, f.start, f.length, value);
        }
        hlAbstract.setAutoFormatValues(remembered);
        return buffer;
    } catch (...) {
        hlAbstract.setAutoFormatValues(remembered);
        throw HLError::component(1107, QStringLiteral("HLObjects.HLDatasets.CreateFacilityNAACCRBuffer"),
                                 describeFailure(std::current_exception()).description);
    }
}

QString HLDataSets::CreateConsolidatedNAACCRBuffer(Patient &hlPatient, Tumor &hlTumor)
{
    return trapAs(1108, QStringLiteral("HLObjects.HLDatasets.CreateConsolidatedNAACCRBuffer"), [&] {
        auto L = layout();
        QString buffer(L->RecordLength(hlRecordTypeA), QLatin1Char(' '));
        const bool patientFormat = hlPatient.AutoFormatValues(), tumorFormat = hlTumor.AutoFormatValues();
        hlPatient.setAutoFormatValues(true);
        hlTumor.setAutoFormatValues(true);
        for (int i = 1; i <= L->FieldsCount(); ++i) {
            QString value;
            const QString name = L->FieldName(i).trimmed();
            QVariant v;
            if (L->IsPatientField(i) != 0)
                v = hlPatient.Fields(name);
            else if (L->IsMedicalSummaryField(i) != 0)
                v = hlTumor.Fields(name);
            if (!v.isNull())
                value = v.toString();
            if (!value.isEmpty() && L->FieldType(i) == QLatin1String("D"))
                value = ConvertNAACCRDate(value, QStringLiteral("F"));
            if (L->FieldLength(i) > 0)
                place(buffer, L->FieldStart(i), L->FieldLength(i), value);
        }
        hlPatient.setAutoFormatValues(patientFormat);
        hlTumor.setAutoFormatValues(tumorFormat);
        return buffer;
    });
}

void HLDataSets::UpdateAbstract(qint32 lAbsRefID, const QString &strBuffer)
{
    const db::Connection registry = manager().Registry();
    const db::SchemaPin pin(registry); // reads and writes rows only
    db::Transaction transaction(registry);
    auto L = layout();
    if (!m_recordStore || !m_recordStore->isFor(L))
        m_recordStore = std::make_shared<AbstractRecordStore>(L);
    if (!m_recordStore->storeDirectly(registry, lAbsRefID, strBuffer))
        m_recordStore->storeThroughSelection(*this, lAbsRefID, strBuffer);
    transaction.commit();
}

} // namespace hl
