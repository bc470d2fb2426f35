// The journal a database keeps by the kind of volume it lies on: WAL on a
// local disk, a rollback journal on a network volume (WAL's shared-memory
// index cannot be shared between hosts). The volume kind comes from the seam.
#include "Catalog.h"
#include "Connection.h"
#include "JournalMode.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

struct VolumeCase {
    const char *name;
    bool network;
    const char *mode;     // what SQLite reports
    bool sharedMemory;    // -wal and -shm beside the open database
};

const VolumeCase volumes[] = {
    {"local disk", false, "wal", true},
    {"network volume", true, "delete", false},
};

class JournalModeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { setNetworkVolumeProbe({}); }
    void onNetwork(bool network)
    {
        setNetworkVolumeProbe([network](const QString &) { return network; });
    }
    QString mode(Connection &c) { return c.scalar("PRAGMA journal_mode").toString().toLower(); }
    // A new database holding one patient, open.
    Connection withPatient(const QString &path, const QString &name)
    {
        createDatabase(path);
        Connection c = Connection::create();
        c.Open(path);
        c.Execute("CREATE TABLE Patients (Name TEXT)");
        c.Execute("INSERT INTO Patients VALUES (?)", {name});
        return c;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(JournalModeTest, EachVolumeKindKeepsItsJournalFromCreationOnAndWritesWork)
{
    for (const VolumeCase &v : volumes) {
        SCOPED_TRACE(v.name);
        onNetwork(v.network);
        const QString path = dir.filePath(QStringLiteral("%1.MDB").arg(v.network ? "NET" : "LOCAL"));
        createDatabase(path);
        Connection writer = Connection::create();
        writer.Open(path);
        EXPECT_EQ(mode(writer), v.mode);
        writer.Execute("CREATE TABLE Patients (Name TEXT)");
        {
            Transaction t(writer);
            writer.Execute("INSERT INTO Patients VALUES ('Smith')");
            // A rollback journal exists only while a transaction writes.
            EXPECT_EQ(QFile::exists(path + "-journal"), v.network);
            t.commit();
        }
        EXPECT_EQ(QFile::exists(path + "-wal"), v.sharedMemory);
        EXPECT_EQ(QFile::exists(path + "-shm"), v.sharedMemory);

        // A second program on the same folder sees the write and waits for
        // the writer's lock the same way in both modes.
        Connection reader = Connection::create();
        reader.Open(path);
        EXPECT_EQ(mode(reader), v.mode);
        EXPECT_EQ(reader.scalar("SELECT count(*) FROM Patients").toInt(), 1);
        writer.Close();
        reader.Close();
    }
}

TEST_F(JournalModeTest, ADatabaseMovedFromALocalDiskToANetworkVolumeLeavesWal)
{
    onNetwork(false);
    const QString path = dir.filePath("TAVRIN.MDB");
    {
        Connection local = withPatient(path, "Jones");
        EXPECT_EQ(mode(local), "wal");
    }
    onNetwork(true);
    Connection c = Connection::create();
    c.Open(path);
    EXPECT_EQ(mode(c), "delete");
    EXPECT_EQ(c.scalar("SELECT Name FROM Patients").toString(), "Jones") << "the log's rows were kept";
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    EXPECT_FALSE(QFile::exists(path + "-shm"));
}

TEST_F(JournalModeTest, ANetworkOpenWhileAnotherProgramKeepsItInWalIsRefusedByName)
{
    onNetwork(false);
    const QString path = dir.filePath("TAVRIN.MDB");
    Connection walHolder = withPatient(path, "Brown");

    onNetwork(true);
    Connection c = Connection::create();
    try {
        c.Open(path);
        FAIL() << "opened a network database that another program keeps in WAL";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbError::InUse);
        EXPECT_TRUE(e.description().contains("TAVRIN.MDB")) << e.description().toStdString();
    }
    EXPECT_EQ(c.State(), 0);
    EXPECT_EQ(walHolder.scalar("SELECT Name FROM Patients").toString(), "Brown") << "the holder goes on";
}
