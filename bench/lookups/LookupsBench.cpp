// The prompting tables' load and the word search, on the code tables of a
// first start (the built master). Each figure stands beside its floor: the
// database reading the same rows with nothing kept.
#include "DataFolderStart.h"
#include "DatabaseOpening.h"
#include "FakeRooms.h"
#include "LookupRows.h"
#include "LookupWindow.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "PromptTables.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_LoadPromptTables(benchmark::State &state)
{
    for (auto _ : state) {
        PromptTables tables;
        benchmark::DoNotOptimize(
            tables.LoadPromptTables({ControlConnection, CurControlTable, CatvalsConnection, TempMasterConnection}));
    }
}
BENCHMARK(BM_LoadPromptTables)->Unit(benchmark::kMillisecond);

// Floor: every prompting table read once, raw, in the order of the control table.
void BM_ReadPromptTablesFloor(benchmark::State &state)
{
    QStringList tables;
    QSqlQuery names(ControlConnection.database());
    names.exec("SELECT DISTINCT PromptingValue FROM NAACCRLayout11 WHERE Prompting = 'T' AND PromptingValue IS NOT NULL");
    while (names.next())
        tables << names.value(0).toString();
    for (auto _ : state) {
        for (const QString &table : tables) {
            QSqlQuery q(CatvalsConnection.database());
            q.setForwardOnly(true);
            q.exec(QString("SELECT value, label FROM \"%1\" ORDER BY value").arg(table));
            while (q.next())
                benchmark::DoNotOptimize(q.value(1).toString());
        }
    }
}
BENCHMARK(BM_ReadPromptTablesFloor)->Unit(benchmark::kMillisecond);

void BM_TwoWordSearchHistology3(benchmark::State &state)
{
    const LookupSource source = HistologySource("Histology3");
    int rows = 0;
    for (auto _ : state)
        rows = SearchLookupRows(source, "duct carcinoma").size();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TwoWordSearchHistology3)->Unit(benchmark::kMillisecond);

// Floor: the same query, raw.
void BM_TwoWordSearchFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(CatvalsConnection.database());
        q.setForwardOnly(true);
        q.prepare("SELECT value, label, strHistologyBehaviour, HelpID FROM Histology3 WHERE (label LIKE ? OR value LIKE ?) "
                  "AND (label LIKE ? OR value LIKE ?) ORDER BY label");
        for (int i = 0; i < 4; ++i)
            q.bindValue(i, i < 2 ? "%duct%" : "%carcinoma%");
        q.exec();
        while (q.next())
            benchmark::DoNotOptimize(q.value(1).toString());
    }
}
BENCHMARK(BM_TwoWordSearchFloor)->Unit(benchmark::kMillisecond);

// What F4 costs on the ICD-O-3 field: the window's fill with every row.
void BM_FillHistology3Window(benchmark::State &state)
{
    LookupWindow window(Histology3Kind(), nullptr);
    for (auto _ : state)
        window.fill(ReadLookupRows(HistologySource("Histology3")));
    state.counters["rows"] = window.dataRows();
}
BENCHMARK(BM_FillHistology3Window)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    InitTextTable();
    QTemporaryDir root;
    if (!InstallMasterCopy(root.path(), QDir(TAVRIN_APP_DIR).filePath("MDBS/MASTER.MDB")))
        return 1;
    StartDataFolder(root.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    CloseDatabases();
    return 0;
}
