// The two ways an edit runs against each other: logic decoded when its set
// loaded (the common run) and logic read from the metafile at each run (the
// general one). The sample edit set over many abstracts, with every run
// rule, gives the same counts, messages, run states and flags both ways;
// an edit whose decoded logic is replaced runs the new logic.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Description.h"
#include "EditCompiler.h"
#include "EngineTestSupport.h"
#include "logic/DecodedLogic.h"
#include "logic/EditRunner.h"
#include "store/MetaFile.h"

using namespace vetra;

namespace {

struct Engine {
    std::unique_ptr<TMetaFile> mf;
    int32_t abstract = -1, set = 0;

    explicit Engine(int32_t preload) {
        mf = std::make_unique<TMetaFile>((std::string(TAVRIN_APP_DIR) + "/Vetra/TAVRIN11.RMF").c_str(), nullptr,
                                         nullptr, 0);
        EXPECT_EQ(0, mf->records.VRi_AllocRecord(6694, &abstract));
        EXPECT_EQ(0, mf->records.VRi_SetRecord(abstract, ' '));
        EXPECT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(abstract, "NAACCR 11 Data Exchange", 0));
        int32_t status = -1;
        EXPECT_EQ(0, mf->editSets.VRi_LoadEditSet(&set, "NAACCR 11 Edits", &status, preload));
    }
    void put(const std::string& field, const std::string& value) {
        const int32_t handle = mf->fieldHandles.VRi_FieldHandle(field.c_str(), "S", "");
        ASSERT_GE(handle, 0) << field;
        ASSERT_EQ(0, mf->fieldWriter.VRi_UpdateField(handle, value.c_str(), "")) << field;
    }
    // Everything a batch run leaves that a caller can see.
    std::string batch(int32_t flags) {
        std::ostringstream out;
        mf->flags.VRi_ClearAllFlags();
        int32_t count = -1;
        out << "answer " << mf->VRi_RunBatch(set, flags, &count, 0, nullptr) << " count " << count << " error "
            << mf->errors.last() << '\n';
        for (int32_t i = 1; i <= mf->messages.VRi_MessageCount(); ++i) {
            char kind[2] = {}, text[512] = {};
            mf->messages.VRi_GetMessageText(kind, i, text, int32_t(sizeof text));
            out << kind << ' ' << mf->messages.VRi_MessageEdit(i, nullptr) << ' ' << text << '\n';
        }
        for (const EditEntry& edit : mf->editSets.find(set)->edits)
            out << int(edit.runState) << ':' << edit.errorCount << ':' << edit.warningCount << ':' << edit.skipCount
                << ' ';
        out << "\nflags";
        for (int32_t n = 1; n <= 2000; ++n) {
            int32_t value = 0;
            mf->flags.VRi_CheckFlag(&value, n);
            if (value != 0) out << ' ' << n << '=' << value;
        }
        return out.str();
    }
};

}  // namespace

TEST(EditRunPaths, TheSampleSetGivesTheSameResultsWithLogicDecodedOrReadAtEachRun) {
    Engine decoded(1), read(0);
    const std::vector<std::pair<const char*, std::vector<const char*>>> kValues = {
        {"Record Type", {"A", "I", " "}},
        {"Sex", {"1", "2", "9", "7", " "}},
        {"Race 1", {"01", "02", "99", "0x", "  "}},
        {"Spanish/Hispanic Origin", {"0", "1", "9", " "}},
        {"Marital Status at DX", {"1", "2", "9", " "}},
        {"Primary Site", {"C504", "C619", "C421", "C999", "    "}},
        {"Laterality", {"0", "1", "9", " "}},
        {"Histologic Type ICD-O-3", {"8500", "8140", "9823", "1234", "    "}},
        {"Behavior Code ICD-O-3", {"3", "2", "0", " "}},
        {"Grade", {"1", "3", "9", "5", " "}},
        {"Diagnostic Confirmation", {"1", "7", "9", " "}},
        {"Vital Status", {"0", "1", " "}},
        {"Addr at DX--State", {"PA", "CA", "QQ", "  "}},
        {"Addr at DX--Postal Code", {"19103", "100011234", "1910", "     "}},
        {"Class of Case", {"1", "2", "0", " "}},
        {"Sequence Number--Hospital", {"00", "60", "99", "  "}},
        {"Date of Birth", {"19450312", "19451399", "        "}},
        {"Date of Diagnosis", {"20050601", "20050231", "19440101", "        "}},
        {"Date of Last Contact", {"20061231", "20040101", "        "}},
        {"Age at Diagnosis", {"060", "999", "   "}},
    };
    std::mt19937 random(54);
    const int32_t kRules[] = {0, runflag::kSkipEmpty, runflag::kSkipFailed,
                              runflag::kSkipEmpty | runflag::kSkipFailed | runflag::kSuppressWarnings};
    int failures = 0;
    for (int record = 0; record < 120; ++record) {
        for (const auto& [field, values] : kValues) {
            const char* value = values[random() % values.size()];
            decoded.put(field, value);
            read.put(field, value);
        }
        for (const int32_t rules : kRules) {
            const std::string a = decoded.batch(rules), b = read.batch(rules);
            EXPECT_EQ(b, a) << "record " << record << " rules " << rules;
            failures += a.find("\nE ") != std::string::npos;
        }
    }
    EXPECT_GT(failures, 100);  // the records make edits fail
}

// The compiled statement a run starts with is kept per edit: another
// decoded logic put in its place is run, never the statement kept from the last.
TEST(EditRunPaths, AnEditGivenOtherDecodedLogicRunsThatLogic) {
    Engine engine(1);
    EditEntry& edit = engine.mf->editSets.find(engine.set)->edits[1];  // "Sex (NAACCR)"
    engine.put("Sex", "7");
    engine.batch(0);
    EXPECT_NE(0, edit.runState & runstate::kFailed);
    const std::shared_ptr<const DecodedLogic> was = edit.decoded;  // kept alive: no dangling statement to read
    const char* const kLogic[] = {"return pass;", "{ return pass; }", "int x; x = 1; return x;"};
    for (const char* source : kLogic) {
        edit.decoded = std::make_shared<const DecodedLogic>(metabuild::compileEdit(source, nullptr).logic);
        edit.runState = 0;
        engine.batch(0);
        EXPECT_EQ(runstate::kPassed, edit.runState) << source;
    }
    edit.decoded = was;
    edit.runState = 0;
    engine.batch(0);
    EXPECT_NE(0, edit.runState & runstate::kFailed);
}

// The record an edit's message is built from holds its own fields only: a
// field the edit before it named, past its own, is gone, whichever way each
// edit runs (decoded, or read at the run inside a run of its own).
TEST(EditRunPaths, AMessageNamesNoFieldOfTheEditBefore) {
    const char* const kCatalogue = R"DESC(
layout 1 MAIN
  field 10 C 1 1 Code
  field 20 C 2 1 Other
table CODES.DBF
  column CODE C 1
  row A
  index CODE CODE
message 1 "Code %V1 other %V2 (%F2)"
edit "Pair" 1
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE") && lookup(#S"Other", "CODES.DBF.CODE")) return pass;
    return fail;
  end
edit "Single" 1
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE")) return pass;
    return fail;
  end
editset "RUN" "Pair" "Single"
)DESC";
    enginetest::TempDir dir;
    const std::string path = enginetest::writeMetafile(dir, metabuild::parseDescription(kCatalogue));
    TMetaFile mf(path.c_str(), nullptr, nullptr, 0);
    int32_t record = -1, set = 0, status = -1;
    ASSERT_EQ(0, mf.records.VRi_AllocRecord(2, &record));
    ASSERT_EQ(0, mf.layouts.VRi_OptInitRecordLayout(record, "MAIN", 0));
    ASSERT_EQ(0, mf.editSets.VRi_LoadEditSet(&set, "RUN", &status, 1));
    ASSERT_EQ(0, mf.records.VRi_UpdateRecord(record, "XY"));
    int32_t count = -1;
    for (const int32_t rules : {0, int32_t(runflag::kSkipEmpty)}) {
        ASSERT_EQ(0, mf.VRi_RunBatch(set, rules, &count, 0, nullptr));
        ASSERT_EQ(2, count);
        char kind[2], text[256];
        ASSERT_EQ(0, mf.messages.VRi_GetMessageText(kind, 1, text, 256));
        EXPECT_STREQ("Code X other Y (Other)", text);
        ASSERT_EQ(0, mf.messages.VRi_GetMessageText(kind, 2, text, 256));
        EXPECT_STREQ("Code X other <BLANK> ()", text) << "rules " << rules;
    }
}
