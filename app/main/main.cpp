#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    if (!Main())
        return 0; // another copy runs and has been brought to the front
    return app.exec();
}
