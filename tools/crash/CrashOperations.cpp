/*
 * Runs single registry operations without a person present, working through the program's own
 * global state. StartUp must come first: it resets that state, installs a folder dialog that
 * answers by itself and opens the data folder; Prepare does this on its own after copying the
 * master. An operation then sets up what its routine reads, calls the routine and turns the
 * outcome into a status number. ShutDown closes what start-up opened.
 */
#include "CrashOperations.h"

#include "AbsBaseId.h"
#include "AbstractDeletion.h"
#include "AbstractLoad.h"
#include "AbstractSave.h"
#include "CriticalFields.h"
#include "DataFolderStart.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "DatabaseRestore.h"
#include "DeletionArchive.h"
#include "ExportState.h"
#include "ExportWriter.h"
#include "MlStringModule.h"
#include "NAACCRImport.h"
#include "NAACCRParameters.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "frmaddZIP.h"
#include "modGlobals.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

class DefaultFolder : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &) override { return QString(); }
};
DefaultFolder folderDialog;

// The export file is the one given; nobody is there to choose it.
class GivenFile : public ExportFileDialog
{
public:
    QString chooseSaveFile(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return file;
    }
    QString file;
};
GivenFile exportFile;

// Values of a generated abstract: every field filled to its length from a
// seed, the dates and codes where the store reads them.
void putGeneratedValues(int seed)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        const int length = layout.FieldLength(i);
        // Padding and then cutting from the right gives exactly the field's length: seed 1 and
        // field 2 make 7981, which becomes 007981 in six places and 81 in two.
        CurrentLayout->setFieldvalue(i, QString::number(seed * 7919 + i * 31).rightJustified(length, '0').right(length));
    }
    auto put = [&](int itemNo, const QString &value) {
        const int i = CurrentLayout->IndexByNAACCRItemNo(itemNo);
        if (i > 0) CurrentLayout->setFieldvalue(i, value);
    };
    // These come after the loop, which writes every field and would otherwise overwrite them.
    put(2230, QStringLiteral("NAME%1").arg(seed));
    put(240, QStringLiteral("19400512"));
    put(390, QStringLiteral("20050301"));
    put(10, QStringLiteral("A"));
}

int saveNew(int seed)
{
    AbstractOpen = true;
    AbstractIsNew = true;
    CurrentAbsRefID = 0;
    // The new id is one above the stored counter: with the counter at 50 the abstract gets 51.
    // SaveAbsRtn takes no arguments, so all of this must be set before the call.
    NewAbsRefID = ReadBaseId() + 1;
    putGeneratedValues(seed);
    return SaveAbsRtn() ? 0 : 1;
}

} // namespace

void StartUp(const QString &programFolder)
{
    ResetProgramState();
    InitTextTable();
    installDatabaseFolderDialog(&folderDialog);
    StartDataFolder(programFolder);
    LoadCritFieldCheck();
    CurrentUserID = QStringLiteral("CRS");
    // DatabasePath ends in a separator, as names are appended to it directly; BackupFolder is kept
    // without it.
    BackupFolder = DatabasePath.chopped(1);
}

// main calls this after a failed start-up as well, so both steps must work with nothing open.
void ShutDown()
{
    AbstractRecords.reset();
    CloseDatabases();
}

int Prepare(const QString &programFolder, int count)
{
    if (!InstallMasterCopy(programFolder, QDir(QStringLiteral(TAVRIN_APP_DIR)).filePath(QStringLiteral("MDBS/MASTER.MDB")))) {
        std::fprintf(stderr, "cannot copy the master into %s\n", qPrintable(programFolder));
        return 2;
    }
    StartUp(programFolder);
    int failed = 0;
    for (int seed = 1; seed <= count; ++seed)
        failed += saveNew(seed);
    std::printf("data folder\t%s\n", qPrintable(DatabasePath));
    return failed == 0 ? 0 : 1;
}

int SaveNewAbstract()
{
    return saveNew(424242);
}

int SaveChangedAbstract()
{
    AbstractOpen = true;
    AbstractIsNew = false;
    CurrentAbsRefID = RegistryConnection.scalar(QStringLiteral("SELECT MIN(AbsRefID) FROM Abstracts")).toInt();
    if (!LoadDBAbstract()) return 1;
    // Seeds 1 and 777 differ by 6145144 in the number made for a field, so even a one-digit field
    // changes against the first prepared abstract. Loading comes first, or it would put the stored
    // values back.
    putGeneratedValues(777);
    return SaveAbsRtn() ? 0 : 1;
}

int WriteNAACCRFile(const QString &file, int count)
{
    const int length = 1946;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
    auto put = [&](QByteArray &record, int itemNo, const QByteArray &value) {
        const int i = CurrentLayout->IndexByNAACCRItemNo(itemNo);
        if (i <= 0) return;
        const int start = CurrentLayout->FieldStart(i), width = CurrentLayout->FieldLength(i);
        // FieldStart counts from 1: a field at 10 with width 3 covers bytes 9 to 11. The value is
        // cut or padded to the width, so the record keeps its length, and a field reaching past
        // the end is left out.
        if (start - 1 + width <= record.size())
            record.replace(start - 1, width, value.left(width).leftJustified(width, ' '));
    };
    for (int n = 1; n <= count; ++n) {
        QByteArray record(length, ' ');
        put(record, 10, "I");
        put(record, 50, CurNAACCRVersion.toLatin1());
        put(record, 2230, "IMPORTED" + QByteArray::number(n));
        put(record, 390, "20050301");
        put(record, 400, "C509");
        out.write(record + "\r\n");
    }
    return out.error() == QFile::NoError ? 0 : 2;
}

int ImportFile(const QString &file)
{
    ImportOptions options;
    options.file = CheckImportFile(file);
    if (!options.file.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.file.refusal));
        return 2;
    }
    options.listProjects = {1};
    options.projectChoice = {true};
    const ImportResult result = ImportNAACCRRecords(options);
    if (!result.completed) std::fprintf(stderr, "%s\n", qPrintable(result.failure));
    return result.completed ? 0 : 1;
}

int DeleteAbstracts()
{
    // The archive is written and checked before any row goes; a fault ends the operation here with
    // every abstract still stored.
    const QString fault = DeletionArchive::WriteAndCheck(RegistryDbFile, DeletionArchive::ArchivePath());
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        return 1;
    }
    QList<qint64> ids;
    for (qint64 id = 1; id <= 50; ++id)
        ids << id;
    DeleteAbstractRows(RegistryConnection, ids);
    return 0;
}

int Backup()
{
    return frmaddZIP::host().WriteBackup() ? 0 : 1;
}

int ExportEveryAbstract(const QString &file)
{
    exportFile.file = file;
    installExportFileDialog(&exportFile);
    SqlText.clear();
    SearchSql = QStringLiteral("SELECT * FROM ABSTRACTS");
    SelectionTypes = QStringLiteral("ALL");
    ExportOrder.clear();
    // A fixed stamp: the marks of every run are the same.
    ExportStamp = QDateTime(QDate(2024, 6, 3), QTime(10, 11, 12));
    const bool done = ExportDBRecs(false, 1);
    installExportFileDialog(nullptr);
    return done ? 0 : 1;
}

int RestoreBackup()
{
    RestoreZipFile = DatabasePath + QStringLiteral("tavrin.zip");
    // ProgramEnd is caught here because main would report it as a failed start-up with status 2.
    try {
        RestoreDatabase(NextKeptRestoreName());
    } catch (const ProgramEnd &) {
        return 1; // the restore failed and said why
    }
    return 0;
}
