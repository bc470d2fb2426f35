// A NAACCR file from outside through the import: the file check, the check
// of each record, and the store. A refused or failed import keeps nothing:
// the number of abstracts and the id counter stay as they were.
#include "FuzzDataFolder.h"
#include "NAACCRImport.h"
#include "ProgramState.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

qint64 abstractCount()
{
    return RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Abstracts")).toLongLong();
}

// Imports pile up in the scratch database; it is emptied now and then so
// that every run stores into a database of about the same size.
void emptyNowAndThen()
{
    static int runs = 0;
    if (++runs % 200 != 0) return;
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3", "IMPORTLOG"})
        RegistryConnection.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

} // namespace

// The data folder is made before the clock of the first input starts.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    OpenFuzzDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    emptyNowAndThen();
    const QString path = FuzzScratchFile(QStringLiteral("import.txt"));
    if (!WriteFuzzScratch(path, reinterpret_cast<const char *>(data), qsizetype(size))) return 0;

    ImportOptions options;
    options.file = CheckImportFile(path);
    if (!options.file.ok()) return 0;
    options.completedValue = size % 2;
    options.useFileProjects = size % 3 == 0;
    options.useOffloadStatus = size % 5 == 0;
    options.listProjects = {1, 2};
    options.projectChoice = {true, false};

    const qint64 before = abstractCount();
    const ImportResult result = ImportNAACCRRecords(options);
    const qint64 after = abstractCount();
    if (result.completed ? after != before + result.created : after != before) {
        std::fprintf(stderr, "import kept %lld abstracts of %lld created (completed %d): %s\n",
                     static_cast<long long>(after - before), static_cast<long long>(result.created),
                     int(result.completed), qPrintable(result.failure));
        std::abort();
    }
    return 0;
}
