/*
 * Prepares the program-wide state for two kinds of lookup test. The small fixture opens three new
 * databases for each test, which then adds its own tables and rows; addSortColumn has to run
 * before sortRow. The shipped-data fixture starts the program's data folder once per suite, so
 * what a test changes in those databases stays for the tests after it. Both install their recorder
 * as the entry screen and remove it in TearDown, before the recorder is destroyed.
 */
#include "LookupFixture.h"

#include "DataFolderStart.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "LookupsRoom.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"

#include "Catalog.h"
#include "NewDatabase.h"

#include <QDir>
#include <QFile>

void LookupFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    // The reset comes before the language, connections and table name are set for the test.
    ResetProgramState();
    TextLanguage = 1033;
    for (auto [connection, file] : {std::pair{&ControlConnection, "control.mdb"}, std::pair{&CatvalsConnection, "catvals.mdb"},
                                    std::pair{&TempMasterConnection, "tempmaster.mdb"}}) {
        QFile::remove(QDir(root.path()).filePath(file));
        *connection = OpenNewDatabase(QDir(root.path()).filePath(file));
    }
    CurControlTable = QStringLiteral("NAACCRLayout11");
    ControlConnection.Execute("CREATE TABLE NAACCRLayout11 (NAACCR_Item_No SMALLINT, Prompting VARCHAR(1) COLLATE NOCASE, "
                              "PromptingValue VARCHAR(100))");
    TempMasterConnection.Execute("CREATE TABLE tblControl (database_name VARCHAR(20) COLLATE NOCASE, "
                                 "table_name VARCHAR(64) COLLATE NOCASE, action VARCHAR(10), parameter VARCHAR(64))");
    subsystems::install(&entry);
}

void LookupFixture::TearDown()
{
    // The cast tells the compiler which overload of install a null pointer is meant for.
    subsystems::install(static_cast<EntryScreen *>(nullptr));
    // SetUp may have stopped halfway, so a connection can still be null or closed here.
    for (db::Connection *c : {&ControlConnection, &CatvalsConnection, &TempMasterConnection})
        if (!c->isNull() && c->isOpen())
            c->Close();
    TextLanguage = 1033;
    ResetProgramState();
}

void LookupFixture::makeTable(const QString &name, const QList<QPair<QVariant, QVariant>> &rows, const QString &labelColumn)
{
    // Table and column names cannot be bound as parameters, so they are quoted; the row values
    // below are bound.
    CatvalsConnection.Execute(QStringLiteral("CREATE TABLE %1 (value VARCHAR(30) COLLATE NOCASE, %2 VARCHAR(255))")
                                  .arg(db::quoteIdent(name), db::quoteIdent(labelColumn)));
    CatvalsConnection.BeginTrans();
    for (const auto &row : rows)
        CatvalsConnection.Execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(db::quoteIdent(name)),
                                  {row.first, row.second});
    CatvalsConnection.CommitTrans();
}

void LookupFixture::promptField(int itemNo, const QVariant &table, const QString &prompting)
{
    // The columns take the prompting mark before the table name, the reverse of this method's
    // arguments.
    ControlConnection.Execute("INSERT INTO NAACCRLayout11 VALUES (?, ?, ?)", {itemNo, prompting, table});
}

void LookupFixture::addSortColumn() { TempMasterConnection.Execute("ALTER TABLE tblControl ADD COLUMN Sort VARCHAR(10)"); }

void LookupFixture::sortRow(const QString &table, const QVariant &sort)
{
    TempMasterConnection.Execute("INSERT INTO tblControl VALUES ('Catvals', ?, 'COPY', 'Y', ?)", {table, sort});
}

QTemporaryDir *ShippedDataFixture::root = nullptr;

void ShippedDataFixture::SetUpTestSuite()
{
    root = new QTemporaryDir;
    ResetProgramState();
    InitTextTable();
    StartDataFolder(InstallScratchProgram(root->path()));
    RoomLookups().LoadPromptTables();
}

void ShippedDataFixture::TearDownTestSuite()
{
    EndScratchDataFolder();
    delete root;
    root = nullptr;
}

void ShippedDataFixture::SetUp()
{
    subsystems::install(&entry);
    AbstractOpen = true;
    AppClosing = false;
}

void ShippedDataFixture::TearDown()
{
    // The windows outlive a test, so they are hidden while the recorder is still installed.
    RoomLookups().HideLookupForms();
    subsystems::install(static_cast<EntryScreen *>(nullptr));
    AbstractOpen = false;
    TextLanguage = 1033;
}

void ShippedDataFixture::selectField(int itemNo)
{
    CurFieldIndex = CurrentLayout->IndexByNAACCRItemNo(itemNo);
    // An index below 1 means the layout lacks the item. The assertion leaves this helper alone;
    // the calling test goes on.
    ASSERT_GE(CurFieldIndex, 1) << itemNo;
}
