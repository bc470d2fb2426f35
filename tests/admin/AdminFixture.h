#pragma once
// An abstracts database of its own for every test, holding USERS and
// ADMINPASS as the master creates them, opened as RegistryConnection; the
// message boxes scripted and the program-wide state reset.

#include "Connection.h"
#include "ScriptedMessages.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class AdminFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a USERS row holding the password in its stored form, or in plain.
    void addUser(const QString &id, const QString &name, const QString &password, bool plain = false);
    QString storedPassword(const QString &id);
    QStringList shownTexts() const;

    QTemporaryDir root;
    ScriptedMessages messages;
};
