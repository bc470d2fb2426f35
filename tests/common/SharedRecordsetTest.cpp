/*
 * Checks OpenSharedRecordset, which runs a query, leaves the rows in the global SharedRecordset
 * and returns their number. A result of 0 has two meanings that are tested apart: a query without
 * matches leaves an open, empty record set, a failed one leaves it closed. Each test starts with
 * three names in its own database.
 */
#include "QtPrinters.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "SharedRecordset.h"
#include "NewDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SharedQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("TAVRIN.MDB");
        conn = OpenNewDatabase(path);
        // NOCASE lets the lower-case o'neil equal the stored O'NEIL in a comparison with "=".
        conn.Execute("CREATE TABLE ABSTRACTS (ABSREFID INTEGER PRIMARY KEY, NAMEX VARCHAR(40) COLLATE NOCASE)");
        for (const char *name : {"O'NEIL", "SMITH", "SMYTHE"})
            conn.Execute("INSERT INTO ABSTRACTS (NAMEX) VALUES (?)", {QString(name)});
    }
    void TearDown() override { ResetProgramState(); }

    QTemporaryDir dir;
    db::Connection conn;
};

TEST_F(SharedQuery, CountsTheRowsAndLeavesThemOpenOnTheFirst)
{
    EXPECT_EQ(OpenSharedRecordset(conn, "SELECT * FROM ABSTRACTS ORDER BY NAMEX"), 3);
    ASSERT_TRUE(SharedRecordset.isOpen());
    EXPECT_EQ(SharedRecordset.value("NAMEX").toString(), "O'NEIL");

    // The next query replaces the result in the same record set.
    const db::Recordset held = SharedRecordset;
    EXPECT_EQ(OpenSharedRecordset(conn, "SELECT * FROM ABSTRACTS WHERE NAMEX LIKE ?", {"sm%"}), 2);
    // The copy was taken before the second query, so this shows that the record set was reused and
    // not exchanged for another.
    EXPECT_TRUE(held.sameAs(SharedRecordset));
}

TEST_F(SharedQuery, UserValuesAreBoundNeverPasted)
{
    // Pasted into the text, the apostrophe would end the literal early, and the next value would
    // match every row. Bound, each is compared as one plain name.
    EXPECT_EQ(OpenSharedRecordset(conn, "SELECT * FROM ABSTRACTS WHERE NAMEX = ?", {"o'neil"}), 1);
    EXPECT_EQ(OpenSharedRecordset(conn, "SELECT * FROM ABSTRACTS WHERE NAMEX = ?", {"x' OR '1'='1"}), 0);
    EXPECT_TRUE(SharedRecordset.isOpen()) << "a query that finds nothing stays open and empty";
    EXPECT_TRUE(SharedRecordset.EOF_());
}

TEST_F(SharedQuery, FailuresGiveNothing)
{
    // Starts with an open result, so the check below proves that a failing query also drops the
    // earlier rows.
    EXPECT_EQ(OpenSharedRecordset(conn, "SELECT * FROM ABSTRACTS"), 3);
    EXPECT_EQ(OpenSharedRecordset(conn, "SELECT * FROM NOSUCHTABLE"), 0);
    EXPECT_FALSE(SharedRecordset.isOpen());
    EXPECT_EQ(OpenSharedRecordset(conn, "SELEC nonsense"), 0);
    // A connection that was never opened, and below one already closed, count as failures too.
    EXPECT_EQ(OpenSharedRecordset(db::Connection(), "SELECT * FROM ABSTRACTS"), 0);
    conn.Close();
    EXPECT_EQ(OpenSharedRecordset(conn, "SELECT * FROM ABSTRACTS"), 0);
    EXPECT_FALSE(SharedRecordset.isOpen());
}

} // namespace
