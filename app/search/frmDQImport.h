#pragma once
// "Import Data into DQS": adds the records of a doctor query file to the
// doctor table DOCTORQUERY of the code-value database, its fields taken
// from the layout table DQSV1 of the control database. Every row of one
// import is one transaction.

#include "ReferenceImportWindow.h"
#include "ReferenceLayout.h"

class frmDQImport : public ReferenceImportWindow
{
public:
    explicit frmDQImport(QWidget *parent = nullptr);

    void LoadDQSLayout();
    void ImportDQSRecords(const QString &file);

protected:
    void runImport(const QString &file) override { ImportDQSRecords(file); }

private:
    QVector<ReferenceField> m_layout;
};
