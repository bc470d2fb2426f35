// The flag and message built-ins through the interpreter: what each leaves
// in the flags and the message list, the failure message error_text and
// error_msg choose, warnings that are off, the engine's usr2 and usr4 hooks,
// and the argument errors with their own codes.
#include "BuiltinTestSupport.h"

using namespace builtintest;

namespace {

// One expected message, compared field by field with what the engine lists. The test turns the
// engine's whole list into these before comparing, so a missing, extra or reordered message fails
// the row.
struct Message {
    char kind;
    // The message number for kinds E and W; the M rows, made by save_text, expect 0.
    int32_t value;
    std::string text;
    bool operator==(const Message& o) const { return kind == o.kind && value == o.value && text == o.text; }
};

// GoogleTest finds this by argument lookup when a comparison fails, so it has to stay in the same
// namespace as Message.
std::ostream& operator<<(std::ostream& out, const Message& m) {
    return out << m.kind << " " << m.value << " [" << m.text << "]";
}

// One snippet of edit logic with everything it should leave behind. Trailing members can be left
// out, which is why warningsOff comes last with a default.
struct Row {
    std::string source;
    int32_t result;
    int32_t code;                                // when the result is kFails
    // Only the flags listed here are checked: an empty list says nothing about the flags.
    std::vector<std::pair<int32_t, int32_t>> flags;  // flag number, value after the run
    // The complete list in order, so an empty one requires that the run left no message.
    std::vector<Message> messages;
    bool warningsOff = false;
};

}  // namespace

// Runs each snippet on a newly opened engine, then compares the result, the failure code, the
// listed flags and the full message list.
TEST_F(BuiltinCalls, FlagAndMessageCalls) {
    const std::string missing = "<Vetra Message: Error message number 99999 not found>";
    // A failing row can still list effects, because arguments act as they are read: set_error(7 8)
    // fails with 2027 after flag 7 is raised and its message listed. Sums and factors keep several
    // calls apart in one result: usr4(7, 9) * 10 + usr4(7, 8) gives 10 only if the first call
    // returns 1 and the second 0. With warnings off, set_warning(12) still returns 1 and raises
    // flag 12, but lists nothing.
    const std::vector<Row> rows = {
        {R"(set_flag("12", 3);)", 1, 0, {{12, 3}}, {}},
        {R"(set_flag(#20, 2);)", 1, 0, {{7, 2}}, {}},  // the field holds 7
        {R"(set_flag(0, 5); set_flag(1002, 5); set_flag(1001, 5);)", 1, 0, {}, {}},
        {R"(set_flag(5, 2); return check_flag(4, 5);)", -1, 0, {{5, 2}}, {}},
        {R"(return check_flag(5);)", 0, 0, {}, {}},
        {R"(return check_flag(0) + check_flag(1001);)", -2, 0, {}, {}},
        {R"(return check_flag();)", 0, 0, {}, {}},
        {R"(set_flag(5, 1); return check_flag(5, set_flag(6, 1));)", -1, 0, {{6, 1}}, {}},
        // A call token's text is its index, which for set_flag reads as ")":
        // still an argument, not the end of the list.
        {R"(return check_flag(set_flag(6, 1));)", -1, 0, {{6, 1}}, {}},
        {R"(return show(set_flag(3, 1)) + usr4(4, set_flag(4, 1));)", 1, 0, {{3, 1}, {4, 1}}, {}},
        {R"(set_flag(5, 1); clear_all_flags(); return check_flag(5);)", 0, 0, {{5, 0}}, {}},
        {R"(return increment_flag(3, 3);)", 1, 0, {{3, 2}}, {}},
        {R"(return set_error(7, 7);)", 1, 0, {{7, 2}}, {{'E', 7, "Seven"}, {'E', 7, "Seven"}}},
        {R"(return save_error_text(12) + save_warning_text(7);)", 2, 0, {{12, 0}, {7, 0}},
         {{'E', 12, "Twelve"}, {'W', 7, "Seven"}}},
        {R"(return set_warning(12);)", 1, 0, {{12, 1}}, {{'W', 12, "Twelve"}}},
        {R"(return set_warning(12) + save_warning_text(7);)", 2, 0, {{12, 0}}, {}, true},
        {R"(return set_error(12);)", 1, 0, {{12, 1}}, {{'E', 12, "Twelve"}}, true},
        {R"(save_error_text(99999);)", 1, 0, {}, {{'E', 99999, missing}}},
        {R"(error_msg(40); set_error(41, 42);)", 1, 0, {{41, 1}, {42, 1}},
         {{'E', 41, "Forty-one"}, {'E', 42, "Forty-two"}}},
        {R"(return save_text("done");)", 1, 0, {}, {{'M', 0, "done"}}},
        {R"(save_text("Name %V1");)", 1, 0, {}, {{'M', 0, "Name 7"}}},
        {R"(return error_text("bad date") + error_msg(0);)", 0, 0, {}, {}},
        {R"(return usr2(201, 202, 0, 203);)", 0, 0, {{201, 1}, {202, 1}, {203, 0}},
         {{'E', 201, "Two hundred one"}, {'E', 202, "Two hundred two"}}},
        {R"(set_flag(9, 4); return usr4(7, 9) * 10 + usr4(7, 8);)", 10, 0, {}, {}},
        {R"(print(set_flag(5, 1)); puts("x"); show("y"); return 1;)", 1, 0, {{5, 1}}, {}},
        {R"(set_flag "1";)", kFails, 2021, {}, {}},
        {R"(set_flag(1 2);)", kFails, 2091, {}, {}},
        {R"(set_flag(1, 2 3);)", kFails, 2085, {}, {}},
        {R"(set_flag(1, 2) return 1;)", kFails, 2079, {{1, 2}}, {}},
        {R"(clear_all_flags(1);)", kFails, 2085, {}, {}},
        {R"(clear_all_flags;)", kFails, 2022, {}, {}},
        {R"(return check_flag "5";)", kFails, 2023, {}, {}},
        {R"(return check_flag(5 6);)", kFails, 2024, {}, {}},
        {R"(return check_flag("5");)", kFails, 2025, {}, {}},
        {R"(return check_flag(#20);)", kFails, 2016, {}, {}},
        {R"(return set_error 7;)", kFails, 2026, {}, {}},
        {R"(return set_error(7 8);)", kFails, 2027, {{7, 1}}, {{'E', 7, "Seven"}}},
        {R"(return increment_flag(3, "4");)", kFails, 2028, {{3, 1}}, {}},
        {R"(return save_text "x";)", kFails, 2029, {}, {}},
        {R"(return save_text("x" "y");)", kFails, 2085, {}, {}},
        {R"(return error_text "x";)", kFails, 2044, {}, {}},
        {R"(return error_msg 4;)", kFails, 2045, {}, {}},
        {R"(return error_msg(#20);)", kFails, 2016, {}, {}},
        {R"(return usr2(1, 2, 3, 4, 5, 6);)", kFails, 2052, {}, {}},
    };
    for (const Row& r : rows) {
        // Must come before the setup below: flags and messages left by the previous row would
        // otherwise count in this one.
        reopen();
        // Field 20 gives #20 its value, so set_flag(#20, 2) changes flag 7, not flag 20.
        put(20, "7");
        vetra::MessageRecord record;
        record.messageNumber = 101;
        // The record's first field is what %V1 stands for: with field 20 holding 7, "Name %V1" is
        // listed as "Name 7".
        record.fields[0] = 20;
        mf->run.currentRecord = &record;
        mf->run.suppressWarnings = r.warningsOff ? 1 : 0;
        Outcome outcome = run(r.source);
        EXPECT_EQ(r.result, outcome.result) << r.source;
        // Rows that don't fail carry 0 as a filler, so the code is compared only for failures.
        if (r.result == kFails) { EXPECT_EQ(r.code, outcome.code) << r.source; }
        for (const auto& [number, value] : r.flags)
            EXPECT_EQ(value, mf->flags.VRi_GetFlag(number)) << r.source << " flag " << number;
        std::vector<Message> messages;
        // Message positions start at 1, so the loop runs up to and including the count.
        for (int32_t i = 1; i <= mf->messages.VRi_MessageCount(); ++i) {
            const vetra::EngineMessage* m = mf->messages.message(i);
            messages.push_back({vetra::MessageList::kindLetter(m->kind), m->value, mf->messages.text(i)});
        }
        EXPECT_EQ(r.messages, messages) << r.source;
        // The record lives only for this pass of the loop, so the engine must not keep its
        // address.
        mf->run.currentRecord = nullptr;
    }
}

// The runs here share one engine without reopening it, and each check reads what the latest run
// left, so the order of runs and checks matters.
TEST_F(BuiltinCalls, TheFailureMessageAnEditChooses) {
    // error_text keeps its text through a later save_text; the override stays at -1.
    EXPECT_EQ(0, run(R"(error_text("bad date"); save_text("note"); return fail;)").result);
    EXPECT_EQ(-1, mf->interpreter.messageOverride);
    // save_text adds to the message list, while the text set by error_text is held apart from it;
    // the note therefore doesn't replace it.
    EXPECT_EQ("bad date", mf->errors.message());
    // An assertion that stops the test, since the next line reads message 1 and needs it to exist.
    ASSERT_EQ(1, mf->messages.VRi_MessageCount());
    EXPECT_EQ("note", mf->messages.text(1));

    // error_msg sets the number; the next edit starts without it.
    run("error_msg(12); return pass;");
    EXPECT_EQ(12, mf->interpreter.messageOverride);
    run("return pass;");
    EXPECT_EQ(0, mf->interpreter.messageOverride);

    // The edit message text holds 80 characters.
    run("error_text(\"" + std::string(79, 'a') + "\");");
    // One character below the limit: the text arrives uncut.
    EXPECT_EQ(79u, mf->errors.message().size());
    run("char t[120]; int i; for (i = 0; i < 100; i = i + 1) t[i] = 'b'; error_text(t);");
    // The array holds 100 letters, of which the first 80 are kept.
    EXPECT_EQ(std::string(80, 'b'), mf->errors.message());
}
