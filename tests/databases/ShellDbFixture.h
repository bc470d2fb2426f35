#pragma once
// A program folder of its own for every test: <tmp>/program with MDBS and the
// built MASTER.MDB, the message boxes, the folder dialog and the status
// panel scripted, and the program-wide state reset.

#include "DatabaseDisplay.h"
#include "DatabaseFolder.h"
#include "ScriptedMessages.h"

#include "Connection.h"

#include <QDir>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Records what the database steps show.
class RecordingDisplay : public DatabaseDisplay
{
public:
    void setStatus(const QString &text) override { statuses << text; }
    void showProgress(int percent) override { progress << percent; }
    void showWaitBox(const QString &label) override { waitBoxes << label; waitBoxOpen = true; }
    void closeWaitBox() override { waitBoxOpen = false; }
    QStringList statuses;
    QList<int> progress;
    QStringList waitBoxes;
    bool waitBoxOpen = false;
};

// Answers the folder question from a script; an empty answer is Cancel.
class ScriptedFolderDialog : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &startFolder) override
    {
        ++asked;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    QQueue<QString> answers;
    int asked = 0;
};

class ShellDbFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The built master database of the program.
    static QString builtMaster();
    // A folder under the test's root, created, holding a copy of the master when asked.
    QString makeFolder(const QString &name, bool withMaster);
    // Runs SetupDatabases and OpenDatabases, as the main window's load does.
    void startUp();
    // Closes the databases as the exit does.
    void shutDown();
    // An open connection on a file (closed by the caller or at the end of the test).
    db::Connection openFile(const QString &path);
    // Runs one statement on a closed database file.
    void execOnFile(const QString &path, const QString &sql, const QVariantList &params = {});
    // Makes a database file from an SQL script of tests/data.
    void buildDatabase(const QString &path, const QString &script);
    // Every row of a table, keyed by the text of its first column; each row
    // maps column names to values as text ("<null>" for Null).
    QMap<QString, QMap<QString, QString>> rowsOf(db::Connection &c, const QString &table);
    // The files of a folder with their contents, to see that nothing changed.
    QMap<QString, QByteArray> snapshot(const QString &folder) const;
    // The index of the first status equal to a text, -1 when none.
    int statusIndex(int textNumber) const;

    QTemporaryDir root;
    QString programFolder; // <root>/program
    QString mdbs;          // <root>/program/MDBS
    ScriptedMessages messages;
    ScriptedFolderDialog folderDialog;
    RecordingDisplay display;
};
