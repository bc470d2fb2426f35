/*
 * Replays recorded cases through a Stager and reports where its results differ from the recorded
 * ones. runFile() reads a file line by line and recognizes two layouts: full cases, which
 * compare() stages and checks output by output, and schema-identification lines, which need just
 * selectSchema(). Cells are views into the line buffer and the Stager keeps views of them in turn,
 * so each case must be finished before the next line is read. Malformed lines set readError and
 * are not counted as cases.
 */
#include "GoldenRun.h"

#include <zlib.h>

#include <vector>

namespace csstaging {

namespace {
// The order is that of the cells in a line; a key moved here would read its neighbour's column.
const char* const InputKeys[] = {
    "site", "hist", "year_dx", "cs_input_version_original", "behavior", "grade", "age_dx", "lvi",
    "size", "extension", "extension_eval", "nodes", "nodes_eval", "nodes_pos", "nodes_exam", "mets",
    "mets_eval", "ssf1", "ssf2", "ssf3", "ssf4", "ssf5", "ssf6", "ssf7", "ssf8", "ssf9", "ssf10",
    "ssf11", "ssf12", "ssf13", "ssf14", "ssf15", "ssf16", "ssf17", "ssf18", "ssf19", "ssf20",
    "ssf21", "ssf22", "ssf23", "ssf24", "ssf25"};
// These cells follow the inputs directly: 42 inputs and 38 outputs make a line of 80 cells, with
// output o at cell 42 + o.
const char* const OutputKeys[] = {
    "ajcc6_t", "ajcc6_tdescriptor", "ajcc6_n", "ajcc6_ndescriptor", "ajcc6_m", "ajcc6_mdescriptor",
    "ajcc6_stage", "ajcc7_t", "ajcc7_tdescriptor", "ajcc7_n", "ajcc7_ndescriptor", "ajcc7_m",
    "ajcc7_mdescriptor", "ajcc7_stage", "t77", "n77", "m77", "ss77", "t2000", "n2000", "m2000",
    "ss2000", "stor_ajcc6_t", "stor_ajcc6_tdescriptor", "stor_ajcc6_n", "stor_ajcc6_ndescriptor",
    "stor_ajcc6_m", "stor_ajcc6_mdescriptor", "stor_ajcc6_stage", "stor_ajcc7_t",
    "stor_ajcc7_tdescriptor", "stor_ajcc7_n", "stor_ajcc7_ndescriptor", "stor_ajcc7_m",
    "stor_ajcc7_mdescriptor", "stor_ajcc7_stage", "stor_ss77", "stor_ss2000"};
constexpr size_t InputCount = sizeof InputKeys / sizeof *InputKeys;
constexpr size_t OutputCount = sizeof OutputKeys / sizeof *OutputKeys;
// Index of "year_dx" in InputKeys; the two must move together.
constexpr size_t YearCell = 2;

// Cells are separated by commas; blanks belong to them.
void splitCells(std::string_view text, std::vector<std::string_view>& cells)
{
    cells.clear();
    size_t start = 0;
    // A comma at the end gives a last empty cell, and "a,,b" gives three cells, so the number of
    // cells is one more than the number of commas.
    while (true) {
        size_t comma = text.find(',', start);
        cells.push_back(text.substr(start, comma == text.npos ? text.npos : comma - start));
        if (comma == text.npos) break;
        start = comma + 1;
    }
}
}  // namespace

GoldenRun::GoldenRun(std::shared_ptr<const Algorithm> algorithm) : stager_(std::move(algorithm))
{
    // Each name adds an entry, whatever the lookup returns, so that inputKeys_[i] stays in step
    // with cell i.
    for (const char* k : InputKeys) inputKeys_.push_back(stager_.algorithm().key(k));
    for (const char* k : OutputKeys) {
        outputKeys_.push_back(stager_.algorithm().key(k));
        outputNames_.push_back(k);
    }
}

GoldenTotals GoldenRun::runFile(const std::string& path, std::ostream& out, int maxReported)
{
    GoldenTotals totals;
    // zlib reads a file that is not compressed as it is, so plain text cases work too.
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) {
        out << path << ": cannot open\n";
        totals.readError = true;
        return totals;
    }
    // zlib accepts a new buffer size just before the first read.
    gzbuffer(f, 1 << 16);
    // A line with its newline must fit in 4095 bytes: gzgets() returns a longer one in pieces, and
    // each piece would be taken for a line.
    std::vector<char> line(4096);
    std::vector<std::string_view> cells;
    cells.reserve(InputCount + OutputCount + 1);
    int reported = 0;
    long lineNo = 0;
    bool schemaFile = false;
    while (gzgets(f, line.data(), int(line.size()))) {
        ++lineNo;
        std::string_view text(line.data());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        if (text.empty()) continue;
        // A schema-identification file: a header line, then site,
        // histology, discriminator and the expected schema id a line.
        if (lineNo == 1 && text.rfind("# site,histology,ssf25", 0) == 0) {
            schemaFile = true;
            continue;
        }
        splitCells(text, cells);
        if (schemaFile) {
            if (cells.size() != 4) {
                out << path << ":" << lineNo << ": " << cells.size() << " cells, expected 4\n";
                totals.readError = true;
                continue;
            }
            ++totals.cases;
            int s = stager_.selectSchema(cells[0], cells[1], cells[2]);
            // No schema gives an empty text, so a line whose fourth cell is empty expects that
            // none is found.
            std::string_view got = s >= 0 ? stager_.algorithm().schemas()[size_t(s)].id
                                 : s == -2 ? std::string_view("(more than one)") : std::string_view();
            if (got != cells[3]) {
                ++totals.mismatched;
                if (reported++ < maxReported)
                    out << path << ":" << lineNo << ": schema expected '" << cells[3] << "' got '" << got << "'\n";
            }
            continue;
        }
        // compare() checks the count as well, but here a bad line has to become a read error, not
        // a mismatch.
        if (cells.size() != InputCount + OutputCount) {
            out << path << ":" << lineNo << ": " << cells.size() << " cells, expected "
                << InputCount + OutputCount << "\n";
            totals.readError = true;
            continue;
        }
        ++totals.cases;
        std::vector<std::string> wrong = compare(cells);
        // A case counts once however many outputs differ, while maxReported limits the printed
        // differences over the whole file. A case with three wrong outputs adds 1 to mismatched
        // and 3 to reported.
        if (!wrong.empty()) ++totals.mismatched;
        for (const std::string& w : wrong)
            if (reported++ < maxReported) out << path << ":" << lineNo << ": " << w << "\n";
    }
    gzclose(f);
    return totals;
}

// Returns one message for each output that differs; an empty list means the case agrees.
std::vector<std::string> GoldenRun::compare(const std::vector<std::string_view>& cells)
{
    std::vector<std::string> wrong;
    if (cells.size() != InputCount + OutputCount) {
        wrong.push_back(std::to_string(cells.size()) + " cells, expected " + std::to_string(InputCount + OutputCount));
        return wrong;
    }
    stager_.clearInputs();
    // Every input is set, even from an empty cell, so each counts as given and the Stager's input
    // defaults do not come into play.
    for (size_t i = 0; i < InputCount; ++i) {
        std::string_view v = cells[i];
        // The cases were made when 2019 and 2020 were not yet valid years.
        if (i == YearCell && (v == "2019" || v == "2020")) v = "2049";
        stager_.setInput(inputKeys_[i], v);
    }
    // The result is not needed: without a schema stage() fills the outputs with their blank forms,
    // and those are compared like any others.
    stager_.stage();
    for (size_t o = 0; o < OutputCount; ++o) {
        std::string_view expected = cells[InputCount + o];
        std::string_view got = stager_.output(outputKeys_[o]);
        // Compared exactly, without trimming, because "" and " " are different results.
        if (expected != got)
            wrong.push_back(std::string(outputNames_[o]) + " expected '" + std::string(expected) + "' got '"
                            + std::string(got) + "'");
    }
    return wrong;
}

// Checks a single full case given as text, with or without its line end. A line with another
// number of cells yields one message about the count and is not staged.
std::vector<std::string> GoldenRun::compareLine(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::vector<std::string_view> cells;
    splitCells(text, cells);
    return compare(cells);
}

}  // namespace csstaging
