// Creation of a database from the master copy's tblControl.
#include "ShellDbFixture.h"

#include "DataFiles.h"
#include "DatabaseCatalog.h"
#include "DatabaseCreation.h"
#include "DatabaseSetup.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"

#include "Catalog.h"

#include <QFile>
#include <functional>

// Runs CreateDatabaseFromMaster in a data folder where the three databases already exist, steering
// each test through the tblControl rows of the open master copy. Results are read from the files
// in mdbs, from the messages the fixture catches and from the status texts and progress kept by
// display. SetUp clears the messages last, so a test sees only those of its own calls.
class CreationTest : public ShellDbFixture
{
protected:
    void SetUp() override
    {
        ShellDbFixture::SetUp();
        SetupDatabases(); // the three databases exist; the master copy is open
        messages.clear();
    }
    // Uses a connection of its own and closes it before returning, so the file is not held when
    // the test goes on to look at the folder.
    QStringList tablesOf(const QString &file)
    {
        db::Connection c = openFile(file);
        const QStringList tables = db::tableNames(c);
        c.Close();
        return tables;
    }
};

TEST_F(CreationTest, CopiesTheRowsSpelledCopyWhateverTheirParameter)
{
    // The database name matches in either case ('Extra', 'EXTRA') and the last column, 'N' or 'Y',
    // makes no difference, but the action has to be COPY in capitals. Of these four rows, two lead
    // to a copied table.
    TempMasterConnection.Execute("INSERT INTO tblControl VALUES ('Extra', 'Preferences', 'COPY', 'N'), "
                                 "('EXTRA', 'ABSBASEID', 'COPY', 'Y'), ('Extra', 'DBOption', 'copy', 'Y'), "
                                 "('Extra', 'Database_Version', 'RENAME', 'Old_Version')");
    // Raised beforehand, so that finding it false afterwards proves the creation cleared it.
    CompactFlag = true;
    CreateDatabaseFromMaster("Extra");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(CompactFlag) << "a fresh database needs no compaction";
    const QStringList tables = tablesOf(QDir(mdbs).filePath("Extra.mdb"));
    EXPECT_TRUE(tables.contains("Preferences"));
    EXPECT_TRUE(tables.contains("ABSBASEID"));
    EXPECT_FALSE(tables.contains("DBOption")) << "an action not spelled COPY is passed over";
    EXPECT_FALSE(tables.contains("Database_Version"));
    EXPECT_EQ(display.progress.last(), 100);
    EXPECT_GE(display.statuses.indexOf(TextByNumber(1515) + " Extra.MDB"), 0);
    for (const QString left : {"Copy of Extra.mdb", "Extra.mdb.building"})
        EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath(left))) << left.toStdString();
}

TEST_F(CreationTest, ADatabaseWithoutCopyRowsIsCreatedEmpty)
{
    CreateDatabaseFromMaster("Nothing");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(mdbs).filePath("Nothing.mdb")));
    EXPECT_TRUE(tablesOf(QDir(mdbs).filePath("Nothing.mdb")).isEmpty());
}

TEST_F(CreationTest, FailuresShowTheMessageEndTheProgramAndLeaveTheFolderAsItWas)
{
    struct Case {
        const char *name;
        QString shortName;
        std::function<void()> breakIt;
    };
    // The third case inserts into the table the second one dropped. That works because a failed
    // creation leaves the master copy closed, and the loop then calls SetupDatabases again.
    const QList<Case> cases = {
        {"the database exists already", "Tavrin", [] {}},
        {"the master copy lacks tblControl", "Extra", [] { TempMasterConnection.Execute("DROP TABLE tblControl"); }},
        {"a listed table is missing from the master", "Extra",
         [] { TempMasterConnection.Execute("INSERT INTO tblControl VALUES ('Extra', 'NoSuchTable', 'COPY', 'Y')"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!TempMasterConnection.isOpen())
            SetupDatabases();
        messages.clear();
        c.breakIt();
        // Taken after breakIt, so that the comparison covers the creation alone.
        QMap<QString, QByteArray> before = snapshot(mdbs);
        try {
            CreateDatabaseFromMaster(c.shortName);
            FAIL() << "a failed creation must end the program";
        } catch (const ProgramEnd &) {
        }
        ASSERT_EQ(messages.shown().size(), 1);
        const auto &shown = messages.shown()[0];
        // The text has four lines: the database name, a fixed line, the description of the error
        // and a closing line.
        const QStringList lines = shown.text.split('\n');
        ASSERT_EQ(lines.size(), 4) << shown.text.toStdString();
        EXPECT_EQ(lines[0], TextByNumber(1519) + " " + c.shortName);
        EXPECT_EQ(lines[1], TextByNumber(1520));
        EXPECT_TRUE(lines[2].startsWith(TextByNumber(1521)));
        EXPECT_GT(lines[2].size(), TextByNumber(1521).size()) << "the description is shown";
        EXPECT_TRUE(lines[3].startsWith(TextByNumber(1522)));
        EXPECT_EQ(shown.icon(), MsgStyle::Critical);
        EXPECT_EQ(shown.title, "Hollin");
        EXPECT_FALSE(TempMasterConnection.isOpen());
        QMap<QString, QByteArray> after = snapshot(mdbs);
        // The master copy was open at the first snapshot and is closed at the second, so its files
        // are left out of both. keys() returns a separate list, which makes removing entries
        // inside the loop possible.
        for (auto *files : {&before, &after})
            for (const QString &file : files->keys())
                if (file.startsWith("tempmaster.mdb"))
                    files->remove(file);
        EXPECT_EQ(after, before);
    }
}
