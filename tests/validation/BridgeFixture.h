#pragma once
// A data folder made from the shipped master and opened as the program
// opens it, the layout and the NAACCR parameters loaded, the real engine
// library and sample metafile of the build, the entry screen's completion
// option, grid and tabs recorded, every message box scripted.

#include "DatabaseDisplay.h"
#include "DatabaseFolder.h"
#include "ScriptedMessages.h"
#include "FakeRooms.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class RecordingScreen : public FakeEntryScreen
{
public:
    CompletionChoice CompletionControls() override { return choice; }
    void SetCompletionOptions(bool complete, bool notComplete) override
    {
        choice.complete = complete;
        choice.notComplete = notComplete;
    }
    void SetGridCell(int row, int column, const QString &text) override { cells[{row, column}] = text; }
    void SetGridCurrentRow(int row) override { currentRow = row; }
    void PrepTxtItem() override { ++selections; }
    void ShowEditsTab(int tab) override { editsTab = tab; }
    CompletionChoice choice;
    QMap<QPair<int, int>, QString> cells;
    int currentRow = -1, selections = 0, editsTab = -1;
};

class RecordingStatus : public DatabaseDisplay
{
public:
    void setStatus(const QString &text) override { statuses << text; }
    void showProgress(int percent) override { progress << percent; }
    void hideProgress() override { progressHidden = true; }
    QStringList statuses;
    QList<int> progress;
    bool progressHidden = false;
};

class NoFolderQuestion : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &) override { return QString(); }
};

class BridgeFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The engine started on the sample metafile as the main window's load starts it.
    void startEngine();
    QString metafilePath() const;
    int indexOf(int itemNo) const;
    // A valid breast-cancer abstract in the layout (every other field empty),
    // with changes by item number; dates in the display form.
    void putAbstract(const QMap<int, QString> &changes = {}) const;
    // Project 1 assigned to the open abstract, with these items critical for it.
    void assignProject(const QList<int> &criticalItems);
    // The engine record's columns of a layout field.
    QString recordColumns(int fieldIndex) const;
    // Edit names of the message list, in order.
    QStringList messageEditNames() const;
    QStringList shownTexts() const;

    QTemporaryDir root;
    ScriptedMessages messages;
    NoFolderQuestion folderQuestion;
    RecordingStatus status;
    RecordingScreen screen;
};
