/*
 * Builds a scratch program folder for each test, opens its databases and offers helpers that fill
 * the layout, save through SaveAbsRtn and read the raw rows back. SetUp installs the recording
 * doubles before startUp, so opening already runs against them, and TearDown closes the databases
 * from inside EndScratchDataFolder. The layout, the open-abstract flags and the connection are
 * program-wide globals, so helpers and tests act on the same state.
 */
#include "AbstractDbFixture.h"

#include "AbsBaseId.h"
#include "AbstractSave.h"
#include "CriticalFields.h"
#include "DataFolderStart.h"
#include "DatabaseOpening.h"
#include "DateForms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

void AbstractDbFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    ResetProgramState();
    InitTextTable();
    programFolder = InstallScratchProgram(root.path());
    ASSERT_FALSE(programFolder.isEmpty());
    installDatabaseFolderDialog(&folderDialog);
    installDatabaseDisplay(&display);
    subsystems::install(&entry);
    subsystems::install(&commands);
    startUp();
}

void AbstractDbFixture::TearDown()
{
    subsystems::install(static_cast<EntryScreen *>(nullptr));
    subsystems::install(static_cast<AbstractCommands *>(nullptr));
    EndScratchDataFolder([this] { shutDown(); });
    installDatabaseDisplay(nullptr);
    installDatabaseFolderDialog(nullptr);
}

void AbstractDbFixture::startUp()
{
    StartDataFolder(programFolder);
    LoadCritFieldCheck();
}

void AbstractDbFixture::shutDown()
{
    AbstractRecords.reset();
    CloseDatabases();
}

int AbstractDbFixture::indexOf(int itemNo) const
{
    // Layout indexes start at 1. EXPECT does not stop the test, so a bad index still reaches the
    // caller.
    const int i = CurrentLayout->IndexByNAACCRItemNo(itemNo);
    EXPECT_GT(i, 0) << "item " << itemNo;
    return i;
}

QMap<int, QString> AbstractDbFixture::fullAbstract(int seed) const
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    QMap<int, QString> values;
    for (int i = 1; i <= L.FieldsCount(); ++i) {
        const int length = L.FieldLength(i);
        QString v;
        // With seed 3, index 14 gives 15 March 2003; days stop at 28, so each month is valid. A
        // number item of length 3 at index 1 gives 23788, cut to "788".
        if (L.FieldJustification(i) == "D")
            v = FormatDisplayDate(QDate(2000 + seed % 20, 1 + i % 12, 1 + i % 28));
        else if (L.FieldType(i).startsWith("X"))
            v = QString("text %1\tof\r\nabstract %2").arg(i).arg(seed).left(length);
        else
            v = QString::number(seed * 7919 + i * 31).rightJustified(length, '0').right(length);
        values.insert(i, v);
    }
    return values;
}

void AbstractDbFixture::putIntoLayout(const QMap<int, QString> &values) const
{
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        CurrentLayout->setFieldvalue(i, values.value(i));
}

void AbstractDbFixture::beginNewAbstract()
{
    AbstractOpen = true;
    AbstractIsNew = true;
    CurrentAbsRefID = 0;
    // This only reads the counter; the save raises it.
    NewAbsRefID = ReadBaseId() + 1;
}

qint32 AbstractDbFixture::storeNewAbstract(const QMap<int, QString> &values)
{
    beginNewAbstract();
    putIntoLayout(values);
    // Copied first, because a successful save sets NewAbsRefID back to 0.
    const qint32 id = NewAbsRefID;
    EXPECT_TRUE(SaveAbsRtn());
    return id;
}

QMap<QString, QString> AbstractDbFixture::storedRow(qint32 id)
{
    QMap<QString, QString> row;
    for (const QString table : {"Abstracts", "Abstracts_2", "Abstracts_3"}) {
        QSqlQuery q(RegistryConnection.database());
        q.prepare("SELECT * FROM " + table + " WHERE AbsRefID = ?");
        q.addBindValue(id);
        EXPECT_TRUE(q.exec());
        // A table without a row adds no keys, so storedValue then returns an empty string, while a
        // NULL column reads "<null>".
        if (!q.next())
            continue;
        const QSqlRecord r = q.record();
        for (int c = 0; c < r.count(); ++c)
            row.insert(table + "." + r.fieldName(c), q.value(c).isNull() ? QString("<null>") : q.value(c).toString());
    }
    return row;
}

QString AbstractDbFixture::storedValue(qint32 id, const QString &table, const QString &column)
{
    return storedRow(id).value(table + "." + column);
}
