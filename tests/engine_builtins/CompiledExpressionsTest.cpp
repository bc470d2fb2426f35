// Expressions compiled when the logic loads against the same logic read
// token by token: every snippet, well-formed or malformed, and every cut and
// damaged form of its encoding, gives the same result, failure code, text
// and messages both ways.
#include "BuiltinTestSupport.h"

#include "EditCompiler.h"
#include "logic/CompiledCalls.h"
#include "logic/DecodedLogic.h"

#include <optional>

using namespace builtintest;

namespace {

struct Observed {
    int32_t result = 0;
    int32_t code = 0;
    std::string text;  // the text a result refers to, if any
    std::vector<std::string> messages;
    // Every live block after the run: handle, level, kind and size.
    std::string memory;
    int32_t lastDateCheck = 0;  // the reason code of the last validity test
    bool operator==(const Observed& o) const {
        return result == o.result && code == o.code && text == o.text && messages == o.messages &&
               memory == o.memory && lastDateCheck == o.lastDateCheck;
    }
};

std::ostream& operator<<(std::ostream& out, const Observed& r) {
    out << "result " << r.result << " code " << r.code << " last date check " << r.lastDateCheck << " text \""
        << r.text << "\" messages";
    for (const std::string& m : r.messages) out << " [" << m << "]";
    return out << " memory" << r.memory;
}

}  // namespace

class CompiledAgainstTokenPath : public BuiltinCalls {
protected:
    void prepare() {
        put(20, "Smith");
        put(21, ")x", 6);  // a field text that reads like a closing parenthesis
        put(30, binary(-7));
        // Date fields with and without a bad part, blank and binary.
        put(101, "2003AB31", 2);
        put(104, binary(31231), 2);
        put(105, " 1/05/03", 2);
        put(106, "  /  /    ", 2);
    }

    // The logic on a fresh engine, compiled or read token by token; field 20
    // holds `field20` if given.
    Observed runWith(const std::string& logic, bool compiled, std::size_t* expressions = nullptr,
                     const std::optional<std::string>& field20 = std::nullopt) {
        reopen();
        prepare();
        if (field20) put(20, *field20);
        vetra::DecodedLogic decoded(logic, compiled);
        if (expressions != nullptr) *expressions = decoded.compiled().count();
        return observe(decoded);
    }

    // One run of the logic on the engine as it stands.
    Observed observe(const vetra::DecodedLogic& decoded) {
        Observed r;
        try {
            r.result = mf->interpreter.VRi_interpret(decoded);
            r.text = mf->interpreter.textOf(r.result).value_or("");
        } catch (const vetra::EngineFailure&) {
            r.result = kFails;
            r.code = mf->errors.last();
        }
        for (int32_t i = 1; i <= mf->messages.VRi_MessageCount(); ++i) r.messages.push_back(mf->messages.text(i));
        const vetra::MemoryTable& memory = mf->memory;
        for (uint32_t h = 1; h <= memory.highestInUse() && h < memory.capacity(); ++h) {
            if (memory.levelOf(h) == 0) continue;
            r.memory += " " + std::to_string(h) + ":" + std::to_string(memory.levelOf(h)) + "/" +
                        std::to_string(memory.VRi_MemKind(h)) + "/" + std::to_string(memory.blockSize(h));
        }
        r.lastDateCheck = mf->run.dateErrorKind;
        return r;
    }

    void expectSame(const std::string& logic, const std::string& note,
                    const std::optional<std::string>& field20 = std::nullopt) {
        const Observed compiled = runWith(logic, true, nullptr, field20), read = runWith(logic, false, nullptr, field20);
        EXPECT_EQ(read, compiled) << note << " logic " << printable(logic);
    }
};

TEST_F(CompiledAgainstTokenPath, SameResultsCodesAndMessagesAsTheTokenPath) {
    struct Snippet {
        const char* source;
        bool compiles;  // whether some expression of it is compiled
    };
    const Snippet kSnippets[] = {
        // Operators, literals, constants and precedence.
        {"return 1 + 2 * 3 - 4 / 2 % 3;", true},
        {"return (1 + 2) * -3;", true},
        {"return !0 + !5 + -(-7) + +4;", true},
        {"return 3 < 4 && 4 <= 4 || 5 > 6;", true},
        {"return 1 == 1 && 2 != 3 && 3 >= 3;", true},
        {"return 2147483647 + 1;", true},
        {"return (0 - 2147483647 - 1) / -1;", true},
        {"return (0 - 2147483647 - 1) % -1;", true},
        {"return 7 / 0;", true},
        {"return 7 % (3 - 3);", true},
        {"return 'A' + 1;", true},
        {"return pass + fail * 10;", true},
        {"return dt_unknown;", true},
        {"return today > 19000101;", true},
        // Variables, declared or not, and what is left to the token path.
        {"int x; x = 6; return x * 7;", true},
        // Operands that are comparisons with a constant or + - * / mod of
        // their own (taken with their parent in one step): chains of || and
        // &&, sums of products compared, wrapping, and a failing division
        // deep in an operand after operands that read unknown names or not.
        {"int a, b; a = 7; b = 3; return (a * 100 + b < b * 100 + a) * 10 + (a == 9 || b == 3 || a - b == 4 || a == b);", true},
        {"int a, b; a = 2147483647; b = 0 - a - 1; return (a + 1 == b && a * 2 == -2 && b - 1 == a) + (a * a - b) * 3;", true},
        {"int a; a = 5; return (a * 2 + 1) * (a - 3 - 1) - (a - 1) / (a - 3) + (a % 3 - 2 == 0) * 1000;", true},
        {"return date_month(#105) * 100 + date_day(#105) < date_month(#101) * 100 + date_day(#101) || "
         "date_month(#105) == 99 || date_day(#101) == 99 || val(#30) - 1 > 5;", true},
        {"int a; a = 4; return a == 1 || a - 4 == 0 && 7 % (a - a) == 1;", true},
        {"int a; a = 4; return a * 2 + x / 0 > 1;", true},
        {"int a; a = 4; return a / 0 + x > 1 || a == 4;", true},
        {"int x; x = 6; return y * 7;", true},
        {"int a[3]; a[1] = 5; return a[1] + 1;", true},
        {"int x; x = 1; return (x = 4) + x;", true},
        {"char s[5]; strcpy(s, \"ab\"); return strlen(s) + val(s);", true},
        // Built-in calls with their argument lists.
        {"return empty(#20) * 10 + empty(\"  \");", true},
        {"return lookup(#20, \"CODES.DBF.CODE\") + lookup(\"D500\", \"CODES.DBF.CODE\") * 2;", true},
        {"return lookup(#20, \"CODES.DBF\", 1, 4) + rlookup(\"D500 \", \"codes.dbf.code\", 1, 0) * 2 + "
         "ilookup(left(\"D5000\", 4), \"CODES.DBF.CODE\") * 4 + lookup(\"D5\", \"CODES.DBF\", 1, 2) * 8;", true},
        {"lookup(\"D500\", \"CODES.DBF.CODE\"); return strlen(CODE) * 10 + CODE[3] + lookup(\"x\", \"CODES.DBF\", 1 / 0);", true},
        {"return inlist(#20, \"Smith,Jones\") && inlist(\"3\", \"1-5\", \"d\", 1, 1);", true},
        {"return match(#20, \"aaaaa\") + match(trim(#20, 3), \"@@@@@\");", true},
        // inlist with literal lists (split when the logic loads) and other lists.
        {"return inlist(#20, \" Jones , Smith \") + inlist(\" Smith \", \"Jones,,Smith,\") * 2 + "
         "inlist(#20, \"smith\") * 4 + inlist(#20, \"C,B,Smith,A\") * 8;", true},
        {"return inlist(\"12\", \"1-5,10-20\") + inlist(\"7abc\", \"5-0\") * 2 + inlist(\"x1\", \"0-9\") * 4 + "
         "inlist(\"(-1\", \"(-1,2\") * 8 + inlist(\"3-)\", \"3-)\") * 16 + inlist(\"6\", \"5-3\") * 32;", true},
        {"return inlist(\"\", \" , \") + inlist(\"  \", \"a, ,b\") * 2 + inlist(\" \", \"a,b\") * 4 + "
         "inlist(\"\", \"\") * 8 + inlist(#20, \",,,\") * 16 + inlist(\"0\", \"a-b\") * 32;", true},
        {"return inlist(\"A\", \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx,A\") + "
         "inlist(\"AB\", \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx,AB\") * 2;", true},
        {"return inlist(#20, \"mit\", \"aaaaa\", 2, 3) + inlist(\"   \", \"1,2\", \"[d]\") * 2 + "
         "inlist(\"X12\", \"10-15\", \"udd\", 2) * 4 + inlist(#20, \"Smith\", 1) * 8;", true},
        {"return inlist(\"Smith\", #20) + inlist(\"ab\", left(\"ab,cd\", 5)) * 2 + inlist(#21, \")x\") * 4;", true},
        // Arguments taken from the tree: date, binary and missing fields
        // with the flags their reads leave, char arrays, nested calls, and
        // fields written between reads.
        {"return valid_date(#101) * 1000 + valid_date(#106) * 100 + valid_date(\"20030101\") * 10 + valid_date(#105);", true},
        {"return datecmp(#106, \"01/02/2003\") * 100 + datecmp(#104, #101) * 10 + date_year(#104) + date_month(#105) + date_day(#30);", true},
        {"return empty(#106) + empty(\"x\") * 2 + empty(#101) * 4 + empty(\"\") * 8 + empty(#20) * 16 + empty(#104) * 32;", true},
        {"return strlen(#9999) + empty(#9999) * 10 + val(#30) * 100 + inlist(#9999, \"a\") * 1000;", true},
        // empty of a field asked again: answered from the field's shared
        // read, first read as a text, a date, a binary or a missing field,
        // read anew once the field is written, and inside other calls.
        {"return empty(#106) + empty(#106) * 2 + empty(#20) * 4 + empty(#20) * 8 + empty(#104) * 16 + "
         "empty(#104) * 32 + empty(#9999) * 64 + empty(#9999) * 128;", true},
        {"int n; n = empty(#20); putfield(#20, \"   \"); return n + empty(#20) * 2 + empty(#20) * 4 + "
         "inlist(empty(#20) + empty(#101), \"1\") * 8 + strlen(left(\"abc\", empty(#106) + 1)) * 16;", true},
        {"if (empty(#20) || empty(#105)) return 1; if (!empty(#101) && !empty(#106)) return 2; return 3;", true},
        // inlist and match of a field with a prepared list or pattern: text,
        // date, binary, blank date and missing fields, asked again, and after
        // the field is written.
        {"return inlist(#20, \"Smith\") + inlist(#20, \"Smith\") * 2 + inlist(#101, \"2003-2004\") * 4 + "
         "inlist(#104, \"1-99999999\") * 8 + inlist(#9999, \"a, \") * 16 + inlist(#106, \" \") * 32 + "
         "match(#20, \"aaaaa\") * 64 + match(#105, \"ddddddd\") * 128 + match(#9999, \"\") * 256 + match(#21, \"@@\") * 512;", true},
        {"int n; n = inlist(#20, \"Smith\") + match(#20, \"Aaaaa\") * 2; putfield(#20, \"Jo\"); return n + "
         "inlist(#20, \"Jo\") * 4 + match(#20, \"aa\") * 8 + valid_date(#101) * 16 + inlist(#101, \"20030101-20031231\") * 32 + "
         "date_year(#105) * 64;", true},
        {"char s[9]; strcpy(s, \"20030405\"); return date_year(s) + date_month(s + 0) + val(s) + strlen(s);", true},
        {"int n; n = 5; return val(n);", true},
        {"int n; n = 5; return val(n + 1);", true},
        {"return strlen(left(substr(#20, 2), 3)) + strcmp(trim(#20, 3), #20) * 10 + match(right(#20, 2), \"aa\") * 100;", true},
        {"return inlist(val(\"3\") + 0, \"1-5\") + inlist(trim(#20, 3), #20, \"aaaaa\", 1, strlen(#20)) * 2;", true},
        {"return strcat(#20, trim(#21, 3));", true},
        {"return strcpy(#20, left(#30, 2), 1);", true},
        {"if (inlist(#20, \"Smith\")) putfield(#20, \"Jo\"); return inlist(#20, \"Jo\") + strlen(trim(#20, 3)) * 10;", true},
        // A date field's number read again and again from one shared read,
        // and read anew once the field is written.
        {"return date_year(#101) + date_month(#105) * 10000 + valid_date(#101) * 100 + datecmp(#105, #105) * 7 + "
         "valid_date(#105) * 1000000 + date_day(#105);", true},
        {"int r; r = date_month(#105); putfield(#105, \"12/31/03\"); return r * 1000 + date_month(#105) + "
         "valid_date(#105) * 100;", true},
        // Arguments copied into working texts in every position, nested.
        {"return strcmp(left(#20, 3), trim(#21, 3)) + inlist(substr(#20, 2), left(\"mith,ab\", 7), trim(\"aaaa\", 3)) * 10 + "
         "match(trim(left(#20, 4), 3), left(\"aaaa\", 4)) * 100 + strlen(right(#21, 1)) * 1000;", true},
        // Cuts inside inlist and match, then a block allocated later: the
        // same results and the same handles, levels and sizes of every block.
        {"int r; r = inlist(substr(#20, 2, 2), \"mi,10-20\") + match(trim(#20, 0), \"aaaaa\") * 10; "
         "return substr(#20, r - 9);", true},
        {"int r; r = inlist(substr(#21, 1, 1), \")\") + match(trim(#21, 2), \"xx\") * 10 + "
         "inlist(left(trim(\"  51 \", 2), 2), \"51-58\") * 100; return right(#20, r % 4 + 2);", true},
        {"char s[4]; strcpy(s, substr(#20, 2, 2)); return strcmp(s, substr(trim(#20, 1), 2, 2)) + inlist(substr(s, 1), \"mi\") * 2;", true},
        {"return inlist(substr(#20, 2, -1), \"mi\");", true},
        // inlist and match read an expression's text in its block: char
        // arrays, pointers into them, numbers that refer to no block.
        {"char s[6]; strcpy(s, \"mith\"); return inlist(s, \"mith\") + match(s + 1, \"aaa\") * 10 + inlist(5, \"1-9\") * 100 + "
         "match(0, \"\") * 1000 + inlist(s + 9, \"\") * 10000;", true},
        {"return match(trim(substr(#20, 9, 2), 0), \"\") + strlen(substr(substr(#20, 2), 2, 0)) * 10 + strlen(left(\"\", 3)) * 100;", true},
        {"if (inlist(substr(#20, 1, 1), \"S\")) { int n; n = match(trim(#21, 3), \"xx\"); } return trim(#20, 2);", true},
        {"return trim(\"ab\", \"1\");", false},
        {"return datecmp(#101);", false},
        {"return substr(#20, 1, 2, 3);", true},
        {"return strcmp(left(#20, 2), right(#20, 2)) + strcmp(\"a\", \"a\", 1);", true},
        {"return strlen(substr(#20, 2)) + strlen(substr(#20, 2, 2)) * 10;", true},
        {"return datecmp(\"01/02/2003\", \"01/03/2003\") + valid_date(\"20030230\");", true},
        {"return date_year(\"20030405\") + date_month(\"20030405\") + date_day(\"20030405\");", true},
        // Day, month and year differences and intervals: dates of every kind,
        // modes and bounds as literals, fields and expressions.
        {"return daydiff(\"01/01/2003\", #105, 1) + monthdiff(#104, \"12/31/2004\", \"2\") * 1000 + "
         "yeardiff(19000101, #101, 1 + 1);", true},
        {"return dayinterval(#105, \"03/01/2003\", 0, 90, 1) + monthinterval(#101, #104, \"1\", #30, 2) * 10 + "
         "yearinterval(\"01/01/1990\", #105, -5, 20 - 7, #21) * 100 + daydiff(#106, #105, 3) * 1000;", true},
        {"char s[9], m[3]; strcpy(s, \"20030405\"); strcpy(m, \"2\"); return daydiff(s, \"20040101\", m) + "
         "yearinterval(s + 0, 20100101, 0, 10, 1) * 1000;", true},
        {"return valid_date(#101) + daydiff(#105, #101, 1) * 10 + valid_date(#106) * 100;", true},
        {"return dayinterval(\"01/01/2003\", \"01/10/2003\", 0, 20, 1) + monthinterval(20030101, 20040601, 12, 20, 1) * 10 + "
         "yearinterval(\"01/01/1990\", \"01/01/2003\", 10, 14, 2) * 100 + daydiff(20030101, 20030301, 1) * 1000 + "
         "monthdiff(20030101, 20040601, 1) * 1000000 + yeardiff(19900101, 20030101, 1) * 100000000;", true},
        {"return daydiff(\"01/01/2003\", \"01/02/2003\");", false},
        {"return dayinterval(\"01/01/2003\", \"01/02/2003\", 1, 2);", true},  // only its numbers
        {"return left(#20, #21);", false},
        {"return empty(#21) + strlen(#21);", true},
        {"if (empty(#20)) return 1; else if (lookup(#20, \"CODES.DBF.CODE\")) return 2; return 3;", true},
        {"int i; i = 0; while (i < 5) i = i + 1; return i;", true},
        {"int i, n; n = 0; for (i = 0; i < 4; i = i + 1) { n = n + i; } return n;", true},
        {"set_error(7); return left(#20, 2);", true},
        // Built-in calls the compiler leaves to the token path, or refuses.
        {"return error_msg(12) + 1;", true},
        {"return empty(#20, 1);", true},
        {"return lookup(#20, #20);", false},
        {"return left(#20, \"2\");", false},
        {"return strlen();", false},
        {"return inlist(#20);", false},
        {"return ((((((((((((((((((((1))))))))))))))))))));", true},
    };
    for (const Snippet& s : kSnippets) {
        const std::string logic = metabuild::compileEdit(s.source, nullptr).logic;
        ASSERT_FALSE(logic.empty()) << s.source;
        std::size_t expressions = 0;
        runWith(logic, true, &expressions);
        EXPECT_EQ(s.compiles, expressions > 0) << s.source;
        expectSame(logic, s.source);
        // Every cut of the encoding, and each byte in turn damaged into a
        // delimiter, an operator or a line feed (not for loops, which damage
        // could keep from ending).
        const std::string source = s.source;
        if (source.find("while") != std::string::npos || source.find("for (") != std::string::npos) continue;
        for (std::size_t cut = 1; cut < logic.size(); ++cut) expectSame(logic.substr(0, cut), std::string("cut: ") + s.source);
        for (std::size_t at = 1; at < logic.size(); ++at) {
            for (char damage : {')', ',', '+', '\n'}) {
                std::string damaged = logic;
                damaged[at] = damage;
                expectSame(damaged, std::string("damaged: ") + s.source);
            }
        }
    }
    // Deep nesting: calls inside calls past the compiler's depth, and
    // parentheses past the interpreter's limit.
    std::string calls = "\"x\"", parentheses = "1";
    for (int i = 0; i < 80; ++i) calls = "trim(" + calls + ", 3)";
    for (int i = 0; i < 120; ++i) parentheses = "(" + parentheses + ")";
    for (const std::string& source : {"return strlen(" + calls + ");", "return " + parentheses + ";"}) {
        const std::string logic = metabuild::compileEdit(source, nullptr).logic;
        ASSERT_FALSE(logic.empty()) << source;
        expectSame(logic, source.substr(0, 40));
    }
    // A built-in's literal and variable arguments at the limit: each enters
    // one depth more, which fails where the token path fails.
    for (int depth = 95; depth <= 101; ++depth) {
        const std::string open(std::size_t(depth), '('), close(std::size_t(depth), ')');
        for (const char* length : {"2", "k"}) {
            const std::string source =
                "int k; k = 2; return " + open + "strlen(substr(\"abcdef\", 3, " + length + "))" + close + ";";
            const std::string logic = metabuild::compileEdit(source, nullptr).logic;
            ASSERT_FALSE(logic.empty()) << source;
            expectSame(logic, std::to_string(depth) + " parentheses around strlen(substr(..., " + length + "))");
        }
    }
    EXPECT_EQ(1, runWith(metabuild::compileEdit("return strlen(" + calls + ");", nullptr).logic, true).result);
    EXPECT_EQ(456, runWith(metabuild::compileEdit("return " + parentheses + ";", nullptr).logic, true).code);
}

// A cut of a field by literal numbers inside inlist or match is made as its
// routine makes it (the same block, handle, level and size) but read without
// the walk: every cut of fields of every kind, the cuts that fail, numbers
// that are no literals, and a block allocated after it.
TEST_F(CompiledAgainstTokenPath, CutsOfAFieldInsideInlistAndMatchMatchTheTokenPath) {
    const char* const kFields[] = {"#20", "#21", "#30", "#104", "#106", "#9999"};
    const char* const kCuts[] = {"left(F, 0)",      "left(F, 3)",       "left(F, 99)",     "right(F, 2)",
                                 "trim(F, 0)",      "trim(F, 1)",       "trim(F, 2)",      "trim(F, 7)",
                                 "substr(F, 2)",    "substr(F, 2, 2)",  "substr(F, 0, 3)", "substr(F, 9, 1)",
                                 "substr(F, 1, 0)", "substr(F, 2, -2)", "left(F, -1)",     "substr(F, 2, 1 + 1)"};
    for (const char* field : kFields) {
        for (std::string cut : kCuts) {
            cut.replace(cut.find('F'), 1, field);
            const std::string source = "int r; r = inlist(" + cut + ", \"mi,it,Sm,S,)x,1-20,31231\") + match(" + cut +
                                       ", \"aa\") * 2 + match(" + cut + ", \"\") * 4; return substr(#20, r + 1);";
            const std::string logic = metabuild::compileEdit(source, nullptr).logic;
            ASSERT_FALSE(logic.empty()) << source;
            expectSame(logic, source);
        }
    }
    // A field holding a zero byte: the text given back ends there, as the block's does.
    for (const char* cut : {"substr(#20, 2, 3)", "substr(#20, 3, 2)", "trim(#20, 0)", "right(#20, 3)"}) {
        const std::string source = std::string("int r; r = inlist(") + cut + ", \"m,th,\") + match(" + cut + ", \"a\") * 2 + " +
                                   "match(" + cut + ", \"\") * 4; return substr(#20, r + 1);";
        const std::string logic = metabuild::compileEdit(source, nullptr).logic;
        ASSERT_FALSE(logic.empty()) << source;
        expectSame(logic, source, std::string("Sm\0th", 5));
    }
    // Called at the interpreter's depth limit (each parenthesis enters two
    // depths, an assignment one): the cut, then its numbers, fail for depth.
    for (int parentheses = 94; parentheses <= 100; ++parentheses) {
        const std::string call = std::string(std::size_t(parentheses), '(') + "f()" + std::string(std::size_t(parentheses), ')');
        for (const std::string& statement : {"return " + call + ";", "int x; x = " + call + "; return x;"}) {
            const std::string source = statement + " function f() { return inlist(substr(#20, 2, 2), \"mi\"); }";
            const std::string logic = metabuild::compileEdit(source, nullptr).logic;
            ASSERT_FALSE(logic.empty()) << source;
            expectSame(logic, source.substr(0, 20) + " depth " + std::to_string(parentheses));
        }
    }
}

// empty of a field of blanks, tabs, line ends, other control bytes and
// bytes above 127, first read in a record and asked again: as the token path.
TEST_F(CompiledAgainstTokenPath, EmptyOfFieldsOfEveryByteMatchesTheTokenPath) {
    const std::string kTexts[] = {"", " \t", "\n\r ", " \v", "\f", "\x01", " \x1f", "\x7f", "\x80",
                                  "  \xff", "\t\t!", " ~", std::string("\0a", 2)};
    const std::string logic =
        metabuild::compileEdit("return empty(#20) + empty(#20) * 2 + empty(trim(#20, 3)) * 4;", nullptr).logic;
    ASSERT_FALSE(logic.empty());
    for (const std::string& text : kTexts) {
        expectSame(logic, printable(text), text);
    }
}

// A cut inside inlist or match runs a routine registered for it later.
TEST_F(CompiledAgainstTokenPath, CutsInsideInlistAndMatchRunARoutineRegisteredLater) {
    const std::string logic =
        metabuild::compileEdit("return inlist(substr(#20, 2, 2), \"Sm\") + match(trim(#20, 0), \"aa\") * 10;", nullptr).logic;
    ASSERT_FALSE(logic.empty());
    EXPECT_EQ(0, runWith(logic, true).result);
    reopen();
    for (const char* name : {"substr", "trim"})
        mf->interpreter.builtins().setCompiled(
            name, [](vetra::Interpreter& in, const vetra::CompiledCall&) { return in.newText("Sm", 28); });
    prepare();
    vetra::DecodedLogic decoded(logic, true);
    ASSERT_GT(decoded.compiled().count(), 0u);
    EXPECT_EQ(11, mf->interpreter.VRi_interpret(decoded));
}

// Calls of empty, inlist and match on a field are answered by the walker
// only while the built-in's compiled routine is the engine's own: one
// registered after it is called.
TEST_F(CompiledAgainstTokenPath, CallsOnAFieldRunARoutineRegisteredLater) {
    const struct {
        const char* name;
        const char* source;
        int32_t own;  // the answer of the engine's own routine
    } kCalls[] = {
        {"empty", "return empty(#20) * 10 + empty(#20);", 0},
        {"inlist", "return inlist(#20, \"Smith\") * 10 + inlist(#20, \"Smith\");", 11},
        {"match", "return match(#20, \"aaaaa\") * 10 + match(#20, \"aaaaa\");", 11},
    };
    for (const auto& c : kCalls) {
        const std::string logic = metabuild::compileEdit(c.source, nullptr).logic;
        ASSERT_FALSE(logic.empty()) << c.source;
        EXPECT_EQ(c.own, runWith(logic, true).result) << c.source;
        reopen();
        mf->interpreter.builtins().setCompiled(c.name, [](vetra::Interpreter&, const vetra::CompiledCall&) { return 3; });
        prepare();
        vetra::DecodedLogic decoded(logic, true);
        ASSERT_GT(decoded.compiled().count(), 0u) << c.source;
        EXPECT_EQ(33, mf->interpreter.VRi_interpret(decoded)) << c.source;
    }
}

// The date built-ins on date fields of every kind of content, record after
// record on one engine (the validity tests it keeps carry over from record
// to record): each field tested again and again, other dates tested in
// between, fields written between tests, dt_today as an argument. Each
// record's result, failure and last date check match the token path's.
TEST_F(CompiledAgainstTokenPath, DateCallsOnFieldsAreGivenTheWalkersDateForms) {
    // The form of the first compiled expression's call, so that the
    // comparisons below cover the walker's own answers and not only the routines'.
    using Node = vetra::ExpressionNode;
    const struct {
        const char* source;
        char form;
    } kForms[] = {
        {"return valid_date(#101);", Node::kValidDateOfField},
        {"return date_year(#101);", Node::kDateYearOfField},
        {"return date_month(#101);", Node::kDateMonthOfField},
        {"return date_day(#101);", Node::kDateDayOfField},
        {"return datecmp(#101, #106);", Node::kDateCompareOfFields},
        {"return datecmp(#101, dt_today);", Node::kDateCompareWithToday},
        {"return datecmp(dt_today, #101);", Node::kAnyCall},
        {"return datecmp(#101, (dt_today));", Node::kAnyCall},
        {"return datecmp(#101, \"12/31/2004\");", Node::kAnyCall},
        {"return valid_date(\"20041231\");", Node::kAnyCall},
        {"return valid_date(20041231);", Node::kAnyCall},
        {"return daydiff(#101, #106, 1);", Node::kAnyCall},
    };
    for (const auto& form : kForms) {
        const std::string logic = metabuild::compileEdit(form.source, nullptr).logic;
        const vetra::DecodedLogic decoded(logic, true);
        const vetra::CompiledExpression* first = nullptr;
        for (std::size_t t = 0; first == nullptr && t < decoded.tokenCount(); ++t) first = decoded.compiled().at(int(t));
        ASSERT_NE(first, nullptr) << form.source;
        const Node& root = decoded.compiled().node(first->root);
        ASSERT_EQ(root.kind, Node::kCall) << form.source;
        EXPECT_EQ(int(form.form), int(root.op)) << form.source;
    }
}

TEST_F(CompiledAgainstTokenPath, DateCallsRecordAfterRecordMatchTheTokenPath) {
    // D1 (#101), D6 (#106), D9 (#109) and DA (#110): valid, unknown (99,
    // 9999) and missing parts, days past the month's end, years out of
    // range, blanks, partial and not dates at all.
    const char* kD1[] = {"20040115", "20041299", "20049999", "99990101", "20040231", "20030229", "20040229",
                         "20041200", "20040100", "20040001", "00000000", "        ", "2004    ", "200412  ",
                         "2004AB31", "18500101", "21000101", "-2004011", "20049901", "20040132", "20040115",
                         "20041299", "19991231", "20040128"};
    const char* kD6[] = {"01/15/2004", "12/99/2004", "99/99/9999", "02/30/2003", "  /  /    ",
                         "13/01/2004", " 1/05/03  ", "12/31/1999", "01/15/2004"};
    const char* kD9[] = {"200412", "200499", "999999", "      ", "200413", "200400", "1850 1"};
    const char* kDA[] = {"1204", "9904", "    ", "1304", "0004", "12 4"};
    const char* kSources[] = {
        "int a; a = valid_date(#101); return a * 3 + valid_date(#101);",
        "int a, b; a = valid_date(#101); b = valid_date(#106); "
        "return datecmp(#101, #106) * 7 + datecmp(#106, dt_today) * 3 + (a == valid_date(#101)) + b * 11;",
        "int a; a = valid_date(#101); putfield(#101, \"20031299\"); "
        "return a + valid_date(#101) * 5 + valid_date(#109) * 11 + date_month(#101);",
        "return date_year(#101) + date_month(#101) * 10000 + date_day(#101) * 1000000 + valid_date(#110) + "
        "valid_date(#109) * 3 + valid_date(#101) * 9;",
        "if (empty(#101) || empty(#106)) return 4; if (valid_date(#101) != 0 || valid_date(#106) != 0) return 1; "
        "if (datecmp(#101, #106) > 0) return 2; return 3;",
        "int a; a = valid_date(#110); putfield(#110, \"0499\"); return a + valid_date(#110) * 3 + valid_date(#101);",
        "return datecmp(#101, dt_today) + datecmp(dt_today, #106) * 3 + datecmp(#101, (dt_today)) * 9 + "
        "valid_date(dt_today) * 27;",
        "int i, n; n = 0; for (i = 0; i < 3; i = i + 1) n = n * 4 + valid_date(#101) + valid_date(#106) * 2 + "
        "valid_date(#109); return n + valid_date(20041299) * 100;",
        // The walker's date forms: as if conditions, beside field tests
        // (empty first on a date field has no answer of its own), the same
        // field twice, a text field and a binary one, and calls it leaves
        // to the routines (a literal, parentheses) in between.
        "if (valid_date(#101)) return 5; if (datecmp(#101, #101) == 0 && date_day(#106) > 10) return 6; "
        "return date_year(#110) + date_month(#109) * 3;",
        "if (!empty(#101) && valid_date(#101) != 0) return 2; if (empty(#106) || datecmp(#106, #101) < 0) "
        "return 4; return datecmp(#101, dt_today) + valid_date(#106) * 3;",
        "return valid_date(#20) * 3 + datecmp(#20, #101) + valid_date(#101) * 9 + datecmp(#101, #20) * 27 + "
        "valid_date(#20) * 81 + date_day(#20) * 243;",
        "return valid_date(#104) + datecmp(#104, #101) * 3 + valid_date(\"20041299\") * 9 + valid_date(19991231) * 27 "
        "+ datecmp(#101, \"12/31/2004\") * 81 + date_month(#105) * 243 + valid_date(#105);",
    };
    const std::size_t rows = std::size(kD1);
    for (const char* source : kSources) {
        const std::string logic = metabuild::compileEdit(source, nullptr).logic;
        ASSERT_FALSE(logic.empty()) << source;
        std::vector<Observed> byPath[2];
        for (const bool compiled : {true, false}) {
            reopen();
            prepare();
            const vetra::DecodedLogic decoded(logic, compiled);
            if (compiled) {
                ASSERT_GT(decoded.compiled().count(), 0u) << source;
            }
            for (std::size_t i = 0; i < rows; ++i) {
                put(101, kD1[i], 2);
                put(106, kD6[i % std::size(kD6)], 2);
                put(109, kD9[i % std::size(kD9)], 2);
                put(110, kDA[i % std::size(kDA)], 2);
                mf->layouts.noteRecordChange();  // as a record update notes it
                byPath[compiled].push_back(observe(decoded));
            }
        }
        for (std::size_t i = 0; i < rows; ++i) {
            EXPECT_EQ(byPath[false][i], byPath[true][i]) << source << " record " << i << " D1 \"" << kD1[i] << "\"";
        }
    }
}
