// Decoded logic kept in blocks: an edit set's logic decoded one after
// another into one arena runs exactly as each logic decoded on its own, and
// the arena destroys what it made, once, last made first.
#include <cstdint>
#include <set>
#include <sstream>

#include "BuiltinTestSupport.h"

#include "EditCompiler.h"
#include "logic/DecodedLogic.h"
#include "logic/LogicBlock.h"

using namespace builtintest;

TEST(LogicArena, DestroysWhatItMadeLastFirstAndAlignsEveryAllocation) {
    std::vector<int> destroyed;
    struct Noted {
        std::vector<int>* log;
        int id;
        std::string text;  // a member with its own heap block, freed with the object
        ~Noted() { log->push_back(id); }
    };
    {
        vetra::LogicArena arena;
        for (int i = 0; i < 5; ++i) {
            const Noted* n = arena.make<Noted>(Noted{&destroyed, i, std::string(40, char('a' + i))});
            EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(n) % alignof(Noted));
            EXPECT_EQ(std::string(40, char('a' + i)), n->text);
        }
        destroyed.clear();  // the temporaries the objects were moved from
        // Odd sizes and alignments, and allocations larger than a chunk, stay
        // whole and aligned (each filled to its last byte).
        for (std::size_t size : {std::size_t(1), std::size_t(63), std::size_t(5000), vetra::LogicArena::kChunk + 7,
                                 std::size_t(3), std::size_t(2) * vetra::LogicArena::kChunk}) {
            for (std::size_t alignment : {std::size_t(1), std::size_t(8), std::size_t(64)}) {
                auto* p = static_cast<unsigned char*>(arena.allocate(size, alignment));
                EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % alignment) << size << ' ' << alignment;
                std::memset(p, 0xAB, size);
            }
        }
    }
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0}), destroyed);
}

class LogicInOneArena : public BuiltinCalls {
protected:
    // The result, failure code and variables of two runs of the logic on a
    // fresh engine, the field read differing between them.
    std::string observe(const vetra::DecodedLogic& logic) {
        reopen();
        std::ostringstream out;
        for (const char* value : {"", "Smith"}) {
            put(20, value);
            mf->layouts.noteRecordChange();
            mf->errors.VRi_SetLastEngineError(0);
            try {
                out << mf->interpreter.VRi_interpret(logic);
            } catch (const vetra::EngineFailure&) {
                out << "fails " << mf->errors.last();
            }
            vetra::LocalTable& locals = mf->interpreter.locals();
            for (std::size_t i = 0; i < locals.count(); ++i)
                out << ' ' << locals.at(i).name << ':' << locals.at(i).type << ':' << locals.at(i).value;
            out << " | ";
        }
        return out.str();
    }
};

TEST_F(LogicInOneArena, RunsAsEachLogicDecodedOnItsOwn) {
    // Names, declared entries, prepared lists and patterns and lookup sites
    // (each with heap blocks of its own) moved into the blocks; a function; a
    // cut logic the decoding stops in.
    const char* const kSources[] = {
        "int a, *b; char c; a = strlen(#20); c = 66; b = a + c; return b;",
        "if (empty(#20)) return pass; if (inlist(#20, \"Jones,Smith\", \"xxxxx\")) return 7; return fail;",
        "if (match(#20, \"aaaaa\") && inlist(#20, \"0-99,Smith\")) return 3; return 4;",
        "int k; k = lookup(#20, \"CODES.DBF.CODE\"); if (CODE) k = k + 10; return k;",
        "int r; r = f(3); return r; function f(int n) { int k; k = n * 2; if (k > 4) return k + 1; return 0; }",
        "int x; x = 0; while (x < 4) x = x + 1; if (x == 4) return valid_date(#20); return x;",
    };
    std::vector<std::string> logics;
    for (const char* source : kSources) {
        logics.push_back(metabuild::compileEdit(source, nullptr).logic);
        ASSERT_FALSE(logics.back().empty()) << source;
    }
    logics.push_back(logics[3].substr(0, logics[3].size() / 2));
    std::vector<vetra::DecodedLogic*> inArena;
    std::set<std::string> seen;
    {
        auto arena = std::make_shared<vetra::LogicArena>();
        for (const std::string& logic : logics) inArena.push_back(arena->make<vetra::DecodedLogic>(logic, true, true, arena.get()));
        // Twice round, so that the places the first runs kept in the blocks are used.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < logics.size(); ++i) {
                const vetra::DecodedLogic alone(logics[i]);
                const std::string observed = observe(alone);
                EXPECT_EQ(observed, observe(*inArena[i])) << printable(logics[i]);
                seen.insert(observed);
                EXPECT_EQ(alone.tokenCount(), inArena[i]->tokenCount());
                EXPECT_EQ(alone.statements().count(), inArena[i]->statements().count());
            }
        }
    }
    EXPECT_EQ(logics.size(), seen.size());  // each logic its own results
}
