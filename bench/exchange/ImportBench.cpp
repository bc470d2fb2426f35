// Importing generated NAACCR files into a fresh data folder, one core, run
// by hand (each count in a process of its own, so the peak memory is its own):
//   build/bench/import_bench --benchmark_filter=Import/10000
// (Import/1000 is small enough to count instructions under callgrind with
// --toggle-collect=ImportNAACCRRecords*)
//   build/bench/import_bench --benchmark_filter=Import/100000
//   build/bench/import_bench --benchmark_filter=Floor/100000
//   build/bench/import_bench --benchmark_filter=DuplicateLookup/100000
// Import reports abstracts per minute and the process's peak memory; Floor
// writes the same number of rows into the three abstract tables, every
// column filled from the generated records, with inserts prepared once and
// reused in one transaction: the least any import must do.

#include "FakeRooms.h"
#include "ImportDuplicates.h"
#include "NAACCRImport.h"
#include "ProgramState.h"
#include "RecordFile.h"
#include "SampleDataFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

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

// One table's prepared insert of every column, and where each column's
// text comes from in a record (-1: the key, -2: a short text of its own).
struct FloorTable {
    QString insert;
    QVector<int> starts, lengths;
};

FloorTable floorTable(const QString &table)
{
    QSqlQuery q(RegistryConnection.database());
    q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
    FloorTable t;
    QStringList names, marks;
    for (int c = 0; c < q.record().count(); ++c) {
        const QString name = q.record().fieldName(c);
        names << name;
        marks << QStringLiteral("?");
        const int i = CurrentLayout->IndexByFieldName(name);
        if (name.compare(QLatin1String("AbsRefID"), Qt::CaseInsensitive) == 0) {
            t.starts << -1, t.lengths << 0;
        } else if (i >= 1 && CurrentLayout->FieldStart(i) >= 1) {
            t.starts << CurrentLayout->FieldStart(i) - 1, t.lengths << CurrentLayout->FieldLength(i);
        } else {
            t.starts << -2, t.lengths << 0;
        }
    }
    t.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')),
                                                                     marks.join(QLatin1Char(',')));
    return t;
}

void BM_Floor(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    OpenSampleDataFolder(root.path());
    // The records of the generated file, cut into every column of the three
    // abstract tables (a layout field's column gets its text from the
    // record, any other column a short text), inserted through statements
    // prepared once, in one transaction.
    const QString path = QDir(root.path()).filePath(QStringLiteral("records.txt"));
    WriteRecordFile(path, 1000);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QVector<QByteArray> records;
    for (QByteArray line; !(line = file.readLine()).isEmpty();)
        records << line.left(6694);
    const FloorTable tables[] = {floorTable(QStringLiteral("Abstracts")), floorTable(QStringLiteral("Abstracts_2")),
                                 floorTable(QStringLiteral("Abstracts_3"))};
    for (auto _ : state) {
        db::Transaction transaction(RegistryConnection);
        std::vector<std::unique_ptr<QSqlQuery>> inserts;
        for (const FloorTable &t : tables) {
            inserts.push_back(std::make_unique<QSqlQuery>(RegistryConnection.database()));
            inserts.back()->prepare(t.insert);
        }
        for (int id = 1; id <= count; ++id) {
            const QByteArray &record = records[(id - 1) % records.size()];
            for (size_t k = 0; k < inserts.size(); ++k) {
                const FloorTable &t = tables[k];
                QSqlQuery &q = *inserts[k];
                for (int c = 0; c < t.starts.size(); ++c) {
                    if (t.starts[c] == -1)
                        q.bindValue(c, id);
                    else if (t.starts[c] == -2)
                        q.bindValue(c, QStringLiteral("0"));
                    else
                        q.bindValue(c, QString::fromLatin1(record.mid(t.starts[c], t.lengths[c])).trimmed());
                }
                if (!q.exec()) {
                    state.SkipWithError("a floor insert failed");
                    return;
                }
            }
        }
        transaction.commit();
    }
    state.counters["abstracts_per_min"] = benchmark::Counter(double(count) * 60, benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_Floor)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The possible-duplicate lookup of one imported record against a table of
// `count` abstracts (half of them sharing a patient id, accession and
// sequence number with another), through its index: the time it adds to
// each record, to set beside BM_Import's time per abstract.
void BM_DuplicateLookup(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    OpenSampleDataFolder(root.path());
    {
        db::Transaction transaction(RegistryConnection);
        QSqlQuery q(RegistryConnection.database());
        q.prepare(QStringLiteral("INSERT INTO Abstracts (AbsRefID, PID, AccNumHosp, SeqNumHosp) VALUES (?, ?, ?, '00')"));
        for (int id = 1; id <= count; ++id) {
            q.addBindValue(id), q.addBindValue(QString::number(id / 2).rightJustified(8, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("2024%1").arg(id / 2, 5, 10, QLatin1Char('0')));
            q.exec();
        }
        transaction.commit();
    }
    const QVector<FieldCut> cuts = ImportFieldCuts();
    QByteArray record(6694, ' ');
    for (const FieldCut &cut : cuts)
        if (cut.item == 20)
            record.replace(cut.start - 1, 1, "1");
    DuplicateFinder finder;
    qint64 lookups = 0, found = 0;
    for (auto _ : state) {
        for (int id = 1; id <= count; ++id)
            found += finder.find(record, id) != 0;
        lookups += count;
    }
    state.counters["lookups_per_s"] = benchmark::Counter(double(lookups), benchmark::Counter::kIsRate);
    state.counters["found"] = double(found);
}
BENCHMARK(BM_DuplicateLookup)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
