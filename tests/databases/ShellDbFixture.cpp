/*
 * SetUp resets the program's globals first, then installs a scratch copy of the program and points
 * the folder dialog and display hooks at members of this fixture. Tests then run the program's own
 * start and close through startUp and shutDown, while the file helpers work on connections of
 * their own beside the program's. TearDown must take both hooks out again, because the objects
 * they point at die with the fixture.
 */
#include "ShellDbFixture.h"

#include "Catalog.h"
#include "DatabaseOpening.h"
#include "MasterBuilder.h"
#include "DatabaseSetup.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"

#include <QDirIterator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QFile>

void ShellDbFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    ResetProgramState();
    InitTextTable();
    programFolder = InstallScratchProgram(root.path());
    ASSERT_FALSE(programFolder.isEmpty());
    mdbs = QDir(programFolder).filePath("MDBS");
    SetProgramFolder(programFolder);
    installDatabaseFolderDialog(&folderDialog);
    installDatabaseDisplay(&display);
}

void ShellDbFixture::TearDown()
{
    EndScratchDataFolder();
    installDatabaseDisplay(nullptr);
    installDatabaseFolderDialog(nullptr);
}

QString ShellDbFixture::builtMaster()
{
    return QDir(TAVRIN_APP_DIR).filePath("MDBS/MASTER.MDB");
}

QString ShellDbFixture::makeFolder(const QString &name, bool withMaster)
{
    const QString folder = QDir(root.path()).filePath(name);
    QDir().mkpath(folder);
    if (withMaster)
        QFile::copy(builtMaster(), QDir(folder).filePath("master.mdb"));
    return folder;
}

void ShellDbFixture::startUp()
{
    try {
        SetupDatabases();
        OpenDatabases();
    } catch (const ProgramEnd &end) {
        // The reason is recorded here, then the exception goes on, so the test body stops instead
        // of running against databases that did not open.
        ADD_FAILURE() << "the program ended: " << end.reason.toStdString();
        throw;
    }
}

void ShellDbFixture::shutDown()
{
    CloseDatabases();
}

db::Connection ShellDbFixture::openFile(const QString &path)
{
    db::Connection c = db::Connection::create();
    c.Open(path);
    return c;
}

void ShellDbFixture::execOnFile(const QString &path, const QString &sql, const QVariantList &params)
{
    db::Connection c = openFile(path);
    c.Execute(sql, params);
    c.Close();
}

void ShellDbFixture::buildDatabase(const QString &path, const QString &script)
{
    QFile f(QDir(TAVRIN_TEST_DATA_DIR).filePath(script));
    // A failed ASSERT leaves this method, not the calling test; the database file is created after
    // it, so a missing script leaves no empty database behind.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << script.toStdString();
    db::createDatabase(path);
    db::Connection c = openFile(path);
    for (const QString &statement : MasterBuilder::splitSql(QString::fromUtf8(f.readAll())))
        c.Execute(statement);
    c.Close();
}

QMap<QString, QMap<QString, QString>> ShellDbFixture::rowsOf(db::Connection &c, const QString &table)
{
    QMap<QString, QMap<QString, QString>> rows;
    QSqlQuery q(c.database());
    // A query that fails gives an empty map, just as an empty table does.
    if (!q.exec("SELECT * FROM " + db::quoteIdent(table)))
        return rows;
    while (q.next()) {
        QMap<QString, QString> row;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), q.value(i).isNull() ? QString("<null>") : q.value(i).toString());
        // Rows whose first column has the same text replace one another, so the map's size is the
        // row count only when that column is unique.
        rows.insert(q.value(0).toString(), row);
    }
    return rows;
}

QMap<QString, QByteArray> ShellDbFixture::snapshot(const QString &folder) const
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Keys are relative to the folder, for example "MASTER.MDB" for a file directly in it.
        files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

int ShellDbFixture::statusIndex(int textNumber) const
{
    return display.statuses.indexOf(TextByNumber(textNumber));
}
