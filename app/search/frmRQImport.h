#pragma once
// "Import Data into RQS": replaces the registry query table REGISTRYQUERY
// of the abstract database with a registry query file, its columns and
// their types taken from the layout table RQSV1 of the code-value
// database. The drop, the creation and every row are one transaction: a
// failure leaves the table as it was.

#include "ReferenceImportWindow.h"
#include "ReferenceLayout.h"

class frmRQImport : public ReferenceImportWindow
{
public:
    explicit frmRQImport(QWidget *parent = nullptr);

    void LoadRQSLayout();
    // Drops REGISTRYQUERY (when it is there) and creates it from the layout.
    void RecreateRQSTable();
    // Builds no index: the search reads the table as it is.
    void RecreateRQSIndex() {}
    void ImportRQSRecords(const QString &file);

    const QVector<ReferenceField> &layout() const { return m_layout; }

protected:
    void runImport(const QString &file) override { ImportRQSRecords(file); }

private:
    QVector<ReferenceField> m_layout;
};
