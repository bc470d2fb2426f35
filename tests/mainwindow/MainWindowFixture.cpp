/*
 * Gives each main window test a fresh program folder and clean program-wide state, and takes both
 * down again. SetUp prepares the state and the folder but no window; a test then calls load(), or
 * firstStart() when it needs the data files of an earlier run. The recorder has to be requested
 * before the load if the load's calls are to be seen. The statement helpers work through
 * short-lived connections of their own, apart from the one the program uses.
 */
#include "MainWindowFixture.h"

#include "Connection.h"
#include "DataFiles.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "ExitSequence.h"
#include "LibraryVersionReaders.h"
#include "LibraryVersions.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "VisualRoutines.h"
#include "ScratchDataFolder.h"

#include <QApplication>
#include <QFile>

void MainWindowFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    ResetProgramState();
    ResetProgramEnding();
    InitTextTable();
    StagingVersionReader = ConversionVersionReader = nullptr;
    // The main window's tests do not load the staging library: its version
    // reads as empty, which no recorded version is checked against.
    StagingVersionReader = [] { return QByteArray(10, '\0'); };
    InstallLibraryVersionReaders();
    programFolder = InstallScratchProgram(root.path());
    ASSERT_FALSE(programFolder.isEmpty());
    mdbs = QDir(programFolder).filePath("MDBS");
    SetProgramFolder(programFolder);
}

void MainWindowFixture::TearDown()
{
    // The watch goes first, as its callback may still refer to the window. The window goes before
    // the databases and the recorder, so it never outlives what it calls.
    m_modalWatch.reset();
    delete window.data();
    // An exception here must not keep the resets below from running, or the state would leak into
    // the next test.
    try {
        CloseDatabases();
    } catch (...) {
    }
    m_recorder.reset();
    SetProgramFolder(QString());
    SetDefaultPointer();
    StagingVersionReader = ConversionVersionReader = nullptr;
    ResetProgramEnding();
    ResetProgramState();
}

RecordingSubsystems &MainWindowFixture::recorder()
{
    // Created on first use and kept until TearDown, so repeated calls return the same object with
    // its calls and answers.
    if (!m_recorder)
        m_recorder = std::make_unique<RecordingSubsystems>();
    return *m_recorder;
}

bool MainWindowFixture::load()
{
    window = new frmTavrin;
    try {
        window->Form_Load();
        return true;
    } catch (const ProgramEnd &end) {
        // The window is kept after an ended load, so a test can still examine it; TearDown or
        // endRun deletes it.
        ended = end;
        return false;
    }
}

void MainWindowFixture::firstStart()
{
    // The reason is read only when the assertion fails, and a false result from load() means that
    // `ended` is set.
    ASSERT_TRUE(load()) << ended->reason.toStdString();
    endRun();
    messages.clear();
}

void MainWindowFixture::endRun()
{
    delete window.data();
    CloseDatabases();
    ResetProgramState();
    ResetProgramEnding();
}

void MainWindowFixture::whenModalShown(const std::function<void(QWidget *)> &act)
{
    m_modalWatch = std::make_unique<QTimer>();
    m_modalWatch->setInterval(5);
    // Polls every 5 ms until a modal window is visible.
    QObject::connect(m_modalWatch.get(), &QTimer::timeout, [this, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the act, which may run events itself; a further timeout would start the
        // act again for the same window.
        m_modalWatch->stop();
        act(modal);
    });
    m_modalWatch->start();
}

QStringList MainWindowFixture::shownMessages() const
{
    QStringList shown;
    for (const auto &m : messages.shown())
        shown << m.title + "|" + m.text;
    return shown;
}

void MainWindowFixture::execOnFile(const QString &fileName, const QString &sql, const QVariantList &params)
{
    db::Connection c = db::Connection::create();
    c.Open(ResolveDataFile(QDir(mdbs).filePath(fileName)));
    c.Execute(sql, params);
    c.Close();
}

QVariant MainWindowFixture::scalarOnFile(const QString &fileName, const QString &sql, const QVariantList &params)
{
    db::Connection c = db::Connection::create();
    c.Open(ResolveDataFile(QDir(mdbs).filePath(fileName)));
    const QVariant value = c.scalar(sql, params);
    c.Close();
    return value;
}
