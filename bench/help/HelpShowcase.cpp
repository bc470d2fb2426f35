// Shows the help window with its contents on a help context id, in the
// language given, for looking at it by hand (a screenshot):
//   help_showcase [1033|1034] [context id] [seconds]

#include "FakeRooms.h"
#include "HelpRoom.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    const int language = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1033;
    const int context = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 2830;
    const int seconds = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 30;
    LanguageID = TextLanguage = language;
    AppPath = TAVRIN_APP_DIR;
    InitTextTable();
    InstallHelp();
    subsystems::desktop().ShowHelp(1);
    subsystems::desktop().ShowHelpContext(context);
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
