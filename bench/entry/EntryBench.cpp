// The entry window's speed: opening a stored abstract into the grid of the
// shipped display type (every field of the layout, text items aside) up to a
// painted grid, and switching the display type between the shipped one and
// the all-fields grid. The floor, measured in the same run, is painting the
// grid alone.

#include "DatabaseOpening.h"
#include "EntryWindow.h"
#include "FakeRooms.h"
#include "HLFlexGrid.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "SampleDataFolder.h"
#include "frmAbsGrid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Session {
    QTemporaryDir root;
    EntryWindow entry;
    qint32 absRefId = 0;

    Session()
    {
        OpenSampleDataFolder(root.path());
        absRefId = StoreSampleAbstract();
        frmAbsGrid &form = entry.form();
        form.resize(1280, 1024);
        form.show();
        QApplication::processEvents();
    }
    void paint() { entry.form().grdAbstract->viewport()->repaint(); }
};

Session &session()
{
    static Session s;
    return s;
}

void BM_OpenAbstractIntoGrid(benchmark::State &state)
{
    Session &s = session();
    CurrentConfig.DisplayName = QStringLiteral("DEFAULT");
    for (auto _ : state) {
        CopyAbstractIntoLayout(s.absRefId);
        s.entry.SelectDisplayType(CurrentConfig.DisplayName);
        s.paint();
    }
    state.counters["rows"] = s.entry.GridRows() - 1;
    state.counters["fields"] = CurrentLayout->FieldsCount();
}
BENCHMARK(BM_OpenAbstractIntoGrid)->Unit(benchmark::kMillisecond);

void BM_SwitchDisplayType(benchmark::State &state)
{
    Session &s = session();
    CopyAbstractIntoLayout(s.absRefId);
    bool all = false;
    for (auto _ : state) {
        all = !all;
        CurrentConfig.DisplayName = all ? QStringLiteral("ALL FIELDS") : QStringLiteral("DEFAULT");
        s.entry.SelectDisplayType(CurrentConfig.DisplayName);
        s.paint();
    }
}
BENCHMARK(BM_SwitchDisplayType)->Unit(benchmark::kMillisecond);

void BM_PaintGridFloor(benchmark::State &state)
{
    Session &s = session();
    for (auto _ : state)
        s.paint();
}
BENCHMARK(BM_PaintGridFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    InitTextTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseDatabases();
    ResetProgramState(); // the connections go while Qt's database layer is still there
    return 0;
}
