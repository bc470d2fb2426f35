// The fields of a table a lookup opens become the edit's variables. The
// engine declares a kept table's fields as one block; declared one by one
// (the block hook taken away) they must give the same variables: the same
// names in the same entries, sizes, types and values, and the same results
// and codes, run after run, with edits taking turns, logic declaring the
// fields' names itself, functions dropping what they declared, and a table
// holding a name twice.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Description.h"
#include "EditCompiler.h"
#include "EngineTestSupport.h"
#include "logic/DecodedLogic.h"
#include "store/MetaFile.h"

using namespace vetra;

namespace {

const char* const kDescription = R"DESC(
layout 1 MAIN
  field 10 C 1 2 Code
table KINDS.DBF
  column CODE C 2
  column LABEL C 8
  row 01 First
  row 02 Second
  index CODE CODE
table TWICE.DBF
  column KEY C 2
  column NAME C 4
  column NAME C 6
  row k1 abcd efghij
  index KEY KEY
table PAIRS.DBF
  column ID C 2
  column NAME C 3
  row p1 one
  index ID ID
table WORDS.ASC
  line "A1 alpha"
  line "B2 beta"
)DESC";

// Edits run one after another on both engines, in this order, three times over.
const char* const kLogics[] = {
    "return lookup(\"02\", \"KINDS.DBF.CODE\");",
    "lookup(\"01\", \"KINDS.DBF.CODE\"); lookup(\"02\", \"KINDS.DBF.CODE\"); return LABEL[0];",
    "char LABEL[3]; int CODE; lookup(\"01\", \"KINDS.DBF.CODE\"); return LABEL[1];",
    "lookup(\"01\", \"KINDS.DBF.CODE\"); char LABEL[2]; lookup(\"02\", \"KINDS.DBF.CODE\"); return LABEL[0];",
    "int x; x = f(); return x * 1000 + lookup(\"02\", \"KINDS.DBF.CODE\") * 100 + LABEL[0]; "
    "function f() { return lookup(\"01\", \"KINDS.DBF.CODE\"); }",
    "return f(1); function f(int LABEL) { lookup(\"01\", \"KINDS.DBF.CODE\"); return LABEL[0]; }",
    "lookup(\"k1\", \"TWICE.DBF.KEY\"); return NAME[4] + lookup(\"k1\", \"TWICE.DBF.KEY\");",
    "lookup(\"A1\", \"WORDS.ASC\"); lookup(\"01\", \"KINDS.DBF.CODE\"); return _WORDS[3];",
    "int i; int n; n = 0; for (i = 0; i < 3; i = i + 1) { n = n + lookup(\"02\", \"KINDS.DBF.CODE\"); "
    "char CODE[4]; } return n;",
    "int a; return 7;",
    // Within one run, the same entries taken by other names and then by the
    // table again (a function's variables, another table of as many fields).
    "int x; x = g(); lookup(\"01\", \"KINDS.DBF.CODE\"); return x + LABEL[0]; "
    "function g() { char A[2]; char B[2]; return 1; }",
    "int x; x = f(); lookup(\"02\", \"KINDS.DBF.CODE\"); return x + LABEL[0]; "
    "function f() { lookup(\"p1\", \"PAIRS.DBF.ID\"); return NAME[0]; }",
};

struct Outcome {
    int32_t result = 0;
    int32_t code = 0;
    std::vector<VariableEntry> variables;
};

Outcome run(TMetaFile& mf, const DecodedLogic& logic) {
    Outcome out;
    try {
        out.result = mf.interpreter.VRi_interpret(logic);
    } catch (const EngineFailure&) {
        out.code = mf.errors.last();
    }
    const LocalTable& locals = mf.interpreter.locals();
    for (std::size_t i = 0; i < locals.count(); ++i) out.variables.push_back(locals.at(i));
    return out;
}

std::string shown(const std::vector<VariableEntry>& variables) {
    std::string text;
    for (const VariableEntry& v : variables)
        text += v.name + "/" + std::to_string(v.size) + "/" + std::to_string(v.type) + "/" +
                std::to_string(v.value) + " ";
    return text;
}

TEST(TableFieldDeclarations, AsABlockTheyAreWhatOneByOneGives) {
    enginetest::TempDir dir;
    const std::string path = enginetest::writeMetafile(dir, metabuild::parseDescription(kDescription), "t.rmf");
    for (const bool compiled : {true, false}) {
        TMetaFile block(path.c_str(), nullptr, nullptr, 0);
        TMetaFile oneByOne(path.c_str(), nullptr, nullptr, 0);
        oneByOne.tables.setDeclareFields(nullptr, nullptr);
        std::vector<std::unique_ptr<DecodedLogic>> logics;
        for (const char* source : kLogics)
            logics.push_back(std::make_unique<DecodedLogic>(
                metabuild::compileEdit(source, nullptr).logic + std::string(1, '\0'), compiled));
        std::size_t fieldsSeen = 0;
        for (int round = 0; round < 3; ++round) {
            for (std::size_t i = 0; i < std::size(kLogics); ++i) {
                const Outcome want = run(oneByOne, *logics[i]);
                const Outcome got = run(block, *logics[i]);
                const std::string note = std::string(kLogics[i]) + (compiled ? " compiled" : " token path") +
                                         " round " + std::to_string(round);
                EXPECT_EQ(want.result, got.result) << note;
                EXPECT_EQ(want.code, got.code) << note;
                EXPECT_EQ(shown(want.variables), shown(got.variables)) << note;
                for (const VariableEntry& v : got.variables) fieldsSeen += v.name == "LABEL" || v.name == "NAME";
            }
            // The kept buffers are freed under the lookups (as at closing):
            // they are made again, with places of their last declarations gone.
            if (round == 1) {
                block.memory.VRi_FreeLevel(100);
                oneByOne.memory.VRi_FreeLevel(100);
            }
        }
        EXPECT_GT(fieldsSeen, 0u) << "the runs must leave table fields among their variables";
    }
}

}  // namespace
