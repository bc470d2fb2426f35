#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    if (const std::optional<int> ended = Main())
        return *ended; // another copy runs, or a start-up step ended the program
    return app.exec();
}
