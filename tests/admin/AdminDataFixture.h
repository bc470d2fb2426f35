#pragma once
// A data folder of its own for every test, made from the built master
// database as a first start makes it and opened, with the version 11 layout
// loaded and the critical-field masks built; the message boxes scripted and
// the entry screen recorded.

#include "DatabaseDisplay.h"
#include "ScriptedMessages.h"
#include "FakeRooms.h"

#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Counts what the administration windows ask of the entry screen.
class RecordingEntryScreen : public FakeEntryScreen
{
public:
    void RefillProjectList() override { calls << QStringLiteral("RefillProjectList"); }
    void HighLightProjects() override { calls << QStringLiteral("HighLightProjects"); }
    void RefillDisplayTypeList() override { calls << QStringLiteral("RefillDisplayTypeList:") + displayListChange(); }
    QStringList calls;

private:
    static QString displayListChange();
};

class AdminDataFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    int fieldOf(int itemNumber) const;
    QStringList shownTexts() const;
    // One scalar of the abstracts database.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    // Makes every later statement of that kind on the table fail (a trigger).
    void failOn(const QString &table, const QString &statement);

    // A display type stored directly: its row and one field row per entry.
    struct Field {
        QVariant section;
        int item;
        bool isProtected = false;
        bool invisible = false;
        QVariant defaultValue = QVariant();
    };
    void storeDisplayType(int id, const QString &name, const QList<Field> &fields);
    QString description(int itemNumber) const;

    static QStringList texts(const QListWidget *list);
    static QList<int> itemData(const QListWidget *list);
    static int selectedRow(const QListWidget *list);

    QTemporaryDir root;
    ScriptedMessages messages;
    DatabaseDisplay quietDisplay;
    RecordingEntryScreen entry;
};
