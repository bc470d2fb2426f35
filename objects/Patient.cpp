/*
 * Adapts the shared SplitSelection to patients and to tumors, whose fields are spread over several
 * tables. Each constructor passes the base a description with the key column, table prefix and
 * error codes, and the overrides answer from the layout how many tables there are and which fields
 * belong. Tumor also starts new records itself, with one row in each table under a common key.
 */
#include "Patient.h"

namespace hl {

namespace {

SelectionKind patientKind()
{
    SelectionKind k;
    k.className = QStringLiteral("Patient");
    k.splitPrefix = QStringLiteral("Patients_");
    k.keyColumn = k.fetchKeyColumn = QStringLiteral("PatientID");
    k.table1Columns = {"DATECREATED", "DATEEDITED", "NAMEX", "REMARKS", "SOUNDEX", "CONSOLIDATELOGID"};
    k.otherColumn = QStringLiteral("DATEPTUPDATED");
    k.otherTable = 2;
    k.updateCode = 1402;
    k.updateSource = QStringLiteral("HLObjects.Patient.Update");
    k.cancelCode = 1403;
    k.cancelSource = QStringLiteral("HLObjects.Patient.CancelUpdate");
    k.recordsetsCode = 1405;
    k.recordsetsSource = QStringLiteral("HLData.Patient.GetRecordsets");
    k.recordsetsText = QStringLiteral("Patient recordsets have not been opened yet");
    k.recordsetSource = QStringLiteral("HLData.Patient.Recordset");
    return k;
}

SelectionKind tumorKind()
{
    SelectionKind k;
    k.className = QStringLiteral("Tumor");
    k.splitPrefix = QStringLiteral("MedicalSum_");
    k.keyColumn = k.fetchKeyColumn = QStringLiteral("MedRefID");
    k.table1Columns = {"EDITORINIT", "DATEEDITED", "REMARKS", "MEDREFID", "DATECREATED", "CONSOLIDATELOGID"};
    k.otherColumn = QStringLiteral("DATETUMUPDATED");
    k.otherTable = 2;
    k.updateCode = 1502;
    k.updateSource = QStringLiteral("HLData.Tumor.Update");
    k.cancelCode = 1503;
    k.cancelSource = QStringLiteral("HLData.Tumor.CancelUpdate");
    k.recordsetsCode = 1505;
    k.recordsetsSource = QStringLiteral("HLData.Tumor.GetRecordsets");
    k.recordsetsText = QStringLiteral("Tumor recordsets have not been opened yet");
    k.recordsetSource = QStringLiteral("HLData.Tumor.Recordset");
    return k;
}

} // namespace

Patient::Patient() : SplitSelection(patientKind()) {}

// Without a layout there are no tables, so this may be asked before one is set.
int Patient::tableCount() const
{
    return m_layout ? m_layout->PatTableCnt() : 0;
}

// Needs a layout, unlike tableCount. Any grid flag other than 0 counts as membership, -1 included.
bool Patient::isLayoutMember(int i) const
{
    return m_layout->IsPatientField(i) != 0;
}

Tumor::Tumor() : SplitSelection(tumorKind()) {}

int Tumor::tableCount() const
{
    return m_layout ? m_layout->MedTableCnt() : 0;
}

bool Tumor::isLayoutMember(int i) const
{
    return m_layout->IsMedicalSummaryField(i) != 0;
}

// Pending work is settled before the new rows begin. The same key goes into each table's row,
// which ties the parts of one tumor together. The rows are only started here, not updated.
void Tumor::AddNew(qint32 MedRefID)
{
    settlePending();
    // Slot 0 is skipped, as tables count from 1.
    for (int t = 1; t < m_slots.size(); ++t) {
        db::Recordset &rs = m_slots[t];
        // A row can be added only to an open recordset, so a closed one is opened first.
        if (rs.State() == db::adStateClosed)
            rs.Open();
        rs.AddNew();
        rs.Fields(m_kind.keyColumn).setValue(MedRefID);
        m_reload[t] = false;
    }
}

} // namespace hl
