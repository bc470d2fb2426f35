/*
 * Finds the row that describes a token from the byte that stands for it in the encoded logic. The
 * rows sit in one constant array; the lookup builds an index of 256 pointers into it on its first
 * call and answers from that index afterwards. Callers get pointers into the array itself, so
 * these stay valid for the whole run.
 */
#include "TokenTable.h"

#include <array>

namespace vetra {

namespace {

// Search by encoding, not by code: the two differ for the string row (code 11) and for fail, pass,
// dt_max and dt_exact, whose codes '0' to '3' are encoded as Q to T.
const TokenRow kRows[kTokenRows] = {
    {"!", '!', kOperator, '!'},        {"\"", 11, kString, '"'},        {"#", '#', kFieldRef, '#'},
    {"mod", '%', kOperator, '%'},      {"&&", '&', kOperator, '&'},     {"'", '\'', kCharConst, '\''},
    {"(", '(', kDelimiter, '('},       {")", ')', kDelimiter, ')'},     {"*", '*', kOperator, '*'},
    {"+", '+', kOperator, '+'},        {",", ',', kOperator, ','},      {"-", '-', kOperator, '-'},
    {".", '.', kDelimiter, '.'},       {"/", '/', kOperator, '/'},      {":", ':', kDelimiter, ':'},
    {";", ';', kDelimiter, ';'},       {"<", '<', kOperator, '<'},      {"=", '=', kOperator, '='},
    {">", '>', kOperator, '>'},        {"else", 'A', kBranch, 'A'},     {"while", 'B', kBranch, 'B'},
    {"for", 'C', kBranch, 'C'},        {"return", 'D', kKeyword, 'D'},  {"==", 'E', kOperator, 'E'},
    {"if", 'F', kBranch, 'F'},         {">=", 'G', kOperator, 'G'},     {"char", 'H', kKeyword, 'H'},
    {"int", 'I', kKeyword, 'I'},       {"!=", 'J', kOperator, 'J'},     {"<=", 'K', kOperator, 'K'},
    {"do", 'L', kBranch, 'L'},         {"libfnc", 'M', kFunction, 'M'}, {"var", 'N', kVariable, 'N'},
    {"dt_today", 'O', kConstant, 'O'}, {"dt_unknown", 'P', kConstant, 'P'},
    {"fail", '0', kConstant, 'Q'},     {"pass", '1', kConstant, 'R'},   {"dt_max", '2', kConstant, 'S'},
    {"dt_exact", '3', kConstant, 'T'}, {"number", 'U', kNumber, 'U'},   {"[", '[', kDelimiter, '['},
    {"]", ']', kDelimiter, ']'},       {"funccall", 'm', kFunction, 'm'},
    {"function", 'n', kFunction, 'n'}, {"{", '{', kBrace, '{'},         {"||", '|', kOperator, '|'},
    {"}", '}', kBrace, '}'},
};

}  // namespace

const TokenRow* tokenTable() { return kRows; }

const TokenRow* tokenRowForByte(unsigned char byte) {
    // Every token is looked up here: one table of the 256 byte values.
    static const auto byByte = [] {
        std::array<const TokenRow*, 256> table{};
        for (const TokenRow& row : kRows) {
            // Plain char may be signed; the cast keeps a byte above 127 from becoming a negative
            // index.
            auto& slot = table[static_cast<unsigned char>(row.encoding)];
            if (slot == nullptr) slot = &row;
        }
        return table;
    }();
    // A byte without a row, such as 'V', gives nullptr.
    return byByte[byte];
}

}  // namespace vetra
