// The abstract record path at registry scale, over one generated database
// of 100,000 abstracts (BENCH_ABSTRACTS to change): the floors (the sqlite3
// shell writing the three abstract tables joined by key into a file; Qt's
// SQLite driver reading the three rows of an abstract by id, column by
// column and packed), the NAACCR record of every abstract in key order,
// UpdateAbstract of 10,000 abstracts, a walk over GetAbstract of all rows,
// and opening one abstract by id. Each reports its peak resident memory so
// far.

#include "GeneratedRegistry.h"

#include "Abstract.h"
#include "Catalog.h"
#include "Connection.h"
#include "PackedRows.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

GeneratedRegistry &database()
{
    static GeneratedRegistry d(GeneratedRegistry::countFromEnvironment(100000));
    return d;
}

bool ready(benchmark::State &state)
{
    if (!database().ok()) {
        state.SkipWithError(database().error().toStdString().c_str());
        return false;
    }
    return true;
}

void reportMemory(benchmark::State &state)
{
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}

// Abstracts written per transaction by the bulk paths.
const int writeBlock = 500;

} // namespace

// The floor: SQLite's own shell reading the three tables joined by key into a file.
static void FloorSqliteShell(benchmark::State &state)
{
    if (!ready(state))
        return;
    QTemporaryDir out;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess shell;
        shell.start("sqlite3", {database().path(), ".mode list", ".output " + out.filePath("joined.txt"),
                                "SELECT * FROM Abstracts JOIN Abstracts_2 USING (AbsRefID) JOIN Abstracts_3 USING "
                                "(AbsRefID) ORDER BY AbsRefID;"});
        if (!shell.waitForFinished(600000) || shell.exitCode() != 0) {
            state.SkipWithError("the sqlite3 shell did not run (package sqlite3)");
            return;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * database().count());
}
BENCHMARK(FloorSqliteShell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The floor of UpdateAbstract through Qt's SQLite driver: one abstract's
// three rows read by id, each by a kept statement, every value taken, in
// transactions of as many abstracts as the updates below take. The
// driver sets up every column of a statement at each run, so this is what
// reading an abstract by id costs before the library does anything.
static void FloorQtRowsById(benchmark::State &state)
{
    if (!ready(state))
        return;
    const int n = std::min(10000, database().count());
    std::vector<std::unique_ptr<QSqlQuery>> reads;
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"}) {
        reads.push_back(std::make_unique<QSqlQuery>(database().registry.database()));
        reads.back()->setForwardOnly(true);
        reads.back()->prepare(QStringLiteral("SELECT * FROM %1 WHERE AbsRefID = ?").arg(QLatin1String(table)));
    }
    qint64 values = 0;
    for (auto _ : state) {
        for (int k = 0; k < n; k += writeBlock) {
            db::Transaction block(database().registry); // as the updates below run
            for (int id = k + 1; id <= std::min(n, k + writeBlock); ++id)
                for (const auto &q : reads) {
                    q->bindValue(0, id);
                    if (q->exec() && q->next()) {
                        const int columns = q->record().count();
                        for (int c = 0; c < columns; ++c)
                            values += q->value(c).isValid();
                    }
                    q->finish();
                }
            block.commit();
        }
    }
    benchmark::DoNotOptimize(values);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(FloorQtRowsById)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same three rows read the way the record sets read them: each row
// packed into one value inside SQLite and taken apart here. The least any
// read of an abstract through Qt's driver costs in this layer.
static void FloorQtRowsByIdPacked(benchmark::State &state)
{
    if (!ready(state))
        return;
    const int n = std::min(10000, database().count());
    std::vector<std::unique_ptr<QSqlQuery>> reads;
    std::vector<int> widths;
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"}) {
        const auto shape = db::tableShape(database().registry, QLatin1String(table));
        widths.push_back(shape->count());
        reads.push_back(std::make_unique<QSqlQuery>(database().registry.database()));
        reads.back()->setForwardOnly(true);
        reads.back()->prepare(QStringLiteral("SELECT %1 AS packed_row FROM %2 WHERE AbsRefID = ?").arg(shape->packed, QLatin1String(table)));
    }
    qint64 values = 0;
    QVector<QVariant> row;
    for (auto _ : state) {
        for (int k = 0; k < n; k += writeBlock) {
            db::Transaction block(database().registry);
            for (int id = k + 1; id <= std::min(n, k + writeBlock); ++id)
                for (size_t t = 0; t < reads.size(); ++t) {
                    QSqlQuery &q = *reads[t];
                    q.bindValue(0, id);
                    if (q.exec() && q.next() && db::unpackRow(q.value(0).toByteArray(), widths[t], row))
                        values += row.size();
                    q.finish();
                }
            block.commit();
        }
    }
    benchmark::DoNotOptimize(values);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(FloorQtRowsByIdPacked)->Unit(benchmark::kMillisecond)->Iterations(1);

static void FacilityBufferInKeyOrder(benchmark::State &state)
{
    if (!ready(state))
        return;
    hl::HLDataSets &gateway = database().gateway;
    qint64 bytes = 0;
    for (auto _ : state) {
        auto a = gateway.GetAbstract(0);
        a->setAutoFormatValues(true);
        for (; !a->EOF_(); a->MoveNext())
            bytes += gateway.CreateFacilityNAACCRBuffer(*a).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * database().count());
    reportMemory(state);
}
BENCHMARK(FacilityBufferInKeyOrder)->Unit(benchmark::kMillisecond)->Iterations(1);

static void UpdateAbstract10000(benchmark::State &state)
{
    if (!ready(state))
        return;
    hl::HLDataSets &gateway = database().gateway;
    const int n = std::min(10000, database().count());
    const hl::NAACCRLayout &L = *database().layout;
    const int city = L.IndexByNAACCRItemNo(70);
    for (auto _ : state) {
        for (int k = 0; k < n; k += writeBlock) {
            // The records to store, made untimed: each abstract's own, one field changed.
            state.PauseTiming();
            QVector<QString> records;
            auto a = gateway.GetAbstract(-1, -1, -1, QStringLiteral("AbsRefID > ? AND AbsRefID <= ?"),
                                         {k, std::min(n, k + writeBlock)});
            for (; !a->EOF_(); a->MoveNext()) {
                QString record = gateway.CreateFacilityNAACCRBuffer(*a);
                record.replace(L.FieldStart(city) - 1, 6, QString::number(100000 + k + records.size()));
                records << record;
            }
            a.reset();
            state.ResumeTiming();
            db::Transaction block(database().registry);
            for (int j = 0; j < records.size(); ++j)
                gateway.UpdateAbstract(k + j + 1, records[j]);
            block.commit();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    reportMemory(state);
}
BENCHMARK(UpdateAbstract10000)->Unit(benchmark::kMillisecond)->Iterations(1);

static void GetAbstractAllRows(benchmark::State &state)
{
    if (!ready(state))
        return;
    qint64 sum = 0;
    for (auto _ : state) {
        auto a = database().gateway.GetAbstract(0);
        for (; !a->EOF_(); a->MoveNext())
            sum += a->Fields(QStringLiteral("AbsRefID")).toLongLong();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * database().count());
    reportMemory(state);
}
BENCHMARK(GetAbstractAllRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// One abstract by id, with a value read from each of its three tables.
static void OpenOneAbstractById(benchmark::State &state)
{
    if (!ready(state))
        return;
    const hl::NAACCRLayout &L = *database().layout;
    const QString inTable2 = L.FieldName(L.IndexByNAACCRItemNo(2810)), inTable3 = L.FieldName(L.IndexByNAACCRItemNo(2090));
    QRandomGenerator random(7);
    for (auto _ : state) {
        auto a = database().gateway.GetAbstract(qint32(random.bounded(database().count()) + 1));
        benchmark::DoNotOptimize(a->Fields(QStringLiteral("AccNumHosp")));
        benchmark::DoNotOptimize(a->Fields(inTable2));
        benchmark::DoNotOptimize(a->Fields(inTable3));
    }
    state.SetItemsProcessed(state.iterations());
    reportMemory(state);
}
BENCHMARK(OpenOneAbstractById)->Unit(benchmark::kMicrosecond);
