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
#include "RecordText.h"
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
        // Of field byName, for a value copied straight from a packed row:
        // whether it may be (a field of its own name, not a text item, in
        // a table of the abstract), its table, justification and width.
        bool plain = false;
        int table = 0;
        QChar justification;
        int width = 0;
    };
    std::shared_ptr<NAACCRLayout> layout; // held: the plan is for this one
    std::shared_ptr<const ControlArrays> arrays; // the layout's fields the plan was made from
    int fieldsCount = -1;
    int recordLength = 0;
    QString blank; // a record of recordLength blanks, copied for each record
    QVector<Field> fields;
};

const HLDataSets::BufferPlan &HLDataSets::bufferPlan(const std::shared_ptr<NAACCRLayout> &L)
{
    std::shared_ptr<const ControlArrays> arrays = L->SharedControlArrays();
    if (m_bufferPlan && m_bufferPlan->layout == L && m_bufferPlan->fieldsCount == L->FieldsCount()
        && m_bufferPlan->arrays == arrays)
        return *m_bufferPlan;
    auto plan = std::make_shared<BufferPlan>();
    plan->layout = L;
    plan->arrays = arrays;
    plan->fieldsCount = L->FieldsCount();
    const ControlArrays &a = *arrays;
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
        const int j = f.byName;
        if (j >= 1 && j < a.sField_Name.size() && j < a.sField_Type.size() && j < a.iAbsTableNo.size()
            && j < a.sField_Just.size() && j < a.iField_Len.size()) {
            f.table = a.iAbsTableNo[j];
            f.plain = a.sField_Name[j].compare(f.name, Qt::CaseInsensitive) == 0 && a.sField_Type[j] != QLatin1String("X")
                      && f.table >= 1 && f.table <= L->AbsTableCnt();
            f.justification = a.sField_Just[j].size() == 1 ? a.sField_Just[j].front() : QChar();
            f.width = a.iField_Len[j];
        }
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
        const int size = int(buffer.size());
        hlAbstract.setAutoFormatValues(true);
        // While the selection walks in blocks, the rows of the abstract are
        // at hand as read, packed: a plain field is copied straight from its
        // row into the record, with no value made of it.
        std::vector<SplitSelection::PackedRowRef> rows;
        bool packed = hlAbstract.packedRows(plan.arrays, rows);
        auto placeTheLongWay = [&](const BufferPlan::Field &f) {
            QString value;
            if (f.byName >= 0) {
                // Most fields go straight from the stored text into the record.
                if (hlAbstract.placeRecordText(f.name, f.byName, f.date, text, size, f.start, f.length))
                    return;
                value = hlAbstract.RecordTextByLayoutName(f.name, f.byName, f.date);
            } else if (const QVariant v = hlAbstract.Fields(f.name); !v.isNull()) {
                value = v.toString();
                if (f.date)
                    value = ConvertNAACCRDate(value, QStringLiteral("F"));
            }
            place(buffer, f.start, f.length, value);
        };
        for (const BufferPlan::Field &f : plan.fields) {
            if (packed && f.plain && size_t(f.table) < rows.size()) {
                const SplitSelection::PackedRowRef &row = rows[size_t(f.table)];
                const int column = row.spans && f.byName < row.columns->size() ? (*row.columns)[f.byName] : -1;
                if (column >= 0) {
                    const db::PackedSpan &span = (*row.spans)[size_t(column)];
                    if (span.kind == db::PackedSpan::Null)
                        continue; // the field stays blank
                    if (span.kind == db::PackedSpan::Text
                        && writeRecordText(row.text.sliced(span.from, span.length), f.justification, f.width, f.date,
                                           text + f.start - 1, size - (f.start - 1), f.length))
                        continue;
                }
            }
            placeTheLongWay(f);
            // Reading a value the long way may take table 1's row apart
            // (or read it again), which ends its packed text: ask again.
            if (packed && rows.size() > 1 && rows[1].spans)
                packed = hlAbstract.packedRows(plan.arrays, rows);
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
