/*
 * Checks how one row of a Preferences table becomes program settings, using a database opened in a
 * temporary directory. The fixture builds the table anew for each case from the columns that case
 * names, so missing columns, NULLs and an empty table all take the same path. ReadConfigSettings
 * is judged by the optionals it returns, written out as one line of text, and TakeConfigSettings
 * by the global settings it changes.
 */
#include "ConfigSettings.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "NewDatabase.h"

#include <QTemporaryDir>
#include <type_traits>
#include <gtest/gtest.h>

namespace {

// A configuration table as older and newer databases hold it, one row or none.
class ConfigRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("TAVRIN.MDB");
        conn = OpenNewDatabase(path);
    }
    void TearDown() override
    {
        // The record set goes before the connection it was opened on. A test that never called
        // open() has none to close.
        if (row.isOpen())
            row.Close();
        conn.Close();
        ResetProgramState();
    }

    // The table made with these columns, the row (when given) stored, the record set opened on it.
    db::Recordset &open(const QString &columns, const QString &values)
    {
        // The record set of the previous case was opened on Preferences, so it is closed before
        // the table is dropped.
        if (row.isOpen())
            row.Close();
        // The first call in a test finds no such table, hence IF EXISTS.
        conn.Execute("DROP TABLE IF EXISTS Preferences");
        conn.Execute("CREATE TABLE Preferences (ConfigName VARCHAR(50), " + columns + ")");
        if (!values.isEmpty())
            conn.Execute("INSERT INTO Preferences VALUES ('Default', " + values + ")");
        row.Open("SELECT * FROM Preferences", conn, db::adOpenStatic, db::adLockReadOnly);
        return row;
    }

    // Members are destroyed in reverse order, so the directory is removed only after the record
    // set and the connection are gone.
    QTemporaryDir dir;
    db::Connection conn;
    db::Recordset row;
};

// Keeps "not given", "off" and "blank" apart: "-" without a value, 0 for false, and quotes around
// a string, so a blank format shows as ''.
template <typename T>
QString shown(const std::optional<T> &setting)
{
    if (!setting)
        return "-";
    // Chosen at compile time, because the int conversion below would not compile for a QString.
    if constexpr (std::is_same_v<T, QString>)
        return "'" + *setting + "'";
    else
        return QString::number(int(*setting));
}

// The settings in column order; "-" for a setting the row does not give.
QString shown(const ConfigSettings &s)
{
    return QStringList{shown(s.csCalculation), shown(s.autoFillAbstractor), shown(s.autoFillVendor),
                       shown(s.exportAll), shown(s.autoFillAge), shown(s.copyDx), shown(s.changeDtCaseCompleted),
                       shown(s.defaultExportFormat)}
        .join(' ');
}

const QString allColumns = "CSCalculation SMALLINT, AutoFillAbstractor BIT, AutoFillVendor BIT, "
                           "ExportAllAbstracts SMALLINT, AutoFillAge SMALLINT, CopyDx BIT, "
                           "ChangeDtCaseCompleted BIT, DefaultExportFormat VARCHAR(1)";

TEST_F(ConfigRow, EachSettingIsReadAsStoredNullAsOffAndAMissingColumnAsNothing)
{
    // In the older table only the second and fourth settings have a column, so "-1, 1" is expected
    // as "- 1 - 1 - - - -".
    const struct {
        const char *name;
        QString columns, values, expected;
    } cases[] = {
        {"stored", allColumns, "5, -1, 0, 2, 3, -1, 1, 'D'", "5 1 0 2 3 1 1 'D'"},
        {"yes stored as 1 or -1", allColumns, "0, 1, -1, 0, 0, 0, -1, ' d '", "0 1 1 0 0 0 1 ' d '"},
        {"null", allColumns, "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL", "0 0 0 0 0 0 0 'F'"},
        {"blank format kept as stored", allColumns, "1, 0, 0, 1, 0, 0, 0, ''", "1 0 0 1 0 0 0 ''"},
        {"older table", "AutoFillAbstractor BIT, ExportAllAbstracts SMALLINT", "-1, 1", "- 1 - 1 - - - -"},
        {"names in any case", "csCALCULATION SMALLINT, defaultexportformat VARCHAR(1)", "4, 'F'", "4 - - - - - - 'F'"},
        {"no row", allColumns, "", "- - - - - - - -"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(ReadConfigSettings(open(c.columns, c.values))), c.expected);
    }
}

TEST_F(ConfigRow, TakingARowKeepsWhatItsTableLacksButTheExportFormat)
{
    // The starting values differ from off wherever the first table has no column, so a kept 7
    // cannot be mistaken for a reset 0.
    CSCalculationPref = 7;
    AutoFillAbstractorPref = false;
    AutoFillVendorPref = true;
    ExportAllPref = 2;
    AutoFillAgePref = 3;
    CopyDxPref = true;
    ChangeDtCaseCompletedPref = true;
    DefaultExportFormatPref = "D";
    // The NULL belongs to a column that exists, so it takes ExportAllPref from 2 to 0 instead of
    // leaving it alone.
    TakeConfigSettings(open("AutoFillAbstractor BIT, ExportAllAbstracts SMALLINT", "-1, NULL"));
    EXPECT_TRUE(AutoFillAbstractorPref);
    EXPECT_EQ(ExportAllPref, 0);
    EXPECT_EQ(CSCalculationPref, 7);
    EXPECT_TRUE(AutoFillVendorPref);
    EXPECT_EQ(AutoFillAgePref, 3);
    EXPECT_TRUE(CopyDxPref);
    EXPECT_TRUE(ChangeDtCaseCompletedPref);
    EXPECT_EQ(DefaultExportFormatPref, "F") << "a table without the column exports fixed-length";

    TakeConfigSettings(open(allColumns, "2, 0, 0, 1, 1, 0, 0, 'D'"));
    EXPECT_EQ(CSCalculationPref, 2);
    EXPECT_FALSE(AutoFillAbstractorPref);
    EXPECT_FALSE(AutoFillVendorPref);
    EXPECT_EQ(ExportAllPref, 1);
    EXPECT_EQ(AutoFillAgePref, 1);
    EXPECT_FALSE(CopyDxPref);
    EXPECT_FALSE(ChangeDtCaseCompletedPref);
    EXPECT_EQ(DefaultExportFormatPref, "D");
}

} // namespace
