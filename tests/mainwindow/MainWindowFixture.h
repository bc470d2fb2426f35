#pragma once
// A program folder of its own for every test (<tmp>/program with MDBS and
// the built MASTER.MDB), message boxes scripted, the program-wide state
// reset, and the main window built and loaded on demand.

#include "ProgramEnd.h"
#include "RecordingSubsystems.h"
#include "ScriptedMessages.h"
#include "frmTavrin.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Records every subsystem call from now on (the fakes of tests/support serve until then).
    RecordingSubsystems &recorder();

    // Builds the main window and runs its load. False when a step ended the
    // program; `ended` then holds why.
    bool load();
    // Runs the load of a first start, then closes the databases as the exit
    // does, so that the data folder holds the three databases.
    void firstStart();
    // Ends a run of the load within one test: the window deleted, the
    // databases closed, the program-wide state reset for the next run.
    void endRun();
    // Acts on the next modal window once it is shown (the act runs inside
    // its event loop); the watch ends with the test.
    void whenModalShown(const std::function<void(QWidget *)> &act);

    // The message boxes shown, as "title|text".
    QStringList shownMessages() const;

    // Runs a statement on a closed database file of the data folder (or its master).
    void execOnFile(const QString &fileName, const QString &sql, const QVariantList &params = {});
    QVariant scalarOnFile(const QString &fileName, const QString &sql, const QVariantList &params = {});

    QTemporaryDir root;
    QString programFolder; // <root>/program
    QString mdbs;          // <root>/program/MDBS
    ScriptedMessages messages;
    QPointer<frmTavrin> window;
    std::optional<ProgramEnd> ended;

private:
    std::unique_ptr<RecordingSubsystems> m_recorder;
    std::unique_ptr<QTimer> m_modalWatch;
};
