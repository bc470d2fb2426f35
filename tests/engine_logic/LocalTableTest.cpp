// The local table against a plain model of its rules (a push replaces the
// first entry of its name from the bottom or adds one; a search finds the
// most recent; arguments have no name; a bound parameter renames its
// argument): long walks of pushes, searches, call returns, bindings and
// runs of several edits, each in its own frame, must show the same entries,
// answers and places as the model after every step, whatever the names a
// frame kept from its earlier runs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "logic/LocalTable.h"

namespace {

using vetra::LocalTable;
using vetra::VariableEntry;

struct Model {
    std::vector<VariableEntry> entries;

    bool push(const VariableEntry& entry, std::size_t& at) {
        if (!entry.name.empty())
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].name == entry.name) {
                    entries[i] = entry;
                    at = i;
                    return true;
                }
        if (entries.size() >= LocalTable::kMaxEntries) return false;
        entries.push_back(entry);
        at = entries.size() - 1;
        return true;
    }
    int find(const std::string& name) const {
        for (std::size_t i = entries.size(); i-- > 0;)
            if (entries[i].name == name) return int(i);
        return -1;
    }
};

void expectSameEntries(const Model& model, const LocalTable& table, const std::string& step) {
    ASSERT_EQ(model.entries.size(), table.count()) << step;
    for (std::size_t i = 0; i < table.count(); ++i) {
        ASSERT_EQ(model.entries[i].name, table.at(i).name) << step << " entry " << i;
        ASSERT_EQ(model.entries[i].type, table.at(i).type) << step << " entry " << i;
        ASSERT_EQ(model.entries[i].size, table.at(i).size) << step << " entry " << i;
        ASSERT_EQ(model.entries[i].value, table.at(i).value) << step << " entry " << i;
    }
}

struct Walk {
    const char* what;
    unsigned seed;
    int edits;          // edits taking turns, each with its own frame
    int names;          // names drawn from (few names: many clashes)
    int pushesPerRun;   // about how many pushes a run makes
    bool sameEachRun;   // each edit declares the same names run after run (the common case)
};

TEST(LocalTableWalks, EveryStepShowsWhatThePlainRulesGive) {
    const Walk kWalks[] = {
        {"an edit declaring the same each run", 1, 1, 12, 10, true},
        {"edits taking turns, same declarations", 2, 5, 12, 10, true},
        {"edits taking turns, varying declarations and clashes", 3, 5, 4, 8, false},
        {"many names, varying", 4, 3, 40, 30, false},
        {"one frame shared by differing runs", 5, 1, 6, 12, false},
    };
    for (const Walk& w : kWalks) {
        std::mt19937 random(w.seed);
        LocalTable table;
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        // Names of 1 to 19 characters; those of one length differ in one
        // character, somewhere else for each.
        auto nameOf = [&](int k) {
            const std::size_t length = 1 + std::size_t(k % 19);
            std::string name(length, 'x');
            name[std::size_t(k * 5) % length] = char('a' + k / 19);
            return name;
        };
        // Each edit's script of names, replayed each run when sameEachRun.
        std::vector<std::vector<int>> scripts(std::size_t(w.edits));
        for (auto& s : scripts)
            for (int i = 0; i < w.pushesPerRun; ++i) s.push_back(pick(w.names));
        std::vector<std::vector<int32_t>> places(std::size_t(w.edits), std::vector<int32_t>(64, -1));
        for (int run = 0; run < 300; ++run) {
            const int edit = pick(w.edits);
            const std::string step = std::string(w.what) + " run " + std::to_string(run);
            Model model;
            table.clear();
            int32_t value = run * 1000;
            std::vector<std::size_t> calls;  // counts to return to
            const std::vector<int>& script = scripts[std::size_t(edit)];
            for (std::size_t s = 0; s < script.size(); ++s) {
                const int choice = w.sameEachRun ? 0 : pick(10);
                const int k = w.sameEachRun ? script[s] : pick(w.names);
                if (table.count() == 0) table.useFrame(&scripts[std::size_t(edit)]);
                if (choice <= 4) {  // a declaration, trying where it went last
                    int32_t& place = places[std::size_t(edit)][std::size_t(k)];
                    std::size_t at = 0;
                    const bool pushed = model.push(VariableEntry{nameOf(k), 1, vetra::vartype::kInt, ++value}, at);
                    ASSERT_EQ(pushed, table.push(nameOf(k), 1, vetra::vartype::kInt, value, place)) << step;
                    if (pushed) {
                        ASSERT_EQ(int32_t(at), place) << step;
                    }
                } else if (choice == 5) {  // a search, with and without a place
                    int32_t place = places[std::size_t(edit)][std::size_t(k)];
                    const VariableEntry* found = table.find(nameOf(k), place);
                    const int expected = model.find(nameOf(k));
                    ASSERT_EQ(expected, found == nullptr ? -1 : int(found - &table.at(0))) << step;
                    const VariableEntry* searched = table.find(nameOf(k));
                    ASSERT_EQ(expected, searched == nullptr ? -1 : int(searched - &table.at(0))) << step;
                } else if (choice <= 7) {  // a call: arguments, some bound to parameters named like variables
                    calls.push_back(table.count());
                    const int arguments = 1 + pick(2);
                    for (int a = 0; a < arguments; ++a) {
                        std::size_t at = 0;
                        const VariableEntry argument{"", 0, 0, ++value};
                        ASSERT_EQ(model.push(argument, at), table.push(argument)) << step;
                    }
                    for (int a = 0; a < arguments && choice == 7; ++a) {
                        const std::size_t index = table.count() - 1 - std::size_t(a);
                        const std::string parameter = nameOf(pick(w.names));
                        model.entries[index].name = parameter;
                        model.entries[index].type = vetra::vartype::kParameter;
                        table.bindParameter(index, parameter);
                    }
                } else if (!calls.empty()) {  // a call's return
                    model.entries.resize(calls.back());
                    table.truncate(calls.back());
                    calls.pop_back();
                }
                expectSameEntries(model, table, step);
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

TEST(LocalTableWalks, AFullTableRefusesANewNameInEveryFrame) {
    LocalTable table;
    // Full frames of more owners than the frames kept hold: they are let go and made again.
    int owners[1 + LocalTable::kMaxKeptEntries / LocalTable::kMaxEntries];
    for (int run = 0; run < 3; ++run) {
        for (int& owner : owners) {
            table.clear();
            table.useFrame(&owner);
            int32_t place = -1;
            for (std::size_t i = 0; i < LocalTable::kMaxEntries; ++i)
                ASSERT_TRUE(table.push("n" + std::to_string(i), 0, vetra::vartype::kInt, int32_t(i), place));
            EXPECT_FALSE(table.push("another", 0, vetra::vartype::kInt, 1, place)) << "run " << run;
            // A name held already is still replaced.
            EXPECT_TRUE(table.push("n7", 0, vetra::vartype::kInt, 70, place));
            EXPECT_EQ(7, place);
            EXPECT_EQ(70, table.at(7).value);
            EXPECT_EQ(LocalTable::kMaxEntries, table.count());
        }
    }
}

}  // namespace

namespace {

// A run declaring a name one character away from what its frame's last run
// declared there gets an entry of its own name, for every length a name may
// have and every place of the difference.
TEST(LocalTableWalks, ANameOneCharacterAwayFromTheLastRunsIsANewName) {
    LocalTable table;
    int owner = 0;
    for (std::size_t length = 1; length <= 19; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            const std::string last(length, 'q');
            std::string next = last;
            next[at] = 'r';
            for (const std::string* name : {&last, static_cast<const std::string*>(&next)}) {
                table.clear();
                table.useFrame(&owner);
                int32_t place = -1;
                ASSERT_TRUE(table.push(*name, 0, vetra::vartype::kInt, 1, place));
                ASSERT_EQ(0, place);
                ASSERT_EQ(*name, table.at(0).name) << "length " << length << ", differing at " << at;
                int32_t again = -1;
                EXPECT_EQ(nullptr, table.find(*name == last ? next : last, again));
            }
        }
    }
}

// Compiled logic reads a variable at the place it found the name last: a
// place whose entry has a name one character away (for every length a name
// may have and every place of the difference) or a name one character
// longer or shorter is no match, and the search that follows finds nothing.
TEST(LocalTableWalks, APlaceHoldingANameOneCharacterAwayIsNoMatch) {
    LocalTable table;
    int owner = 0;
    for (std::size_t length = 1; length <= 19; ++length) {
        const std::string held(length, 'q');
        std::vector<std::string> others = {held + "q", held.substr(0, length - 1)};
        for (std::size_t at = 0; at < length; ++at) {
            others.push_back(held);
            others.back()[at] = 'r';
        }
        table.clear();
        table.useFrame(&owner);
        int32_t place = -1;
        ASSERT_TRUE(table.push(held, 0, vetra::vartype::kInt, 7, place));
        ASSERT_EQ(0, place);
        for (const std::string& other : others) {
            int32_t at = 0;
            EXPECT_EQ(nullptr, table.placed(other, at)) << "held " << held << ", read as " << other;
            EXPECT_EQ(nullptr, table.find(other, at)) << "held " << held << ", read as " << other;
            EXPECT_EQ(0, at);
        }
        int32_t at = 0;
        const VariableEntry* found = table.placed(held, at);
        ASSERT_NE(nullptr, found) << "length " << length;
        EXPECT_EQ(7, found->value);
    }
}

}  // namespace

namespace {

// Names longer than any variable's are never taken at their place (the
// check compares short names only) but are still found, replaced and told
// apart by the search, whatever place is tried: names of 20 to 40
// characters differing only in one character from the 17th to the 20th.
TEST(LocalTableWalks, LongNamesAreFoundAndReplacedByTheSearch) {
    LocalTable table;
    int owner = 0;
    for (std::size_t length = 20; length <= 40; ++length) {
        const std::string first(length, 'q');
        std::string second = first;
        second[16 + length % 4] = 'r';
        for (int run = 0; run < 2; ++run) {
            table.clear();
            table.useFrame(&owner);
            int32_t places[2] = {1, 0};  // each tried at the other's entry
            ASSERT_TRUE(table.push(first, 0, vetra::vartype::kInt, 1, places[0]));
            ASSERT_TRUE(table.push(second, 0, vetra::vartype::kInt, 2, places[1]));
            ASSERT_EQ(0, places[0]) << "length " << length;
            ASSERT_EQ(1, places[1]) << "length " << length;
            int32_t at = 1;
            const VariableEntry* found = table.find(first, at);
            ASSERT_NE(nullptr, found) << "length " << length;
            EXPECT_EQ(1, found->value);
            EXPECT_EQ(0, at);
            at = 0;
            EXPECT_EQ(nullptr, table.placed(second, at)) << "length " << length;
            int32_t again = 0;
            ASSERT_TRUE(table.push(second, 0, vetra::vartype::kInt, 3, again));
            EXPECT_EQ(1, again) << "length " << length;
            EXPECT_EQ(2u, table.count());
            EXPECT_EQ(1, table.at(0).value);
            EXPECT_EQ(3, table.at(1).value);
        }
    }
}

// A block of an owner's frame is made again only from that frame: taken
// at the run's first declaration, never over entries of the frame in use
// (which then stay those read), and refused for an owner with no frame
// kept, another key or another size.
TEST(LocalTableBlocks, ABlockIsMadeAgainOnlyFromItsOwnersFrame) {
    struct Case {
        const char* what;
        bool entryFirst;  // the run of B declares Y before asking the block
        int owner;        // 0 A (the block's), 1 B (the run's), 2 one with no frame
        uint64_t key;
        std::size_t size;
        bool made;
    };
    const Case kCases[] = {
        {"A's block first in the run", false, 0, 7, 2, true},
        {"A's block over B's entry", true, 0, 7, 2, false},
        {"an owner with no frame", false, 2, 7, 2, false},
        {"another key", false, 0, 8, 2, false},
        {"another size", false, 0, 7, 1, false},
        {"B's frame has no block", false, 1, 7, 2, false},
    };
    for (const Case& c : kCases) {
        int owners[3] = {};
        LocalTable table;
        int32_t place = -1;
        // A's run declares the block of key 7; B's run then declares Y.
        table.useFrame(&owners[0]);
        ASSERT_TRUE(table.push("CODE", 3, vetra::vartype::kCharArray, 11, place));
        ASSERT_TRUE(table.push("LABEL", 9, vetra::vartype::kCharArray, 12, place));
        table.markBlock(7, 0);
        table.clear();
        table.useFrame(&owners[1]);
        ASSERT_TRUE(table.push("Y", 0, vetra::vartype::kInt, 5, place));
        table.clear();

        if (c.entryFirst) {
            ASSERT_TRUE(table.push("Y", 0, vetra::vartype::kInt, 6, place)) << c.what;
        }
        const std::size_t before = table.count();
        VariableEntry* block = table.pushBlockAgain(&owners[c.owner], c.key, c.size);
        EXPECT_EQ(c.made, block != nullptr) << c.what;
        if (block != nullptr) {
            ASSERT_EQ(2u, table.count()) << c.what;
            EXPECT_EQ("CODE", table.at(0).name) << c.what;
            EXPECT_EQ("LABEL", table.at(1).name) << c.what;
            continue;
        }
        EXPECT_EQ(before, table.count()) << c.what;
        if (c.entryFirst) {
            EXPECT_EQ("Y", table.at(0).name) << c.what;
            EXPECT_EQ(6, table.at(0).value) << c.what;
        }
        // What the run declares next lands where the plain rules put it.
        ASSERT_TRUE(table.push("Z", 0, vetra::vartype::kInt, 9, place)) << c.what;
        EXPECT_EQ(int32_t(before), place) << c.what;
        EXPECT_EQ("Z", table.at(before).name) << c.what;
        if (c.entryFirst) {
            EXPECT_EQ("Y", table.at(0).name) << c.what;
        }
    }
}

}  // namespace
