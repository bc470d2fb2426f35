// The backup at exit on a database of 100,000 generated abstracts: the
// wizard's probe (the database compressed once), and the backup written and
// verified (reopened, extracted, compared, checked whole). Beside them, in
// the same run, the floors: a plain copy of the file and the zip program
// compressing the same file. Sizes are reported as counters (MB).
// Run by hand: build/bench/backup_bench (BENCH_ABSTRACTS changes the count).

#include "FakeRooms.h"
#include "GeneratedRegistry.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "frmWizard.h"
#include "frmaddZIP.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

GeneratedRegistry &database()
{
    static GeneratedRegistry d(GeneratedRegistry::countFromEnvironment(100000));
    static const bool closed = [] {
        if (d.registry.isOpen())
            d.registry.Close(); // the backup runs once the databases are closed
        return true;
    }();
    (void)closed;
    return d;
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

double megabytes(qint64 bytes)
{
    return double(bytes) / 1e6;
}

bool ready(benchmark::State &state)
{
    if (!database().ok()) {
        state.SkipWithError(database().error().toStdString().c_str());
        return false;
    }
    DatabasePath = QFileInfo(database().path()).absolutePath() + '/';
    BackupFolder = scratch().path();
    return true;
}

void BM_Probe(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QString probe = scratch().filePath(QStringLiteral("temp.zip"));
    qint64 size = 0;
    for (auto _ : state)
        size = WriteProbeArchive(probe, database().path());
    state.counters["database_MB"] = megabytes(QFileInfo(database().path()).size());
    state.counters["archive_MB"] = megabytes(size);
    state.counters["diskettes"] = double((size + 1'439'999) / 1'440'000);
}
BENCHMARK(BM_Probe)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupWrittenAndVerified(benchmark::State &state)
{
    if (!ready(state))
        return;
    ScriptedMessages messages; // the completion box answers itself
    bool made = true;
    for (auto _ : state)
        made = frmaddZIP::host().WriteBackup() && made;
    frmaddZIP::discard();
    if (!made)
        state.SkipWithError("the backup was not made");
    state.counters["archive_MB"] = megabytes(QFileInfo(BackupFolder + QStringLiteral("/tavrin.zip")).size());
}
BENCHMARK(BM_BackupWrittenAndVerified)->Unit(benchmark::kMillisecond)->Iterations(3);

// Floor: the file copied as it is.
void BM_FloorPlainCopy(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QString copy = scratch().filePath(QStringLiteral("copy.mdb"));
    for (auto _ : state) {
        QFile::remove(copy);
        QFile::copy(database().path(), copy);
    }
}
BENCHMARK(BM_FloorPlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

// Floor: the zip program compressing the same file at its default level.
void BM_FloorZipProgram(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zip.isEmpty()) {
        state.SkipWithError("no zip program on this machine");
        return;
    }
    const QString out = scratch().filePath(QStringLiteral("floor.zip"));
    for (auto _ : state) {
        QFile::remove(out);
        QProcess::execute(zip, {QStringLiteral("-q"), QStringLiteral("-j"), out, database().path()});
    }
    state.counters["archive_MB"] = megabytes(QFileInfo(out).size());
}
BENCHMARK(BM_FloorZipProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitTextTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
