#pragma once
// Patient and Tumor: the selections over the patient tables (Patients,
// Patients_2, ...; key PatientID) and the tumour tables (MedicalSum,
// MedicalSum_2, ...; key MedRefID). Built like Abstract, without text
// items; dates are recognised by the type code "D", and SeekRecord moves
// every table to the key. Made only by HLDataSets.

#include "SplitSelection.h"

namespace hl {

class Patient : public SplitSelection
{
public:
    Patient();
    void SeekRecord(const QVariant &vValue) override { seekEveryTable(vValue); }
    // Read as an empty value; writing does nothing.
    QVariant FieldsByNAACCRNum(int) const { return QVariant(); }
    void setFieldsByNAACCRNum(int, const QVariant &) {}

protected:
    int tableCount() const override;
    bool isLayoutMember(int i) const override;
};

class Tumor : public SplitSelection
{
public:
    Tumor();
    void SeekRecord(const QVariant &vValue) override { seekEveryTable(vValue); }
    QVariant FieldsByNAACCRNum(int) const { return QVariant(); }
    void setFieldsByNAACCRNum(int, const QVariant &) {}
    // Opens a closed split table before it starts the new row there.
    void AddNew(qint32 MedRefID) override;

protected:
    int tableCount() const override;
    bool isLayoutMember(int i) const override;
};

} // namespace hl
