// The date built-ins through the interpreter: how each argument form is read
// (MM/DD/YYYY literals, field texts, variables of either kind), differences
// across month, year and leap-year boundaries with every fill mode, the
// validity test with its reason code, and the argument errors.
#include "BuiltinTestSupport.h"

using namespace builtintest;

TEST_F(BuiltinCalls, DateResults) {
    const int32_t unknown = 2147483647;
    expectCases(
        {
            {R"(return daydiff("01/01/2003", "12/31/2003", 1);)", 364},
            {R"(return daydiff("12/31/2003", "01/01/2003", 1);)", -364},
            {R"(return daydiff(20000101, 20010101, 1);)", 366},
            {R"(return daydiff(19000101, 19010101, 1);)", 365},  // 1900 is no leap year
            {R"(return daydiff("12/31/2003", "01/01/2004", 1);)", 1},
            {R"(return daydiff("01/31/2004", "03/01/2004", 1);)", 30},
            {R"(return daydiff("01/31/2003", "03/01/2003", 1);)", 29},
            {R"(return daydiff("02/28/2004", "03/01/2004", 1);)", 2},
            {R"(return daydiff("02/28/2003", "03/01/2003", 1);)", 1},
            {R"(return daydiff(20030099, 20030515, 1);)", 0},
            {R"(return daydiff(20030099, 20030515, dt_max);)", 134},
            {R"(return daydiff(20030099, 20030515, "2");)", 134},  // a literal mode is converted
            {R"(return daydiff(20030099, 20030515, dt_exact);)", unknown},
            {R"(return daydiff(20030600, 20031115, 1);)", 138},
            {R"(return daydiff(20030600, 20031115, 2);)", 167},
            {R"(return daydiff(99990101, 20030101, 1);)", unknown},
            {R"(return dayinterval(99990101, 20030101, 0, 10, 1);)", 0},
            {R"(return dayinterval("01/01/2003", "01/11/2003", 0, 10, 1);)", 1},
            {R"(return dayinterval("01/01/2003", "01/12/2003", 0, 10, 1);)", 0},
            {R"(return monthdiff(20030101, 20030301, 1);)", 1},
            {R"(return monthdiff(20030301, 20030101, 1);)", -1},
            {R"(return monthinterval(20030101, 20030301, 1, 2, 1);)", 1},
            {R"(return yeardiff("01/01/2000", "01/01/2004", 1);)", 4},
            {R"(return yearinterval("01/01/2000", "01/01/2004", 5, 9, 1);)", 0},
            {R"(return datecmp("12/31/2003", 20031231);)", 0},
            {R"(return datecmp(20031231, 20040101) * 10 + datecmp(20040101, 20031231);)", -9},
            {R"(return datecmp("2003", 2003);)", 0},  // no MM/DD/YYYY picture: the leading integer
            {R"(return date_day(20041231) * 10000 + date_month(20041231) * 100 + date_year(20041231) - 2004;)", 311200},
            {R"(return date_day(dt_unknown) * 100 + date_month(dt_unknown);)", 4736},
            {R"(return date_year(dt_unknown);)", 214748},
            {R"(return date_year(#40) * 100 + date_month(#40);)", 200312},  // a D6 field reads as YYYYMMDD
            {R"(return date_day(#101);)", 0},                               // a blank date field
            {R"(int d; d = 20031231; return date_month(d);)", 12},
            {R"(char a[9]; strcpy(a, "20031231"); return date_year(a);)", 2003},
            {R"(char a[9]; strcpy(a, "20031231"); return daydiff(20031230, a, 1);)", 1},
            {R"(int d; d = 20031231; return daydiff(20031230, d, 1);)", 1},
            {R"(char a[2]; a[0] = 40; return date_day(a[0] + 1);)", 41},  // an element is a number
            {R"(return daydiff(1 2, 3);)", kFails, 2091},
            {R"(return daydiff 1;)", kFails, 2085},
            {R"(return datecmp(1);)", kFails, 2091},
            {R"(return valid_date(1, 2);)", kFails, 2085},
            {R"(return daydiff(1, 2, 3, 4);)", kFails, 2085},
            {R"(return dayinterval(1, 2, 3, 4);)", kFails, 2091},
            {R"(return date_day(#40 + 1);)", kFails, 2085},
        },
        [this] { put(40, "12/31/2003"); });
}

TEST_F(BuiltinCalls, ValidDateAndItsReason) {
    struct Row {
        std::string source;
        int32_t result;
        int32_t reason;
    };
    const std::vector<Row> rows = {
        {"return valid_date(20031231);", 0, 0},
        {"return valid_date(20040229);", 0, 0},
        {"return valid_date(20030229);", 2, 4},
        {"return valid_date(19000229);", 2, 4},
        {"return valid_date(20030230);", 2, 4},
        {"return valid_date(20031300);", 2, 8},
        {"return valid_date(20030500);", 1, 32},
        {"return valid_date(20030099);", 1, 64},  // the month 00 is tested before the day 99
        {"return valid_date(20030599);", 2147483647, 256},
        {"return valid_date(20039905);", 2147483647, 512},
        {"return valid_date(99999999);", 2147483647, 1024},
        {"return valid_date(0);", 1, 128},
        {"return valid_date(dt_today - 1500000);", 2, 16},
        {"return valid_date(dt_today + 60000);", 2, 16},
        {"return valid_date(#109);", 0, 0},             // a D9 field: the day is taken as 15
        {"return valid_date(#101);", 2, 8},             // letters in a D1 field's month
        {"return valid_date(20040200);", 1, 32},
        {"int x; x = date_day(#109); return valid_date(20040200);", 0, 0},  // the last form read was D9
        {"int x; x = date_day(#101); return valid_date(20031231);", 0, 0},  // the part flag is cleared first
    };
    for (const Row& r : rows) {
        reopen();
        put(109, "022004", 2);
        put(101, "2003AB31", 2);
        Outcome outcome = run(r.source);
        EXPECT_EQ(r.result, outcome.result) << r.source;
        EXPECT_EQ(r.reason, mf->run.dateErrorKind) << r.source;
    }
    // The range of years moves with today: T - 149 and T + 5 are valid.
    reopen();
    const int32_t today = mf->today();
    if (today % 10000 != 229) {
        EXPECT_EQ(0, run("return valid_date(dt_today - 1490000);").result);
        EXPECT_EQ(0, run("return valid_date(dt_today + 50000);").result);
    }
}
