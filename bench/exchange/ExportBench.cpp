// Exporting generated abstracts to a NAACCR file, one core, run by hand
// (each count in a process of its own, so the peak memory is its own):
//   build/bench/export_bench --benchmark_filter=Export/10000
//   build/bench/export_bench --benchmark_filter=Export/100000
//   build/bench/export_bench --benchmark_filter=Floor/100000
//   build/bench/export_bench --benchmark_filter='Select|Count'
//   build/bench/export_bench --benchmark_filter='LogGrid|LogFloor'
// The abstracts are a generated NAACCR file of 1,000 full records imported
// once and copied under new ids up to the count. Export marks them and
// reports abstracts per minute, the peak memory before the export
// (setup_MiB) and after it (peak_MiB); Floor reads the same rows of the
// three abstract tables with one plain join and writes 6,696 bytes per row,
// the least any export must do.
// Select: the export window's Select of the never-exported abstracts, beside
// Count, the plain count of the same condition. LogGrid: the export log
// window showing a logged export of all the abstracts (its re-run grid),
// beside LogFloor, one pass of the stored selection in SQLite.

#include "ExportState.h"
#include "ExportWriter.h"
#include "FakeRooms.h"
#include "NAACCRImport.h"
#include "ProgramState.h"
#include "RecordFile.h"
#include "SampleDataFolder.h"
#include "frmExport.h"
#include "frmExportLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int Generated = 1000;

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

class FixedPath : public ExportFileDialog
{
public:
    QString chooseSaveFile(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return path;
    }
    QString path;
};

QString columnList(const QString &table, const QString &idExpression)
{
    QSqlQuery q(RegistryConnection.database());
    q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
    QStringList names;
    for (int c = 0; c < q.record().count(); ++c) {
        const QString name = q.record().fieldName(c);
        names << (name.compare(QLatin1String("AbsRefID"), Qt::CaseInsensitive) == 0 ? idExpression : name);
    }
    return names.join(QLatin1Char(','));
}

// `count` abstracts: the generated file imported, then copied under new ids.
bool makeAbstracts(const QString &folder, int count, QString &failure)
{
    const QString path = QDir(folder).filePath(QStringLiteral("records.txt"));
    WriteRecordFile(path, Generated);
    ImportOptions options;
    options.file = CheckImportFile(path);
    options.useFileProjects = true;
    options.listProjects = {1};
    options.projectChoice = {false};
    const ImportResult result = ImportNAACCRRecords(options);
    QFile::remove(path);
    if (!result.completed) {
        failure = result.failure;
        return false;
    }
    const qint64 have = RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Abstracts")).toLongLong();
    const qint64 top = RegistryConnection.scalar(QStringLiteral("SELECT MAX(AbsRefID) FROM Abstracts")).toLongLong();
    const QStringList tables = {QStringLiteral("Abstracts_3"), QStringLiteral("Abstracts_2"), QStringLiteral("Abstracts")};
    db::Transaction transaction(RegistryConnection);
    for (qint64 k = 1; k * have < count; ++k)
        for (const QString &table : tables)
            RegistryConnection.Execute(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %1 WHERE AbsRefID <= %3")
                                           .arg(table, columnList(table, QStringLiteral("AbsRefID + %1").arg(k * top)))
                                           .arg(top));
    // The copies past the count go, the split tables' first.
    for (const QString &table : tables)
        RegistryConnection.Execute(QStringLiteral("DELETE FROM %1 WHERE AbsRefID IN (SELECT AbsRefID FROM Abstracts "
                                                  "ORDER BY AbsRefID LIMIT -1 OFFSET %2)")
                                       .arg(table)
                                       .arg(count));
    transaction.commit();
    return RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Abstracts")).toLongLong() == count;
}

void BM_Export(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    OpenSampleDataFolder(root.path());
    CurrentUserID = QStringLiteral("BEN");
    AppPath = root.path();
    QString failure;
    if (!makeAbstracts(root.path(), count, failure)) {
        state.SkipWithError(("setup: " + failure).toStdString().c_str());
        return;
    }
    const double setup = peakMiB();
    FixedPath dialog;
    dialog.path = QDir(root.path()).filePath(QStringLiteral("export.txt"));
    installExportFileDialog(&dialog);
    SqlText.clear();
    SearchSql = QStringLiteral("SELECT * FROM ABSTRACTS");
    SelectionTypes = QStringLiteral("8");
    ExportStamp = QDateTime::currentDateTime();
    for (auto _ : state)
        if (!ExportDBRecs(false, 1))
            state.SkipWithError("the export failed");
    installExportFileDialog(nullptr);
    state.counters["abstracts_per_min"] = benchmark::Counter(double(count) * 60, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = QFileInfo(dialog.path).size() / 1e6;
    state.counters["setup_MiB"] = setup;
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_Export)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Floor(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    OpenSampleDataFolder(root.path());
    QString failure;
    if (!makeAbstracts(root.path(), count, failure)) {
        state.SkipWithError(("setup: " + failure).toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QFile out(QDir(root.path()).filePath(QStringLiteral("floor.txt")));
        out.open(QIODevice::WriteOnly);
        QSqlQuery q(RegistryConnection.database());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM Abstracts a JOIN Abstracts_2 b ON b.AbsRefID = a.AbsRefID "
                              "JOIN Abstracts_3 c ON c.AbsRefID = a.AbsRefID ORDER BY a.AbsRefID"));
        QByteArray line(6694, ' ');
        line += "\r\n";
        const int columns = q.record().count();
        while (q.next()) {
            int at = 0;
            for (int c = 0; c < columns && at < 6600; ++c) {
                const QByteArray v = q.value(c).toString().toLatin1();
                line.replace(at, qMin<int>(v.size(), 30), v.left(30));
                at += 30;
            }
            out.write(line);
        }
    }
    state.counters["abstracts_per_min"] = benchmark::Counter(double(count) * 60, benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_Floor)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The abstracts set up for a window bench; false (the state skipped) when
// they could not be made.
bool windowSetup(benchmark::State &state, const QTemporaryDir &root, int count)
{
    OpenSampleDataFolder(root.path());
    CurrentUserID = QStringLiteral("BEN");
    AppPath = root.path();
    QString failure;
    // Every abstract complete and never exported: the Select finds them all.
    if (makeAbstracts(root.path(), count, failure)) {
        RegistryConnection.Execute(QStringLiteral("UPDATE Abstracts SET COMPLETED = 1, DATEOFFLOADED = NULL"));
        return true;
    }
    state.SkipWithError(("setup: " + failure).toStdString().c_str());
    return false;
}

void BM_Select(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    if (!windowSetup(state, root, count))
        return;
    const double setup = peakMiB();
    int found = 0;
    for (auto _ : state) {
        frmExport window;
        window.chkOnlyUOff->setChecked(true);
        window.cmdSelect->click();
        found = window.totalrecs;
        ResetExportState();
    }
    state.counters["found"] = found;
    state.counters["setup_MiB"] = setup;
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_Select)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Count(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    if (!windowSetup(state, root, count))
        return;
    qint64 found = 0;
    for (auto _ : state)
        found = RegistryConnection
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM ABSTRACTS WHERE DATEOFFLOADED is NULL AND COMPLETED = 1"))
                    .toLongLong();
    state.counters["found"] = double(found);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_Count)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A logged export of every abstract, as the export command stores it.
const QString LoggedSelection = QStringLiteral("SELECT * FROM ABSTRACTS ORDER BY AbsRefID");

void BM_LogGrid(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    if (!windowSetup(state, root, count))
        return;
    RegistryConnection.Execute(QStringLiteral("INSERT INTO EXPORTLOG (DATEEXPORTED, MARKED, TYPE, ABSCOUNT, AUTHID, "
                                              "FILENAME, REGIDS, SQLTEXT) VALUES ('2026-01-05', 1, '8', ?, 'BEN', "
                                              "'export.txt', '', ?)"),
                               {count, LoggedSelection});
    const double setup = peakMiB();
    for (auto _ : state) {
        frmExportLog window;
        window.cmdShowAll->click();
    }
    state.counters["setup_MiB"] = setup;
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_LogGrid)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogFloor(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    if (!windowSetup(state, root, count))
        return;
    qint64 found = 0;
    for (auto _ : state)
        found = RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + LoggedSelection + QLatin1Char(')'))
                    .toLongLong();
    if (found != count)
        state.SkipWithError("the count differs");
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_LogFloor)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
