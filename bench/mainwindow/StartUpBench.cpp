// The main window's load, from the end of the splash to " Ready": on a fresh
// data folder (the three databases are created from the master) and on one
// whose databases exist. Each run ends with the databases closed.
#include "DataFolderStart.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "ExitSequence.h"
#include "FakeRooms.h"
#include "LibraryVersionReaders.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "frmTavrin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void loadOnce()
{
    ResetProgramState();
    ResetProgramEnding();
    auto *window = new frmTavrin;
    window->Form_Load();
    delete window;
    CloseDatabases();
}

void prepareFolder(const QTemporaryDir &root)
{
    QDir(QDir(root.path()).filePath("MDBS")).removeRecursively();
    InstallMasterCopy(root.path(), QDir(TAVRIN_APP_DIR).filePath("MDBS/MASTER.MDB"));
    SetProgramFolder(root.path());
}

void BM_FirstStart(benchmark::State &state)
{
    QTemporaryDir root;
    for (auto _ : state) {
        state.PauseTiming();
        prepareFolder(root);
        state.ResumeTiming();
        loadOnce();
    }
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);

void BM_Start(benchmark::State &state)
{
    QTemporaryDir root;
    prepareFolder(root);
    loadOnce(); // creates the databases
    for (auto _ : state)
        loadOnce();
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitTextTable();
    InstallLibraryVersionReaders();
    ScriptedMessages messages; // no box may wait for an answer
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return messages.shown().isEmpty() ? 0 : 1;
}
