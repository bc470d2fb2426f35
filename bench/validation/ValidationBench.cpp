// The validation bridge's speed from the entry window: accepting one value
// with its single-field edits, and the record edits of one abstract with the
// sample edit set; then the batch completion check over generated
// unexported abstracts (all in project 1, so every one reaches the engine),
// beside its two floors measured in the same run: walking the same
// abstracts into the layout, and the engine's own batch run repeated as
// often on one record.

#include "BatchCompletion.h"
#include "BridgeState.h"
#include "CriticalFields.h"
#include "EngineLibrary.h"
#include "FakeRooms.h"
#include "FieldIndexes.h"
#include "EntryWindow.h"
#include "GeneratedRegistry.h"
#include "Abstract.h"
#include "AbstractLifecycle.h"
#include "AbstractLoad.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SampleDataFolder.h"
#include "ScriptedMessages.h"
#include "Subsystems.h"
#include "ValidationRoom.h"
#include "frmAbsGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString metafile() { return QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("Vetra/TAVRIN11.RMF")); }

struct EntrySession {
    QTemporaryDir root;
    EntryWindow entry;
    qint32 absRefId = 0;

    EntrySession()
    {
        OpenSampleDataFolder(root.path());
        absRefId = StoreSampleAbstract();
        LoadCritFieldCheck();
        subsystems::install(&entry);
        InstallValidation();
        SetEngineLibraryPath(QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("vetra32")));
        subsystems::validation().InitEdits(metafile());
        entry.form().resize(1280, 1024);
        entry.form().show();
        CopyAbstractIntoLayout(absRefId);
        entry.SelectDisplayType(CurrentConfig.DisplayName);
        subsystems::validation().LoadAbstractIntoEngine(0);
        QApplication::processEvents();
    }
};

EntrySession &entrySession()
{
    static EntrySession s;
    return s;
}

void BM_AcceptOneValueWithFieldEdits(benchmark::State &state)
{
    entrySession(); // the data folder and engine, made once
    CurFieldIndex = CurrentLayout->IndexByNAACCRItemNo(220);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const QString value = flip ? QStringLiteral("2") : QStringLiteral("7");
        if (subsystems::validation().RunFieldEdits(value, 0))
            subsystems::validation().UpdateEngineField(CurFieldIndex, CurrentLayout->fieldvalue(CurFieldIndex), 0);
        else
            subsystems::entry().SetGridCell(1, 1, value);
    }
    state.counters["engine_ready"] = EngineReady;
}
BENCHMARK(BM_AcceptOneValueWithFieldEdits)->Unit(benchmark::kMicrosecond);

void BM_RecordEditsOfOneAbstract(benchmark::State &state)
{
    entrySession(); // the data folder and engine, made once
    int messages = 0;
    for (auto _ : state) {
        subsystems::validation().LoadAbstractIntoEngine(-1);
        messages = subsystems::validation().RunRecordEdits(false);
    }
    state.counters["messages"] = messages;
    state.counters["edits"] = CurrentConfig.EditCount;
}
BENCHMARK(BM_RecordEditsOfOneAbstract)->Unit(benchmark::kMillisecond);

// The batch over generated abstracts: one timed pass each, printed.
void runBatchFigures()
{
    const int count = GeneratedRegistry::countFromEnvironment(100000);
    GeneratedRegistry registry(count);
    if (!registry.ok()) {
        std::fprintf(stderr, "generated registry: %s\n", qPrintable(registry.error()));
        return;
    }
    registry.registry.Execute(QStringLiteral("UPDATE Abstracts SET Project1 = -1, Completed = 0, DateOffLoaded = NULL"));
    RegistryConnection = registry.registry;
    DataGateway = std::shared_ptr<hl::HLDataSets>(&registry.gateway, [](hl::HLDataSets *) {});
    CurrentLayout = registry.layout;
    CriticalProjectMasks = QVector<quint32>(CurrentLayout->FieldsCount() + 1, 0);
    ExchangeLayoutName = QStringLiteral("NAACCR 11 Data Exchange");
    GlobalValuesLayoutName = QStringLiteral("NAACCR 11 Global Values");
    InstallValidation();
    InstallAbstract(); // the program's path of the check: the abstract room hands it to the bridge
    SetEngineLibraryPath(QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("vetra32")));
    subsystems::validation().InitEdits(metafile());
    if (!EngineReady) {
        std::fprintf(stderr, "the engine did not start\n");
        return;
    }

    QElapsedTimer t;
    t.start();
    subsystems::abstracts().BatchCompletionCheck(-1);
    const double check = t.elapsed() / 1000.0;
    const double memory = peakResidentMiB();
    const int complete =
        registry.registry.scalar(QStringLiteral("SELECT COUNT(*) FROM Abstracts WHERE Completed = 1")).toInt();

    t.restart();
    AbstractRecords = DataGateway->GetAbstract(-1, -1, -1, QStringLiteral("DateOffLoaded IS Null"));
    int walked = 0;
    for (; !AbstractRecords->EOF_(); AbstractRecords->MoveNext(), ++walked)
        FillLayoutFromRow(false);
    const double walk = t.elapsed() / 1000.0;

    t.restart();
    for (int i = 0; i < walked; ++i)
        subsystems::validation().LoadAbstractIntoEngine(0);
    const double copy = t.elapsed() / 1000.0;

    t.restart();
    int32_t n = 0;
    for (int i = 0; i < walked; ++i)
        Engine().RunBatch(CurrentConfig.EditSetHandle, CurrentConfig.RunFlags, n);
    const double engine = t.elapsed() / 1000.0;

    std::printf("batch completion check: %d abstracts in %.1f s (%d complete, peak resident memory %.0f MiB)\n"
                "  floor, walking them into the layout: %.1f s\n"
                "  copying a layout into the engine record %d times: %.1f s\n"
                "  floor, the engine's batch run %d times: %.1f s (%d messages each)\n",
                count, check, complete, memory, walk, walked, copy, walked, engine, n);
    std::fflush(stdout);
    AbstractRecords.reset();
}

} // namespace

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitTextTable();
    ScriptedMessages quiet;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (qEnvironmentVariableIsEmpty("BENCH_SKIP_BATCH"))
        runBatchFigures();
    benchmark::Shutdown();
    ResetProgramState(); // the connections go while Qt's database layer is still there
    return 0;
}
