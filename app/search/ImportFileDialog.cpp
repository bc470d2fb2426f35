/*
 * Hands out the dialog that asks for an import file: the installed one, or the QFileDialog version
 * while none is installed.
 */
#include "ImportFileDialog.h"

#include <QApplication>

#include <QFileDialog>
#include <QStringList>

namespace {

class ProgramDialog : public ImportFileDialog
{
public:
    QString chooseFile(const QString &startFolder, const QString &title, const QString &filter) override
    {
        // "All (*.*)|*.*" names its patterns after the bar; "*.*" is every file.
        QStringList parts = filter.split(QLatin1Char('|'));
        // "All (*.*)|*.*" gives "All (*)"; taken literally, "*.*" would leave out names without a
        // dot.
        QString name = parts.value(0);
        name.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        return QFileDialog::getOpenFileName(QApplication::activeModalWidget(), title, startFolder, name);
    }
};

ProgramDialog programDialog;
ImportFileDialog *installed = nullptr;

} // namespace

void installImportFileDialog(ImportFileDialog *dialog)
{
    // Only the pointer is kept, so the dialog must live until another one or nullptr is installed.
    installed = dialog;
}

ImportFileDialog &importFileDialog()
{
    return installed ? *installed : programDialog;
}
