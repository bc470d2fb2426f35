/*
 * Checks the way from text files to a database: cells read from CSV, a script split into
 * statements, and a whole build from a schema and a rows folder. The build runs twice on the same
 * output path, first with good rows and then with a faulty one, to show that a failed build leaves
 * the earlier database in place.
 */
#include "Connection.h"
#include "MasterBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(MasterBuilder, CsvCellsKeepNullApartFromEmptyText)
{
    // An unquoted empty cell is Null and a quoted one is empty text. Inside quotes a doubled quote
    // stands for one, and a line break belongs to the cell.
    const auto rows = MasterBuilder::parseCsv("a,b,c\n,\"\",\"x, \"\"y\"\"\"\n1,two words,\"multi\nline\"\n", "t.csv");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1][0].isNull());
    EXPECT_FALSE(rows[1][1].isNull());
    EXPECT_TRUE(rows[1][1].isEmpty());
    EXPECT_EQ(rows[1][2], "x, \"y\"");
    EXPECT_EQ(rows[2][2], "multi\nline");
    EXPECT_THROW(MasterBuilder::parseCsv("a\n\"open\n", "t.csv"), std::runtime_error);
}

TEST(MasterBuilder, SqlIsSplitOutsideQuotesAndComments)
{
    EXPECT_EQ(MasterBuilder::splitSql("CREATE TABLE t (a TEXT DEFAULT ';'); -- note; here\nINSERT INTO t VALUES ('x;y');"),
              QStringList({"CREATE TABLE t (a TEXT DEFAULT ';')", "INSERT INTO t VALUES ('x;y')"}));
}

TEST(MasterBuilder, BuildsTheDatabaseOrNamesTheFaultAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString master = dir.filePath("master");
    write(master + "/schema/common-T.sql", "CREATE TABLE \"My T\" (Code VARCHAR(5) COLLATE NOCASE, N INTEGER);");
    write(master + "/rows/My T.csv", "Code,N\nab,1\n,2\n");
    const QString out = dir.filePath("MDBS/MASTER.MDB");
    MasterBuilder::build(master, out);
    db::Connection c = db::Connection::create();
    c.Open(out);
    EXPECT_EQ(c.scalar("SELECT N FROM \"My T\" WHERE Code = 'AB'").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT N FROM \"My T\" WHERE Code IS NULL").toInt(), 2);
    // Closed so that the next build can replace the file.
    c.Close();

    write(master + "/rows/My T.csv", "Code,N\nab,1\nshort\n");
    try {
        MasterBuilder::build(master, out);
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("My T.csv:3"), std::string::npos) << e.what();
    }
    c.Open(out);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM \"My T\"").toInt(), 2) << "the last good build stays";
}
