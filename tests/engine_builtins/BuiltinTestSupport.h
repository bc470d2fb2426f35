// An engine object with bound records on which snippets of edit logic run,
// and the table runner the built-in tests share: each row a snippet with the
// value it returns or the code it fails with.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "store/MetaFile.h"

namespace builtintest {

constexpr int32_t kFails = INT32_MIN;

struct Outcome {
    int32_t result = 0;
    int32_t code = 0;  // the recorded engine error when the run failed
};

// A row of a table: the snippet, the value it returns (kFails when it fails)
// and the code it fails with.
struct Case {
    std::string source;
    int32_t result;
    int32_t code = 0;
};

// A row whose snippet returns a text: the text it returns.
struct TextCase {
    std::string source;
    std::string text;
};

// Layouts bound on every engine: NAACCR (layout 1, every field kind), DATES
// (2, locals 101 to 110 in the forms D1 to DA), ALTLAYOUT (3, bound as an
// alternate layout; local 20 as in NAACCR) and DATECOPY (5, locals 101 and
// 106 with the forms swapped: D6 and D1).
class BuiltinCalls : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override { reopen(); }

    // A fresh engine object: no recorded error, flags, variables or messages.
    void reopen();
    Outcome run(const std::string& source);
    // Runs logic given in its encoded form (for what the compiler refuses to write).
    Outcome runEncoded(const std::string& logic);
    // Runs a snippet that returns a text (a main-level return keeps the
    // run's memory until the next run) and gives that text.
    std::string text(const std::string& source);

    // Each row on a fresh engine, after `prepare` when one is given.
    void expectCases(const std::vector<Case>& cases, const std::function<void()>& prepare = {});
    void expectTexts(const std::vector<TextCase>& cases);

    int32_t field(int32_t local, int32_t layoutNumber) const;
    std::string stored(int32_t local, int32_t layoutNumber = 1) const;
    void put(int32_t local, const std::string& bytes, int32_t layoutNumber = 1);
    // The record bytes of a layout's record.
    std::string record(int32_t layoutNumber) const;

    std::unique_ptr<vetra::TMetaFile> mf;

private:
    static enginetest::TempDir* dir_;
    static std::string path_;
};

// A four-byte little-endian integer as stored in I, L, D2 and D4 fields.
std::string binary(int32_t value);

// Bytes of encoded logic made readable in a failure message.
std::string printable(const std::string& bytes);

}  // namespace builtintest
