// The save-as and remove configuration dialogs on the screen, to look at:
//   validation_showcase save|remove [1033|1034] [seconds]
// over a sample data folder holding the shipped configuration and a second one.

#include "ConfigStore.h"
#include "DatabaseOpening.h"
#include "CriticalFields.h"
#include "EngineLibrary.h"
#include "FakeRooms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SampleDataFolder.h"
#include "ValidationRoom.h"
#include "frmDelConfig.h"
#include "frmSaveConfig.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool remove = args.value(1) == QLatin1String("remove");
    const int language = args.value(2, QStringLiteral("1033")).toInt();
    const int seconds = args.value(3, QStringLiteral("8")).toInt();
    InitTextTable();
    QTemporaryDir root;
    OpenSampleDataFolder(root.path(), language);
    LoadCritFieldCheck();
    InstallValidation();
    SetEngineLibraryPath(QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("vetra32")));
    subsystems::validation().InitEdits(QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("Vetra/TAVRIN11.RMF")));
    const QString loaded = CurrentConfig.ConfigName;
    SaveConfig(language == 1034 ? QStringLiteral("Registro central") : QStringLiteral("Central registry"), ConfigForm());
    CurrentConfig.ConfigName = loaded;

    std::unique_ptr<QDialog> dialog;
    if (remove)
        dialog = std::make_unique<frmDelConfig>(nullptr);
    else
        dialog = std::make_unique<frmSaveConfig>(nullptr, loaded);
    dialog->move(40, 40);
    dialog->show();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    dialog.reset();
    CloseDatabases();
    ResetProgramState(); // the connections go while Qt's database layer is still there
    return code;
}
