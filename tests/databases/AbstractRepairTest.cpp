// The start-up repair of the abstract tables and the id counter.
#include "ScratchDatabase.h"

#include "AbsBaseId.h"
#include "AbstractRepair.h"
#include "ProgramState.h"

#include <QSqlQuery>

#include <set>

// Gives each test three empty abstract tables and a counter table without a row. An abstract is
// complete when its id is in all three tables, and the counter is meant to hold the highest id.
class AbstractRepairTest : public ScratchDatabase
{
protected:
    void SetUp() override
    {
        ScratchDatabase::SetUp();
        ResetProgramState();
        for (int k = 1; k <= 3; ++k)
            exec("CREATE TABLE " + AbstractTableName(k) + " (AbsRefID INTEGER, Note TEXT)");
        exec("CREATE TABLE ABSBASEID (BASEID INTEGER NOT NULL DEFAULT 0)");
        // The repair routines take no connection and work on this global one, so it has to point
        // at the scratch database.
        RegistryConnection = conn;
    }
    void TearDown() override { ResetProgramState(); }
    // ids[k-1] are the ids stored in table k.
    void store(const QList<QList<int>> &ids, QVariant base)
    {
        for (int k = 1; k <= 3; ++k)
            for (int id : ids[k - 1])
                exec("INSERT INTO " + AbstractTableName(k) + " (AbsRefID) VALUES (?)", {id});
        // An invalid base leaves the counter table without a row, which is a different case from a
        // stored 0.
        if (base.isValid())
            exec("INSERT INTO ABSBASEID VALUES (?)", {base});
    }
    std::set<int> idsOf(int k)
    {
        // A set, so the order in which the rows are returned does not matter.
        std::set<int> out;
        QSqlQuery q(conn.database());
        q.exec("SELECT AbsRefID FROM " + AbstractTableName(k));
        while (q.next())
            out.insert(q.value(0).toInt());
        return out;
    }
};

TEST_F(AbstractRepairTest, DeleteZeroIdAbstracts)
{
    struct Case {
        const char *name;
        QList<QList<int>> ids;
        QList<std::set<int>> expected;
    };
    const QList<Case> cases = {
        {"no id 0 anywhere", {{1, 2}, {1, 2}, {1}}, {{1, 2}, {1, 2}, {1}}},
        {"id 0 only in Abstracts_3", {{0, 1}, {0, 1}, {0, 1}}, {{1}, {1}, {1}}},
        {"id 0 in one table", {{1}, {1}, {0, 1}}, {{1}, {1}, {1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up once for the whole test, so each case clears the rows of the one
        // before.
        for (int k = 1; k <= 3; ++k)
            exec("DELETE FROM " + AbstractTableName(k));
        store(c.ids, QVariant());
        DeleteZeroIdAbstracts();
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(idsOf(k), c.expected[k - 1]) << AbstractTableName(k).toStdString();
    }
}

TEST_F(AbstractRepairTest, RepairLastAbstract)
{
    struct Case {
        const char *name;
        QList<QList<int>> ids;
        QVariant base; // invalid: ABSBASEID has no row
        std::set<int> expectedIds; // in Abstracts and Abstracts_2 after the repair
        int expectedBase;
    };
    // With ids 3 and 12 and counter 11, the highest id differs from the counter and 12 is missing
    // from the third table, so 12 is deleted and the counter drops to 3. In the first row the
    // counter already equals 7, so the incomplete abstract 7 is left alone.
    const QList<Case> cases = {
        {"counter equal to the highest id: nothing is read further", {{5, 7}, {5, 7}, {5}}, 7, {5, 7}, 7},
        {"complete highest abstract: only the counter moves", {{10, 12}, {10, 12}, {10, 12}}, 10, {10, 12}, 12},
        {"highest abstract missing from Abstracts_3 is removed", {{3, 12}, {3, 12}, {3}}, 11, {3}, 3},
        {"the only abstract incomplete leaves 0", {{12}, {12}, {}}, 11, {}, 0},
        {"empty tables reset the counter", {{}, {}, {}}, 5, {}, 0},
        {"a fresh database gets its counter row", {{}, {}, {}}, QVariant(), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 1; k <= 3; ++k)
            exec("DELETE FROM " + AbstractTableName(k));
        // store inserts a counter row and never updates one, so an old row would make two.
        exec("DELETE FROM ABSBASEID");
        store(c.ids, c.base);
        RepairLastAbstract();
        EXPECT_EQ(idsOf(1), c.expectedIds);
        EXPECT_EQ(idsOf(2), c.expectedIds);
        // The repair has to leave exactly one row, even when it started with none.
        EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM ABSBASEID").toInt(), 1);
        EXPECT_EQ(ReadBaseId(), c.expectedBase);
    }
}

TEST_F(AbstractRepairTest, CounterRoutines)
{
    EXPECT_EQ(GetMaxAbsRefID(), 0);
    EXPECT_EQ(ReadBaseId(), 0);
    // Reading the counter from an empty table returned 0 and also created the row.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM ABSBASEID").toInt(), 1);
    WriteBaseId(41);
    EXPECT_EQ(ReadBaseId(), 41);
    // Writing changes that row and adds no second one.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM ABSBASEID").toInt(), 1);
    exec("INSERT INTO Abstracts (AbsRefID) VALUES (7), (30), (9)");
    // The highest value counts, not the last one inserted, which is 9.
    EXPECT_EQ(GetMaxAbsRefID(), 30);
}
