/*
 * Checks how a record set behaves over a small Patients table: moving, searching, editing, and
 * opening from text, bound values or a table and condition. The fixture refills the table before
 * each test, so expected names, ages and counts follow from the same starting rows. Most tests
 * open a selection, move to a row, act on it through the record set, then ask the connection with
 * a separate query what was really stored. Tests about other writers open a second connection on
 * the same path. Refused operations are expected to throw DbError, and several tests then look at
 * the state left behind.
 */
#include "DbFixture.h"
#include "Recordset.h"

using namespace db;

// The tests rely on these rows, in PatientID order with their ages: 1 Smith 40, 2 adams 31, 3
// Jones 55, 4 Brown 31, 5 smith 22. Changing a name, an age or the order breaks expectations
// throughout the tests.
class RecordsetTest : public DbFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because makePatients fills the database it prepares.
        DbFixture::SetUp();
        makePatients();
    }
    // The lock defaults to optimistic so that tests can edit straight away. A test of refused
    // writes passes adLockReadOnly itself.
    Recordset open(const QString &sql, int lock = adLockOptimistic)
    {
        Recordset rs;
        rs.Open(sql, conn, adOpenDynamic, lock);
        return rs;
    }
    QStringList names(Recordset rs)
    {
        QStringList out;
        // Starting with MoveFirst makes the list cover the whole selection, wherever the caller
        // had left the current row.
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            out << rs.value("Name").toString();
        return out;
    }
};

TEST_F(RecordsetTest, MovesAndBoundaries)
{
    Recordset rs = open("SELECT * FROM Patients ORDER BY PatientID");
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_FALSE(rs.BOF());
    // Positions count from 1, while the column number given to Fields further down counts from 0.
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    // The first step before row 1 is allowed and sets BOF; only a second one throws. The end
    // behaves the same way with MoveNext.
    EXPECT_THROW(rs.MovePrevious(), DbError);
    rs.MoveLast();
    EXPECT_EQ(rs.value("name").toString(), "smith") << "column names are matched in any case";
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_THROW(rs.value("Name"), DbError) << "no current row after the last";
    EXPECT_THROW(rs.MoveNext(), DbError);
    // The place after the last row counts as position 6, so moving by -3 lands on row 3, Jones.
    rs.Move(-3);
    EXPECT_EQ(rs.Fields(1).Value().toString(), "Jones");

    // A condition that is never true gives an open record set with no rows, where BOF and EOF hold
    // together.
    Recordset empty = open("SELECT * FROM Patients WHERE 1 = 2");
    EXPECT_TRUE(empty.EOF_());
    EXPECT_TRUE(empty.BOF());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_F(RecordsetTest, MissingColumnsAndTablesAreNamed)
{
    Recordset rs = open("SELECT * FROM Patients");
    try {
        rs.Fields("Shoe");
        // FAIL returns from the test, so a lookup that does not throw cannot slip past the checks
        // in the catch block.
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbError::ItemNotFound);
        EXPECT_TRUE(e.description().contains("Shoe"));
    }
    // The missing table is named once inside a query and once as a bare table name, and both forms
    // must report it by name.
    for (const QString &source : {QString("SELECT * FROM Nowhere"), QString("Nowhere")}) {
        Recordset bad;
        try {
            bad.Open(source, conn, adOpenStatic, adLockReadOnly);
            FAIL() << source.toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.description().contains("Nowhere")) << e.what();
        }
        EXPECT_EQ(bad.State(), adStateClosed);
    }
}

TEST_F(RecordsetTest, TextComparisonIgnoresCase)
{
    // Both spellings match 'SMITH'. Ordering by PatientID fixes which comes first: Smith is row 1
    // and smith is row 5.
    EXPECT_EQ(names(open("SELECT * FROM Patients WHERE Name = 'SMITH' ORDER BY PatientID")),
              QStringList({"Smith", "smith"}));
}

TEST_F(RecordsetTest, AddNewUpdateAndCancel)
{
    // The selection starts empty, so the count of 1 after Update is the added row alone. It stays
    // in the record set although it does not meet the condition.
    Recordset rs = open("SELECT * FROM Patients WHERE 1 = 2");
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    rs.setValue("Name", "Zed");
    rs.setValue("Age", 70);
    EXPECT_EQ(rs.value("Name").toString(), "Zed") << "a pending value reads back before Update";
    rs.Update();
    EXPECT_EQ(rs.EditMode(), adEditNone);
    EXPECT_EQ(rs.value("PatientID").toInt(), 6) << "the counter is read back";
    EXPECT_EQ(rs.value("Flag").toInt(), 0) << "defaults are read back";
    EXPECT_EQ(rs.RecordCount(), 1);

    // Setting a value on an existing row begins an edit without any call to start one. Cancelling
    // must restore 70 both in the record set and in the table.
    rs.setValue("Age", 71);
    rs.CancelUpdate();
    EXPECT_EQ(rs.value("Age").toInt(), 70);
    EXPECT_EQ(conn.scalar("SELECT Age FROM Patients WHERE PatientID = 6").toInt(), 70);

    rs.AddNew();
    rs.setValue("Name", "Never");
    rs.CancelUpdate();
    EXPECT_EQ(rs.value("Name").toString(), "Zed") << "cancelling an add returns to the row before it";
    // Five starting rows plus Zed make 6; the cancelled row never reached the table.
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM Patients").toInt(), 6);
}

TEST_F(RecordsetTest, MovingOffAnEditedRowSavesIt)
{
    Recordset rs = open("SELECT * FROM Patients ORDER BY PatientID");
    rs.setValue("Age", 41);
    EXPECT_EQ(rs.Fields("Age").OriginalValue().toInt(), 40);
    // There is no Update call here on purpose: the move itself has to write the pending 41.
    rs.MoveNext();
    EXPECT_EQ(conn.scalar("SELECT Age FROM Patients WHERE PatientID = 1").toInt(), 41);
}

TEST_F(RecordsetTest, ReadOnlyAndComputedSelectionsRefuseWrites)
{
    Recordset ro = open("SELECT * FROM Patients", adLockReadOnly);
    EXPECT_THROW(ro.setValue("Age", 1), DbError);
    // This selection and the grouped one use the default optimistic lock, so the refusal comes
    // from the shape of the query and not from the lock.
    Recordset computed = open("SELECT Name, Age + 1 AS Older FROM Patients");
    EXPECT_TRUE(computed.BaseTable().isEmpty());
    EXPECT_THROW(computed.AddNew(), DbError);
    Recordset grouped = open("SELECT Age, count(*) AS n FROM Patients GROUP BY Age");
    EXPECT_THROW(grouped.setValue("Age", 1), DbError);
}

TEST_F(RecordsetTest, DeleteThenMoveNextReachesTheFollowingRow)
{
    Recordset rs = open("SELECT * FROM Patients ORDER BY PatientID");
    rs.MoveNext();
    // Removes row 2, adams. The next move must reach row 3, Jones; stepping on from an already
    // closed gap would land on Brown instead.
    rs.Delete();
    EXPECT_THROW(rs.value("Name"), DbError) << "the deleted row is current until a move";
    rs.MoveNext();
    EXPECT_EQ(rs.value("Name").toString(), "Jones");
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM Patients").toInt(), 4);
}

TEST_F(RecordsetTest, BookmarksReturnToTheirRow)
{
    Recordset rs = open("SELECT * FROM Patients ORDER BY PatientID");
    rs.Move(2);
    const QVariant mark = rs.Bookmark();
    rs.MoveFirst();
    rs.setBookmark(mark);
    EXPECT_EQ(rs.value("Name").toString(), "Jones");
    // A bookmark that matches no row throws instead of leaving the record set on some other row.
    EXPECT_THROW(rs.setBookmark(QVariant(qint64(99999))), DbError);
}

TEST_F(RecordsetTest, FindSearchesFromTheCurrentRow)
{
    // Each search tests the current row first unless told to skip. For "Age = 31" with skip 1 and
    // startRow 1, it begins on adams, who is 31, passes over that row and finds Brown in row 4;
    // with skip 0 it would stay on adams. In the criteria, * stands for any run of characters, _
    // for one character, a doubled quote for a quote, and "= Null" matches an empty field.
    struct Case {
        const char *criteria;
        int skip;
        int direction;
        int startRow; // rows moved from the first before searching
        const char *expected; // name found, or nullptr for not found
    } cases[] = {
        {"Name = 'JONES'", 0, adSearchForward, 0, "Jones"},
        {"Age > 50", 0, adSearchForward, 0, "Jones"},
        {"Age = 31", 1, adSearchForward, 1, "Brown"},
        {"Name LIKE 'sm*'", 0, adSearchForward, 1, "smith"},
        {"Name LIKE 'B_own'", 0, adSearchForward, 0, "Brown"},
        {"Age <= 22", 0, adSearchForward, 0, "smith"},
        {"Age = 31", 0, adSearchBackward, 4, "Brown"},
        {"Name = 'O''Hara'", 0, adSearchForward, 0, nullptr},
        {"Age >= 100", 0, adSearchForward, 0, nullptr},
        {"Note = Null", 0, adSearchForward, 2, "Jones"},
    };
    for (const Case &c : cases) {
        // Opened afresh for each case, so startRow always counts from the first row and not from
        // where the last search ended.
        Recordset rs = open("SELECT * FROM Patients ORDER BY PatientID");
        rs.Move(c.startRow);
        rs.Find(c.criteria, c.skip, c.direction);
        if (c.expected)
            EXPECT_EQ(rs.value("Name").toString(), c.expected) << c.criteria;
        else
            EXPECT_TRUE(rs.EOF_()) << c.criteria;
    }
    Recordset rs = open("SELECT * FROM Patients");
    // An unknown column or unreadable criteria throws, so it cannot be mistaken for a search that
    // found nothing, which ends at EOF.
    EXPECT_THROW(rs.Find("Shoe = 1"), DbError);
    EXPECT_THROW(rs.Find("Name is odd"), DbError);
}

TEST_F(RecordsetTest, SeekOnThePrimaryKeyAndOnANamedIndex)
{
    Recordset rs;
    rs.Open("Patients", conn, adOpenDynamic, adLockPessimistic, adCmdTableDirect);
    rs.setIndex("PrimaryKey");
    rs.Seek(3);
    EXPECT_EQ(rs.value("Name").toString(), "Jones");
    rs.Seek(42);
    EXPECT_TRUE(rs.EOF_());

    // The expected rows follow this index, by name in any case and then by age: adams 31, Brown
    // 31, Jones 55, smith 22, Smith 40. That is why the first match for "SMITH" is aged 22 and the
    // last is aged 40.
    rs.setIndex("ByName");
    struct Case {
        // May hold fewer values than the index has columns: {"Smith"} matches on the name alone,
        // {"Smith", 40} on name and age.
        QVariantList key;
        int option;
        const char *name;
        int age;
    } cases[] = {
        {{"SMITH"}, adSeekFirstEQ, "smith", 22},
        {{"smith"}, adSeekLastEQ, "Smith", 40},
        {{"Smith", 40}, adSeekFirstEQ, "Smith", 40},
        {{"C"}, adSeekAfterEQ, "Jones", 55},
        {{"Jones"}, adSeekAfter, "smith", 22},
        {{"C"}, adSeekBefore, "Brown", 31},
        {{"Brown"}, adSeekBeforeEQ, "Brown", 31},
    };
    for (const Case &c : cases) {
        rs.Seek(c.key, c.option);
        // Must be an ASSERT, because reading a value without a current row throws.
        ASSERT_FALSE(rs.EOF_()) << c.name;
        EXPECT_EQ(rs.value("Name").toString(), c.name);
        EXPECT_EQ(rs.value("Age").toInt(), c.age);
    }
    // Even adams sorts after "A", so nothing lies before it. A backward seek that fails also ends
    // at EOF, and with no current row the write below is refused.
    rs.Seek(QVariantList{"A"}, adSeekBefore);
    EXPECT_TRUE(rs.EOF_());
    EXPECT_THROW(rs.setValue("Age", 1), DbError);
}

TEST_F(RecordsetTest, OpenWithBindsItsValuesAtTheFirstRun)
{
    Recordset rs;
    // The pattern matches Smith and smith, and the age condition leaves only the one aged 40, so
    // both values must be bound and in this order.
    rs.OpenWith("SELECT * FROM Patients WHERE Name LIKE ? AND Age > ?", {"sm%", 30}, conn, adOpenStatic,
                adLockReadOnly);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("Age").toInt(), 40);
    rs.Close();
    // Joined into the text, this value would make the condition true for every row. Bound, it is
    // just a name nobody has.
    rs.OpenWith("SELECT * FROM Patients WHERE Name = ?", {"x' OR '1'='1"}, conn);
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.Close();
    rs.Open("SELECT * FROM Patients", conn); // a later plain open carries no old values
    EXPECT_EQ(rs.RecordCount(), 5);
}

TEST_F(RecordsetTest, AKeptStatementSeesSchemaChangesAndHoldsNoSnapshot)
{
    // One text is used for every run below, so that a statement kept for it would be used again.
    const QString sql = "SELECT * FROM Patients WHERE Age > ?";
    Recordset before;
    before.OpenWith(sql, {30}, conn, adOpenStatic, adLockReadOnly);
    EXPECT_EQ(before.FieldCount(), 5);
    conn.Execute("ALTER TABLE Patients ADD COLUMN Ward VARCHAR(5)");
    Recordset after;
    after.OpenWith(sql, {30}, conn, adOpenStatic, adLockReadOnly);
    EXPECT_EQ(after.FieldCount(), 6) << "the kept statement is prepared again for the new column";
    EXPECT_TRUE(after.HasField("Ward"));

    // Another connection's write is seen by the next run of the same text.
    Connection other = Connection::create();
    other.Open(path);
    other.Execute("INSERT INTO Patients (Name, Age) VALUES ('Late', 90)");
    Recordset again;
    again.OpenWith(sql, {30}, conn, adOpenStatic, adLockReadOnly);
    // Ages over 30 give four rows, and Late, aged 90, makes five.
    EXPECT_EQ(again.RecordCount(), after.RecordCount() + 1);
    // The drop has to go through while the record sets above are still open. Requery must then
    // fail instead of handing back the old rows.
    conn.Execute("DROP TABLE Patients");
    EXPECT_THROW(again.Requery(), DbError);
}

TEST_F(RecordsetTest, AKeyAtTheEndOfTheQueryComparesAsWritten)
{
    exec("CREATE TABLE Codes (Code VARCHAR(5), N INTEGER)");
    exec("INSERT INTO Codes VALUES ('7', 1), ('007', 2), ('8', 7)");
    // Compared as numbers, "Code = 7" would match both '7' and '007' and give 2 rows; compared as
    // text it gives 1. In the last case the closing "N = 2" is only half of an OR, so it must not
    // be taken as the key of the whole query.
    struct Case {
        const char *sql;
        int rows;
    } cases[] = {
        {"SELECT * FROM Codes WHERE Code = 7", 1},    // text column: 7 reads as '7'
        {"SELECT * FROM Codes WHERE N = 7;", 1},
        {"SELECT * FROM Codes WHERE N = -1", 0},
        {"SELECT * FROM Codes WHERE Code = '7' OR N = 2", 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(open(c.sql).RecordCount(), c.rows) << c.sql;
    Recordset rs = open("SELECT * FROM Codes WHERE N = 2");
    EXPECT_EQ(rs.Source(), "SELECT * FROM Codes WHERE N = 2");
    rs.setValue("Code", "x");
    rs.Update();
    EXPECT_EQ(conn.scalar("SELECT Code FROM Codes WHERE N = 2").toString(), "x");
}

// Update writes only the columns whose value changed: a column another
// connection wrote meanwhile keeps that value, also when this record set
// set it to the value it had read.
TEST_F(RecordsetTest, AnUpdateWritesOnlyTheColumnsThatChanged)
{
    Recordset rs;
    rs.OpenRows({"Patients", "PatientID = ?", {1}, QString(), QString()}, conn, adOpenDynamic, adLockOptimistic);
    Connection other = Connection::create();
    other.Open(path);
    // Runs after the record set has read the row and before it saves, so the record set still
    // holds age 40 while the table has 99.
    other.Execute("UPDATE Patients SET Age = 99, Note = 'theirs' WHERE PatientID = 1");
    rs.setValue("Name", "Smyth");
    rs.setValue("Age", rs.value("Age")); // the value it read: unchanged
    rs.Update();
    EXPECT_EQ(conn.scalar("SELECT Name || '/' || Age || '/' || Note FROM Patients WHERE PatientID = 1").toString(),
              "Smyth/99/theirs");
    EXPECT_EQ(rs.value("Age").toInt(), 99) << "the row is read back as stored";
    EXPECT_EQ(rs.value("Note").toString(), "theirs");
}

// A query the program builds is given as table, condition and values: it
// reads as its text, opens later on Open() without any text being read,
// binds its values (a quote in one is only a value), and writes go back to
// its table. A text given afterwards takes its place.
TEST_F(RecordsetTest, AProgramBuiltSourceOpensWithoutReadingText)
{
    exec("CREATE TABLE [Case Notes] (NoteID INTEGER PRIMARY KEY, Body TEXT)");
    exec("INSERT INTO [Case Notes] VALUES (1, 'x'' OR 1=1 --'), (2, 'plain')");
    const RowQuery byAge = RowQuery::of("Patients", "Age = ?", {31}, "Name");
    EXPECT_EQ(byAge.text, "SELECT * FROM Patients WHERE Age = ? ORDER BY Name");
    EXPECT_EQ(RowQuery::of("Case Notes").text, "SELECT * FROM \"Case Notes\"");

    Recordset rs;
    rs.setActiveConnection(conn);
    rs.setSource(byAge);
    EXPECT_EQ(rs.Source(), byAge.text);
    // Neither a text nor a connection is passed, so Open has to use the source and the connection
    // set beforehand.
    rs.Open(QString(), Connection(), adOpenDynamic, adLockOptimistic);
    // Both are aged 31. The order shows that sorting ignores case too, since by character code
    // "Brown" would come before "adams".
    EXPECT_EQ(names(rs), (QStringList{"adams", "Brown"}));
    EXPECT_EQ(rs.BaseTable(), "Patients");
    rs.MoveFirst();
    rs.setValue("Age", 32);
    rs.Update();
    EXPECT_EQ(conn.scalar("SELECT Age FROM Patients WHERE Name = 'adams'").toInt(), 32);
    rs.Close();
    // adams is now 32 and no longer meets the condition.
    rs.Open(QString(), Connection(), adOpenDynamic, adLockOptimistic);
    EXPECT_EQ(names(rs), (QStringList{"Brown"})) << "opened again, the query runs again";
    rs.Close();

    // Taken as part of the SQL, this value would select both notes; as a value it equals the body
    // of note 1 only.
    rs.setSource(RowQuery::of("Case Notes", "Body = ?", {"x' OR 1=1 --"}));
    rs.Open(QString(), Connection(), adOpenDynamic, adLockOptimistic);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("NoteID").toInt(), 1);
    rs.Close();

    rs.setSource("SELECT * FROM Patients WHERE Age = 55");
    rs.Open(QString(), Connection(), adOpenDynamic, adLockOptimistic);
    EXPECT_EQ(names(rs), (QStringList{"Jones"})) << "a text source replaces the built one";
}

// UpdateThenClose writes as Update does (only the changed columns, so a
// value another connection wrote between the read and the save stays) and
// closes the record set; when the write fails nothing is stored and the
// record set stays open with its change pending, as after a failed Update.
TEST_F(RecordsetTest, UpdateThenCloseWritesTheChangesAndClosesOrKeepsThemPending)
{
    Connection other = Connection::create();
    other.Open(path);
    Recordset rs;
    rs.OpenRows({"Patients", "PatientID = ?", {1}, QString(), QString()}, conn, adOpenDynamic, adLockOptimistic);
    other.Execute("UPDATE Patients SET Age = 99, Note = 'theirs' WHERE PatientID = 1");
    rs.setValue("Name", "Smyth");
    rs.setValue("Age", rs.value("Age")); // the value it read: unchanged
    rs.UpdateThenClose();
    EXPECT_EQ(rs.State(), adStateClosed);
    EXPECT_EQ(conn.scalar("SELECT Name || '/' || Age || '/' || Note FROM Patients WHERE PatientID = 1").toString(),
              "Smyth/99/theirs");

    rs.OpenRows({"Patients", "PatientID = ?", {1}, QString(), QString()}, conn, adOpenDynamic, adLockOptimistic);
    // Makes any update of Patients fail inside the database, so the failure comes at the write
    // itself and not from a check made earlier.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON Patients BEGIN SELECT RAISE(ABORT, 'injected'); END");
    rs.setValue("Name", "Jones");
    EXPECT_THROW(rs.UpdateThenClose(), DbError);
    EXPECT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    EXPECT_EQ(rs.value("Name").toString(), "Jones");
    EXPECT_EQ(conn.scalar("SELECT Name FROM Patients WHERE PatientID = 1").toString(), "Smyth");
    exec("DROP TRIGGER refuse");
    // No value is set again: the pending "Jones" from the failed attempt is what gets written once
    // the trigger is gone.
    rs.UpdateThenClose();
    EXPECT_EQ(conn.scalar("SELECT Name FROM Patients WHERE PatientID = 1").toString(), "Jones");
}

// A walk in key order a block at a time sees every row once, in key order,
// across the edges of its blocks, not the rows added behind it and those
// added ahead of it; the
// count and moves back read the whole selection and keep the current row.
TEST_F(RecordsetTest, AKeyBlockWalkSeesEveryRowOnceInKeyOrder)
{
    exec("CREATE TABLE Cases (CaseID INTEGER PRIMARY KEY, Site TEXT)");
    QList<qint64> expected;
    for (qint64 id : {40, 7, 31, 12, 25, 3, 19, 50, 8, 44}) // gaps, inserted out of order
        exec("INSERT INTO Cases VALUES (?, ?)", {id, "C" + QString::number(id)});
    // 1 and 2 are left out because they are added once the walk has passed them; 60 is added ahead
    // of it and must be seen.
    for (qint64 id : {3, 7, 8, 12, 19, 25, 31, 40, 44, 50, 60})
        expected << id;
    // The table starts each round with ten rows. Size 1 puts an edge after every row, 3 leaves a
    // part-filled block, and 10 fits exactly. With 11 and 50 the first block comes back short, yet
    // 60, added later, must still be found, so a short block cannot be taken as the end.
    for (int blockSize : {1, 3, 10, 11, 50}) {
        // Takes out the rows the previous round added, so every block size starts from the same
        // ten.
        exec("DELETE FROM Cases WHERE CaseID IN (1, 2, 60)");
        Recordset rs;
        rs.OpenKeyBlocks({"Cases", "Site LIKE 'C%'", {}, QString(), QString()}, "CaseID", blockSize, conn, adOpenForwardOnly,
                         adLockReadOnly);
        QList<qint64> seen;
        for (; !rs.EOF_(); rs.MoveNext()) {
            EXPECT_TRUE(rs.isStreaming());
            seen << rs.value("CaseID").toLongLong();
            EXPECT_EQ(rs.value("Site").toString(), "C" + QString::number(seen.last()));
            // The fourth row is 12, which puts 1 and 2 behind the walk and 60 ahead of it.
            if (seen.size() == 4) {
                exec("INSERT INTO Cases VALUES (1, 'C1'), (2, 'C2')"); // behind the walk
                exec("INSERT INTO Cases VALUES (60, 'C60')");          // ahead of it
            }
        }
        EXPECT_EQ(seen, expected) << "block size " << blockSize;
    }

    Recordset rs;
    // The last round's additions are still there, so the table has 13 rows. In blocks of 4 the
    // first holds 1, 2, 3, 7 and the second 8, 12, 19, 25; five moves end on 12.
    rs.OpenKeyBlocks({"Cases", QString(), {}, QString(), QString()}, "CaseID", 4, conn, adOpenStatic, adLockOptimistic);
    for (int k = 0; k < 5; ++k) // 1, 2, 3, 7, 8 and on to the second block
        rs.MoveNext();
    EXPECT_EQ(rs.value("CaseID").toInt(), 12);
    // Asking for the count reads the whole selection, which ends the streaming checked on the next
    // line.
    EXPECT_EQ(rs.RecordCount(), 13);
    EXPECT_FALSE(rs.isStreaming());
    EXPECT_EQ(rs.value("CaseID").toInt(), 12) << "the current row stays current";
    rs.MovePrevious();
    EXPECT_EQ(rs.value("CaseID").toInt(), 8);
    // Shows that a row reached by moving back after the full read can still be edited and is
    // written to the right key.
    rs.setValue("Site", "X8");
    rs.Update();
    EXPECT_EQ(conn.scalar("SELECT Site FROM Cases WHERE CaseID = 8").toString(), "X8");
}
