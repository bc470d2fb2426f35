/*
 * Keeps one pointer to the dialog in use, which starts at the program's own file dialog.
 */
#include "BackupFileDialog.h"

#include <QFileDialog>

namespace {

class ProgramDialog : public BackupFileDialog
{
public:
    QString chooseArchive(QWidget *parent, const QString &startFolder) override
    {
        return QFileDialog::getOpenFileName(parent, QString(), startFolder, QStringLiteral("Zip (*.zip)"));
    }
};

ProgramDialog programDialog;
BackupFileDialog *current = &programDialog;

} // namespace

void installBackupFileDialog(BackupFileDialog *dialog)
{
    // Only the pointer is kept, so an installed dialog must outlive its use.
    current = dialog ? dialog : &programDialog;
}

BackupFileDialog &backupFileDialog()
{
    return *current;
}
