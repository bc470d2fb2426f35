/*
 * Gives each test a scratch data folder of its own, started as the program would start it, and
 * takes it down afterwards. SetUp clears the global state first, since the start fills it again,
 * and it installs the program folder that startUp then reads. shutDown and startUp also run as a
 * pair in the middle of a test, when restartFromVersion replays an upgrade. The remaining helpers
 * work on what that start left open: the SQL ones on RegistryConnection, the record ones on
 * CurrentLayout.
 */
#include "ExchangeFixture.h"

#include "DataFolderStart.h"
#include "DatabaseCatalog.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "ExportState.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"
#include "modGlobals.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace {

// Answers at once with a null string, so a start that asks for a folder cannot hold up the run
// with a window.
class NoFolderDialog : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &) override { return QString(); }
};
NoFolderDialog folderDialog;

} // namespace

void ExchangeFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    ResetProgramState();
    ResetExportState();
    InitTextTable();
    programFolder = InstallScratchProgram(root.path());
    ASSERT_FALSE(programFolder.isEmpty());
    installDatabaseFolderDialog(&folderDialog);
    startUp();
    CurrentUserID = "ABC";
}

void ExchangeFixture::TearDown()
{
    ResetExportState();
    EndScratchDataFolder([this] { shutDown(); });
    installDatabaseFolderDialog(nullptr);
}

void ExchangeFixture::startUp()
{
    StartDataFolder(programFolder);
}

void ExchangeFixture::shutDown()
{
    // Let go while the databases are still open; CloseDatabases comes after it.
    ExportAbstracts.reset();
    CloseDatabases();
}

void ExchangeFixture::restartFromVersion(const QString &version)
{
    // The old version has to be written before the shutdown, while the connection is open; the
    // next start reads it from the folder.
    RegistryConnection.Execute("UPDATE Database_Version SET database_version = ?", {version});
    shutDown();
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
}

void ExchangeFixture::useLanguage(int language)
{
    LanguageID = language;
    TextLanguage = language;
    // 1034 picks Spanish and any other number US English, while the two globals above take the
    // number as given.
    ConnectionManager->SetLocale(language == 1034 ? hl::iSpanishGeneral : hl::iUSEnglish);
}

// Names, marks and values grow in step: {LastName: KEPT} with id 1 gives (AbsRefID, LastName)
// VALUES (?, ?) bound to 1 and KEPT. Column names go into the statement as text, and AbsRefID must
// not be among them, as it is already there.
void ExchangeFixture::storeAbstract(qint32 id, const QVariantMap &columns)
{
    QStringList names{"AbsRefID"};
    QStringList marks{"?"};
    QVariantList values{id};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        marks << "?";
        values << it.value();
    }
    RegistryConnection.Execute("INSERT INTO Abstracts (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
    RegistryConnection.Execute("INSERT INTO Abstracts_2 (AbsRefID) VALUES (?)", {id});
    RegistryConnection.Execute("INSERT INTO Abstracts_3 (AbsRefID) VALUES (?)", {id});
}

int ExchangeFixture::count(const QString &sql, const QVariantList &values)
{
    return RegistryConnection.scalar(sql, values).toInt();
}

QVariant ExchangeFixture::value(const QString &sql, const QVariantList &values)
{
    return RegistryConnection.scalar(sql, values);
}

QStringList ExchangeFixture::shownTexts() const
{
    QStringList texts;
    for (const auto &shown : messages.shown())
        texts << shown.text;
    return texts;
}

QByteArray ExchangeFixture::blankRecord(char type) const
{
    const int length = type == 'C' ? 2644 : type == 'I' ? 1946 : 6694;
    QByteArray record(length, ' ');
    record[0] = type;
    put(record, 50, CurNAACCRVersion.toLatin1());
    return record;
}

// The value is cut or padded to the full width of its field, so a shorter one leaves nothing of
// the earlier content behind.
void ExchangeFixture::put(QByteArray &record, int itemNo, const QByteArray &value) const
{
    const int i = CurrentLayout->IndexByNAACCRItemNo(itemNo);
    EXPECT_GT(i, 0) << "item " << itemNo;
    const int start = CurrentLayout->FieldStart(i);
    const int length = CurrentLayout->FieldLength(i);
    putColumn(record, start, value.left(length).leftJustified(length, ' '));
}

void ExchangeFixture::putColumn(QByteArray &record, int column, const QByteArray &value) const
{
    // Columns count from 1. A value that would pass the end is left out whole, so the record keeps
    // its length: in 1946 bytes, 7 bytes fit at column 1940 (1939 + 7), 8 do not.
    if (column - 1 + value.size() <= record.size())
        record.replace(column - 1, value.size(), value);
}

QString ExchangeFixture::writeFile(const QString &name, const QList<QByteArray> &records, bool lineEnds) const
{
    const QString path = QDir(root.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QByteArray &r : records) {
        file.write(r);
        if (lineEnds)
            file.write("\r\n");
    }
    return path;
}
