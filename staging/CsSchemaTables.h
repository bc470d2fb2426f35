#pragma once
// The schema tables as the table viewer shows them: a schema by number, its
// input tables by number (1 size, 2 extension, 3 extension eval, 4 nodes,
// 5 nodes eval, 6 mets, 7 mets eval, 8 to 13 site-specific factors 1 to 6),
// rows, code columns, numbered notes and footnotes; and the display codes of
// the stored derived codes.
#include "CsAlgorithm.h"

#include <string>
#include <vector>

namespace csstaging {

class SchemaTables {
public:
    explicit SchemaTables(std::shared_ptr<const Algorithm> algorithm);

    // The table behind (schema number, table number); null when none.
    const Table* table(int schemaNumber, int tableNumber) const;
    const Schema* schema(int schemaNumber) const;

    // "a-b-c": code columns before the description, description columns
    // (0 or 1), code columns after it.
    static std::string pattern(const Table& t);
    // Row and column from 1; false when out of range.
    static bool description(const Table& t, int row, std::string* text);
    static bool code(const Table& t, int row, int column, std::string* text);
    static std::vector<std::string> notes(const Table& t);
    static std::vector<std::string> footnotes(const Table& t);

    // The display code of a stored code, by derived table 1 to 9 (AJCC 6
    // T, N, M, stage group, SS1977, SS2000, T, N, M descriptors).
    bool displayCode(int tableNumber, std::string_view code, std::string* text) const;

private:
    std::shared_ptr<const Algorithm> alg_;
};

}  // namespace csstaging
