/*
 * Builds one metafile per test suite and gives each test, or each table row, a fresh engine on it
 * with blank records bound to the layouts. Snippets are compiled to encoded logic and run by the
 * interpreter, and a thrown engine failure becomes an ordinary outcome that a table can compare.
 * Field helpers read and write the record bytes directly. The engine and the map from layout to
 * record slot are replaced together by reopen(), so data put into fields last only until the next
 * call of it.
 */
#include "BuiltinTestSupport.h"

#include <cstring>
#include <map>

#include "EditCompiler.h"

using namespace vetra;

namespace builtintest {

namespace {

struct Binding {
    int32_t layoutNumber;
    const char* name;
    int32_t length;
    int32_t alternate;
};
// Each length has to cover its layout's last field: DATECOPY needs 18, ten bytes for CopyD6 and
// eight for CopyD1. A layout added here must also be in the catalogue, or reopen() fails.
const Binding kBindings[] = {
    {1, "NAACCR", 60, 0}, {2, "DATES", 80, 0}, {3, "ALTLAYOUT", 10, 1}, {5, "DATECOPY", 18, 0},
    {6, "MORE", 5, 0}};

metabuild::Catalogue builtinCatalogue() {
    metabuild::Catalogue c = enginetest::testCatalogue();
    // A text field after the others of the first form (the compiled calls' tests fill it).
    c.layouts[0].fields.push_back({21, "S", 45, 5, ' ', "Closing", "", ""});
    c.layouts.push_back({5, "DATECOPY", {{101, "D6", 1, 10, ' ', "CopyD6", "", ""},
                                         {106, "D1", 11, 8, ' ', "CopyD1", "", ""}}});
    c.layouts.push_back({6, "MORE", {{21, "S", 1, 5, ' ', "Other", "", ""}}});
    metabuild::DbfTable codes("CODES.DBF", {{"CODE", 'C', 4}});
    codes.addRow({"D500"});
    codes.addIndexTag("CODE", "CODE");
    c.tables.push_back(codes);
    c.messages = {{7, "Seven"}, {12, "Twelve"}, {40, "Forty"}, {41, "Forty-one"},
                  {42, "Forty-two"}, {101, "Message one"}, {201, "Two hundred one"},
                  {202, "Two hundred two"}};
    return c;
}

// Slots belong to the current engine, so reopen() clears and refills the map.
std::map<int32_t, int32_t> recordOf;  // layout number -> record slot of the open engine

}  // namespace

enginetest::TempDir* BuiltinCalls::dir_ = nullptr;
std::string BuiltinCalls::path_;

// Written once because tests only open the file; the directory has to stay until the last engine
// of the suite has been opened.
void BuiltinCalls::SetUpTestSuite() {
    dir_ = new enginetest::TempDir;
    path_ = enginetest::writeMetafile(*dir_, builtinCatalogue());
}

void BuiltinCalls::TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
}

void BuiltinCalls::reopen() {
    // Lets go of the old engine first; otherwise it would still be alive while the new one opens
    // the same file.
    mf.reset();
    mf = std::make_unique<TMetaFile>(path_.c_str(), nullptr, nullptr, 0);
    recordOf.clear();
    for (const Binding& b : kBindings) {
        int32_t slot = -1;
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(b.length, &slot));
        std::memset(mf->records.bytes(slot), ' ', std::size_t(b.length));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(slot, b.name, b.alternate)) << b.name;
        recordOf[b.layoutNumber] = slot;
    }
}

Outcome BuiltinCalls::run(const std::string& source) {
    return runEncoded(metabuild::compileEdit(source, nullptr).logic);
}

// A failure gives kFails with the last recorded error, a normal return its value with code 0.
// Takes logic without its closing zero byte, which is added here.
Outcome BuiltinCalls::runEncoded(const std::string& logic) {
    try {
        return {mf->interpreter.VRi_interpret(logic + std::string(1, '\0')), 0};
    } catch (const EngineFailure&) {
        return {kFails, mf->errors.last()};
    }
}

// Failures and results without text come back as marked strings such as "<fails 456>", so a
// comparison of texts shows what went wrong.
std::string BuiltinCalls::text(const std::string& source) {
    Outcome outcome = run(source);
    if (outcome.result == kFails) return "<fails " + std::to_string(outcome.code) + ">";
    return mf->interpreter.textOf(outcome.result).value_or("<no text>");
}

void BuiltinCalls::expectCases(const std::vector<Case>& cases, const std::function<void()>& prepare) {
    for (const Case& c : cases) {
        reopen();
        // Must follow reopen(), which would wipe anything prepared earlier.
        if (prepare) prepare();
        Outcome outcome = run(c.source);
        EXPECT_EQ(c.result, outcome.result) << c.source;
        if (c.result == kFails) { EXPECT_EQ(c.code, outcome.code) << c.source; }
    }
}

void BuiltinCalls::expectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        reopen();
        EXPECT_EQ(c.text, text(c.source)) << c.source;
    }
}

// Gives an index into layouts.rows(), negative when the layout has no such field; callers check it
// before indexing.
int32_t BuiltinCalls::field(int32_t local, int32_t layoutNumber) const {
    return mf->fieldText.VRi_FieldByLocalNumInLayout(local, layoutNumber);
}

std::string BuiltinCalls::stored(int32_t local, int32_t layoutNumber) const {
    int32_t f = field(local, layoutNumber);
    if (f < 0) {
        ADD_FAILURE() << "no field " << local << " in form " << layoutNumber;
        return {};
    }
    const LayoutField& row = mf->layouts.rows()[std::size_t(f)];
    return std::string(reinterpret_cast<const char*>(mf->layouts.fieldAddress(f)), std::size_t(row.length));
}

// Writes past the field writer, straight into the record. A test that puts data between two runs
// on one engine calls layouts.noteRecordChange() itself.
void BuiltinCalls::put(int32_t local, const std::string& bytes, int32_t layoutNumber) {
    int32_t f = field(local, layoutNumber);
    // A field the layout lacks is the test's own mistake: never written.
    ASSERT_GE(f, 0) << "field " << local << " is not in layout " << layoutNumber;
    const LayoutField& row = mf->layouts.rows()[std::size_t(f)];
    std::string padded = bytes;
    // Pads or cuts to the field's length, so the copy stays inside the field: "abc" in a field of
    // five becomes "abc" and two blanks.
    padded.resize(std::size_t(row.length), ' ');
    std::memcpy(mf->layouts.fieldAddress(f), padded.data(), padded.size());
}

std::string BuiltinCalls::record(int32_t layoutNumber) const {
    int32_t slot = recordOf.at(layoutNumber);
    return std::string(reinterpret_cast<const char*>(mf->records.bytes(slot)),
                       std::size_t(mf->records.length(slot)));
}

std::string binary(int32_t value) {
    std::string b(4, '\0');
    // Lowest byte first: 31231 is 0x79FF and gives FF 79 00 00. The unsigned cast keeps the shift
    // well defined for negative values.
    for (int i = 0; i < 4; ++i) b[std::size_t(i)] = char(uint32_t(value) >> (8 * i));
    return b;
}

std::string printable(const std::string& bytes) {
    std::string out;
    // The number after \x is decimal, so a line feed shows as \x10. The uint8_t cast keeps bytes
    // above 127 from showing as negative.
    for (char c : bytes) out += (c >= 32 && c < 127) ? std::string(1, c) : "\\x" + std::to_string(int(uint8_t(c)));
    return out;
}

}  // namespace builtintest
