// Edit logic from outside, run three ways on fresh engine objects: read
// token by token, with its expressions compiled, and with its expressions
// and statements compiled. The three must give the same result (and the
// text it refers to), failure code, way of ending, variables and messages;
// any difference aborts. An input starting with "S" is logic text, compiled
// by the metafile builder (its mutations stay mostly well formed); any
// other input is the encoded logic itself.
// Logic with a loop keyword's byte is passed over, as a loop that never
// ends is no finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "Catalogue.h"
#include "EditCompiler.h"
#include "logic/DecodedLogic.h"
#include "store/MetaFile.h"

namespace {

// A small metafile: a layout of a few fields, a code table, some messages.
const std::string& metafilePath() {
    static const std::string path = [] {
        metabuild::Catalogue c;
        metabuild::LayoutSpec layout{1, "NAACCR", {}};
        layout.fields = {{10, "C", 1, 1, ' ', "RecType", "RecordType", "RT", 0, ""},
                         {20, "S", 2, 5, ' ', "Name", "LongName", "TName", 0, ""},
                         {30, "I", 7, 4, ' ', "Count", "Count", "Count", 0, ""},
                         {40, "D6", 11, 10, ' ', "DxDate", "DateOfDiagnosis", "DxDate", 0, ""}};
        c.layouts.push_back(layout);
        metabuild::DbfTable codes("CODES.DBF", {{"CODE", 'C', 4}});
        codes.addRow({"D500"});
        codes.addIndexTag("CODE", "CODE");
        c.tables.push_back(codes);
        c.messages = {{7, "Seven"}, {12, "Twelve"}};
        const std::string file = "/tmp/tavrin-fuzz-logic-" + std::to_string(getpid()) + ".rmf";
        const metabuild::Bytes bytes = metabuild::buildMetafile(c);
        FILE* f = std::fopen(file.c_str(), "wb");
        if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
        std::fclose(f);
        return file;
    }();
    return path;
}

struct Observed {
    int32_t result = 0, code = 0;
    bool endedByReturn = false;
    std::string text;  // the text the result refers to, if any
    std::string variables, messages;
    bool operator==(const Observed& o) const {
        return result == o.result && code == o.code && endedByReturn == o.endedByReturn && text == o.text &&
               variables == o.variables && messages == o.messages;
    }
};

Observed run(const std::string& logic, bool expressions, bool statements) {
    auto mf = std::make_unique<vetra::TMetaFile>(metafilePath().c_str(), nullptr, nullptr, 0);
    int32_t slot = -1;
    if (mf->records.VRi_AllocRecord(30, &slot) != 0) std::abort();
    std::memcpy(mf->records.bytes(slot), "ASmith\x07\0\0\0" "20030405  ", 20);
    std::memset(mf->records.bytes(slot) + 20, ' ', 10);
    mf->layouts.VRi_OptInitRecordLayout(slot, "NAACCR", 0);
    vetra::DecodedLogic decoded(logic, expressions, statements);
    Observed r;
    try {
        r.result = mf->interpreter.VRi_interpret(decoded);
        r.endedByReturn = mf->interpreter.endedByReturn();
        r.text = mf->interpreter.textOf(r.result).value_or("");
    } catch (const vetra::EngineFailure&) {
        r.result = INT32_MIN;
        r.code = mf->errors.last();
    }
    vetra::LocalTable& locals = mf->interpreter.locals();
    for (std::size_t i = 0; i < locals.count(); ++i) {
        const vetra::VariableEntry& v = locals.at(i);
        r.variables += v.name + ':' + std::to_string(v.type) + ':' + std::to_string(v.size) + ':' +
                       std::to_string(v.value) + ' ';
    }
    for (int32_t i = 1; i <= mf->messages.VRi_MessageCount(); ++i) r.messages += mf->messages.text(i) + '\n';
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string logic(reinterpret_cast<const char*>(data), size);
    if (!logic.empty() && logic[0] == 'S') {
        try {
            logic = metabuild::compileEdit(logic.substr(1), nullptr).logic;
        } catch (const std::exception&) {
            return 0;
        }
    }
    // while, for and do
    if (logic.find_first_of("BCL") != std::string::npos) return 0;
    const Observed tokens = run(logic, false, false);
    if (!(run(logic, true, false) == tokens) || !(run(logic, true, true) == tokens)) std::abort();
    return 0;
}
