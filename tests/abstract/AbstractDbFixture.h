#pragma once
// A data folder made from the shipped master, opened as the program opens
// it, with the layout, the gateway and the critical-field masks loaded; the
// entry screen, the status panel, the message boxes and the work file
// recorded.

#include "DatabaseDisplay.h"
#include "DatabaseFolder.h"
#include "ScriptedMessages.h"
#include "FakeRooms.h"

#include "Connection.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The completion controls, the grid cells and the project list of a screen.
class RecordingEntry : public FakeEntryScreen
{
public:
    CompletionChoice CompletionControls() override { return choice; }
    void SetCompletionControls(const CompletionChoice &c) override { choice = c; }
    QList<int> SelectedProjectNumbers() override { return selectedProjects; }
    void SetGridCell(int row, int column, const QString &text) override { cells[{row, column}] = text; }
    void SetGridCurrentRow(int row) override { currentRow = row; }
    void SetGridCurrentColumn(int column) override { currentColumn = column; }
    void RefreshGrid() override { ++refreshes; }

    CompletionChoice choice;
    QList<int> selectedProjects;
    QMap<QPair<int, int>, QString> cells;
    int currentRow = -1, currentColumn = -1, refreshes = 0;
};

class RecordingDisplay : public DatabaseDisplay
{
public:
    void setStatus(const QString &text) override { status = text; }
    void showProgress(int percent) override { progress = percent; progressVisible = true; }
    void hideProgress() override { progressVisible = false; }
    QString status;
    int progress = -1;
    bool progressVisible = false;
};

// Counts the deletions of the work file.
class RecordingCommands : public FakeAbstractCommands
{
public:
    void RecoveryFileRtn(int mode) override { workFileCalls << mode; }
    QList<int> workFileCalls;
};

class NoFolderDialog : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &) override { return QString(); }
};

class AbstractDbFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the data folder and loads the layout, as the main window's load does.
    void startUp();
    void shutDown();

    // The layout index of an item number (the test fails when there is none).
    int indexOf(int itemNo) const;
    // A value for every layout field, filling its whole length; dates in
    // display form, text items with a tab and a line break.
    QMap<int, QString> fullAbstract(int seed) const;
    // Puts values into the layout (every other field empty).
    void putIntoLayout(const QMap<int, QString> &values) const;
    // A new abstract ready to be saved: its id reserved as New does.
    void beginNewAbstract();
    // Stores a new abstract with these values and returns its id.
    qint32 storeNewAbstract(const QMap<int, QString> &values);
    // Every column of the abstract's rows in the three tables, as text.
    QMap<QString, QString> storedRow(qint32 id);
    QString storedValue(qint32 id, const QString &table, const QString &column);

    QTemporaryDir root;
    QString programFolder;
    ScriptedMessages messages;
    NoFolderDialog folderDialog;
    RecordingDisplay display;
    RecordingEntry entry;
    RecordingCommands commands;
};
