// The field and record built-ins through the interpreter: what putfield
// stores for every type code and date form (and that it stays inside the
// field), layouts by name and number, the write flag, copyrecord from form
// to form, getfield, empty and recordempty, and their argument errors.
#include "BuiltinTestSupport.h"

using namespace builtintest;

TEST_F(BuiltinCalls, PutfieldStoresEachKindInsideTheField) {
    struct Row {
        std::string source;
        int32_t local;
        int32_t layout;
        std::string bytes;
    };
    const std::vector<Row> rows = {
        {R"(putfield(#20, "ABCDEFG");)", 20, 1, "ABCDE"},
        {R"(putfield(#20, "AB");)", 20, 1, "AB   "},
        {R"(char a[9]; strcpy(a, "Q"); putfield(#20, a);)", 20, 1, "Q    "},
        {R"(putfield(#70, "AB");)", 70, 1, std::string("AB\0\0\0", 5)},
        {R"(putfield(#70, "ABCDEFG");)", 70, 1, "ABCDE"},
        {R"(putfield(#50, "  AB ");)", 50, 1, "   AB"},
        {R"(putfield(#50, "ABCDEFG");)", 50, 1, "ABCDE"},
        {R"(putfield(#60, "7");)", 60, 1, "   7"},
        {R"(putfield(#30, "-12x");)", 30, 1, binary(-12)},
        {R"(putfield(#80, "x");)", 80, 1, binary(0)},
        {R"(putfield(#10, "");)", 10, 1, std::string(1, '\0')},
        {R"(putfield(#101, "20031231");)", 101, 2, "20031231"},
        {R"(putfield(#102, "20031231");)", 102, 2, binary(20031231)},
        {R"(putfield(#103, "20031231");)", 103, 2, "031231"},
        {R"(putfield(#104, "20031231");)", 104, 2, binary(31231)},
        {R"(putfield(#105, "20031231");)", 105, 2, "12/31/03"},
        {R"(putfield(#106, "20031231");)", 106, 2, "12/31/2003"},
        {R"(putfield(#107, "20031231");)", 107, 2, "123103"},
        {R"(putfield(#108, "20031231");)", 108, 2, "12312003"},
        {R"(putfield(#109, "20031231");)", 109, 2, "122003"},
        {R"(putfield(#110, "20031231");)", 110, 2, "1203"},
        {R"(putfield(#20, "Alt", "ALTLAYOUT");)", 20, 3, "Alt  "},
        {R"(putfield(#20, "Alt", 3);)", 20, 3, "Alt  "},
        {R"(putfield(#20, "Alt", 1 + 2);)", 20, 3, "Alt  "},
        {R"(putfield(#20, "Alt", "NOSUCH");)", 20, 1, "     "},
        {R"(putfield(#20, "Alt", 0);)", 20, 1, "     "},
        {R"(putfield(#999, "Alt");)", 20, 1, "     "},
    };
    for (const Row& r : rows) {
        reopen();
        const std::string before = record(1);
        EXPECT_EQ(0, run(r.source + " return 0;").result) << r.source;
        EXPECT_EQ(r.bytes, stored(r.local, r.layout)) << r.source;
        if (r.local == 60 || r.local == 70) {
            // The byte after a T or Z field is the next column: left as it was.
            const std::size_t after = r.local == 60 ? 29 : 35;
            EXPECT_EQ(before[after], record(1)[after]) << r.source;
        }
    }
    reopen();
    EXPECT_EQ(0, run(R"(putfield(#20, "AB"); putfield(#20, "C", 3);)").code);
    std::string flag;
    EXPECT_TRUE(mf->variables.get("_BUFDIRTY[1]", flag));
    EXPECT_EQ("Y", flag);
    EXPECT_TRUE(mf->variables.get("_BUFDIRTY[3]", flag));
    EXPECT_FALSE(mf->variables.get("_BUFDIRTY[2]", flag));
}

TEST_F(BuiltinCalls, CopyrecordGoesFromFormToForm) {
    put(101, "20031231", 2);
    put(106, "          ", 2);
    put(106, "xxxxxxxx", 5);
    ASSERT_EQ(1, run(R"(copyrecord("DATECOPY", "DATES");)").result);
    EXPECT_EQ("12/31/2003", stored(101, 5));
    EXPECT_EQ("        ", stored(106, 5));
    std::string flag;
    EXPECT_TRUE(mf->variables.get("_BUFDIRTY[5]", flag));

    put(101, "        ", 2);
    run(R"(copyrecord("DATECOPY", "DATES");)");
    EXPECT_EQ("  /  /    ", stored(101, 5));

    // An unknown destination copies nothing and marks layout number 0.
    const std::string before = record(5);
    run(R"(copyrecord("NOSUCH", "DATES");)");
    EXPECT_EQ(before, record(5));
    EXPECT_TRUE(mf->variables.get("_BUFDIRTY[0]", flag));
}

TEST_F(BuiltinCalls, FieldReadsAndEmptiness) {
    expectCases(
        {
            {R"(return strcmp(getfield(#20), "Smith") == 0;)", 1},
            {R"(return strlen(getfield(#999));)", 0},
            {R"(return strcmp(getfield(#20, 3), "Other") == 0;)", 1},
            {R"(return strcmp(getfield(#106), "20031231") == 0;)", 1},
            {R"(return empty("   ") * 10 + empty("");)", 11},
            {R"(return empty(" x");)", 0},
            {R"(return empty(#20);)", 0},
            {R"(return empty(#50);)", 1},
            {R"(return empty(#101);)", 1},   // a blank D1 field
            {R"(return empty(#106);)", 0},   // a D6 field holding a date
            {R"(return empty(#105);)", 1},   // a D5 field holding only its slashes
            // After a date field the test answers that field's blank flag.
            {R"(int d; d = date_day(#101); return empty(" x");)", 1},
            {R"(return recordempty(3);)", 0},   // the alternate layout's field holds a name
            {R"(return recordempty(99);)", 1},  // a layout without fields
            {R"(return recordempty(1);)", 0},
            {R"(return getfield "x";)", kFails, 2085},
            {R"(return getfield("x");)", kFails, 2038},
            {R"(return getfield(#20; 1);)", kFails, 2039},
            {R"(return getfield(#20, 3 4);)", kFails, 2085},
            {R"(return putfield("x", "y");)", kFails, 2036},
            {R"(return putfield(#20 "y");)", kFails, 2091},
            {R"(return putfield(#20, "y"; 1);)", kFails, 2037},
            {R"(return putfield(#20, "y", 1 2);)", kFails, 2085},
            {R"(return copyrecord("A" "B");)", kFails, 2091},
            {R"(return empty "x";)", kFails, 2041},
            {R"(return empty("x" "y");)", kFails, 2085},
            {R"(return recordempty 1;)", kFails, 2042},
            {R"(return recordempty("x");)", kFails, 2016},
        },
        [this] {
            put(20, "Smith");
            put(20, "Other", 3);
            put(106, "12/31/2003", 2);
            put(105, "  /  /  ", 2);
        });
}

TEST_F(BuiltinCalls, RecordemptyLooksAtEveryKind) {
    auto emptyRecord = [this] {
        put(30, binary(0));
        put(80, binary(0));
    };
    expectCases(
        {
            {"return recordempty(1);", 1},
            {R"(putfield(#30, "5"); return recordempty(1);)", 0},
            {R"(putfield(#40, "20031231"); return recordempty(1);)", 0},
            {R"(putfield(#20, "x"); return recordempty(1);)", 0},
            {R"(putfield(#70, ""); putfield(#60, ""); return recordempty(1);)", 1},  // zero bytes end a text
            {R"(putfield(#90, "abc"); return recordempty(1);)", 1},  // an unknown type code is not examined
        },
        emptyRecord);
}
