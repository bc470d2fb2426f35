#include "ProgramStart.h"
#include "ProgramState.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    const std::optional<int> ended = Main(); // set when another copy runs or a start-up step ended the program
    const int exitCode = ended ? *ended : app.exec();
    // The program-wide objects hold database connections: they go while the
    // application still stands, not among the static destructors after it.
    ResetProgramState();
    return exitCode;
}
