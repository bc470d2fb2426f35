/*
 * Sets up a small database with just the two password tables, created from the master's own schema
 * files, for tests that need no layout or data folder. Each SetUp resets the program state first
 * and then opens a new file as RegistryConnection, which the windows and the helpers share.
 */
#include "AdminFixture.h"

#include "ProgramState.h"
#include "StoredPassword.h"
#include "NewDatabase.h"

#include <QFile>

namespace {

void runSchema(db::Connection &c, const QString &table)
{
    QFile file(QStringLiteral(TAVRIN_SOURCE_DIR "/data/master/schema/tavrin-%1.sql").arg(table));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << table.toStdString();
    c.Execute(QString::fromUtf8(file.readAll()));
}

} // namespace

void AdminFixture::SetUp()
{
    ResetProgramState();
    static int files = 0; // a test that closed the databases may set up again
    const QString path = root.filePath(QStringLiteral("TAVRIN%1.MDB").arg(++files));
    RegistryConnection = OpenNewDatabase(path);
    runSchema(RegistryConnection, QStringLiteral("USERS"));
    runSchema(RegistryConnection, QStringLiteral("ADMINPASS"));
}

void AdminFixture::TearDown()
{
    // A test may have closed the connection itself, so it is closed here only if it is still open.
    if (!RegistryConnection.isNull() && RegistryConnection.isOpen())
        RegistryConnection.Close();
    ResetProgramState();
}

void AdminFixture::addUser(const QString &id, const QString &name, const QString &password, bool plain)
{
    // With plain set, the password goes in as typed, which lets a test start from a row that was
    // never hashed.
    RegistryConnection.Execute(QStringLiteral("INSERT INTO USERS (USERID, NAME, PASSWORD) VALUES (?, ?, ?)"),
                               {id, name, plain ? password : HashPassword(password)});
}

QString AdminFixture::storedPassword(const QString &id)
{
    return RegistryConnection.scalar(QStringLiteral("SELECT PASSWORD FROM USERS WHERE USERID = ?"), {id}).toString();
}

QStringList AdminFixture::shownTexts() const
{
    QStringList texts;
    for (const auto &shown : messages.shown())
        texts << shown.text;
    return texts;
}
