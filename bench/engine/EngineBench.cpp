// Throughput of the engine on the sample metafile: opening it, binding the
// exchange layout, putting an abstract's fields into the record, reading a
// date field, running the code-table edits, and index lookups.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "EditCompiler.h"
#include "logic/DecodedLogic.h"
#include "logic/StringBuiltins.h"
#include "store/MetaFile.h"

using namespace vetra;

namespace {

std::string samplePath() { return std::string(TAVRIN_APP_DIR) + "/Vetra/TAVRIN11.RMF"; }

struct Bound {
    std::unique_ptr<TMetaFile> mf;
    int32_t record = -1;
    Bound() {
        mf = std::make_unique<TMetaFile>(samplePath().c_str(), nullptr, nullptr, 0);
        mf->records.VRi_AllocRecord(6694, &record);
        mf->records.VRi_SetRecord(record, ' ');
        mf->layouts.VRi_OptInitRecordLayout(record, "NAACCR 11 Data Exchange", 0);
    }
};

void OpenAndBind(benchmark::State& state) {
    for (auto _ : state) {
        Bound b;
        benchmark::DoNotOptimize(b.mf->layouts.rowCount());
    }
}
BENCHMARK(OpenAndBind)->Unit(benchmark::kMillisecond);

void PutEveryFieldOfAnAbstract(benchmark::State& state) {
    Bound b;
    int32_t count = 0;
    b.mf->layouts.VRi_GetRecordLayoutInit("NAACCR 11 Data Exchange", &count);
    for (auto _ : state) {
        for (int32_t field = 0; field < b.mf->layouts.rowCount(); ++field)
            if (b.mf->layouts.rows()[std::size_t(field)].inUse())
                b.mf->fieldWriter.VRi_UpdateField(field, "1", "");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PutEveryFieldOfAnAbstract)->Unit(benchmark::kMicrosecond);

void ReadADateField(benchmark::State& state) {
    Bound b;
    int32_t dx = b.mf->fieldHandles.VRi_FieldHandle("Date of Diagnosis", "S", "");
    b.mf->fieldWriter.VRi_UpdateField(dx, "12/31/2003", "D6");
    for (auto _ : state) benchmark::DoNotOptimize(b.mf->fieldText.VRi_FldAccess(dx));
}
BENCHMARK(ReadADateField);

void RunTheCodeTableEdits(benchmark::State& state) {
    Bound b;
    int32_t set = 0, status = 0;
    b.mf->editSets.VRi_LoadEditSet(&set, "NAACCR 11 Edits", &status, 1);
    const EditSetRecord* record = b.mf->editSets.find(set);
    int32_t sex = b.mf->fieldHandles.VRi_FieldHandle("Sex", "S", "");
    b.mf->fieldWriter.VRi_UpdateField(sex, "2", "");
    std::vector<std::string> logic;
    for (const EditEntry& e : record->edits) logic.push_back(*e.logic + std::string(1, '\0'));
    for (auto _ : state)
        for (const std::string& l : logic) benchmark::DoNotOptimize(b.mf->interpreter.VRi_interpret(l));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RunTheCodeTableEdits)->Unit(benchmark::kMicrosecond);

void IndexedLookup(benchmark::State& state) {
    Bound b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.mf->lookups.VRi_StrLookUp("3", "BEHAV.DBF.CODE", 1, 0, nullptr, 0));
}
BENCHMARK(IndexedLookup)->Unit(benchmark::kMicrosecond);

// One lookup call in running edit logic (its table's fields become the
// edit's variables): the table found once for the call site of the loaded
// logic, or found by its name at every call as the token path does; the
// floor is the same logic without the call.
void runLogic(benchmark::State& state, const char* source, bool compiled) {
    Bound b;
    const DecodedLogic logic(metabuild::compileEdit(source, nullptr).logic + std::string(1, '\0'), compiled);
    for (auto _ : state) benchmark::DoNotOptimize(b.mf->interpreter.VRi_interpret(logic));
}
const char* const kLookupLogic = "return lookup(\"3\", \"BEHAV.DBF.CODE\");";
void LookupCallOfLoadedLogic(benchmark::State& state) { runLogic(state, kLookupLogic, true); }
void LookupCallByName(benchmark::State& state) { runLogic(state, kLookupLogic, false); }
void LookupCallFloor(benchmark::State& state) { runLogic(state, "return 1;", true); }
BENCHMARK(LookupCallOfLoadedLogic);
BENCHMARK(LookupCallByName);
BENCHMARK(LookupCallFloor);

// inlist on a code list of the sample's kind, its text read on every call
// or split once; the empty list is the floor of the call itself.
const char* const kCodeList = "01,02,03,04,05,06,07,08,10-17,20-27,30-32,40,41,50-59,96,97,98,99";
const char* const kValues[] = {"01", "15", "33", "98", "x"};

void InlistReadingTheList(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(inlistOf(kValues[i++ % 5], kCodeList, {}));
}
BENCHMARK(InlistReadingTheList);

void InlistOnTheSplitList(benchmark::State& state) {
    const InlistItems items(kCodeList);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(inlistOf(kValues[i++ % 5], items, {}));
}
BENCHMARK(InlistOnTheSplitList);

void InlistOnAnEmptyList(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(inlistOf(kValues[i++ % 5], "", {}));
}
BENCHMARK(InlistOnAnEmptyList);

}  // namespace

BENCHMARK_MAIN();
