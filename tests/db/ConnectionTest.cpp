/*
 * Checks how a connection opens, reopens, nests transactions, binds values and reports errors,
 * each time on the fixture's own file. Failures are caught as DbError, and the tests look at the
 * file named in the text or at the error number, then at the state left behind.
 */
#include "DbFixture.h"
#include "Recordset.h"

#include <QFile>

using namespace db;

class ConnectionTest : public DbFixture {};

TEST_F(ConnectionTest, OpeningAMissingOrForeignFileNamesTheFile)
{
    Connection c = Connection::create();
    try {
        c.Open(dir.filePath("NOPE.MDB"));
        FAIL() << "opened a missing file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.description().contains("NOPE.MDB"));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("NOPE.MDB"))) << "a missing database must not be created";

    QFile junk(dir.filePath("JUNK.MDB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    try {
        // The same connection is tried again after its first failure; neither attempt may leave it
        // open.
        c.Open(dir.filePath("JUNK.MDB"));
        FAIL() << "opened a file that is no database";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.description().contains("JUNK.MDB"));
    }
    EXPECT_EQ(c.State(), 0);
}

TEST_F(ConnectionTest, ReopensWithTheConnectionStringItCarries)
{
    conn.Close();
    EXPECT_EQ(conn.State(), 0);
    // Open without an argument uses the string given in SetUp, while filePath gives just the
    // file's path out of it.
    conn.Open();
    EXPECT_EQ(conn.State(), 1);
    EXPECT_EQ(conn.filePath(), path);
}

TEST_F(ConnectionTest, NestedTransactionsRollBackOnlyTheirOwnWork)
{
    makePatients();
    auto count = [&] { return conn.scalar("SELECT count(*) FROM Patients").toInt(); };
    // BeginTrans returns the level it has reached. The count goes from 5 to 4 at level 1 and to 0
    // at level 2, then back to 4 and 5 as each level is rolled back.
    EXPECT_EQ(conn.BeginTrans(), 1);
    exec("DELETE FROM Patients WHERE Name = 'Jones'");
    EXPECT_EQ(conn.BeginTrans(), 2);
    exec("DELETE FROM Patients");
    EXPECT_EQ(count(), 0);
    conn.RollbackTrans();
    EXPECT_EQ(count(), 4) << "the inner rollback keeps the outer level's work";
    conn.RollbackTrans();
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(conn.transactionLevel(), 0);
}

TEST_F(ConnectionTest, AFailedTransactionLeavesTheDatabaseAsItWas)
{
    makePatients();
    try {
        // Declared inside the try block, so it is destroyed, and the update rolled back, before
        // the handler runs.
        Transaction tx(conn);
        exec("UPDATE Patients SET Age = 1");
        exec("INSERT INTO NoSuchTable VALUES (1)");
        tx.commit();
        FAIL() << "the bad statement did not fail";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.description().contains("NoSuchTable"));
    }
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM Patients WHERE Age = 1").toInt(), 0);
    EXPECT_EQ(conn.transactionLevel(), 0);
}

TEST_F(ConnectionTest, ValuesAreBoundNotPasted)
{
    makePatients();
    // Pasted into the statement, this would end the text literal and drop the table.
    const QString hostile = "x'); DROP TABLE Patients; --";
    exec("INSERT INTO Patients (Name, Age, Flag) VALUES (?, ?, ?)", {hostile, 1, true});
    EXPECT_EQ(conn.scalar("SELECT Flag FROM Patients WHERE Name = ?", {hostile}).toInt(), -1)
        << "true is stored as -1";
    EXPECT_EQ(conn.scalar("SELECT Name FROM Patients WHERE Age = 1").toString(), hostile);
    // date() returns the text 2004-01-15, so a row comes back only if the bound date was written
    // in that form.
    EXPECT_EQ(conn.scalar("SELECT 1 WHERE ? = date('2004-01-15')", {QDate(2004, 1, 15)}).toInt(), 1)
        << "dates are written as ISO text";
}

TEST_F(ConnectionTest, AFileHeldByAnotherProgramIsReportedAsInUse)
{
    makePatients();
    // The holder keeps the file locked for itself until it closes.
    exec("PRAGMA locking_mode=EXCLUSIVE");
    // In WAL mode this alone would still let others read; the locking mode set above is what keeps
    // them out.
    exec("BEGIN EXCLUSIVE");
    exec("UPDATE Patients SET Age = Age + 1");
    Connection other = Connection::create();
    try {
        other.Open(path);
        FAIL() << "opened a file that another connection holds exclusively";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbError::InUse) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("TEST.MDB"));
    }
    exec("COMMIT");
}
