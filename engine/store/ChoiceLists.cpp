/*
 * Turns a choice specification into an open table, a list of its columns and, when a tag is named,
 * a position in the tag's index, then copies rows out in index order. Opening comes first: it
 * fills table_, columns_ and positioned_, which paging reads and freeing clears. The position
 * itself lives in the CompactIndex passed in, so another seek on that object moves this list too.
 * Bad input comes back as a number from 902 to 904, while a row that cannot be read ends the call
 * through errors_.
 */
#include "ChoiceLists.h"

#include <cstdio>
#include <cstring>

#include "TextFields.h"

namespace vetra {

std::string ChoiceLists::VRi_GetChoiceTab(int32_t local) {
    return guarded(errors_, 55, "VRi_GetChoiceTab", [&]() -> std::string {
        char key[16];
        // The number is right-justified in eight columns to match the eight-byte key: 42 becomes
        // six blanks and "42".
        std::snprintf(key, sizeof key, "%8ld", long(local));
        std::string row;
        if (lookups_.VRi_StrLookUp(key, "_RE_DDIC.DBF.CLOCAL_NUM", 1, 8, &row, CompactIndex::kExact) != 1)
            return std::string();
        return VRi_SubStr(row.data(), row.size(), 76, 50);
    });
}

int32_t ChoiceLists::VRi_InitFieldChoices(int32_t local, const char* startKey, char* widths, int32_t* total,
                                          int32_t* count) {
    return guarded(errors_, 437, "VRi_InitFieldChoices", [&]() -> int32_t {
        const std::string specification = VRi_GetChoiceTab(local);
        if (specification.empty()) return 437;
        return VRi_InitChoices(specification.c_str(), startKey, widths, total, count);
    });
}

int32_t ChoiceLists::VRi_InitChoices(const char* specification, const char* startKey, char* widths,
                                     int32_t* total, int32_t* count) {
    return guarded(errors_, 436, "VRi_InitChoices", [&]() -> int32_t {
        return open(specification != nullptr ? specification : "", startKey != nullptr ? startKey : "",
                    widths, total, count);
    });
}

int32_t ChoiceLists::open(const std::string& specification, const std::string& startKey, char* widths,
                          int32_t* total, int32_t* count) {
    // In "CODES.DBF.CODE(2,LABEL)" the points stand at 5 and 9 and the parenthesis at 14, giving
    // table "CODES.DBF", tag "CODE" and column list "2,LABEL)". The first point belongs to the
    // table name, and a point after the parenthesis starts no tag.
    const std::size_t first = specification.find('.');
    if (first == std::string::npos || specification.size() > kMaxSpecification) return 902;
    const std::size_t second = specification.find('.', first + 1);
    const std::size_t paren = specification.find('(', first + 1);
    std::string tableName, tag, columnList;
    if (second != std::string::npos && (paren == std::string::npos || second < paren)) {
        tableName = specification.substr(0, second);
        tag = specification.substr(second + 1, paren == std::string::npos ? std::string::npos : paren - second - 1);
    } else {
        tableName = specification.substr(0, paren);
    }
    if (paren != std::string::npos) columnList = specification.substr(paren + 1);

    // From here the previous list is gone, even if this opening fails; a specification refused
    // above with 902 leaves it as it was.
    table_ = tables_.VRi_OpenTable(tableName, 0);
    columns_.clear();
    positioned_ = false;
    if (!table_) return 904;
    // Another kind of table opens with no columns, and widths, total and count stay unwritten.
    if (table_->kind != OpenTable::Records) return 0;

    const int32_t columnCount = int32_t(table_->fields.size());
    if (paren == std::string::npos) {
        if (std::size_t(columnCount) > kMaxColumns) {
            table_.reset();
            return 904;
        }
        for (int32_t c = 1; c <= columnCount; ++c) columns_.push_back(c);
    } else {
        std::size_t at = 0;
        // Pieces end at a comma, and the first closing parenthesis ends the list. A piece read as
        // a positive number picks a column by position, otherwise by exact name; a name no column
        // has adds nothing.
        while (at <= columnList.size()) {
            const std::size_t end = columnList.find_first_of(",)", at);
            const std::string piece = columnList.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const int32_t number = VRi_Num19(piece.c_str());
            if (number > 0) {
                // A number beyond the table's columns names nothing.
                if (number <= columnCount) columns_.push_back(number);
            } else {
                for (int32_t c = 0; c < columnCount; ++c)
                    if (table_->fields[std::size_t(c)].name == piece) columns_.push_back(c + 1);
            }
            if (end == std::string::npos || columnList[end] == ')') break;
            at = end + 1;
        }
        if (columns_.size() > kMaxColumns) {
            table_.reset();
            columns_.clear();
            return 902;
        }
    }
    int32_t sum = 0;
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        const int32_t width = table_->fields[std::size_t(columns_[k] - 1)].length;
        if (widths != nullptr) widths[1 + k] = char(width);
        sum += int8_t(width);
    }
    // The caller's buffer needs one byte more than the number of columns, so 20 bytes cover the
    // largest list.
    if (widths != nullptr) widths[0] = char(columns_.size());
    if (total != nullptr) *total = sum;

    const MetaDirectoryEntry& entry = table_->entry;
    if (!tag.empty() && entry.indexImageOffset != 0) {
        // An empty key in prefix mode matches any entry, so this finds the tag's first one; a
        // result below 1 means there is no tag or no entry to list.
        if (index_.VRi_indexseek(entry.indexImageOffset, entry.indexImageSize, tag, "", CompactIndex::kPrefix,
                                 table_->recordCount) < 1) {
            index_.VRi_indexcleanup();
            table_.reset();
            columns_.clear();
            return 903;
        }
        // Counting starts at 1 for the entry the seek found: with three entries two skips succeed
        // and the third meets the end. The cursor is then spent, hence the second seek.
        int32_t entries = 1, record = 0, taken = 0;
        while (index_.VRi_indexskip(1, &record, 1, &taken, true) == 0 && taken == 1) ++entries;
        if (count != nullptr) *count = entries;
        index_.VRi_indexseek(entry.indexImageOffset, entry.indexImageSize, tag, startKey, CompactIndex::kPrefix,
                             table_->recordCount);
        // Leaves the cursor just before the entry found, so that the first forward page begins
        // with it. Found third, the cursor goes from 3 back to 2, and the second entry, not
        // starting with startKey, is stepped over again.
        index_.VRi_indexskip(-1, &record, 1, &taken, true);
        index_.VRi_indexskip(-1, &record, 1, &taken, true);
        positioned_ = true;
    }
    return 0;
}

int32_t ChoiceLists::VRi_GetChoices(char* text, int32_t direction, int32_t maximum, int32_t* returned) {
    return guarded(errors_, 826, "VRi_GetChoices", [&]() -> int32_t {
        if (returned != nullptr) *returned = 0;
        if (text != nullptr) text[0] = '\0';
        if (!table_ || !positioned_ || text == nullptr) return 0;
        std::size_t written = 0;
        // The buffer leaves out the row's first byte: the read below starts one byte in, and field
        // offsets are lowered by one to match.
        std::vector<char> record(std::size_t(std::max(table_->recordLength - 1, 0)));
        std::vector<int32_t> records(kPage);
        while (maximum > 0) {
            const int32_t n = std::min(maximum, kPage);
            maximum -= n;
            int32_t taken = 0;
            index_.VRi_indexskip(direction, records.data(), n, &taken, true);
            if (taken <= 0) break;
            if (returned != nullptr) *returned += taken;
            for (int32_t i = 0; i < taken; ++i) {
                const int64_t r = records[std::size_t(i)];
                // Row numbers start at 1: with 50-byte rows, row 3 is read from dataStart + 101.
                if (r < 1 || r > table_->recordCount ||
                    !tables_.readAt(table_->dataStart + (r - 1) * table_->recordLength + 1, record.data(),
                                    record.size()))
                    errors_.fail(826, "VRi_GetChoices");
                for (int32_t column : columns_) {
                    const TableField& f = table_->fields[std::size_t(column - 1)];
                    std::memcpy(text + written, record.data() + f.offset - 1, std::size_t(f.length));
                    written += std::size_t(f.length);
                }
                // The next entry overwrites this NUL, so text needs room for maximum entries at
                // their full width plus one byte.
                text[written] = '\0';
            }
            // A short batch means the index ended or the start key stopped matching.
            if (taken < n) break;
        }
        return 0;
    });
}

int32_t ChoiceLists::VRi_FreeChoices() {
    return guarded(errors_, 926, "VRi_FreeChoices", [&]() -> int32_t {
        table_.reset();
        columns_.clear();
        positioned_ = false;
        // The index search is dropped with the list, so a later skip finds no position.
        index_.VRi_indexcleanup();
        return 0;
    });
}

}  // namespace vetra
