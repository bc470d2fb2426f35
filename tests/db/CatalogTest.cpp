/*
 * Runs the schema helpers against real database files in a temporary folder, from name lookup and
 * table changes to copying, compaction and the replacement of a whole file. The fixture tests
 * start from the five-row Patients table open on `conn`, and those that compact or replace files
 * close `conn` before they do so. Several tests first let a helper read the old state, then change
 * the file by another route and ask again, so the order of their steps is what gives them meaning.
 */
#include "Catalog.h"
#include "DbFixture.h"
#include "Recordset.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>
#include <utility>

using namespace db;

class CatalogTest : public DbFixture
{
protected:
    // The base must run first: makePatients works through `conn`, which DbFixture::SetUp opens.
    void SetUp() override
    {
        DbFixture::SetUp();
        makePatients();
    }
};

TEST_F(CatalogTest, NamesAreFoundInAnyCase)
{
    EXPECT_TRUE(tableExists(conn, "PATIENTS"));
    // The answer is the spelling stored in the schema, not the one asked for.
    EXPECT_EQ(findTable(conn, "patients"), "Patients");
    EXPECT_FALSE(tableExists(conn, "Patient"));
    EXPECT_TRUE(columnExists(conn, "patients", "NAME"));
    EXPECT_FALSE(columnExists(conn, "Patients", "Shoe"));
    // A missing table simply has no columns here, whereas a missing index makes indexColumns
    // throw.
    EXPECT_FALSE(columnExists(conn, "NoTable", "Name"));
    const QList<ColumnInfo> cols = columns(conn, "Patients");
    ASSERT_EQ(cols.size(), 5);
    EXPECT_EQ(cols[1].definedSize, 25);
    EXPECT_TRUE(cols[0].primaryKey);
    // The order counts: Name, then Age, as the index was created.
    EXPECT_EQ(indexColumns(conn, "Patients", "byname"), QStringList({"Name", "Age"}));
    EXPECT_THROW(indexColumns(conn, "Patients", "NoIndex"), DbError);
}

TEST(QuoteIdentTest, NamesAreQuotedWithTheirQuotesDoubled)
{
    // The outer pair is added after the doubling, so a lone quote becomes four: two for itself and
    // two around it. An empty name still gets its pair.
    const QList<QPair<QString, QString>> cases = {
        {"Code", "\"Code\""}, {"Case Notes", "\"Case Notes\""}, {"", "\"\""},
        {"a\"b", "\"a\"\"b\""}, {"\"", "\"\"\"\""}, {QString::fromUtf8("Año"), QString::fromUtf8("\"Año\"")}};
    for (const auto &c : cases)
        EXPECT_EQ(quoteIdent(c.first), c.second) << c.first.toStdString();
}

TEST_F(CatalogTest, CreateAlterRenameDrop)
{
    // The table name goes in bare, even with a space in it, but the column definition is SQL text,
    // so the caller quotes the column name.
    createTable(conn, "New Table", {quoteIdent("Code") + " VARCHAR(5) COLLATE NOCASE"});
    addColumn(conn, "new table", quoteIdent("Label") + " VARCHAR(40)");
    EXPECT_TRUE(columnExists(conn, "New Table", "label"));
    renameTable(conn, "NEW TABLE", "Renamed");
    EXPECT_TRUE(tableExists(conn, "Renamed"));
    EXPECT_FALSE(tableExists(conn, "New Table"));
    dropTable(conn, "renamed");
    EXPECT_FALSE(tableExists(conn, "Renamed"));
    EXPECT_THROW(dropTable(conn, "Renamed"), DbError);
}

TEST_F(CatalogTest, CopyTableBetweenFilesKeepsColumnsIndexesAndRows)
{
    const QString otherPath = dir.filePath("OTHER.MDB");
    createDatabase(otherPath);
    Connection other = Connection::create();
    other.Open(otherPath);
    // The source is given as a path and is opened beside `conn`, which still has it open. The last
    // argument decides whether the rows come along or just the layout.
    copyTable(other, path, "PATIENTS", "Patients", true);
    copyTable(other, path, "Patients", "EmptyPatients", false);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM Patients").toInt(), 5);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM EmptyPatients").toInt(), 0);
    EXPECT_EQ(columns(other, "Patients")[1].declaredType, "VARCHAR(25)");
    EXPECT_EQ(indexColumns(other, "Patients", "ByName"), QStringList({"Name", "Age"}));
    // The stored name is 'Jones', so 'JONES' finds it only if NOCASE was copied with the column.
    EXPECT_EQ(other.scalar("SELECT count(*) FROM Patients WHERE Name = 'JONES'").toInt(), 1)
        << "the collation travels with the table";
    EXPECT_THROW(copyTable(other, path, "Patients", "Patients", true), DbError) << "an existing table is kept";
    EXPECT_THROW(copyTable(other, path, "Nowhere", "Nowhere", true), DbError);
    // The failed copy must not leave an empty table behind.
    EXPECT_FALSE(tableExists(other, "Nowhere"));
}

TEST_F(CatalogTest, CopyFromAnAttachedDatabaseTakesPartInTheCallersTransaction)
{
    const QString otherPath = dir.filePath("OTHER.MDB");
    createDatabase(otherPath);
    Connection other = Connection::create();
    other.Open(otherPath);
    attachDatabase(other, path, "source");
    {
        // Leaving the block without a commit rolls back, and since SQLite's CREATE TABLE is
        // transactional, the copied table goes with its rows.
        Transaction tx(other);
        copyAttachedTable(other, "source", "patients", "Patients", true);
        EXPECT_EQ(other.scalar("SELECT count(*) FROM Patients").toInt(), 5);
    } // rolled back
    EXPECT_FALSE(tableExists(other, "Patients"));
    Transaction tx(other);
    copyAttachedTable(other, "source", "Patients", "Copied", true);
    tx.commit();
    // Detached only after the commit, because SQLite refuses to detach a database that an open
    // transaction is using.
    detachDatabase(other, "source");
    EXPECT_EQ(other.scalar("SELECT count(*) FROM Copied").toInt(), 5);
    // ByName arrives as Copied_ByName under the new table name, while the copy that kept the name
    // Patients in the test above also kept ByName.
    EXPECT_EQ(indexColumns(other, "Copied", "Copied_ByName"), QStringList({"Name", "Age"}));
    EXPECT_THROW(attachDatabase(other, dir.filePath("NONE.MDB"), "none"), DbError);
}

TEST_F(CatalogTest, CompactionKeepsEveryRowAndAFailureKeepsTheFile)
{
    // Ages run from 0 to 199. Deleting the even ones leaves 100 bulk rows, so 105 with the first
    // five, and the odd ages 1 to 199 add up to 10000. The long notes leave free space for the
    // compaction to reclaim.
    for (int i = 0; i < 200; ++i)
        exec("INSERT INTO Patients (Name, Age, Note) VALUES (?, ?, ?)", {"Bulk", i, QString(500, 'n')});
    exec("DELETE FROM Patients WHERE Name = 'Bulk' AND Age % 2 = 0");
    conn.Close();
    compactDatabase(path);
    conn.Open();
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM Patients").toInt(), 105);
    EXPECT_EQ(conn.scalar("SELECT sum(Age) FROM Patients WHERE Name = 'Bulk'").toInt(), 10000);
    conn.Close();

    const QString junk = dir.filePath("JUNK.MDB");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Filled with one letter, the file lacks the header SQLite looks for, so the compaction must
    // fail.
    f.write(QByteArray(4096, 'j'));
    f.close();
    EXPECT_THROW(compactDatabase(junk), DbError);
    QFile again(junk);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray(4096, 'j')) << "a failed compaction leaves the file untouched";
}

TEST_F(CatalogTest, FilesAreFoundWithoutRegardToCase)
{
    EXPECT_EQ(findFileNoCase(dir.path(), "test.mdb"), path);
    // With no match, the path comes back with the name as it was asked for.
    EXPECT_EQ(findFileNoCase(dir.path(), "Absent.mdb"), dir.filePath("Absent.mdb"));
}

// Table names and columns are remembered per schema version: a change made
// through another connection to the same file is seen at once.
TEST_F(CatalogTest, SchemaChangesOfAnotherConnectionAreSeen)
{
    // These two questions come before the change so that the old answers are already remembered;
    // without them the later checks would prove nothing.
    EXPECT_FALSE(tableExists(conn, "Later"));
    EXPECT_FALSE(columnExists(conn, "Patients", "Added"));
    Connection other = Connection::create();
    other.Open(path);
    other.Execute("CREATE TABLE Later (A INTEGER)");
    other.Execute("ALTER TABLE Patients ADD COLUMN Added VARCHAR(7)");
    EXPECT_TRUE(tableExists(conn, "later"));
    EXPECT_TRUE(columnExists(conn, "Patients", "ADDED"));
    Recordset rs;
    rs.Open("SELECT * FROM Patients", conn, adOpenStatic, adLockOptimistic);
    EXPECT_EQ(rs.Fields("Added").DefinedSize(), 7);
}

TEST_F(CatalogTest, AnotherFileBehindTheSameNameIsReadAfresh)
{
    // Two files whose schemas differ but carry the same schema version.
    const QString a = dir.filePath("A.MDB"), b = dir.filePath("B.MDB");
    // Both files go through the same steps and differ just in the column name, which is what
    // leaves their schema versions equal.
    for (const auto &[file, column] : {std::pair{a, QString("Old")}, std::pair{b, QString("New")}}) {
        createDatabase(file);
        Connection c = Connection::create();
        c.Open(file);
        c.Execute("CREATE TABLE Settings (" + quoteIdent(column) + " BIT)");
    }
    Connection c = Connection::create();
    c.Open(a);
    EXPECT_TRUE(columnExists(c, "Settings", "Old"));
    Recordset rs;
    // The condition matches no row, but the record set still carries the table's fields.
    rs.Open("SELECT * FROM Settings WHERE 1 = 2", c, adOpenStatic, adLockReadOnly);
    EXPECT_TRUE(rs.HasField("Old"));
    c.Close();
    // QFile::copy does not overwrite, so the old file has to go first.
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(QFile::copy(b, a));
    // Same connection, same path and same schema version as before: what was remembered of the
    // first file must still not be used.
    c.Open(a);
    EXPECT_FALSE(columnExists(c, "Settings", "Old"));
    EXPECT_TRUE(columnExists(c, "Settings", "New"));
    Recordset again;
    again.Open("SELECT * FROM Settings WHERE 1 = 2", c, adOpenStatic, adLockReadOnly);
    EXPECT_TRUE(again.HasField("New"));
}

// Journals left beside a database name (the file removed or replaced by
// hand) belong to no file: a new file put in its place is never read
// through them, whether the name was free or held an old file.
TEST_F(CatalogTest, JournalsLeftBesideANameAreSetAsideNotAppliedToTheNewFile)
{
    conn.Close();
    // A write-ahead log of another database, its frames not yet written back.
    const QString other = dir.filePath("OTHER.MDB");
    createDatabase(other);
    Connection writer = Connection::create();
    writer.Open(other);
    writer.Execute("CREATE TABLE Foreign_ (Value TEXT)");
    for (int i = 0; i < 50; ++i)
        writer.Execute("INSERT INTO Foreign_ VALUES (?)", {QString(300, 'f')});
    // Read while the writer is open, because SQLite writes the log back and removes both files
    // when the last connection closes.
    QByteArray wal, shm;
    for (auto [suffix, bytes] : {std::pair{"-wal", &wal}, std::pair{"-shm", &shm}}) {
        QFile f(other + suffix);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << suffix;
        *bytes = f.readAll();
    }
    writer.Close();
    ASSERT_GT(wal.size(), 0);

    for (const bool oldFileThere : {false, true}) {
        SCOPED_TRACE(oldFileThere ? "an old file under the name" : "the name free");
        const QString target = dir.filePath(oldFileThere ? "OLD.MDB" : "GONE.MDB");
        // Gives the target an old database of its own, so the second round replaces a file instead
        // of filling a free name.
        if (oldFileThere)
            compactDatabaseInto(other, target);
        for (auto [suffix, bytes] : {std::pair{"-wal", &wal}, std::pair{"-shm", &shm}}) {
            QFile f(target + suffix);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*bytes);
        }
        EXPECT_FALSE(fileInUse(target)) << "journals lying beside a name are no lock";
        const QString fresh = dir.filePath("FRESH.MDB");
        compactDatabaseInto(path, fresh);
        // The new file is moved, not copied, which also frees the name FRESH.MDB for the next
        // round.
        replaceDatabaseFile(fresh, target);
        EXPECT_FALSE(QFile::exists(fresh));
        for (const char *suffix : {"-wal", "-shm"}) {
            EXPECT_FALSE(QFile::exists(target + suffix)) << suffix;
            EXPECT_TRUE(QFile::exists(target + suffix + ".orphan")) << suffix << ": set aside, not deleted";
        }
        Connection c = Connection::create();
        c.Open(target);
        EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_TRUE(tableNames(c).contains("Patients"));
        EXPECT_FALSE(tableNames(c).contains("Foreign_")) << "the other database's log was not applied";
        EXPECT_EQ(c.scalar("SELECT count(*) FROM Patients").toInt(), 5);
        c.Close();
    }
}

// Only another program's lock makes a file "in use": then it is not replaced.
TEST_F(CatalogTest, AFileAnotherProgramHoldsOpenIsInUseAndKept)
{
    conn.Close();
    EXPECT_FALSE(fileInUse(path));
    // The holder must be a process of its own, since POSIX file locks do not conflict within one
    // process.
    QProcess holder;
    holder.start(DATABASE_HOLDER, {path});
    ASSERT_TRUE(holder.waitForStarted());
    // The holder prints "ready" only once its read has begun, so from here on the lock is surely
    // held.
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine().trimmed(), "ready");

    EXPECT_TRUE(fileInUse(path));
    const QString fresh = dir.filePath("FRESH.MDB");
    createDatabase(fresh);
    EXPECT_THROW(replaceDatabaseFile(fresh, path), std::runtime_error);
    EXPECT_TRUE(QFile::exists(fresh)) << "the new file stays beside";

    // End of input ends the holder's loop; it then closes the file and exits with 0.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_FALSE(fileInUse(path));
    conn.Open();
    // The refused file was an empty database, so had it been put in place, there would be no
    // Patients table to count.
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM Patients").toInt(), 5) << "the file in use was kept";
}
