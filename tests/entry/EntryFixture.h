#pragma once
// A data folder of its own for every test, made from the built master
// database as a first start makes it (the shipped display types and
// configuration included), opened, with the version 11 layout loaded into
// CurrentLayout and every message box scripted.

#include "DatabaseDisplay.h"
#include "ScriptedMessages.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

class EntryFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The layout index of a NAACCR item (the test fails when there is none).
    int fieldOf(int itemNumber) const;
    // A display type stored directly: its row and one field row per entry
    // (section, item, protected, invisible, default; Null for no default).
    struct Field {
        QVariant section;
        int item;
        bool isProtected = false;
        bool invisible = false;
        QVariant defaultValue = QVariant();
    };
    void storeDisplayType(int id, const QString &name, const QList<Field> &fields);
    // The text of each box shown, in order.
    QStringList shownTexts() const;

    QTemporaryDir root;
    ScriptedMessages messages;
    DatabaseDisplay quietDisplay; // no wait box, no pointer
};
