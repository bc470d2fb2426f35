// The engine's inner parts, which the library does not export: the error
// table's shape, memory handles, 32-bit references, the file layer and the
// fixed-width text cuts of table records.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "api/ErrorTable.h"
#include "store/FileLayer.h"
#include "store/MemoryTable.h"
#include "store/TextFields.h"

using namespace vetra;

TEST(ErrorTableShape, Has303RowsInTableOrder) {
    ASSERT_EQ(303u, engineErrorRowCount());
    const EngineErrorRow* rows = engineErrorRows();
    EXPECT_EQ(0, rows[0].code);
    EXPECT_EQ(-1, rows[1].code);
    EXPECT_EQ(-2, rows[2].code);
    EXPECT_EQ(-3, rows[3].code);
    EXPECT_EQ(9999, rows[302].code);
    std::size_t longestRoutine = 0, longestMessage = 0;
    std::set<int32_t> codes;
    for (std::size_t i = 0; i < engineErrorRowCount(); ++i) {
        if (i > 4) {
            EXPECT_LT(rows[i - 1].code, rows[i].code);
        }
        codes.insert(rows[i].code);
        longestRoutine = std::max(longestRoutine, std::strlen(rows[i].routine));
        longestMessage = std::max(longestMessage, std::strlen(rows[i].message));
    }
    EXPECT_EQ(303u, codes.size());
    EXPECT_EQ(28u, longestRoutine);
    EXPECT_EQ(56u, longestMessage);
    for (int32_t code = 2000; code <= 2097; ++code) EXPECT_TRUE(codes.count(code)) << code;
}

class Memory : public ::testing::Test {
protected:
    void SetUp() override { memory.VRi_ReAllocMem(MemoryTable::kNoTable, 1, 16, 0, 8000); }
    // A fresh table with a block of each level allocated in turn (handles
    // 1, 2, ...), then the handles `freed` freed one by one.
    void allocateInTurn(const std::vector<uint32_t>& levels, const std::vector<uint32_t>& freed, const char* what) {
        memory.VRi_FreeMem(MemoryTable::kTableHandle);
        memory.VRi_ReAllocMem(MemoryTable::kNoTable, 1, 16, 0, 8000);
        for (std::size_t i = 0; i < levels.size(); ++i)
            ASSERT_EQ(uint32_t(i + 1), memory.VRi_AllocMem(levels[i], 29, 0, 8)) << what;
        for (uint32_t h : freed) memory.VRi_FreeMem(h);
    }
    EngineErrors errors;
    MemoryTable memory{errors};
    // Free-level listeners that write down who heard which level.
    using Heard = std::vector<std::pair<int, uint32_t>>;
    struct Listener {
        int id;
        Heard* heard;
    };
    static void tell(void* context, uint32_t level) {
        const Listener& l = *static_cast<const Listener*>(context);
        l.heard->push_back({l.id, level});
    }
    // `actual`'s block `a` is `expected`'s block `e`: the same handle, level,
    // kind, serial, size and first `size` bytes.
    static void expectSameBlock(const MemoryTable& expected, uint32_t e, const MemoryTable& actual, uint32_t a,
                                std::size_t size, const std::string& what) {
        ASSERT_EQ(e, a) << what;
        EXPECT_EQ(expected.levelOf(e), actual.levelOf(a)) << what;
        EXPECT_EQ(expected.VRi_MemKind(e), actual.VRi_MemKind(a)) << what;
        EXPECT_EQ(expected.serialOf(e), actual.serialOf(a)) << what;
        ASSERT_EQ(expected.blockSize(e), actual.blockSize(a)) << what;
        EXPECT_EQ(0, std::memcmp(expected.block(e), actual.block(a), size)) << what;
    }
};

TEST_F(Memory, TheTableHolds399HandlesAndGrowsByTen) {
    EXPECT_EQ(400u, memory.capacity());
    for (uint32_t i = 1; i < 400; ++i) ASSERT_EQ(i, memory.VRi_AllocMem(1, 5, 0, 4));
    EXPECT_EQ(400u, memory.VRi_AllocMem(1, 5, 0, 4));
    EXPECT_EQ(410u, memory.capacity());
}

TEST_F(Memory, PermanentBlocksPackLowAndTemporariesStayAbove) {
    uint32_t a = memory.VRi_AllocMem(1, 1, 0, 8);
    uint32_t b = memory.VRi_AllocMem(1, 1, 0, 8);
    uint32_t t = memory.VRi_AllocMem(2, 45, 0, 8);
    EXPECT_EQ(3u, t);
    memory.VRi_FreeMem(a);
    EXPECT_EQ(a, memory.VRi_AllocMem(1, 1, 0, 8));  // lowest free slot, below the temporary
    memory.VRi_FreeMem(a);
    uint32_t t2 = memory.VRi_AllocMem(2, 45, 0, 8);
    EXPECT_GT(t2, b);  // never at or below the highest level-1 handle
}

// However a slot was freed, the next block takes the lowest free one.
TEST_F(Memory, EveryFreedSlotIsTakenAgainLowestFirst) {
    for (uint32_t i = 1; i <= 6; ++i) ASSERT_EQ(i, memory.VRi_AllocMem(1, 5, 0, 4));
    memory.VRi_FreeMem(5);
    memory.VRi_FreeMem(2);
    EXPECT_EQ(2u, memory.VRi_AllocMem(1, 5, 0, 4));
    EXPECT_EQ(5u, memory.VRi_AllocMem(1, 5, 0, 4));
    EXPECT_EQ(7u, memory.VRi_AllocMem(1, 5, 0, 4));
    EXPECT_EQ(8u, memory.VRi_AllocMem(3, 29, 0, 4));
    EXPECT_EQ(9u, memory.VRi_AllocMem(3, 29, 0, 4));
    memory.VRi_FreeLevel(3);
    memory.VRi_FreeMem(4);
    EXPECT_EQ(4u, memory.VRi_AllocMem(1, 5, 0, 4));
    EXPECT_EQ(8u, memory.VRi_AllocMem(1, 5, 0, 4));
    memory.VRi_Free(memory.block(6));
    EXPECT_EQ(6u, memory.VRi_AllocMem(1, 5, 0, 4));
    // A block lost by a failed resize gives its slot back.
    EXPECT_THROW(memory.VRi_ReAllocMem(3, 1, 5, 0, 0xFFFFFFFFu), EngineFailure);
    EXPECT_EQ(3u, memory.VRi_AllocMem(1, 5, 0, 4));
    // A new table starts from the first slot again.
    memory.VRi_FreeMem(MemoryTable::kTableHandle);
    memory.VRi_ReAllocMem(MemoryTable::kNoTable, 1, 16, 0, 8000);
    EXPECT_EQ(1u, memory.VRi_AllocMem(1, 5, 0, 4));
}

// Each temporary level up to 99 is told apart: freeing level n drops the
// blocks of n and above only, at either end of that range.
TEST_F(Memory, FreeingALevelDropsTheTemporariesFromThatLevelUp) {
    const uint32_t levels[] = {2, 63, 64, 65, 98, 99};
    std::vector<uint32_t> handles;
    for (uint32_t level : levels) handles.push_back(memory.VRi_AllocMem(level, 29, 0, 4));
    for (std::size_t cut = std::size(levels); cut-- > 0;) {
        memory.VRi_FreeLevel(levels[cut]);
        for (std::size_t i = 0; i < handles.size(); ++i)
            EXPECT_EQ(i < cut, memory.block(handles[i]) != nullptr) << "level " << levels[cut] << ", block " << i;
    }
}

// Freeing a level among blocks kept past it (variables, kept buffers,
// permanents) drops exactly the temporaries of that level and above, and
// the highest handle in use comes down to the highest block left.
TEST_F(Memory, FreeingALevelAmongKeptBlocksLeavesThemAndTheHighestOfThem) {
    struct Case {
        const char* what;
        std::vector<uint32_t> levels;  // allocated in turn: handles 1, 2, ...
        std::vector<uint32_t> freed;   // then freed one by one
        uint32_t level;                // then this level freed
        std::vector<uint32_t> live;    // the handles left
        uint32_t highest;
    };
    const Case kCases[] = {
        {"kept blocks between temporaries", {1, 100, 12, 150, 3, 12}, {}, 10, {1, 2, 4, 5}, 5},
        {"every temporary", {1, 100, 12, 150, 3, 12}, {}, 2, {1, 2, 4}, 4},
        {"a kept block under a freed top", {1, 2, 3, 100, 5, 6}, {6}, 2, {1, 4}, 4},
        {"temporaries above the highest kept one", {1, 200, 150, 20, 30, 40}, {}, 30, {1, 2, 3, 4}, 4},
        {"no temporary of the level", {1, 100, 5, 150}, {}, 50, {1, 2, 3, 4}, 4},
        {"kept blocks only", {1, 100, 150, 200}, {3}, 2, {1, 2, 4}, 4},
    };
    for (const Case& c : kCases) {
        allocateInTurn(c.levels, c.freed, c.what);
        if (HasFatalFailure()) return;
        memory.VRi_FreeLevel(c.level);
        for (uint32_t h = 1; h <= c.levels.size(); ++h) {
            const bool kept = std::find(c.live.begin(), c.live.end(), h) != c.live.end();
            EXPECT_EQ(kept, memory.block(h) != nullptr) << c.what << ", handle " << h;
        }
        EXPECT_EQ(c.highest, memory.highestInUse()) << c.what;
    }
}

// Every edit run frees the run level (2), most often with no temporary
// live: whatever was allocated and freed before, the free drops every
// temporary and nothing else, and its listeners hear of it each time.
TEST_F(Memory, FreeingTheRunLevelDropsEveryTemporaryAndIsToldEachTime) {
    struct Case {
        const char* what;
        std::vector<uint32_t> levels;  // allocated in turn: handles 1, 2, ...
        std::vector<uint32_t> freed;   // then freed one by one
        std::vector<uint32_t> live;    // the handles left after the free
    };
    const Case kCases[] = {
        {"nothing allocated", {}, {}, {}},
        {"temporaries all freed before", {2, 50, 99}, {1, 2, 3}, {}},
        {"kept blocks only", {1, 100, 150}, {}, {1, 2, 3}},
        {"a temporary of the top level", {1, 99}, {}, {1}},
        {"one temporary left of several", {2, 40, 3}, {1, 3}, {}},
        {"temporaries among kept blocks", {1, 2, 100, 3, 150}, {}, {1, 3, 5}},
    };
    std::vector<uint32_t> told;
    memory.addFreeLevelListener(
        [](void* context, uint32_t level) { static_cast<std::vector<uint32_t>*>(context)->push_back(level); }, &told);
    for (const Case& c : kCases) {
        allocateInTurn(c.levels, c.freed, c.what);
        if (HasFatalFailure()) return;
        told.clear();
        for (int round = 0; round < 2; ++round) {
            memory.VRi_FreeLevel(2);
            for (uint32_t h = 1; h <= c.levels.size(); ++h) {
                const bool kept = std::find(c.live.begin(), c.live.end(), h) != c.live.end();
                EXPECT_EQ(kept, memory.block(h) != nullptr) << c.what << ", round " << round << ", handle " << h;
            }
        }
        EXPECT_EQ(std::vector<uint32_t>({2, 2}), told) << c.what;
        // A temporary allocated after it goes at the next free again.
        const uint32_t next = memory.VRi_AllocMem(2, 45, 0, 8);
        memory.VRi_FreeLevel(2);
        EXPECT_EQ(nullptr, memory.block(next)) << c.what;
    }
}

// Every listener hears every level freed, in the order the listeners were
// added, on the quick path (no temporary of the level live) and on the
// walking one, with one listener or several.
TEST_F(Memory, EveryFreeLevelListenerIsToldInTheOrderAdded) {
    struct Case {
        const char* what;
        std::vector<uint32_t> levels;  // allocated in turn: handles 1, 2, ...
        std::vector<uint32_t> freedLevels;
    };
    const Case kCases[] = {
        {"nothing live", {}, {2, 2, 1, 100, 200}},
        {"temporaries of the freed levels", {1, 2, 11, 12}, {12, 11, 2}},
        {"kept blocks and temporaries", {1, 100, 5, 150, 3}, {5, 2, 100, 1, 200}},
        {"a level no block has", {1, 2}, {50, 99, 2}},
    };
    for (std::size_t count = 1; count <= 3; ++count) {
        for (const Case& c : kCases) {
            Heard heard;
            std::vector<Listener> listeners;
            for (std::size_t i = 0; i < count; ++i) listeners.push_back({int(i), &heard});
            EngineErrors otherErrors;
            MemoryTable table{otherErrors};
            table.VRi_ReAllocMem(MemoryTable::kNoTable, 1, 16, 0, 8000);
            for (Listener& l : listeners) table.addFreeLevelListener(tell, &l);
            for (uint32_t level : c.levels) table.VRi_AllocMem(level, 29, 0, 8);
            Heard expected;
            for (uint32_t level : c.freedLevels) {
                table.VRi_FreeLevel(level);
                for (std::size_t i = 0; i < count; ++i) expected.push_back({int(i), level});
            }
            EXPECT_EQ(expected, heard) << c.what << ", " << count << " listeners";
        }
    }
    // Without a table nothing is freed and nobody is told.
    Heard heard;
    Listener only{0, &heard};
    memory.VRi_FreeMem(MemoryTable::kTableHandle);
    memory.addFreeLevelListener(tell, &only);
    memory.VRi_FreeLevel(2);
    memory.VRi_FreeLevel(1);
    EXPECT_TRUE(heard.empty());
}

// A listener that gives a flag hears a freed level only while its flag is
// set, first among the listeners or later; the others hear every one, in
// the order added, on the quick path and the walking one.
TEST_F(Memory, AListenerWithAFlagIsToldOnlyWhileItIsSet) {
    struct Step {
        uint32_t allocated;  // 0: none, else a block of this level first
        uint32_t freed;
        bool flag;
    };
    const Step kSteps[] = {{0, 2, false}, {0, 2, true},   {2, 2, true},    {2, 2, false}, {5, 3, true},
                           {5, 3, false}, {0, 1, false},  {0, 1, true},    {100, 100, false},
                           {100, 100, true}, {0, 99, true}, {0, 99, false}};
    for (int flagged = 0; flagged < 3; ++flagged) {
        Heard heard;
        bool flag = false;
        std::vector<Listener> listeners{{0, &heard}, {1, &heard}, {2, &heard}};
        EngineErrors otherErrors;
        MemoryTable table{otherErrors};
        table.VRi_ReAllocMem(MemoryTable::kNoTable, 1, 16, 0, 8000);
        for (int i = 0; i < 3; ++i) table.addFreeLevelListener(tell, &listeners[std::size_t(i)], i == flagged ? &flag : nullptr);
        Heard expected;
        for (const Step& step : kSteps) {
            flag = step.flag;
            if (step.allocated != 0) table.VRi_AllocMem(step.allocated, 29, 0, 8);
            table.VRi_FreeLevel(step.freed);
            for (int i = 0; i < 3; ++i)
                if (i != flagged || step.flag) expected.push_back({i, step.freed});
        }
        EXPECT_EQ(expected, heard) << "listener " << flagged << " flagged";
    }
}

// A temporary block takes the first free handle above the highest level-1
// block, however many kept blocks lie above that one, and after level-1
// blocks under it, on top or above kept ones were freed or moved to
// another level.
TEST_F(Memory, ATemporaryGoesAboveTheHighestLevelOneBlock) {
    struct Case {
        const char* what;
        std::vector<uint32_t> levels;  // allocated in turn: handles 1, 2, ...
        std::vector<uint32_t> freed;   // then freed one by one
        uint32_t movedToKept;          // then this handle reallocated at level 100 (0: none)
        uint32_t temporary;            // the handle a level-2 block then takes
    };
    const Case kCases[] = {
        {"every slot taken", {1, 100, 100, 1, 100}, {}, 0, 6},
        {"the top level-1 block freed", {1, 100, 1, 100, 100}, {3}, 0, 3},
        {"a freed slot under the top level-1 block", {1, 1, 100, 1, 100}, {2}, 0, 6},
        {"the top level-1 block moved to a kept level", {1, 100, 1}, {}, 3, 4},
        {"kept blocks freed under a level-1 block", {100, 100, 1, 100}, {1, 2}, 0, 5},
        {"no level-1 block", {100, 100}, {1}, 0, 1},
        {"level-1 blocks all freed", {1, 100, 1, 100}, {3, 1}, 0, 1},
    };
    for (const Case& c : kCases) {
        allocateInTurn(c.levels, c.freed, c.what);
        if (HasFatalFailure()) return;
        if (c.movedToKept != 0) {
            ASSERT_EQ(c.movedToKept, memory.VRi_ReAllocMem(c.movedToKept, 100, 29, 0, 8));
        }
        EXPECT_EQ(c.temporary, memory.VRi_AllocMem(2, 29, 0, 8)) << c.what;
    }
}

// A block taken into a free slot's kept room is the block a slot with no
// room gets: the same handle, level, kind, serial, bytes and highest handle
// at every step (one table's slots keep room from blocks before, the
// other's blocks before were too large to keep theirs).
TEST_F(Memory, ABlockInAKeptRoomIsTheBlockOfASlotWithNoRoom) {
    struct Step {
        uint32_t level;     // 0: free the handle `size`; 1000 + n: free level n
        uint32_t size;
        const char* bytes;
    };
    const Step kSteps[] = {
        {2, 9, "postal"}, {1, 8, "var"},   {100, 5, "kept"}, {11, 3, "ab"},   {2, 64, "longer text"},
        {1002, 0, ""},    {11, 1, ""},     {0, 2, ""},       {1, 4, "one"},   {2, 7, "after"},
        {100, 33, "x"},   {1011, 0, ""},   {12, 2, "q"},     {0, 1, ""},      {2, 6, "again"},
    };
    EngineErrors roomErrors, bareErrors;
    MemoryTable withRoom{roomErrors}, bare{bareErrors};
    for (MemoryTable* table : {&withRoom, &bare}) {
        table->VRi_ReAllocMem(MemoryTable::kNoTable, 1, 16, 0, 8000);
        const uint32_t before = table == &withRoom ? 64 : 5000;
        for (int i = 0; i < 12; ++i) table->VRi_AllocMem(2, 29, 0, before);
        table->VRi_FreeLevel(2);
    }
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& step = kSteps[i];
        const std::string what = "step " + std::to_string(i);
        if (step.level == 0) {
            withRoom.VRi_FreeMem(step.size);
            bare.VRi_FreeMem(step.size);
        } else if (step.level >= 1000) {
            withRoom.VRi_FreeLevel(step.level - 1000);
            bare.VRi_FreeLevel(step.level - 1000);
        } else {
            const uint32_t h = withRoom.allocHolding(step.level, 31, step.bytes, step.size);
            const uint32_t b = bare.allocHolding(step.level, 31, step.bytes, step.size);
            ASSERT_NO_FATAL_FAILURE(expectSameBlock(bare, b, withRoom, h, step.size, what));
        }
        EXPECT_EQ(bare.highestInUse(), withRoom.highestInUse()) << what;
        EXPECT_EQ(bare.capacity(), withRoom.capacity()) << what;
    }
    // And the next blocks of each kind go where they would go.
    for (uint32_t level : {1u, 2u, 100u})
        EXPECT_EQ(bare.VRi_AllocMem(level, 29, 0, 4), withRoom.VRi_AllocMem(level, 29, 0, 4)) << level;
}

TEST_F(Memory, FreeLevelDropsTemporariesButKeepsVariablesAndPermanents) {
    uint32_t permanent = memory.VRi_AllocMem(1, 10, 0, 8);
    uint32_t variable = memory.VRi_AllocMem(100, 9, 0, 8);
    uint32_t temporary = memory.VRi_AllocMem(12, 29, 0, 8);
    memory.VRi_FreeLevel(150);
    EXPECT_NE(nullptr, memory.VRi_LockMem(variable));
    memory.VRi_FreeLevel(2);
    EXPECT_EQ(nullptr, memory.VRi_LockMem(temporary));
    EXPECT_NE(nullptr, memory.VRi_LockMem(variable));
    EXPECT_EQ(10, memory.VRi_MemKind(permanent));
    memory.VRi_FreeLevel(100);
    EXPECT_EQ(nullptr, memory.VRi_LockMem(variable));
    EXPECT_NE(nullptr, memory.VRi_LockMem(permanent));
    EXPECT_EQ(0, memory.VRi_MemKind(0));
    EXPECT_EQ(0, memory.VRi_MemKind(5000));
}

TEST_F(Memory, ResizeKeepsContentsAndOversizedRequestsFail) {
    uint32_t h = memory.VRi_AllocMem(1, 3, 0, 4);
    std::memcpy(memory.VRi_LockMem(h), "abcd", 4);
    EXPECT_EQ(h, memory.VRi_ReAllocMem(h, 1, 3, 0, 100));
    EXPECT_EQ(0, std::memcmp(memory.VRi_LockMem(h), "abcd", 4));
    EXPECT_NE(0u, memory.VRi_ReAllocMem(0, 1, 3, 0, 4));
    EXPECT_THROW(memory.VRi_AllocMem(1, 3, 1, 0xFFFFFFFFu), EngineFailure);
    EXPECT_EQ(3001, errors.last());
    EXPECT_THROW(memory.VRi_ReAllocMem(h, 1, 3, 0, 0xFFFFFFFFu), EngineFailure);
    EXPECT_EQ(nullptr, memory.VRi_LockMem(h));  // the handle is lost
}

// A block allocated holding its bytes is the block VRi_AllocMem gives
// with those bytes written into it: the same handle, level, kind, size,
// serial and bytes (zeros after them, also in a slot used before), and the
// same handles for the blocks allocated after it.
TEST_F(Memory, ABlockHoldingItsBytesIsTheBlockAllocatedAndWritten) {
    struct Step {
        uint32_t level;
        std::string bytes;
        uint32_t size;
        bool freeLevelAfter;
    };
    const std::string large(5000, 'L');
    const std::vector<Step> steps = {
        {1, "", 8, false},           {11, "Smith", 6, false},   {11, "mi", 3, false},
        {12, "abcdefgh", 8, true},   {11, "ab", 8, false},      {2, large, 5001, false},
        {11, "cut to size", 4, false}, {100, "kept", 5, false}, {11, std::string("a\0b", 3), 4, true},
        {11, "again", 6, false},
    };
    EngineErrors otherErrors;
    MemoryTable written{otherErrors};
    written.VRi_ReAllocMem(MemoryTable::kNoTable, 1, 16, 0, 8000);
    for (const Step& step : steps) {
        const std::string what = "level " + std::to_string(step.level) + " bytes " + step.bytes.substr(0, 12);
        const uint32_t h = memory.allocHolding(step.level, 31, step.bytes, step.size);
        const uint32_t w = written.VRi_AllocMem(step.level, 31, 0, step.size);
        std::memcpy(written.VRi_LockMem(w), step.bytes.data(), std::min<std::size_t>(step.bytes.size(), step.size));
        ASSERT_NO_FATAL_FAILURE(expectSameBlock(written, w, memory, h, step.size, what));
        EXPECT_EQ(written.highestInUse(), memory.highestInUse()) << what;
        if (step.freeLevelAfter) {
            memory.VRi_FreeLevel(11);
            written.VRi_FreeLevel(11);
        }
    }
    EXPECT_EQ(written.VRi_AllocMem(11, 29, 0, 4), memory.VRi_AllocMem(11, 29, 0, 4));
    EXPECT_EQ(written.VRi_AllocMem(1, 29, 0, 4), memory.VRi_AllocMem(1, 29, 0, 4));
}

// A slot keeps its room when its block is freed: a block allocated or grown
// there again shows its own bytes and zeros, never the bytes of a block
// before it; a block of no bytes fails only in a slot with no room.
TEST_F(Memory, ASlotUsedAgainShowsNoEarlierBytes) {
    enum Op { kAlloc, kGrow, kFill, kFreeLevel };
    struct Step {
        Op op;
        uint32_t size;      // kAlloc, kGrow
        std::string bytes;  // kAlloc: held; kFill: the byte written over the block
        std::string expected;
        int32_t failure;  // 0: none
    };
    const std::string big(5000, 'L');
    const std::string none;
    const Step kSteps[] = {
        {kAlloc, 8, "abc", std::string("abc\0\0\0\0\0", 8), 0},
        {kFill, 0, "\xAA", std::string(8, '\xAA'), 0},
        {kGrow, 20, none, std::string(8, '\xAA') + std::string(12, '\0'), 0},
        {kGrow, 5, none, std::string(5, '\xAA'), 0},
        {kGrow, 9, none, std::string(5, '\xAA') + std::string(4, '\0'), 0},
        {kFill, 0, "\xBB", std::string(9, '\xBB'), 0},
        {kFreeLevel, 0, none, none, 0},
        {kAlloc, 3, "xy", std::string("xy\0", 3), 0},
        {kFill, 0, "\xCC", std::string(3, '\xCC'), 0},
        {kFreeLevel, 0, none, none, 0},
        {kAlloc, 6, none, std::string(6, '\0'), 0},
        {kFreeLevel, 0, none, none, 0},
        {kAlloc, 0, none, none, 0},
        {kFreeLevel, 0, none, none, 0},
        {kGrow, 7, none, std::string(7, '\0'), 0},
        {kFreeLevel, 0, none, none, 0},
        {kAlloc, 5000, big, big, 0},
        {kGrow, 6000, none, big + std::string(1000, '\0'), 0},
        {kFreeLevel, 0, none, none, 0},
        {kAlloc, 0, none, none, 3001},
        {kAlloc, 2, "q", std::string("q\0", 2), 0},
    };
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& step = kSteps[i];
        const std::string what = "step " + std::to_string(i);
        errors.VRi_SetLastEngineError(0);
        try {
            switch (step.op) {
            case kAlloc: EXPECT_EQ(1u, memory.allocHolding(2, 31, step.bytes, step.size)) << what; break;
            case kGrow: EXPECT_EQ(1u, memory.VRi_ReAllocMem(1, 2, 31, 0, step.size)) << what; break;
            case kFill: std::memset(memory.VRi_LockMem(1), step.bytes[0], memory.blockSize(1)); break;
            case kFreeLevel: memory.VRi_FreeLevel(2); break;
            }
        } catch (const EngineFailure&) {
        }
        EXPECT_EQ(step.failure, errors.last()) << what;
        ASSERT_EQ(step.expected.size(), memory.blockSize(1)) << what;
        if (!step.expected.empty()) {
            EXPECT_EQ(step.expected, std::string(reinterpret_cast<const char*>(memory.block(1)), step.expected.size())) << what;
        }
        const bool live = step.op != kFreeLevel && step.failure == 0;
        EXPECT_EQ(live ? 2u : 0u, memory.levelOf(1)) << what;
    }
}

TEST_F(Memory, FreeByAddressIgnoresUnknownAddresses) {
    unsigned char* block = memory.VRi_AllocLock(1, 3, 16);
    int outside = 0;
    memory.VRi_Free(&outside);
    memory.VRi_Free(nullptr);
    EXPECT_EQ(1u, memory.highestInUse());
    memory.VRi_Free(block);
    EXPECT_EQ(nullptr, memory.VRi_LockMem(1));
}

TEST_F(Memory, ReferencesReachOnlyLiveBlocks) {
    uint32_t h = memory.VRi_AllocMem(12, 29, 0, 10);
    unsigned char* block = memory.VRi_LockMem(h);
    std::memcpy(block, "hello", 6);
    uint32_t ref = memory.referenceOf(block + 1);
    ASSERT_NE(0u, ref);
    MemoryTable::Span span = memory.resolve(ref);
    EXPECT_STREQ("ello", reinterpret_cast<const char*>(span.data));
    EXPECT_EQ(9u, span.size);
    EXPECT_EQ(nullptr, memory.resolve(MemoryTable::reference(h, 10)).data);  // past the end
    EXPECT_EQ(nullptr, memory.resolve(12345678).data);
    memory.VRi_FreeLevel(2);
    EXPECT_EQ(nullptr, memory.resolve(ref).data);
}

TEST(Files, ReadsInPiecesAndLinesAndReportsByResults) {
    enginetest::TempDir dir;
    std::string path = dir.file("data.bin");
    enginetest::Bytes bytes(70000, 'x');
    const char lines[] = "ABC\r\nDEF\n";
    std::memcpy(bytes.data(), lines, sizeof lines - 1);
    bytes[9] = 0xF5;
    enginetest::writeBytes(path, bytes);
    FileLayer files;
    int32_t f = files.VRi_fopen(path.c_str());
    ASSERT_GT(f, 0);
    std::vector<char> buffer(70001);
    EXPECT_EQ(3u, files.VRi_fread(buffer.data(), 0, 3, f));
    EXPECT_EQ(0, files.VRi_ftell(f));
    char line[32];
    ASSERT_NE(nullptr, files.VRi_fgets(line, 20, f));
    EXPECT_STREQ("ABC\r", line);
    ASSERT_NE(nullptr, files.VRi_fgets(line, 20, f));
    EXPECT_STREQ("DEF", line);
    EXPECT_EQ(-11, files.VRi_fgetc(f));
    ASSERT_EQ(0, files.VRi_fseek(f, 0, 0));
    EXPECT_EQ(1u, files.VRi_fread(buffer.data(), 70000, 1, f));
    ASSERT_EQ(0, files.VRi_fseek(f, 69000, 0));
    EXPECT_EQ(0u, files.VRi_fread(buffer.data(), 2000, 1, f));
    EXPECT_EQ(0, files.VRi_fclose(f));
    EXPECT_EQ(1, files.VRi_fclose(f));
    EXPECT_EQ(-1, files.VRi_fopen(dir.file("missing").c_str()));
}

TEST(TextFieldCuts, SubStrStopsAtTheSourceEndANulOrTheLengthAndTrimsRight) {
    const std::string source = std::string("AB  \r\nCD\0EF  ", 14) + std::string(600, 'x') + "Q" +
                               std::string(17, ' ') + "\n" + std::string(9, ' ');
    const struct {
        std::size_t sourceLength, start, length;
        std::string expected;
    } cases[] = {
        {14, 0, 4, "AB"},            // blanks at the cut's end trimmed
        {14, 0, 6, "AB"},            // and line ends
        {14, 0, 8, "AB  \r\nCD"},  // inner blanks kept
        {14, 0, 20, "AB  \r\nCD"}, // stops at the NUL
        {14, 8, 5, ""},              // starts on the NUL
        {14, 9, 5, "EF"},
        {14, 14, 5, ""},             // starts at the end
        {14, 15, 5, ""},             // beyond it
        {6, 4, 20, ""},              // the source's end cuts first: only line ends left
        {7, 4, 20, "\r\nC"},
        {614, 14, 0, std::string(511, 'x')},  // 0 counts as 511
        {614, 14, 512, std::string(511, 'x')},
        {614, 14, 511, std::string(511, 'x')},
        {614, 14, 510, std::string(510, 'x')},
        {0, 0, 3, ""},
        {642, 614, 28, "Q"},         // long blank padding, a line end inside it
        {642, 613, 29, "xQ"},
        {642, 615, 27, ""},
        {642, 614, 9, "Q"},
    };
    for (const auto& c : cases) {
        const std::string_view view = subStrView(source.data(), c.sourceLength, c.start, c.length);
        EXPECT_EQ(c.expected, std::string(view)) << c.start << "+" << c.length;
        EXPECT_EQ(c.expected, VRi_SubStr(source.data(), c.sourceLength, c.start, c.length));
        if (!view.empty()) {
            EXPECT_EQ(source.data() + c.start, view.data());  // a view, not a copy
        }
    }
}
