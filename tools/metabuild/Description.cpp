/*
 * Reads a line-based text and builds a Catalogue from it, throwing DescriptionError with a line
 * number when a statement is wrong. parseDescription splits each line with words and acts on the
 * first word; the block variable remembers which layout, table or edit the following detail lines
 * belong to. Layouts, edits, edit sets and messages go straight into the catalogue, while tables
 * are gathered as PendingTable and built after the last line. readDescriptionFile only loads the
 * text and hands it on.
 */
#include "Description.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace metabuild {

namespace {

// Splits at blanks, tabs and carriage returns, so lines ending in CR LF read like plain ones. A #
// or a quote has its special meaning only where a word would start: a#b stays one word. A quoted
// "" yields an empty word, which lets a line skip an optional value and still give a later one.
std::vector<std::string> words(const std::string& line, int number) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char escaped = line[i + 1];
                    word.push_back(escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped);
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word.push_back(line[i++]);
                }
            }
            if (!closed) throw DescriptionError(number, "a quoted text is not closed");
            out.push_back(word);
        } else {
            std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// The whole word must be a decimal number: for "12x" stol stops after 2 of 3 characters, and the
// exception thrown for that is caught just below. Empty words and values out of range for long end
// in the same DescriptionError.
long number(const std::string& word, int line) {
    try {
        std::size_t used = 0;
        long value = std::stol(word, &used);
        if (used != word.size()) throw std::invalid_argument(word);
        return value;
    } catch (const std::exception&) {
        throw DescriptionError(line, "a number is expected, not \"" + word + "\"");
    }
}

// Holds a table's statements until the end of the text, because a DbfTable needs all its columns
// at construction while they arrive one line at a time. The extension decides which members are
// used: lines for ASC, width, perRow and values for BIN, the others for tables of columns and
// rows.
struct PendingTable {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;
    struct Tag {
        std::string name, column;
        bool upper;
    };
    std::vector<Tag> tags;
    std::vector<std::string> lines;  // ASC
    int32_t width = 0, perRow = 1;   // BIN
    std::vector<int64_t> values;     // BIN
    uint32_t keysPerLeaf = 0;

    // Takes what follows the first point, so "A.B.ASC" gives "B.ASC". The comparisons with ASC and
    // BIN are case-sensitive, and any other extension, or none, leads to a DbfTable.
    std::string extension() const {
        std::size_t point = name.find('.');
        return point == std::string::npos ? std::string() : name.substr(point + 1);
    }
};

}  // namespace

Catalogue parseDescription(const std::string& text) {
    Catalogue catalogue;
    std::vector<PendingTable> tables;
    // The open block is always the last element of its list, which is why the detail statements
    // below use back(). Statements such as version or omit leave it open; message and editset
    // close it.
    enum class Block { None, Layout, Table, Edit } block = Block::None;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // The limits count the statement word itself, so need(w, 2, 2) asks for exactly one value.
    auto need = [&](const std::vector<std::string>& w, std::size_t least, std::size_t most) {
        if (w.size() < least || w.size() > most)
            throw DescriptionError(lineNumber, "wrong number of words for \"" + w[0] + "\"");
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::vector<std::string> w = words(line, lineNumber);
        if (w.empty()) continue;
        const std::string& verb = w[0];
        if (verb == "version") {
            need(w, 2, 2);
            if (w[1].size() != 4) throw DescriptionError(lineNumber, "the version has 4 characters");
            catalogue.version = w[1];
        } else if (verb == "block-size") {
            need(w, 2, 2);
            catalogue.blockSize = uint32_t(number(w[1], lineNumber));
        } else if (verb == "memo-block-size") {
            need(w, 2, 2);
            catalogue.memoBlockSize = uint32_t(number(w[1], lineNumber));
        } else if (verb == "omit") {
            need(w, 2, 2);
            catalogue.omitted.insert(w[1]);
        } else if (verb == "layout") {
            need(w, 3, 3);
            // The number is converted before push_back adds the layout, so a bad number leaves no
            // half-made entry.
            catalogue.layouts.push_back({int32_t(number(w[1], lineNumber)), w[2], {}});
            block = Block::Layout;
        } else if (verb == "field") {
            need(w, 6, 10);
            if (block != Block::Layout) throw DescriptionError(lineNumber, "a field belongs to a layout");
            FieldSpec f;
            f.localNumber = int32_t(number(w[1], lineNumber));
            f.type = w[2];
            f.start = int32_t(number(w[3], lineNumber));
            f.length = int32_t(number(w[4], lineNumber));
            f.sName = w[5];
            // Words 7 to 10 are optional but positional. A name left out stays empty here, and of
            // the flag only the first character is kept, with an empty word giving a blank.
            if (w.size() > 6) f.lName = w[6];
            if (w.size() > 7) f.tName = w[7];
            if (w.size() > 8) f.flag = w[8].empty() ? ' ' : w[8][0];
            if (w.size() > 9) f.itemNumber = int32_t(number(w[9], lineNumber));
            catalogue.layouts.back().fields.push_back(f);
        } else if (verb == "choices") {
            need(w, 2, 2);
            if (block != Block::Layout || catalogue.layouts.back().fields.empty())
                throw DescriptionError(lineNumber, "choices follow the field they belong to");
            catalogue.layouts.back().fields.back().choices = w[1];
        } else if (verb == "editset") {
            need(w, 2, 1000);
            // The first name is the edit set's own; those after it are its edits, in the order
            // written. A set without edits is accepted.
            catalogue.editSets.push_back({w[1], std::vector<std::string>(w.begin() + 2, w.end())});
            block = Block::None;
        } else if (verb == "edit") {
            need(w, 3, 3);
            catalogue.edits.push_back({w[1], int32_t(number(w[2], lineNumber)), "", "", ""});
            block = Block::Edit;
        } else if (block == Block::Edit && (verb == "description" || verb == "help")) {
            need(w, 2, 2);
            (verb == "description" ? catalogue.edits.back().description : catalogue.edits.back().help) = w[1];
        } else if (block == Block::Edit && verb == "logic") {
            need(w, 1, 1);
            std::string logic;
            bool ended = false;
            // Logic lines bypass words, so # and quotes in them stay part of the logic. Reading
            // continues on the same stream and keeps lineNumber in step, so later errors still
            // point to the right line.
            while (std::getline(lines, line)) {
                ++lineNumber;
                // Only the copy is trimmed, to recognise an indented "end"; the logic keeps its
                // indentation. On a blank line the first erase empties the copy, and the second
                // then gets position 0, because npos + 1 wraps to 0.
                std::string trimmed = line;
                trimmed.erase(0, trimmed.find_first_not_of(" \t\r"));
                trimmed.erase(trimmed.find_last_not_of(" \t\r") + 1);
                if (trimmed == "end") {
                    ended = true;
                    break;
                }
                logic += line + "\n";
            }
            // Reached without "end" when the text has run out, so the error names the last line.
            if (!ended) throw DescriptionError(lineNumber, "the logic has no \"end\" line");
            catalogue.edits.back().logic = logic;
        } else if (verb == "message") {
            need(w, 3, 3);
            catalogue.messages.push_back({int32_t(number(w[1], lineNumber)), w[2]});
            block = Block::None;
        } else if (verb == "table") {
            need(w, 2, 2);
            tables.push_back(PendingTable{});
            tables.back().name = w[1];
            // Opens the block for columns, rows and the table's other details, which attach to
            // this table until another block statement comes.
            block = Block::Table;
        } else if (block == Block::Table && (verb == "index" || verb == "line" || verb == "width" ||
                                             verb == "per-row" || verb == "values" ||
                                             verb == "keys-per-leaf")) {
            PendingTable& t = tables.back();
            const std::string kind = t.extension();
            if (verb == "index") {
                need(w, 3, 4);
                if (w.size() == 4 && w[3] != "upper") throw DescriptionError(lineNumber, "index options: upper");
                t.tags.push_back({w[1], w[2], w.size() == 4});
            } else if (verb == "keys-per-leaf") {
                need(w, 2, 2);
                t.keysPerLeaf = uint32_t(number(w[1], lineNumber));
            } else if (verb == "line") {
                need(w, 2, 2);
                if (kind != "ASC") throw DescriptionError(lineNumber, "lines belong to an ASC table");
                t.lines.push_back(w[1]);
            } else {
                if (kind != "BIN") throw DescriptionError(lineNumber, verb + " belongs to a BIN table");
                if (verb == "values") {
                    // Values add up over several lines, so a long list may be split; width and
                    // per-row instead keep the last number given.
                    for (std::size_t i = 1; i < w.size(); ++i) t.values.push_back(number(w[i], lineNumber));
                } else {
                    need(w, 2, 2);
                    (verb == "width" ? t.width : t.perRow) = int32_t(number(w[1], lineNumber));
                }
            }
        } else if (verb == "column" || verb == "row") {
            if (block != Block::Table) throw DescriptionError(lineNumber, verb + " belongs to a table");
            if (verb == "column") {
                need(w, 4, 4);
                if (w[2] != "C" && w[2] != "N") throw DescriptionError(lineNumber, "column types are C and N");
                // Rows are checked against the columns known when they are read, so a later column
                // would leave earlier rows one value short.
                if (!tables.back().rows.empty())
                    throw DescriptionError(lineNumber, "columns come before the rows");
                tables.back().columns.push_back({w[1], w[2][0], uint32_t(number(w[3], lineNumber))});
            } else {
                std::vector<std::string> values(w.begin() + 1, w.end());
                if (values.size() != tables.back().columns.size())
                    throw DescriptionError(lineNumber, "a row needs one value per column");
                tables.back().rows.push_back(values);
            }
        } else {
            throw DescriptionError(lineNumber, "unknown statement \"" + verb + "\"");
        }
    }
    // Building waits until here so that a memo-block-size or index statement takes effect even if
    // it follows the rows. Tables keep their order within each of the two lists they go to.
    for (const PendingTable& pending : tables) {
        try {
            if (pending.extension() == "ASC") {
                catalogue.rawTables.push_back(makeTextTable(pending.name, pending.lines));
                continue;
            }
            if (pending.extension() == "BIN") {
                catalogue.rawTables.push_back(
                    makeBinaryTable(pending.name, pending.width, pending.perRow, pending.values));
                continue;
            }
            DbfTable table(pending.name, pending.columns, catalogue.memoBlockSize);
            for (const auto& row : pending.rows) table.addRow(row);
            for (const auto& tag : pending.tags) table.addIndexTag(tag.name, tag.column, tag.upper);
            IndexOptions options;
            options.maxKeysPerLeaf = pending.keysPerLeaf;
            table.setIndexOptions(options);
            catalogue.tables.push_back(std::move(table));
        } catch (const std::invalid_argument& e) {
            // The builders know no line numbers, so their errors are reported with the number of
            // the last line read; the message has to identify the table.
            throw DescriptionError(lineNumber, e.what());
        }
    }
    return catalogue;
}

// Binary mode passes the line ends through unchanged. A file that cannot be opened throws
// std::runtime_error, while an empty one yields a catalogue with its default values.
Catalogue readDescriptionFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return parseDescription(text.str());
}

}  // namespace metabuild
