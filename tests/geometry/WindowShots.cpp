// Pictures of every window of the placement table as a window manager
// shows it, for review by eye: run on an X server (Xvfb with openbox),
//   DISPLAY=:N window_shots FOLDER [en|es ...]
// writes FOLDER/<window>-<language>.png, a grab of the whole screen with
// the window on it.
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"
#include "ScriptedMessages.h"
#include "WindowTable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Lets the window manager map and decorate the window.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: window_shots FOLDER [en|es ...]\n");
        return 2;
    }
    const QString folder = args[1];
    QDir().mkpath(folder);
    QStringList languages = args.mid(2);
    if (languages.isEmpty())
        languages = {QStringLiteral("en"), QStringLiteral("es")};
    InitTextTable();
    QTemporaryDir root;
    if (StartScratchDataFolder(root.path()).isEmpty()) {
        std::fprintf(stderr, "the master could not be installed\n");
        return 1;
    }
    PrepareForWindows();
    ScriptedMessages messages;
    for (const QString &language : languages) {
        TextLanguage = LanguageID = language == QLatin1String("es") ? 1034 : 1033;
        for (const WindowCase &c : WindowCases()) {
            const Opened opened = c.open();
            opened.window->show();
            settle(400);
            const QString file = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(c.name, language));
            QGuiApplication::primaryScreen()->grabWindow(0).save(file);
            std::printf("%s %d,%d %dx%d\n", qPrintable(file), opened.window->frameGeometry().x(),
                        opened.window->frameGeometry().y(), opened.window->frameGeometry().width(),
                        opened.window->frameGeometry().height());
            opened.window->hide();
        }
    }
    EndScratchDataFolder();
    return 0;
}
