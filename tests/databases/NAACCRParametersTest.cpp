// The current NAACCR parameters of the control database.
#include "ScratchDatabase.h"

#include "NAACCRParameters.h"
#include "ProgramState.h"

#include "DbError.h"

// Gives each test a scratch database on conn and builds the NAACCRParameters table in it as the
// test needs. LoadNAACCRParameters reads ControlConnection and writes program-wide variables, so
// the program state is reset both before and after a test.
class NAACCRParametersTest : public ScratchDatabase
{
protected:
    void SetUp() override
    {
        ScratchDatabase::SetUp();
        ResetProgramState();
    }
    void TearDown() override { ResetProgramState(); }
    // The two optional columns go at the end of the list, the number before the mark.
    // makeTable(true, false) therefore gives seven columns, which is what an INSERT without column
    // names has to match in count and order.
    void makeTable(bool withNumber, bool withStop)
    {
        exec(QString("CREATE TABLE NAACCRParameters (\"Current\" BIT NOT NULL DEFAULT 0, NAACCRDATAEXCHG VARCHAR(50), "
                     "NAACCRGLOBALVALUES VARCHAR(50), NAACCRVersion VARCHAR(1), NAACCRMETAFILE VARCHAR(50), "
                     "ControlTablename VARCHAR(50)%1%2)")
                 .arg(withNumber ? ", iNAACCRVersion SMALLINT" : "", withStop ? ", StopUpgrade BIT" : ""));
    }
};

TEST_F(NAACCRParametersTest, LoadsTheCurrentRow)
{
    makeTable(true, false);
    // The current row is the second one and is marked -1, so a loader that took the first row, or
    // compared the mark with 1, would not find version 11.
    exec("INSERT INTO NAACCRParameters VALUES (0, 'NAACCR 10', 'GV 10', 'A', 'OLD.RMF', 'NCCR10', 10), "
         "(-1, 'NAACCR 11', 'GV 11', 'B', 'TAVRIN11.RMF', 'NCCR11', 11)");
    ControlConnection = conn;
    LoadNAACCRParameters();
    EXPECT_EQ(ExchangeLayoutName, "NAACCR 11");
    EXPECT_EQ(GlobalValuesLayoutName, "GV 11");
    EXPECT_EQ(NAACCRVersionNo, 11);
    EXPECT_EQ(CurNAACCRVersion, "B");
    EXPECT_EQ(CurMetafile, "TAVRIN11.RMF");
    EXPECT_EQ(CurControlTable, "NCCR11");

    // No current row, or a Null value: the call fails and the variables keep their values.
    exec("UPDATE NAACCRParameters SET NAACCRMETAFILE = NULL WHERE \"Current\" <> 0");
    // The Null is in one column only, yet the whole call has to fail.
    EXPECT_THROW(LoadNAACCRParameters(), db::DbError);
    exec("UPDATE NAACCRParameters SET \"Current\" = 0");
    EXPECT_THROW(LoadNAACCRParameters(), db::DbError);
    // CurMetafile and the version number still come from the first, successful load.
    EXPECT_EQ(CurMetafile, "TAVRIN11.RMF");
    EXPECT_EQ(NAACCRVersionNo, 11);
}

TEST_F(NAACCRParametersTest, VersionOfADatabase)
{
    struct Case {
        const char *name;
        bool table, withNumber;
        QString code;
        QVariant number;
        QString expected;
    };
    // An empty number stands for a table without the iNAACCRVersion column. Where both are given,
    // code A alone would mean "10", so the result "11" shows that the number is preferred.
    const QList<Case> cases = {
        {"no NAACCRParameters", false, false, "", {}, "6"},
        {"the number wins over the code", true, true, "A", 11, "11"},
        {"code A is version 10", true, false, "A", {}, "10"},
        {"another code stands as it is", true, false, "9", {}, "9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DROP TABLE IF EXISTS NAACCRParameters");
        if (c.table) {
            makeTable(c.withNumber, false);
            // The row that is not current carries 'Z', which no case expects, so reading the wrong
            // row would show at once.
            exec("INSERT INTO NAACCRParameters (\"Current\", NAACCRVersion) VALUES (0, 'Z'), (-1, ?)", {c.code});
            if (c.withNumber)
                exec("UPDATE NAACCRParameters SET iNAACCRVersion = ? WHERE \"Current\" <> 0", {c.number});
        }
        EXPECT_EQ(GetNAACCRVersion(conn), c.expected);
    }
}

TEST_F(NAACCRParametersTest, StopUpgradeMark)
{
    struct Case {
        const char *name;
        bool column;
        QStringList rows; // "current,stop"
        bool expected;
    };
    // The mark counts only when there are several rows: "-1,-1" alone gives false, while the same
    // row next to "0,0" gives true. A mark on a row that is not current has no effect.
    const QList<Case> cases = {
        {"a single row never stops", true, {"-1,-1"}, false},
        {"no rows", true, {}, false},
        {"several rows without the column", false, {"-1,", "0,"}, false},
        {"the current row's mark", true, {"0,0", "-1,-1"}, true},
        {"a current row without the mark", true, {"-1,0", "0,-1"}, false},
        {"a Null mark is off", true, {"-1,", "0,-1"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DROP TABLE IF EXISTS NAACCRParameters");
        makeTable(true, c.column);
        for (const QString &row : c.rows) {
            // The empty part after a trailing comma is kept, so "-1," splits into "-1" and an
            // empty text, which is stored as Null below.
            const QStringList v = row.split(',');
            // Without the column the part after the comma is ignored, and the rows matter only by
            // their number and their current mark.
            if (c.column)
                exec("INSERT INTO NAACCRParameters (\"Current\", StopUpgrade) VALUES (?, ?)",
                     {v[0].toInt(), v[1].isEmpty() ? QVariant() : QVariant(v[1].toInt())});
            else
                exec("INSERT INTO NAACCRParameters (\"Current\") VALUES (?)", {v[0].toInt()});
        }
        EXPECT_EQ(ReadStopUpgrade(conn), c.expected);
    }
}
