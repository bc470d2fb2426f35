// A program that starts the way Tavrin does, for the two-process tests:
//   instance_probe <folder> minimized|normal|nowindow
// It runs the single-instance step against <folder>. A copy that must end
// prints "ended" and exits with 0. One that goes on prints "running" and the
// application title, shows a main window frmTavrin as asked and then
// answers "state" on its standard input with the window's state, until its
// input closes.

#include "MlStringModule.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLatin1(argv[2]);

    TextLanguage = 1033;
    InitTextTable();
    if (!ClaimSingleInstance(folder)) {
        say(QStringLiteral("ended"));
        return 0;
    }

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmTavrin"));
    if (mode == QLatin1String("minimized"))
        window.showMinimized();
    else if (mode == QLatin1String("normal"))
        window.show();
    say(QStringLiteral("running title=") + QGuiApplication::applicationDisplayName());

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        if (QByteArray(buffer, int(n)).contains("state")) {
            const QString state = !window.isVisible() ? QStringLiteral("none")
                                  : window.isMinimized() ? QStringLiteral("minimized")
                                                         : QStringLiteral("normal");
            say(QStringLiteral("window=") + state);
        }
    });
    return app.exec();
}
