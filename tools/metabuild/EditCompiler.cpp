/*
 * Turns edit logic text into the encoded string in one pass over a token list. compileEdit runs
 * lex first, then a Compiler whose constructor gives each user function a letter, so a call can be
 * encoded before its definition is reached. run() then encodes the main part and the functions by
 * recursive descent: statement() handles control flow, and until() and encode() handle the rest
 * token by token. The parsing methods share one cursor, passed by reference, and encode() collects
 * the referenced fields as a side effect. Bodies are encoded before their heads, because a head
 * carries the body's byte count.
 */
#include "EditCompiler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace metabuild {

namespace {

// The position in this table is the call code: encode() writes M and then 'A' plus the index, so
// "at" becomes MA and "binlookup" MB. The order is therefore part of the encoded format. Inserting
// or sorting names would change the meaning of logic already compiled.
const char* const kBuiltins[70] = {
    "at", "binlookup", "check_flag", "clear_all_flags", "date_day", "date_month", "date_year",
    "datecmp", "daydiff", "dayinterval", "empty", "error_msg", "error_text", "fmtstr", "getche",
    "getfield", "getnum", "getvar", "ilookup", "increment_flag", "inlist", "justified", "left",
    "lookup", "lower", "match", "monthdiff", "monthinterval", "nameexpr", "print", "putch",
    "putfield", "puts", "quit", "read", "recordempty", "right", "rlookup", "save_error_text",
    "save_text", "set_error", "set_flag", "setvar", "show", "strcat", "strcmp", "strcpy", "strlen",
    "substr", "trace", "trim", "upper", "use", "usr1", "usr10", "usr2", "usr3", "usr4", "usr5",
    "usr6", "usr7", "usr8", "usr9", "val", "valid_date", "yeardiff", "yearinterval", "set_warning",
    "save_warning_text", "copyrecord"};

enum class Kind { Word, Number, String, Char, Field, Punct, End };

// For Field tokens the first character of text tells the form: S, L or T followed by a name, or #
// followed by a local number. String and Char tokens hold their content without quotes.
struct Token {
    Kind kind;
    std::string text;
    int line;
    bool newLine;  // first token of its source line
    int32_t field = 0;
};

// Splits the source into tokens and drops blanks and comments. The lambda push stamps each token
// with the current line and the pending newLine mark, then clears the mark, so one token per
// source line at most carries it.
std::vector<Token> lex(const std::string& s) {
    std::vector<Token> out;
    int line = 1;
    bool newLine = false;
    std::size_t i = 0;
    auto push = [&](Kind k, std::string text) {
        out.push_back({k, std::move(text), line, newLine});
        newLine = false;
    };
    while (i < s.size()) {
        char c = s[i];
        if (c == '\n') {
            ++line;
            // Line breaks before the first token are not marked, so the encoded logic does not
            // begin with a line feed.
            if (!out.empty()) newLine = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            std::size_t end = s.find("*/", i + 2);
            if (end == std::string::npos) throw CompileError(line, "a comment is not closed");
            // Line breaks inside the comment are skipped with it, so they are counted here to keep
            // later messages on the right line.
            line += int(std::count(s.begin() + long(i), s.begin() + long(end), '\n'));
            i = end + 2;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = i;
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
            push(Kind::Word, s.substr(start, i - start));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t start = i;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            push(Kind::Number, s.substr(start, i - start));
        } else if (c == '"') {
            std::string text;
            ++i;
            while (i < s.size() && s[i] != '"') {
                // A backslash is dropped and the character after it is taken as it stands, which
                // is how \" puts a quote into the text without ending it.
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                if (s[i] == '\n') throw CompileError(line, "a string is not closed");
                text.push_back(s[i++]);
            }
            if (i >= s.size()) throw CompileError(line, "a string is not closed");
            ++i;
            push(Kind::String, text);
        } else if (c == '\'') {
            // Exactly one character stands between the quotes and there are no escapes, so a
            // backslash is written '\' with a single one.
            if (i + 2 >= s.size() || s[i + 2] != '\'') throw CompileError(line, "a character constant is not closed");
            push(Kind::Char, std::string(1, s[i + 1]));
            i += 3;
        } else if (c == '#') {
            ++i;
            // The letter counts as a field kind only when a quote follows directly; anything else
            // after # must be a number.
            if (i < s.size() && (s[i] == 'S' || s[i] == 'L' || s[i] == 'T') && i + 1 < s.size() &&
                s[i + 1] == '"') {
                char kind = s[i];
                std::size_t end = s.find('"', i + 2);
                if (end == std::string::npos) throw CompileError(line, "a field name is not closed");
                // The kind letter stays in front of the name: #S"AGE" gives the text SAGE, which
                // encode() takes apart again.
                push(Kind::Field, std::string(1, kind) + s.substr(i + 2, end - i - 2));
                i = end + 1;
            } else {
                std::size_t start = i;
                if (i < s.size() && s[i] == '-') ++i;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
                // A bare # or #- has no digits and is rejected here, so encode() can convert the
                // text without checking for an empty number.
                if (i == start || (i == start + 1 && s[start] == '-'))
                    throw CompileError(line, "a field reference needs a name or a number");
                push(Kind::Field, "#" + s.substr(start, i - start));
            }
        } else {
            // Two-character operators are tried before single ones; otherwise >= would come out as
            // > and =. A lone & or | is in neither list and is an error.
            static const char* const twoChar[] = {"==", "!=", ">=", "<=", "&&", "||"};
            std::string two = s.substr(i, 2);
            bool matched = false;
            for (const char* t : twoChar)
                if (two == t) matched = true;
            if (matched) {
                push(Kind::Punct, two);
                i += 2;
            } else if (std::string("!%*+,-/<=>()[]{};:.").find(c) != std::string::npos) {
                push(Kind::Punct, std::string(1, c));
                ++i;
            } else {
                throw CompileError(line, std::string("unexpected character '") + c + "'");
            }
        }
    }
    // The End token is a sentinel: the parser indexes the list without bounds checks and relies on
    // stopping or throwing here.
    out.push_back({Kind::End, "", line, false});
    return out;
}

// Length prefix of a literal or name. It stays two characters wide because encode() limits lengths
// to 79 and 19 before calling it.
std::string twoDigits(std::size_t n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02zu", n);
    return b;
}

class Compiler {
public:
    Compiler(std::vector<Token> tokens, const FieldResolver& resolver)
        : t_(std::move(tokens)), resolve_(resolver) {
        // Letters go out in order of appearance: the first function gets A, the second B. The scan
        // covers the whole source before anything is encoded, which lets the main part call
        // functions that are defined after it.
        for (std::size_t i = 0; i + 1 < t_.size(); ++i)
            if (isWord(i, "function") && t_[i + 1].kind == Kind::Word) {
                if (functions_.size() == 26) throw CompileError(t_[i].line, "more than 26 functions");
                functions_.emplace(t_[i + 1].text, char('A' + functions_.size()));
            }
    }

    // Builds the result as a count character, one five-digit offset per function, the main part
    // and then the function definitions. The main part ends at the first "function" word, and
    // nothing but functions may follow it.
    CompiledEdit run() {
        std::string main;
        std::size_t i = 0;
        while (t_[i].kind != Kind::End && !isWord(i, "function")) main += statement(i);
        std::vector<std::string> definitions;
        std::vector<std::size_t> parenOffsets;
        std::string tail;
        // The header size is fixed by the function count alone, so final offsets can be computed
        // before the header is written: one count byte and five digits for each function.
        const std::size_t header = 1 + 5 * functions_.size();
        while (isWord(i, "function")) {
            std::size_t line = std::size_t(t_[i].line);
            ++i;
            if (t_[i].kind != Kind::Word || !functions_.count(t_[i].text))
                throw CompileError(int(line), "a function needs a name");
            char letter = functions_[t_[i].text];
            ++i;
            std::string def = std::string("n") + letter;
            // The offset counts from the start of the finished string and points just past n and
            // the letter, where the parameter list begins. With one function and a main part of 10
            // bytes it is 6 + 10 + 0 + 2 = 18, written as 00018.
            std::size_t parenAt = header + main.size() + tail.size() + def.size();
            def += parameters(i);
            if (!isPunct(i, "{")) throw CompileError(t_[i].line, "a function body begins with {");
            def += statement(i);
            offsets_[letter] = parenAt;
            tail += def;
        }
        if (t_[i].kind != Kind::End) throw CompileError(t_[i].line, "statements after the functions");
        // The count is a single character counted from '@': no functions give @, one gives A,
        // three give C.
        std::string out(1, char('@' + functions_.size()));
        // Offsets are written in letter order, so the entry for a letter is found by its position:
        // B is the second group of five digits.
        for (std::size_t k = 0; k < functions_.size(); ++k) {
            char letter = char('A' + k);
            if (!offsets_.count(letter)) throw CompileError(0, "a function is declared but not defined");
            char b[8];
            std::snprintf(b, sizeof b, "%05zu", offsets_[letter]);
            out += b;
        }
        out += main + tail;
        if (fields_.size() > 99) throw CompileError(0, "an edit names more than 99 fields");
        return {out, fields_};
    }

private:
    bool isWord(std::size_t i, const char* w) const { return t_[i].kind == Kind::Word && t_[i].text == w; }
    bool isPunct(std::size_t i, const char* p) const { return t_[i].kind == Kind::Punct && t_[i].text == p; }
    [[noreturn]] void error(std::size_t i, const std::string& what) const { throw CompileError(t_[i].line, what); }

    // Encodes one token, with a line feed in front if it began a source line. These line feeds are
    // part of the encoded bytes and count in offsets and skip counts.
    std::string encode(std::size_t i) {
        const Token& tok = t_[i];
        std::string out = tok.newLine ? "\n" : "";
        switch (tok.kind) {
        case Kind::Number:
            if (tok.text.size() > 79) error(i, "a number of more than 79 digits");
            // The length goes in front so that no terminator is needed: 365 becomes U03365.
            return out + "U" + twoDigits(tok.text.size()) + tok.text;
        case Kind::String:
            if (tok.text.size() > 79) error(i, "a string of more than 79 characters");
            return out + "\"" + twoDigits(tok.text.size()) + tok.text;
        case Kind::Char: return out + "'" + tok.text;
        case Kind::Field: {
            int32_t local = 0;
            if (tok.text[0] == '#') {
                local = std::stoi(tok.text.substr(1));
            } else {
                // A named field needs a resolver; with an empty one every name is reported as
                // unknown, while numeric references still work.
                local = resolve_ ? resolve_(tok.text[0], tok.text.substr(1)) : -1;
                if (local < 0) error(i, "no field is named " + tok.text.substr(1));
            }
            int32_t magnitude = local < 0 ? -local : local;
            // Each field is listed once, in order of first use and without its sign, so #5 and #-5
            // share an entry. The encoded text keeps the sign.
            if (std::find(fields_.begin(), fields_.end(), magnitude) == fields_.end()) fields_.push_back(magnitude);
            return out + "#" + std::to_string(local);
        }
        case Kind::Punct: {
            // Operators of two characters shrink to one byte; the other delimiters stand for
            // themselves.
            static const std::map<std::string, std::string> punct = {
                {"==", "E"}, {"!=", "J"}, {">=", "G"}, {"<=", "K"}, {"&&", "&"}, {"||", "|"}};
            auto it = punct.find(tok.text);
            return out + (it != punct.end() ? it->second : tok.text);
        }
        case Kind::Word: {
            static const std::map<std::string, std::string> words = {
                {"return", "D"}, {"char", "H"}, {"int", "I"}, {"mod", "%"}, {"dt_today", "O"},
                {"dt_unknown", "P"}, {"fail", "Q"}, {"pass", "R"}, {"dt_max", "S"}, {"dt_exact", "T"}};
            // The order of the lookups decides what a word means: keyword or constant, built-in,
            // user function, reserved word and last a variable. Whatever reaches the end is
            // encoded as a variable, without a check that it was declared.
            auto it = words.find(tok.text);
            if (it != words.end()) return out + it->second;
            for (int b = 0; b < 70; ++b)
                if (tok.text == kBuiltins[b]) return out + "M" + char('A' + b);
            auto f = functions_.find(tok.text);
            if (f != functions_.end()) return out + "m" + f->second;
            static const char* const reserved[] = {"if", "else", "while", "for", "do", "function"};
            // statement() consumes these words where they are allowed, so one that arrives here
            // stands inside an expression or another wrong place.
            for (const char* r : reserved)
                if (tok.text == r) error(i, "\"" + tok.text + "\" cannot stand here");
            if (tok.text.size() > 19) error(i, "a variable name of more than 19 characters");
            // A variable is written by name with its length: total becomes N05total.
            return out + "N" + twoDigits(tok.text.size()) + tok.text;
        }
        case Kind::End: break;
        }
        error(i, "unexpected end of the logic");
    }

    // Tokens from i up to (not including) the first `stop` at depth 0.
    std::string until(std::size_t& i, const char* stop) {
        std::string out;
        int depth = 0;
        // The depth test lets the stop character appear inside nested brackets: in (f(a) + 1) the
        // parenthesis after a closes the call, and the last one ends the search. The cursor is
        // left on the stop token for the caller to encode.
        while (!(depth == 0 && isPunct(i, stop))) {
            if (t_[i].kind == Kind::End) error(i, std::string("\"") + stop + "\" expected");
            if (isPunct(i, "(") || isPunct(i, "[")) ++depth;
            if (isPunct(i, ")") || isPunct(i, "]")) --depth;
            if (depth < 0) error(i, "unbalanced parentheses");
            out += encode(i++);
        }
        return out;
    }

    std::string expect(std::size_t& i, const char* p) {
        if (!isPunct(i, p)) error(i, std::string("\"") + p + "\" expected");
        return encode(i++);
    }

    // "(" expression ")"
    std::string condition(std::size_t& i) {
        std::string out = expect(i, "(");
        out += until(i, ")");
        return out + expect(i, ")");
    }

    // Builds the head of a control statement: a code letter and a four-digit skip count. The token
    // index supplies the line feed and the line for messages, so callers pass the keyword's own
    // index, not the advanced cursor.
    std::string branch(std::size_t i, char code, std::size_t skip) {
        if (skip > 9999) error(i, "a statement of more than 9999 bytes");
        char b[8];
        std::snprintf(b, sizeof b, "%04zu", skip);
        return std::string(t_[i].newLine ? "\n" : "") + code + b;
    }

    std::string statement(std::size_t& i) {
        // The cursor has moved past the body by the time branch() is called, so the index of the
        // keyword is kept here.
        const std::size_t at = i;
        if (isPunct(i, "{")) {
            std::string out = encode(i++);
            while (!isPunct(i, "}")) {
                if (t_[i].kind == Kind::End) error(i, "\"}\" expected");
                out += statement(i);
            }
            return out + encode(i++);
        }
        if (isWord(i, "if")) {
            ++i;
            std::string cond = condition(i);
            std::string then = statement(i);
            // The skip count covers the branch alone, not the condition, which is always
            // evaluated. On one line, if (x) y = 1; else y = 2; becomes
            // F0010(N01x)N01y=U011;A0010N01y=U012; and a skip from the end of the condition lands
            // on the A head.
            std::string out = branch(at, 'F', then.size()) + cond + then;
            // A nested if has already taken its own else inside statement(), so an else found here
            // belongs to this if.
            if (isWord(i, "else")) {
                std::size_t elseAt = i++;
                std::string otherwise = statement(i);
                out += branch(elseAt, 'A', otherwise.size()) + otherwise;
            }
            return out;
        }
        if (isWord(i, "while")) {
            ++i;
            std::string cond = condition(i);
            std::string body = statement(i);
            return branch(at, 'B', body.size()) + cond + body;
        }
        if (isWord(i, "do")) {
            ++i;
            std::string body = statement(i);
            if (!isWord(i, "while")) error(i, "\"while\" expected after a do body");
            // The closing while uses the same letter as a normal loop but has no body behind it,
            // so its skip count is 0.
            std::string tail = branch(i, 'B', 0);
            ++i;
            tail += condition(i);
            return branch(at, 'L', 0) + body + tail + expect(i, ";");
        }
        if (isWord(i, "for")) {
            ++i;
            std::string header = expect(i, "(");
            // The clauses are encoded in source order, each with its delimiter, and the skip count
            // of the head covers the body alone. An empty clause is refused, so for (;;) does not
            // compile.
            for (const char* stop : {";", ";", ")"}) {
                std::string clause = until(i, stop);
                if (clause.empty()) error(i, "each clause of a for header must be present");
                header += clause + expect(i, stop);
            }
            std::string body = statement(i);
            return branch(at, 'C', body.size()) + header + body;
        }
        if (isWord(i, "else")) error(i, "\"else\" without \"if\"");
        // Everything else, declarations included, is a run of tokens up to the semicolon: int a;
        // becomes IN01a;
        std::string out = until(i, ";");
        return out + expect(i, ";");
    }

    // Encodes the parameter list with its parentheses, a type letter before each name: (int a,
    // char b) becomes (IN01a,HN01b).
    std::string parameters(std::size_t& i) {
        std::string out = expect(i, "(");
        while (!isPunct(i, ")")) {
            if (!isWord(i, "int") && !isWord(i, "char")) error(i, "a parameter begins with int or char");
            out += encode(i++);
            if (t_[i].kind != Kind::Word) error(i, "a parameter needs a name");
            out += encode(i++);
            if (isPunct(i, ",")) out += encode(i++);
            else if (!isPunct(i, ")")) error(i, "\",\" or \")\" expected");
        }
        return out + encode(i++);
    }

    std::vector<Token> t_;
    // Held by reference, so the resolver must outlive the compiler; compileEdit uses the compiler
    // as a temporary within the call.
    const FieldResolver& resolve_;
    std::map<std::string, char> functions_;
    std::map<char, std::size_t> offsets_;
    std::vector<int32_t> fields_;
};

}  // namespace

CompiledEdit compileEdit(const std::string& source, const FieldResolver& fields) {
    return Compiler(lex(source), fields).run();
}

}  // namespace metabuild
