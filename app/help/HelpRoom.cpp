#include "HelpRoom.h"

#include "HelpContexts.h"
#include "HelpKey.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QStandardPaths>

namespace {
// The collection (the engine's registry and search index) is kept in the
// user's cache folder: the program's own folder may be read-only.
QString collectionFor(const QString &helpFile)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    // One collection per help file as built: a collection made for another
    // copy or an earlier build of the file is never reused half-indexed.
    const QFileInfo file(helpFile);
    const QByteArray identity = (file.absoluteFilePath() + QLatin1Char('|')
                                 + QString::number(file.lastModified().toMSecsSinceEpoch())).toUtf8();
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(12));
    return QDir(folder).filePath(file.completeBaseName() + QLatin1Char('-') + tag + ".qhc");
}

// Registers the help file in the collection, replacing an older registration
// of the same help from another place or build.
bool registerHelp(QHelpEngine &engine, const QString &helpFile)
{
    const QString name = QHelpEngineCore::namespaceName(helpFile);
    if (name.isEmpty())
        return false;
    const QString registered = engine.documentationFileName(name);
    if (!registered.isEmpty()
        && QFileInfo(registered).canonicalFilePath() == QFileInfo(helpFile).canonicalFilePath())
        return true;
    if (!registered.isEmpty())
        engine.unregisterDocumentation(name);
    return engine.registerDocumentation(helpFile);
}

QString currentHelpFile()
{
    if (!HelpFile.isEmpty())
        return HelpFile;
    return QDir(AppPath).filePath(LanguageID == 1034 ? "HLHELP/tavrin-es.qch"
                                                     : "HLHELP/tavrin-en.qch");
}
} // namespace

HelpDesk::~HelpDesk() { delete m_window; }

HelpWindow *HelpDesk::openWindow()
{
    const QString file = currentHelpFile();
    if (m_window && m_file == file)
        return m_window;
    delete m_window;
    if (!QFileInfo(file).isFile()) {
        MsgBox(TextByNumber(2070) + " " + QDir::toNativeSeparators(file), MsgStyle::Exclamation,
               ProgramTitle());
        return nullptr;
    }
    auto *engine = new QHelpEngine(collectionFor(file));
    engine->setReadOnly(false); // it registers the help file and keeps the search index
    if (!engine->setupData() || !registerHelp(*engine, file)) {
        delete engine;
        MsgBox(TextByNumber(2075) + " " + QDir::toNativeSeparators(file), MsgStyle::Exclamation,
               ProgramTitle());
        return nullptr;
    }
    m_window = new HelpWindow(engine);
    m_file = file;
    // Gone before the application object: the engine's search threads and
    // the widgets must not outlive it.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                     [window = m_window] { delete window.data(); });
    return m_window;
}

void HelpDesk::ShowHelp(int command)
{
    HelpWindow *window = openWindow();
    if (!window)
        return;
    switch (command) {
    case 1:
        window->ShowContents();
        break;
    case 3:
        window->ShowSearch();
        break;
    default:
        window->ShowContext(help_context::Default);
        break;
    }
}

void HelpDesk::ShowHelpContext(int contextId)
{
    HelpWindow *window = openWindow();
    if (window && !window->ShowContext(contextId))
        window->ShowContext(help_context::Default);
}

void InstallHelp()
{
    static HelpDesk desk;
    subsystems::install(&desk);
    InstallHelpKey();
}
