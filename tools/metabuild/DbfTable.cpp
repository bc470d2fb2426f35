/*
 * Collects rows as fixed-width strings and renders them on request as a table file and, if tags
 * were added, an index file. addRow and addRawRow fit the content when it is stored, so image can
 * copy the rows unchanged and indexImage can cut keys out by column position. Memos and tags also
 * affect the table's header bytes, so they must be added before image is called.
 */
#include "DbfTable.h"

#include <cctype>
#include <stdexcept>

namespace metabuild {

std::string fitLeft(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// Keeps the end of a text that is too long: "12345" at width 3 becomes "345", while "7" becomes "
// 7".
std::string fitRight(const std::string& text, std::size_t width) {
    if (text.size() >= width) return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

std::string digits(long value, std::size_t width) { return fitRight(std::to_string(value), width); }

// The length limit lets a column's length fit the single byte it gets in the descriptor, and the
// name limit leaves a zero byte before the type at byte 11.
DbfTable::DbfTable(std::string fileName, std::vector<Column> columns, uint32_t memoBlockSize)
    : fileName_(std::move(fileName)), columns_(std::move(columns)), memo_(memoBlockSize) {
    for (const Column& c : columns_)
        if (c.name.empty() || c.name.size() > 10 || c.length == 0 || c.length > 254)
            throw std::invalid_argument("bad column in " + fileName_ + ": " + c.name);
}

uint32_t DbfTable::recordLength() const {
    uint32_t n = 1;
    for (const Column& c : columns_) n += c.length;
    return n;
}

void DbfTable::addRow(const std::vector<std::string>& values) {
    if (values.size() != columns_.size())
        throw std::invalid_argument(fileName_ + ": a row needs one value per column");
    std::string content;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        content += columns_[i].type == 'N' ? fitRight(values[i], columns_[i].length)
                                           : fitLeft(values[i], columns_[i].length);
    rows_.push_back(content);
}

// Column boundaries are not looked at; only the total length is made right, by cutting or blank
// padding.
void DbfTable::addRawRow(const std::string& content) {
    rows_.push_back(fitLeft(content, recordLength() - 1));
}

Bytes DbfTable::image() const {
    const uint32_t header = headerLength();
    const uint32_t record = recordLength();
    Bytes out(header, 0);
    // A negative signature_ means none was set, and the choice then depends on whether a memo has
    // been stored.
    uint8_t signature = signature_ >= 0 ? uint8_t(signature_) : (memo_.empty() ? 0x03 : 0xF5);
    out[0] = signature;
    putLE32(out, 4, uint32_t(rows_.size()));
    putLE16(out, 8, header);
    putLE16(out, 10, record);
    out[28] = uint8_t((tags_.empty() ? 0 : 0x01) | (memo_.empty() ? 0 : 0x02));
    // Offsets count from the deletion flag, so the first column starts at 1: lengths 5 and 3 give
    // offsets 1 and 6 and a record length of 9.
    uint32_t offset = 1;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        std::size_t at = 32 + 32 * i;
        const Column& c = columns_[i];
        std::copy(c.name.begin(), c.name.end(), out.begin() + long(at));
        out[at + 11] = uint8_t(c.type);
        putLE32(out, at + 12, offset);
        out[at + 16] = uint8_t(c.length);
        out[at + 17] = uint8_t(c.decimals);
        offset += c.length;
    }
    out[header - 1] = 0x0D;
    for (const std::string& row : rows_) {
        // A blank deletion flag marks the record as live.
        out.push_back(' ');
        out.insert(out.end(), row.begin(), row.end());
    }
    out.push_back(0x1A);
    return out;
}

// Checking the name here, case-sensitively, ensures that the column search in indexImage finds a
// match.
void DbfTable::addIndexTag(const std::string& tag, const std::string& column, bool upper) {
    bool known = false;
    for (const Column& c : columns_) known = known || c.name == column;
    if (!known) throw std::invalid_argument(fileName_ + ": no column " + column + " to index");
    tags_.push_back({tag, column, upper});
}

// Returns no bytes without tags, as buildCompoundIndex refuses an empty list. A column wider than
// 79 is also refused there, so it throws here and not in addIndexTag.
Bytes DbfTable::indexImage() const {
    if (tags_.empty()) return Bytes();
    std::vector<IndexTag> tags;
    for (const TagSpec& spec : tags_) {
        // Starts at 0, not 1 as in image, because the stored rows lack the deletion flag.
        std::size_t offset = 0, length = 0;
        for (const Column& c : columns_) {
            if (c.name == spec.column) {
                length = c.length;
                break;
            }
            offset += c.length;
        }
        IndexTag tag{spec.name, uint32_t(length), {}};
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            std::string key = rows_[r].substr(offset, length);
            if (spec.upper)
                for (char& ch : key) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            // Record numbers start at 1, so row 0 is record 1.
            tag.entries.push_back({key, uint32_t(r + 1)});
        }
        tags.push_back(std::move(tag));
    }
    return buildCompoundIndex(tags, indexOptions_);
}

}  // namespace metabuild
