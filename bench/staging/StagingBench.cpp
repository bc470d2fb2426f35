// Staging throughput over the published golden cases (one core), the data
// card through the export, and reading the algorithm archive.
// Run by hand: build/bench/staging_bench
#include "CsAlgorithm.h"
#include "CsStager.h"
#include "csdllvb.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace csstaging;

// TAVRIN_APP_DIR must be a string literal from the build. The archive name is fixed here, so both
// benchmarks that load the algorithm read the same file.
const std::string ArchivePath = std::string(TAVRIN_APP_DIR) + "/cs-02.05.50.zip";

// The order is a contract with the case file: the key at position k receives cell k of a line.
// There are 42 keys, 17 from site to mets_eval and 25 from ssf1 to ssf25, and the 42 in Cases()
// must change with them.
const char* const InputKeys[] = {
    "site", "hist", "year_dx", "cs_input_version_original", "behavior", "grade", "age_dx", "lvi",
    "size", "extension", "extension_eval", "nodes", "nodes_eval", "nodes_pos", "nodes_exam", "mets",
    "mets_eval", "ssf1", "ssf2", "ssf3", "ssf4", "ssf5", "ssf6", "ssf7", "ssf8", "ssf9", "ssf10",
    "ssf11", "ssf12", "ssf13", "ssf14", "ssf15", "ssf16", "ssf17", "ssf18", "ssf19", "ssf20",
    "ssf21", "ssf22", "ssf23", "ssf24", "ssf25"};

std::vector<std::vector<std::string>> Cases()
{
    std::vector<std::vector<std::string>> cases;
    gzFile f = gzopen(TAVRIN_SOURCE_DIR "/tests/data/staging/AJCC_7.V020550.10000.txt.gz", "rb");
    char buf[4096];
    while (f && gzgets(f, buf, sizeof buf)) {
        std::string line(buf);
        std::vector<std::string> cells;
        size_t start = 0, comma;
        // A cell is taken when the comma after it is found, so text behind the last comma is never
        // stored: "a,b" gives just "a". A usable line therefore needs at least 42 commas, and
        // columns past the 42nd are ignored.
        while ((comma = line.find(',', start)) != std::string::npos && cells.size() < 42) {
            cells.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        // Short lines are dropped whole, so c[k] stays in range for the 42 keys in the benchmark
        // loop.
        if (cells.size() == 42) cases.push_back(std::move(cells));
    }
    if (f) gzclose(f);
    return cases;
}

void BM_StageGoldenCases(benchmark::State& state)
{
    std::string error;
    auto algorithm = Algorithm::load(ArchivePath, &error);
    if (!algorithm) {
        state.SkipWithError(error.c_str());
        return;
    }
    Stager stager(algorithm);
    std::vector<KeyId> keys;
    // Key names are resolved to KeyIds before timing starts, as are the load and the reading of
    // the cases, so the loop measures filling the inputs and staging alone.
    for (const char* k : InputKeys) keys.push_back(algorithm->key(k));
    const auto cases = Cases();
    size_t i = 0;
    for (auto _ : state) {
        const auto& c = cases[i++ % cases.size()];
        stager.clearInputs();
        for (size_t k = 0; k < keys.size(); ++k) stager.setInput(keys[k], c[k]);
        benchmark::DoNotOptimize(stager.stage());
    }
    // One iteration stages one case, so the reported items per second are cases per second.
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_StageGoldenCases);

void BM_CalculateCard(benchmark::State& state)
{
    // A breast case: the twenty input members, blank-filled.
    const char inputs[] = "8500C504 3205501510 30030005000988988000000000988";
    unsigned char card[CSDLLVB_CARD_SIZE];
    for (auto _ : state) {
        // CStage_VB_calculate gets a writable card, so the card is rebuilt for each pass and no
        // pass starts from what the previous one left.
        std::memset(card, ' ', sizeof card);
        // 49 is the length of the text without its NUL: 8 + 1 + 10 + 1 + 29. Copying the NUL as
        // well would put a zero byte among the blanks.
        std::memcpy(card, inputs, 49);
        benchmark::DoNotOptimize(CStage_VB_calculate(card));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CalculateCard);

void BM_ReadAlgorithm(benchmark::State& state)
{
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(Algorithm::load(ArchivePath, &error));
    }
}
// The fixed count of 3 replaces the library's own search for an iteration count, which bounds the
// run at three loads.
BENCHMARK(BM_ReadAlgorithm)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
