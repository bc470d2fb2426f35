#include "FolderWindowQuestion.h"

#include "DatabaseFolder.h"
#include "ProgramState.h"
#include "Subsystems.h"

#include <QDir>
#include <QFileDialog>

namespace {

class FolderWindowQuestion : public DatabaseFolderDialog
{
public:
    // Only while the administration has no folder window.
    QString chooseFolder(const QString &startFolder) override
    {
        return QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Select Folder"), startFolder);
    }
    void askAndTake(const QString &startFolder) override
    {
        // The window opens at the default folder; before any database has
        // named one, at the folder the program would have used.
        if (DefaultDbFolder.isEmpty())
            DefaultDbFolder = QDir::cleanPath(startFolder);
        if (!subsystems::admin().ShowDatabaseFolder())
            DatabaseFolderDialog::askAndTake(startFolder);
    }
};

} // namespace

void InstallFolderWindowQuestion()
{
    static FolderWindowQuestion question;
    installDatabaseFolderDialog(&question);
}
