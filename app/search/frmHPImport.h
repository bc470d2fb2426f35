#pragma once
// "Import Hospital Codes": replaces every row of the hospital table
// HospCodes of the abstract database with the records of a hospital code
// file that pass their tests; the others are listed in the omit list. The
// deletion and the new rows are one transaction.

#include "ReferenceImportWindow.h"

class QLabel;
class QListWidget;

class frmHPImport : public ReferenceImportWindow
{
public:
    explicit frmHPImport(QWidget *parent = nullptr);

    QLabel *lblOmit = nullptr;
    QListWidget *lstOmit = nullptr;

    void ImportHospitalCodes(const QString &file);

protected:
    void runImport(const QString &file) override { ImportHospitalCodes(file); }
    void resetDisplay() override;
};
