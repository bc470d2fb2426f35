#pragma once
// The open-file dialog of the restore window, as a seam: the program shows
// the file dialog; tests install an answer. An empty result is a cancel.

#include <QString>

class QWidget;

class BackupFileDialog
{
public:
    virtual ~BackupFileDialog() = default;
    virtual QString chooseArchive(QWidget *parent, const QString &startFolder) = 0;
};

// nullptr puts the program's dialog back; the caller keeps ownership.
void installBackupFileDialog(BackupFileDialog *dialog);
BackupFileDialog &backupFileDialog();
