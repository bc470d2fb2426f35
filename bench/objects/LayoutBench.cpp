// Layout load time from the shipped control table (362 fields), on a copy
// of the master database, ordered as the program orders it.

#include "Connection.h"
#include "HLConnection.h"
#include "HLDataSets.h"
#include "NAACCRLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void LayoutLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("CONTROL.MDB");
    if (!QFile::copy(TAVRIN_APP_DIR "/MDBS/MASTER.MDB", copy)) {
        state.SkipWithError("no MASTER.MDB: build the master_mdb target first");
        return;
    }
    db::Connection control = db::Connection::create();
    control.Open(copy);
    auto manager = std::make_shared<hl::HLConnection>();
    manager->setControl(control);
    hl::HLDataSets gateway;
    gateway.SetConnectionManager(manager);
    for (auto _ : state) {
        auto layout = gateway.GetNAACCRLayout(-1, "Description");
        benchmark::DoNotOptimize(layout->FieldsCount());
    }
}
BENCHMARK(LayoutLoad)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
