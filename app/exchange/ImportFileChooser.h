#pragma once
// The open-file dialog of the import: the program shows the file dialog;
// tests install a chooser that answers with a path.

#include <QString>

class QWidget;

class ImportFileChooser
{
public:
    virtual ~ImportFileChooser() = default;
    // The chosen file, or empty when the dialog was cancelled.
    virtual QString chooseFile(QWidget *parent, const QString &folder, const QString &title) = 0;
};

// nullptr puts the file dialog back; the caller keeps ownership.
void installImportFileChooser(ImportFileChooser *chooser);
ImportFileChooser &importFileChooser();
