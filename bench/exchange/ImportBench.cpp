// Importing generated NAACCR files into a fresh data folder, one core, run
// by hand (each count in a process of its own, so the peak memory is its own):
//   build/bench/import_bench --benchmark_filter=Import/10000
// (Import/1000 is small enough to count instructions under callgrind with
// --toggle-collect=ImportNAACCRRecords*)
//   build/bench/import_bench --benchmark_filter=Import/100000
//   build/bench/import_bench --benchmark_filter=Floor/100000
// Import reports abstracts per minute and the process's peak memory; Floor
// writes the same number of bare rows into the three abstract tables with
// prepared inserts in one transaction, the least any import must do.

#include "FakeRooms.h"
#include "NAACCRImport.h"
#include "ProgramState.h"
#include "RecordFile.h"
#include "SampleDataFolder.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_Import(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    OpenSampleDataFolder(root.path());
    CurrentUserID = QStringLiteral("BEN");
    const QString path = QDir(root.path()).filePath(QStringLiteral("records.txt"));
    WriteRecordFile(path, count);
    qint64 created = 0;
    for (auto _ : state) {
        ImportOptions options;
        options.file = CheckImportFile(path);
        options.useFileProjects = true;
        options.listProjects = {1};
        options.projectChoice = {false};
        const ImportResult result = ImportNAACCRRecords(options);
        if (!result.completed)
            state.SkipWithError(result.failure.toStdString().c_str());
        created += result.created;
    }
    state.counters["abstracts_per_min"] = benchmark::Counter(double(created) * 60, benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peakMiB();
    QFile::remove(path);
}
BENCHMARK(BM_Import)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Floor(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    OpenSampleDataFolder(root.path());
    for (auto _ : state) {
        db::Transaction transaction(RegistryConnection);
        QSqlQuery q1(RegistryConnection.database()), q2(RegistryConnection.database()), q3(RegistryConnection.database());
        q1.prepare(QStringLiteral("INSERT INTO Abstracts (AbsRefID, LastName, FirstName, Completed) VALUES (?, ?, ?, 1)"));
        q2.prepare(QStringLiteral("INSERT INTO Abstracts_2 (AbsRefID) VALUES (?)"));
        q3.prepare(QStringLiteral("INSERT INTO Abstracts_3 (AbsRefID) VALUES (?)"));
        for (int id = 1; id <= count; ++id) {
            q1.addBindValue(id), q1.addBindValue(QStringLiteral("SMITH")), q1.addBindValue(QStringLiteral("JOHN"));
            q2.addBindValue(id);
            q3.addBindValue(id);
            q1.exec(), q2.exec(), q3.exec();
        }
        transaction.commit();
    }
    state.counters["abstracts_per_min"] = benchmark::Counter(double(count) * 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Floor)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResetProgramState();
    return 0;
}
