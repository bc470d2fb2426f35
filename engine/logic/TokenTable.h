// The token table of the encoded edit logic: 47 rows of name, code, type and
// the byte that stands for the token in the encoding.
#pragma once

#include <cstdint>

namespace vetra {

enum TokenType : int8_t {
    kFieldRef = 0,
    kBrace = 1,
    kCharConst = 2,
    kDelimiter = 3,
    kFunction = 5,
    kVariable = 6,
    kKeyword = 7,
    kNumber = 8,
    kConstant = 9,
    kOperator = 10,
    kString = 11,
    kBranch = 14,
};

struct TokenRow {
    const char* name;
    char code;
    int8_t type;
    char encoding;
};

constexpr int kTokenRows = 47;
const TokenRow* tokenTable();
// The row a byte of the encoding stands for, or nullptr.
const TokenRow* tokenRowForByte(unsigned char byte);

// Codes of the tokens the interpreter tests.
namespace code {
constexpr char kElse = 'A', kWhile = 'B', kFor = 'C', kReturn = 'D', kEqual = 'E', kIf = 'F',
               kGreaterEqual = 'G', kChar = 'H', kInt = 'I', kNotEqual = 'J', kLessEqual = 'K',
               kDo = 'L', kBuiltin = 'M', kVar = 'N', kToday = 'O', kUnknown = 'P', kNumberLit = 'U',
               kUserCall = 'm', kFunctionDef = 'n', kEnd = '~', kOr = '|', kAnd = '&', kMod = '%';
}

}  // namespace vetra
