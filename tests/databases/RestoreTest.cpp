// Restoring the abstracts database from a backup archive.
#include "ShellDbFixture.h"

#include "DataFiles.h"
#include "DatabaseCatalog.h"
#include "DatabaseOpening.h"
#include "DatabaseRestore.h"
#include "DatabaseSetup.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ZipHost.h"

#include <QFile>
#include <zip.h>

class RestoreTest : public ShellDbFixture
{
protected:
    void SetUp() override
    {
        ShellDbFixture::SetUp();
        startUp();
        RegistryConnection.Execute("UPDATE DBOption SET Titlebar = 'current'");
        messages.clear();
    }
    QString tavrin() const { return QDir(mdbs).filePath("Tavrin.mdb"); }
    QString archiveOf(const QString &database)
    {
        const QString archive = QDir(root.path()).filePath("backup.zip");
        ZipHost::createArchive(archive, {{database, "TAVRIN.MDB"}});
        return archive;
    }
    // A backup of the current database with another title bar.
    QString backupWithTitle(const QString &title)
    {
        const QString copy = QDir(root.path()).filePath("TAVRIN.MDB");
        CompactDatabaseInto(RegistryDbFile, copy);
        execOnFile(copy, "UPDATE DBOption SET Titlebar = ?", {title});
        return archiveOf(copy);
    }
    QString titlebar() { return RegistryConnection.scalar("SELECT Titlebar FROM DBOption").toString(); }
    void expectFolderKept(const QMap<QString, QByteArray> &before)
    {
        QMap<QString, QByteArray> after = snapshot(mdbs);
        QMap<QString, QByteArray> was = before;
        for (auto *files : {&was, &after})
            for (const QString &file : files->keys())
                if (file.startsWith("tempmaster.mdb") || file.startsWith("Tavrin.mdb-"))
                    files->remove(file);
        EXPECT_EQ(after.keys(), was.keys());
        EXPECT_EQ(after.value("Tavrin.mdb"), was.value("Tavrin.mdb")) << "the current database is untouched";
    }
};

TEST_F(RestoreTest, AGoodArchiveTakesThePlaceOfTheCurrentDatabaseWhichIsKept)
{
    RestoreZipFile = backupWithTitle("from the backup");
    EXPECT_EQ(NextKeptRestoreName(), "Tavrin.001");
    RestoreDatabase(NextKeptRestoreName());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(RegistryConnection.isOpen());
    EXPECT_EQ(titlebar(), "from the backup");
    db::Connection kept = openFile(QDir(mdbs).filePath("Tavrin.001"));
    EXPECT_EQ(kept.scalar("SELECT Titlebar FROM DBOption").toString(), "current");
    kept.Close();
    EXPECT_EQ(NextKeptRestoreName(), "Tavrin.002");
    EXPECT_FALSE(QFileInfo::exists(QDir(mdbs).filePath("restore.tmp")));
}

TEST_F(RestoreTest, ABadArchiveEndsTheProgramWithTheCurrentDatabaseInPlace)
{
    struct Case {
        const char *name;
        std::function<QString()> archive;
        int firstText; // 1564: extraction; 1566: after it
    };
    const QString outside = QDir(root.path()).filePath("escape.mdb");
    const QList<Case> cases = {
        {"an entry that leaves the data folder",
         [&] {
             const QString path = QDir(root.path()).filePath("evil.zip");
             ZipHost::createArchive(path, {{RegistryDbFile, "TAVRIN.MDB"}, {RegistryDbFile, "../../escape.mdb"}});
             return path;
         },
         1564},
        {"a damaged archive",
         [&] {
             const QString path = QDir(root.path()).filePath("junk.zip");
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray("PK not really an archive ").repeated(100));
             return path;
         },
         1564},
        {"an archive whose TAVRIN.MDB is no database",
         [&] {
             const QString junk = QDir(root.path()).filePath("JUNK.MDB");
             QFile f(junk);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray("not a database ").repeated(300));
             f.close();
             return archiveOf(junk);
         },
         1566},
        {"an archive without TAVRIN.MDB",
         [&] {
             const QString path = QDir(root.path()).filePath("other.zip");
             ZipHost::createArchive(path, {{RegistryDbFile, "OTHER.MDB"}});
             return path;
         },
         1566},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        RestoreZipFile = c.archive();
        RegistryConnection.Close(); // its journal folded into the file, as the restore does first
        const QMap<QString, QByteArray> before = snapshot(mdbs);
        EXPECT_THROW(RestoreDatabase(NextKeptRestoreName()), ProgramEnd);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(c.firstText))) << messages.shown()[0].text.toStdString();
        EXPECT_TRUE(messages.shown()[0].text.endsWith(TextByNumber(1565)));
        EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);
        EXPECT_FALSE(QFile::exists(outside)) << "nothing is written outside the data folder";
        expectFolderKept(before);
        OpenDatabaseFile(RegistryConnection, RegistryDbFile);
        EXPECT_EQ(titlebar(), "current");
    }
}

TEST_F(RestoreTest, AnOlderBackupIsUpgradedOrRefusedByItsNAACCRVersion)
{
    const QString older = QDir(root.path()).filePath("TAVRIN.MDB");
    buildDatabase(older, "upgrade/tavrin-0.9.sql");

    // Another NAACCR version (the backup has none): refused, the current database is back.
    RestoreZipFile = archiveOf(older);
    RestoreDatabase("Tavrin.001");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text,
              "Database not restored! \nNAACCR version does not match current NAACCR version 11.");
    EXPECT_EQ(titlebar(), "current");
    EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("Tavrin.001")));

    // The master's NAACCR version: upgraded, every abstract kept.
    messages.clear();
    execOnFile(older, "CREATE TABLE NAACCRParameters (\"Current\" BIT, iNAACCRVersion INTEGER, NAACCRVersion TEXT)");
    execOnFile(older, "INSERT INTO NAACCRParameters VALUES (-1, 11, 'B')");
    RestoreZipFile = archiveOf(older);
    RestoreDatabase("Tavrin.001");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Abstracts").toInt(), 3);
    EXPECT_TRUE(QFile::exists(QDir(mdbs).filePath("Tavrin.001")));
}
