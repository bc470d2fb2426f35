// Tables and columns by name in any case, and the version readers.
#include "ScratchDatabase.h"

#include "DatabaseCatalog.h"

#include "Catalog.h"
#include "DbError.h"

// The tables are created with mixed-case names, so that lookups in another case prove something.
class CatalogRoutinesTest : public ScratchDatabase
{
protected:
    void SetUp() override
    {
        ScratchDatabase::SetUp();
        exec("CREATE TABLE Database_Version (database_version VARCHAR(10), LANGINDEX SMALLINT)");
        exec("CREATE TABLE Preferences (ConfigName VARCHAR(50), ImportText VARCHAR(12), TVDefault BIT)");
        exec("CREATE TABLE Abstracts (AbsRefID INTEGER)");
    }
};

TEST_F(CatalogRoutinesTest, NamesMatchInAnyCaseAndMissingIsAnAnswer)
{
    struct Case {
        QString column, table;
        bool tableExists, fieldExists;
    };
    // A missing table makes FieldExists answer false rather than fail, so callers need not check
    // the table first.
    const QList<Case> cases = {
        {"LANGINDEX", "DATABASE_VERSION", true, true},
        {"IMPORTTEXT", "preferences", true, true},
        {"importtext", "Preferences", true, true},
        {"Shoe", "Preferences", true, false},
        {"ImportText", "NoSuchTable", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.column + " of " + c.table).toStdString());
        EXPECT_EQ(TableExists(c.table, conn), c.tableExists);
        EXPECT_EQ(FieldExists(c.column, c.table, conn), c.fieldExists);
    }
}

TEST_F(CatalogRoutinesTest, RenameAndCatalogTable)
{
    // Renaming a table that does not exist is silently ignored; the list that follows shows
    // nothing was changed or added.
    RenameTable(conn, "NoSuchTable", "Whatever");
    EXPECT_EQ(db::tableNames(conn), QStringList({"Database_Version", "Preferences", "Abstracts"}));
    RenameTable(conn, "abstracts", "old_Abstracts");
    EXPECT_EQ(db::findTable(conn, "OLD_ABSTRACTS"), "old_Abstracts") << "the new name keeps its case";

    EXPECT_FALSE(GetCatalogTable(conn, "NoSuchTable").has_value());
    const auto prefs = GetCatalogTable(conn, "PREFERENCES");
    // Stops here when there is no value, because the lines below dereference the optional.
    ASSERT_TRUE(prefs.has_value());
    EXPECT_EQ(prefs->name, "Preferences");
    ASSERT_EQ(prefs->columns.size(), 3);
    EXPECT_EQ(prefs->columns[1].name, "ImportText");
    // The size comes from the declared VARCHAR(12).
    EXPECT_EQ(prefs->columns[1].definedSize, 12);
}

TEST_F(CatalogRoutinesTest, DatabaseVersion)
{
    // A version table without a usable value is an error, while a database without the table is a
    // normal answer, "-1". Callers have to handle the two differently.
    EXPECT_THROW(ReadDatabaseVersion(conn), db::DbError) << "a version table without a row";
    exec("INSERT INTO Database_Version VALUES (NULL, 1033)");
    EXPECT_THROW(ReadDatabaseVersion(conn), db::DbError) << "a Null version";
    exec("UPDATE Database_Version SET database_version = '2.15'");
    EXPECT_EQ(ReadDatabaseVersion(conn), "2.15");
    exec("DROP TABLE Database_Version");
    EXPECT_EQ(ReadDatabaseVersion(conn), "-1");
}

TEST_F(CatalogRoutinesTest, CurrentNAACCRVersion)
{
    EXPECT_EQ(ReadCurrentNAACCRVersion(conn), "-1");
    // Current is an SQL keyword, so the column name needs its quotes in each statement.
    exec("CREATE TABLE NAACCRParameters (\"Current\" BIT, NAACCRVersion VARCHAR(1))");
    // The current row is marked by -1, and any value other than 0 counts as set in the updates
    // below.
    exec("INSERT INTO NAACCRParameters VALUES (0, '9'), (-1, 'A')");
    EXPECT_EQ(ReadCurrentNAACCRVersion(conn), "A") << "without iNAACCRVersion: the one-character code";
    exec("ALTER TABLE NAACCRParameters ADD COLUMN iNAACCRVersion SMALLINT");
    // Only the current row gets a number. Its code is still 'A', so the result "10" shows that the
    // numeric column wins once it exists.
    exec("UPDATE NAACCRParameters SET iNAACCRVersion = 10 WHERE \"Current\" <> 0");
    EXPECT_EQ(ReadCurrentNAACCRVersion(conn), "10");
    // With the table present but no row marked, the reader throws instead of returning "-1".
    exec("UPDATE NAACCRParameters SET \"Current\" = 0");
    EXPECT_THROW(ReadCurrentNAACCRVersion(conn), db::DbError) << "no current row";
}
