// CopyTableMapped: the rows of an old table moved into the master's
// structure through the field map.
#include "DatabaseMigration.h"
#include "MlStringModule.h"
#include "ScriptedMessages.h"

#include "Catalog.h"
#include "NewDatabase.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One migration: statements that shape the two databases, the result expected of CopyTableMapped,
// and a query whose rows prove what arrived in the master. An empty check means that no rows are
// compared, as in the cases that fail.
struct Case {
    const char *name;
    QString child;               // the table migrated
    QStringList masterSchema;    // statements on the master before the move
    QStringList oldSchema;       // statements on the old database before the move
    bool result;
    QString check;               // a query on the master after the move ...
    QString expected;            // ... and its rows, "a|b;c|d"
    int messages = 0;            // message 1557 shown
};

// Flattens a result into one line so that a case can state its rows as plain text: two rows of two
// cells become "a|b;c|d", a Null cell becomes "null" and no rows give an empty text. A query that
// fails returns its own SQL, which then shows up in the failed comparison.
QString rowsText(db::Connection &c, const QString &sql)
{
    QSqlQuery q(c.database());
    if (!q.exec(sql))
        return "error: " + sql;
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QString("null") : q.value(i).toString());
        rows << cells.join('|');
    }
    return rows.join(';');
}

} // namespace

TEST(MigrationTest, RowsMoveThroughTheFieldMap)
{
    // This test has no fixture, so the text table is set up here, before TextByNumber is asked for
    // message 1557.
    InitTextTable();
    // A tblChild row reads: parent table, parent field, child table, child field, format. In the
    // Extra case the ids 1, 2, 3 of Abstracts_3 meet the ids 1 and 3 of Extra, so two rows arrive
    // and that counts as success. With id 2 deleted from Abstracts_2, two of the three rows of
    // Abstracts survive the join, and the move reports failure with a message. A table the master
    // lacks fails without one.
    const QList<Case> cases = {
        {"by name, without map rows", "Abstracts",
         {"CREATE TABLE Abstracts (AbsRefID INTEGER, A TEXT, B TEXT)"}, {}, true,
         "SELECT AbsRefID, A, B FROM Abstracts ORDER BY 1", "1|a1|b1;2|a2|b2;3|a3|b3"},
        {"a column the old table lacks keeps the master's default and is added to the old table", "Abstracts",
         {"CREATE TABLE Abstracts (AbsRefID INTEGER, A TEXT, Fresh VARCHAR(5) DEFAULT 'new')"}, {}, true,
         "SELECT AbsRefID, A, Fresh FROM Abstracts ORDER BY 1", "1|a1|new;2|a2|new;3|a3|new"},
        {"the third probe: the old column under the parent's name in the child's table", "Abstracts",
         {"CREATE TABLE Abstracts (AbsRefID INTEGER, Renamed TEXT)",
          "INSERT INTO tblChild VALUES ('Abstracts_2', 'B', 'Abstracts', 'Renamed', NULL)"},
         {}, true, "SELECT AbsRefID, Renamed FROM Abstracts ORDER BY 1", "1|b1;2|b2;3|b3"},
        {"an empty old table empties the master's", "Abstracts",
         {"CREATE TABLE Abstracts (AbsRefID INTEGER, A TEXT)", "INSERT INTO Abstracts VALUES (99, 'seed')"},
         {"DELETE FROM Abstracts"}, true, "SELECT COUNT(*) FROM Abstracts", "0"},
        {"a table outside the abstracts fed from Abstracts_3 joins it on the abstract id", "Extra",
         {"CREATE TABLE Extra (AbsRefID INTEGER, Z TEXT, Ycopy TEXT)",
          "INSERT INTO tblChild VALUES ('Abstracts_3', 'Y', 'Extra', 'Ycopy', NULL)"},
         {}, true, "SELECT AbsRefID, Z, Ycopy FROM Extra ORDER BY 1", "1|z1|y1;3|z3|y3"},
        {"two parents: the three tables are joined", "Abstracts",
         {"CREATE TABLE Abstracts (AbsRefID INTEGER, A TEXT, FromX TEXT, FromY TEXT)",
          "INSERT INTO tblChild VALUES ('Abstracts_2', 'X', 'Abstracts', 'FromX', NULL)",
          "INSERT INTO tblChild VALUES ('Abstracts_3', 'Y', 'Abstracts', 'FromY', NULL)"},
         {}, true, "SELECT AbsRefID, A, FromX, FromY FROM Abstracts ORDER BY 1", "1|a1|x1|y1;2|a2|x2|y2;3|a3|x3|y3"},
        {"rows lost in the join: the count differs", "Abstracts",
         {"CREATE TABLE Abstracts (AbsRefID INTEGER, FromX TEXT)",
          "INSERT INTO tblChild VALUES ('Abstracts_2', 'X', 'Abstracts', 'FromX', NULL)"},
         {"DELETE FROM Abstracts_2 WHERE AbsRefID = 2"}, false, "", "", 1},
        {"the master lacks the table", "Abstracts", {}, {}, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder and two new databases, so no rows or added columns carry
        // over to the next.
        QTemporaryDir dir;
        const QString masterPath = dir.filePath("tempmaster.mdb"), oldPath = dir.filePath("OLD.MDB");
        db::Connection master = OpenNewDatabase(masterPath), work = OpenNewDatabase(oldPath);
        // NOCASE makes SQLite compare the table and field names of the map without regard to ASCII
        // case.
        master.Execute("CREATE TABLE tblChild (ptable_name TEXT COLLATE NOCASE, pfield_name TEXT COLLATE NOCASE, "
                       "ctable_name TEXT COLLATE NOCASE, cfield_name TEXT COLLATE NOCASE, format TEXT)");
        for (const QString &statement : c.masterSchema)
            master.Execute(statement);
        // The same old data for each case. The case's own statements run after it, so they can
        // delete from tables that are already filled.
        for (const char *statement :
             {"CREATE TABLE Abstracts (AbsRefID INTEGER, A TEXT, B TEXT)",
              "INSERT INTO Abstracts VALUES (1, 'a1', 'b1'), (2, 'a2', 'b2'), (3, 'a3', 'b3')",
              "CREATE TABLE Abstracts_2 (AbsRefID INTEGER, X TEXT)",
              "INSERT INTO Abstracts_2 VALUES (1, 'x1'), (2, 'x2'), (3, 'x3')",
              "CREATE TABLE Abstracts_3 (AbsRefID INTEGER, Y TEXT)",
              "INSERT INTO Abstracts_3 VALUES (1, 'y1'), (2, 'y2'), (3, 'y3')",
              "CREATE TABLE Extra (AbsRefID INTEGER, Z TEXT)", "INSERT INTO Extra VALUES (1, 'z1'), (3, 'z3')"})
            work.Execute(statement);
        for (const QString &statement : c.oldSchema)
            work.Execute(statement);
        // Attaching the master's file lets statements on the old database's connection reach both
        // databases.
        db::attachDatabase(work, masterPath, MasterSchema);
        ScriptedMessages messages;
        db::Transaction tx(work);
        EXPECT_EQ(CopyTableMapped(master, c.child, work, c.child), c.result);
        // Committed whatever the result was. The check below reads through the master's own
        // connection, which sees the moved rows only once they are committed.
        tx.commit();
        EXPECT_EQ(messages.shown().size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages.shown()[0].text, TextByNumber(1557));
        }
        if (!c.check.isEmpty()) {
            EXPECT_EQ(rowsText(master, c.check), c.expected);
        }
        // The case is picked by the start of its name, so this text and the name in the list have
        // to stay in step.
        if (QString(c.name).startsWith("a column the old table lacks")) {
            EXPECT_TRUE(db::columnExists(work, "Abstracts", "Fresh"));
        }
        // Comes after the commit, because SQLite does not detach a database that an open
        // transaction is using.
        db::detachDatabase(work, MasterSchema);
        work.Close();
        master.Close();
    }
}
