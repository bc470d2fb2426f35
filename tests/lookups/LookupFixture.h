#pragma once
// Fixtures of the code-lookup tests: small control, code-value and master
// databases in a folder of the test's own (the program-wide connections point
// at them), a recording entry screen installed, the message boxes scripted.

#include "FakeRooms.h"
#include "QtPrinters.h"
#include "ScriptedMessages.h"

#include "Connection.h"

#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Records what the lookups hand to the entry screen, in order:
// "text:<code>", "ok", "focus".
class RecordingEntry : public FakeEntryScreen
{
public:
    void SetValueText(const QString &text) override
    {
        value = text;
        calls << QStringLiteral("text:") + text;
    }
    void PressFieldOk() override { calls << QStringLiteral("ok"); }
    void FocusValueBox() override { calls << QStringLiteral("focus"); }
    int count(const QString &call) const { return calls.count(call); }
    QString value;
    QStringList calls;
};

class LookupFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A code table (value, label) with rows given as value/label pairs; an
    // invalid QVariant stands for Null.
    void makeTable(const QString &name, const QList<QPair<QVariant, QVariant>> &rows,
                   const QString &labelColumn = QStringLiteral("label"));
    // A prompting field of the control table: item number and PromptingValue.
    void promptField(int itemNo, const QVariant &table, const QString &prompting = QStringLiteral("T"));
    // tblControl of the master copy with its Sort column, and one row.
    void addSortColumn();
    void sortRow(const QString &table, const QVariant &sort);

    QTemporaryDir root;
    ScriptedMessages messages;
    RecordingEntry entry;
};

// The databases of a first start of the program in a folder of the test's
// own (the built master), and the layout the main window's load makes.
class ShippedDataFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // Makes the field of that item current on an open abstract.
    void selectField(int itemNo);

    static QTemporaryDir *root;
    ScriptedMessages messages;
    RecordingEntry entry;
};
