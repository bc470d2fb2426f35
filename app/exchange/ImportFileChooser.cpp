/*
 * Hands out one chooser for the import's open-file dialog: the installed one if there is one, else
 * a file dialog object created on first use and kept until the program ends.
 */
#include "ImportFileChooser.h"

#include <QFileDialog>

namespace {

class DialogChooser : public ImportFileChooser
{
public:
    QString chooseFile(QWidget *parent, const QString &folder, const QString &title) override
    {
        return QFileDialog::getOpenFileName(parent, title, folder, QStringLiteral("All (*.*)"));
    }
};

ImportFileChooser *installed = nullptr;

} // namespace

void installImportFileChooser(ImportFileChooser *chooser)
{
    installed = chooser;
}

ImportFileChooser &importFileChooser()
{
    static DialogChooser dialog;
    return installed ? *installed : dialog;
}
