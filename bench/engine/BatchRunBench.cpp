// Throughput of whole-record validation as the program runs it: 100,000
// generated 6694-character abstracts, each written into the engine's record
// and run through the whole sample edit set, through a generated set of
// about 1,000 edits over the layout's other fields (the cost of each edit),
// and through an empty edit set as the floor (the cost of writing the
// record and of a run). Each reports the allocations per record once the
// run is warm and the peak memory of the process.
// Run by hand: build/bench/engine_batch_bench (TAVRIN_BENCH_RECORDS and
// TAVRIN_BENCH_EDIT below narrow it for a profile).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Description.h"
#include "GeneratedEditSet.h"
#include "vetra32.h"

// Every allocation of the process, counted where the C library takes it:
// operator new and the engine's own blocks both end in malloc and its
// kin, so the count includes allocations that never pass through new.
namespace {
std::atomic<int64_t> allocations{0};
void countAllocation() { allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
    countAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    countAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    countAllocation();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    countAllocation();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {

// TAVRIN_BENCH_RECORDS runs fewer (for a profile).
const int kRecords = std::getenv("TAVRIN_BENCH_RECORDS") != nullptr ? std::atoi(std::getenv("TAVRIN_BENCH_RECORDS")) : 100000;
constexpr int kDistinct = 1000;  // records generated, then cycled through
const char* const kExchange = "NAACCR 11 Data Exchange";
const char* const kSampleSet = "NAACCR 11 Edits";

struct Column {
    int32_t start = 0, length = 0;
};

constexpr std::size_t kGeneratedEdits = 1000;
benchset::GeneratedSet generated;

// The sample metafile with two more edit sets: the generated one and an empty one.
std::string metafileWithMoreSets() {
    metabuild::Catalogue c = metabuild::readDescriptionFile(TAVRIN_SOURCE_DIR "/data/vetra/TAVRIN11.desc");
    generated = benchset::addGeneratedSet(c, kGeneratedEdits);
    c.editSets.push_back({"EMPTY", {}});
    // TAVRIN_BENCH_EDIT=n keeps only the sample set's n-th edit (from 0), for
    // the cost of one edit in a profile.
    if (const char* only = std::getenv("TAVRIN_BENCH_EDIT")) {
        for (metabuild::EditSetSpec& set : c.editSets) {
            const std::size_t n = std::size_t(std::atoi(only));
            if (set.name == kSampleSet && n < set.edits.size()) set.edits = {set.edits[n]};
        }
    }
    // A file of this process's own: runs side by side must not share one.
    static const std::string path = "/tmp/tavrin_batch_bench." + std::to_string(getpid()) + ".rmf";
    std::atexit([] { std::remove(path.c_str()); });
    metabuild::Bytes bytes = metabuild::buildMetafile(c);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

class Session {
public:
    Session() {
        static const std::string path = metafileWithMoreSets();
        VR_Init(path.c_str(), nullptr);
        VR_AllocRecord(6694, &record_);
        VR_InitRecordLayout(record_, kExchange);
        int32_t count = 0;
        VR_GetRecordLayoutInit(kExchange, &count);
        for (int32_t i = 0; i < count; ++i) {
            Column c;
            int32_t local = 0, handle = 0;
            char s[26], l[26], type[5], t[26];
            VR_GetRecordLayoutField(&c.start, &local, s, l, type, t, &c.length, &handle);
            columns_[s] = c;
        }
        generate();
    }
    ~Session() { VR_Exit(); }

    int32_t load(const char* name) {
        int32_t set = 0, status = 0;
        VR_LoadEditSet(&set, name, &status, 1);
        return set;
    }
    int32_t record() const { return record_; }
    const std::vector<std::string>& abstracts() const { return abstracts_; }

private:
    void put(std::string& text, const std::string& field, const std::string& value) {
        const Column& c = columns_.at(field);
        std::string cell = value.substr(0, std::size_t(c.length));
        cell.resize(std::size_t(c.length), ' ');
        text.replace(std::size_t(c.start - 1), cell.size(), cell);
    }
    // Mostly valid abstracts; about one field in ten of the coded ones wrong.
    void generate() {
        std::mt19937 random(11);
        auto pick = [&](std::initializer_list<const char*> values) {
            std::vector<const char*> v(values);
            return std::string(v[random() % v.size()]);
        };
        char buffer[16];
        for (int i = 0; i < kDistinct; ++i) {
            std::string text(6694, ' ');
            const int birthYear = 1920 + int(random() % 60), dxYear = 2004 + int(random() % 4);
            const int month = 1 + int(random() % 12), day = 1 + int(random() % 28);
            std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", birthYear, month, day);
            put(text, "Date of Birth", buffer);
            std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", dxYear, month, day);
            put(text, "Date of Diagnosis", buffer);
            put(text, "Date of 1st Contact", buffer);
            std::snprintf(buffer, sizeof buffer, "%04d1231", dxYear + 1);
            put(text, "Date of Last Contact", buffer);
            std::snprintf(buffer, sizeof buffer, "%03d", dxYear - birthYear - int(random() % 8 == 0));
            put(text, "Age at Diagnosis", buffer);
            put(text, "Record Type", "A");
            put(text, "Sex", pick({"1", "2", "2", "9", "7"}));
            put(text, "Race 1", pick({"01", "02", "03", "99", "0x"}));
            put(text, "Spanish/Hispanic Origin", pick({"0", "1", "9"}));
            put(text, "Marital Status at DX", pick({"1", "2", "3", "9"}));
            put(text, "Primary Site", pick({"C504", "C619", "C341", "C180", "C421", "C530", "C999"}));
            put(text, "Laterality", pick({"0", "1", "2", "9"}));
            put(text, "Histologic Type ICD-O-3", pick({"8500", "8140", "8070", "9823", "8000", "1234"}));
            put(text, "Behavior Code ICD-O-3", pick({"3", "3", "2", "0"}));
            put(text, "Grade", pick({"1", "2", "3", "9", "5"}));
            put(text, "Diagnostic Confirmation", pick({"1", "2", "7", "9"}));
            put(text, "Type of Reporting Source", "1");
            put(text, "Vital Status", pick({"0", "1"}));
            put(text, "Addr at DX--State", pick({"PA", "NY", "CA", "QQ"}));
            put(text, "Addr at DX--Postal Code", pick({"19103", "100011234", "1910"}));
            put(text, "Class of Case", pick({"1", "2", "0"}));
            put(text, "Sequence Number--Hospital", pick({"00", "01", "60", "99"}));
            std::snprintf(buffer, sizeof buffer, "2006%05d", i);
            put(text, "Accession Number--Hosp", buffer);
            put(text, "Name--Last", "DOE");
            benchset::fillRecord(generated, text, random, 40);
            abstracts_.push_back(text);
        }
    }

    int32_t record_ = -1;
    std::map<std::string, Column> columns_;
    std::vector<std::string> abstracts_;
};

void runBatch(benchmark::State& state, const char* setName) {
    Session session;
    const int32_t set = session.load(setName);
    int64_t messages = 0;
    auto runRecord = [&](int i) {
        VR_UpdateRecord(session.record(), session.abstracts()[std::size_t(i % kDistinct)].c_str());
        VR_ClearAllFlags();
        int32_t count = 0;
        VR_RunBatch(set, 0, &count);
        return count;
    };
    for (int i = 0; i < kDistinct; ++i) runRecord(i);  // warm: every record seen once
    // Counted around the records only: the benchmark's own bookkeeping
    // between iterations is not the engine's.
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = allocations.load();
        for (int i = 0; i < kRecords; ++i) messages += runRecord(i);
        allocated += allocations.load() - before;
    }
    const double records = double(state.iterations() * kRecords);
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["messages_per_record"] = double(messages) / records;
    state.counters["allocations_per_record"] = double(allocated) / records;
    char name[64];
    int32_t edits = 0, flags = 0, field = 0;
    VR_GetEditSetInfo(set, name, &edits, &flags, &field);
    state.counters["edits"] = edits;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void WholeSampleEditSet(benchmark::State& state) { runBatch(state, kSampleSet); }
void EmptyEditSet(benchmark::State& state) { runBatch(state, "EMPTY"); }
void GeneratedEditSet(benchmark::State& state) { runBatch(state, generated.name.c_str()); }

BENCHMARK(WholeSampleEditSet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GeneratedEditSet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EmptyEditSet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
