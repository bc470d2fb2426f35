/*
 * Gives a table viewer its text out of the algorithm's schema tables. A schema number and a table
 * number lead to a Table, and the static methods then read that table's rows, code columns, notes
 * and footnotes without further state. Rows, columns and table numbers count from 1 here while the
 * cell arrays count from 0, so each access checks its range before it subtracts. displayCode()
 * stands apart: it searches a code table backwards, from the stored code to the code shown.
 */
#include "CsSchemaTables.h"

#include "CsStager.h"

namespace csstaging {

namespace {

// Position is meaning: table number n uses entry n - 1, so 1 is "size" and 13 is "ssf6".
// Reordering the list would renumber the tables for callers.
const char* const InputTableKeys[] = {"size", "extension", "extension_eval", "nodes", "nodes_eval",
                                      "mets", "mets_eval", "ssf1", "ssf2", "ssf3", "ssf4", "ssf5", "ssf6"};
constexpr int InputTableCount = sizeof InputTableKeys / sizeof *InputTableKeys;

// The tables that turn a display code into its stored code.
const char* const DisplayTables[] = {"ajcc6_t_codes", "ajcc6_n_codes", "ajcc6_m_codes",
                                     "ajcc6_stage_codes", "ss_codes", "ss_codes",
                                     "ajcc_descriptor_codes", "ajcc_descriptor_codes",
                                     "ajcc_descriptor_codes"};
// Tables 5 and 6 share one code table, as do 7, 8 and 9, so the count is of table numbers, not of
// distinct tables.
constexpr int DisplayTableCount = sizeof DisplayTables / sizeof *DisplayTables;

// Drops asterisks in pairs and keeps a single one: "**Note 1**" becomes "Note 1", and "***" leaves
// "*".
std::string withoutBold(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '*' && i + 1 < s.size() && s[i + 1] == '*') {
            ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// The parts are views into text, which must outlive them. Empty parts are kept, so an empty text
// gives one empty part. The separator must not be empty, or start would never advance.
std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    return parts;
}

bool isCodeColumn(const Column& c) { return c.type != Column::Description; }

}  // namespace

SchemaTables::SchemaTables(std::shared_ptr<const Algorithm> algorithm) : alg_(std::move(algorithm)) {}

const Schema* SchemaTables::schema(int schemaNumber) const
{
    int s = alg_->schemaByNumber(schemaNumber);
    return s < 0 ? nullptr : &alg_->schemas()[size_t(s)];
}

const Table* SchemaTables::table(int schemaNumber, int tableNumber) const
{
    const Schema* s = schema(schemaNumber);
    if (!s || tableNumber < 1 || tableNumber > InputTableCount) return nullptr;
    const SchemaInput* in = s->input(alg_->key(InputTableKeys[tableNumber - 1]));
    if (!in || in->table < 0) return nullptr;
    return &alg_->table(in->table);
}

// Code columns count as "before" until the first description column and as "after" from then on;
// further description columns do not raise the middle number. Code, code, description, code gives
// "2-1-1".
std::string SchemaTables::pattern(const Table& t)
{
    int before = 0, descriptions = 0, after = 0;
    for (const Column& c : t.columns) {
        if (!isCodeColumn(c)) {
            if (descriptions == 0) descriptions = 1;
            continue;
        }
        (descriptions ? after : before) += 1;
    }
    return std::to_string(before) + "-" + std::to_string(descriptions) + "-" + std::to_string(after);
}

bool SchemaTables::description(const Table& t, int row, std::string* text)
{
    // Cells lie row after row: in a table of 4 columns, row 3 starts at cell (3 - 1) * 4 = 8.
    if (row < 1 || row > t.rowCount) return false;
    for (size_t c = 0; c < t.columns.size(); ++c)
        if (!isCodeColumn(t.columns[c])) {
            *text = std::string(t.cells[size_t(row - 1) * t.columns.size() + c]);
            return true;
        }
    return false;
}

bool SchemaTables::code(const Table& t, int row, int column, std::string* text)
{
    if (row < 1 || row > t.rowCount || column < 1) return false;
    int n = 0;
    for (size_t c = 0; c < t.columns.size(); ++c) {
        // The column number skips descriptions, because n rises just for code columns. With code,
        // description, code, column 2 is the third cell.
        if (!isCodeColumn(t.columns[c]) || ++n != column) continue;
        std::string_view cell = trimBlanks(t.cells[size_t(row - 1) * t.columns.size() + c]);
        if (t.columns[c].type == Column::Input) {
            *text = std::string(cell);
        } else if (cell.rfind("VALUE:", 0) == 0) {
            *text = std::string(trimBlanks(cell.substr(6)));
        } else if (cell.rfind("JUMP:", 0) == 0) {
            *text = "*";   // decided by another table, as the footnotes say
        } else if (cell.rfind("ERROR", 0) == 0) {
            *text = "ERROR";
        } else {
            // Any other endpoint text shows as empty, yet the call succeeds, since the cell does
            // exist.
            text->clear();
        }
        return true;
    }
    return false;
}

std::vector<std::string> SchemaTables::notes(const Table& t)
{
    // Paragraphs; a paragraph that opens with "**Note" starts a new note.
    std::vector<std::string> out;
    for (std::string_view para : split(t.notes, "\n\n")) {
        std::string_view p = trimBlanks(para);
        while (!p.empty() && p.front() == '\n') p.remove_prefix(1);
        if (p.empty()) continue;
        // The "**Note" test needs the raw paragraph, before withoutBold() removes the marks. Text
        // ahead of the first note still opens an entry, so back() is never called on an empty
        // list.
        if (out.empty() || p.rfind("**Note", 0) == 0) out.push_back(withoutBold(p));
        else out.back() += "\n" + withoutBold(p);
    }
    return out;
}

std::vector<std::string> SchemaTables::footnotes(const Table& t)
{
    std::vector<std::string> out;
    for (std::string_view line : split(t.footnotes, "\n")) {
        std::string_view l = trimBlanks(line);
        if (l.empty()) continue;
        // "- " opens a footnote and other lines continue the one before: "- a", "b", "- c" gives
        // two entries, "a\nb" and "c".
        if (l.rfind("- ", 0) == 0) out.push_back(withoutBold(trimBlanks(l.substr(2))));
        else if (out.empty()) out.push_back(withoutBold(l));
        else out.back() += "\n" + withoutBold(l);
    }
    return out;
}

bool SchemaTables::displayCode(int tableNumber, std::string_view code, std::string* text) const
{
    if (tableNumber < 1 || tableNumber > DisplayTableCount) return false;
    int index = alg_->tableIndex(DisplayTables[tableNumber - 1]);
    if (index < 0) return false;
    const Table& t = alg_->table(index);
    // With one input and one endpoint column, a row has a single endpoint, so the row number alone
    // indexes endpoints.
    if (t.inputColumns.size() != 1 || t.endpointColumns.size() != 1) return false;
    std::string_view wanted = trimBlanks(code);
    if (wanted.empty()) return false;
    for (int row = 0; row < t.rowCount; ++row) {
        const Endpoint& e = t.endpoints[size_t(row)];
        if (e.kind != Endpoint::Value || trimBlanks(e.text) != wanted) continue;
        std::string_view display = trimBlanks(t.cells[size_t(row) * t.columns.size() + size_t(t.inputColumns[0])]);
        // An empty cell or "*" matches without naming a code, so there is nothing to display. The
        // search ends at this first row with the stored code, even if a later row has it too.
        if (display.empty() || display == "*") return false;
        *text = std::string(display);
        return true;
    }
    return false;
}

}  // namespace csstaging
