#pragma once
// The open-file dialog of the reference imports, as a seam: the program
// shows QFileDialog; tests install an answer. An empty result is a cancel.

#include <QString>

class ImportFileDialog
{
public:
    virtual ~ImportFileDialog() = default;
    // filter in the classic form "All (*.*)|*.*".
    virtual QString chooseFile(const QString &startFolder, const QString &title, const QString &filter) = 0;
};

// nullptr puts the program's dialog back; the caller keeps ownership.
void installImportFileDialog(ImportFileDialog *dialog);
ImportFileDialog &importFileDialog();
