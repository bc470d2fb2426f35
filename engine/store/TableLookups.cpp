#include "TableLookups.h"

#include "TextFields.h"

namespace vetra {

namespace {
constexpr std::size_t kMaxKey = 511;
}

void splitTableName(const std::string& name, std::string& table, std::string& tag, bool& hasTag) {
    std::size_t first = name.find('.');
    std::size_t second = first == std::string::npos ? std::string::npos : name.find('.', first + 1);
    hasTag = second != std::string::npos;
    // Assigned in place: the callers' strings keep their room between lookups.
    if (hasTag) {
        table.assign(name, 0, second);
        tag.assign(name, second + 1, std::string::npos);
    } else {
        table.assign(name);
        tag.clear();
    }
}

std::string columnText(const std::string& text, int32_t n, int32_t m) {
    std::size_t start = n > 0 ? std::size_t(n - 1) : 0;
    return VRi_SubStr(text.data(), text.size(), start, m > 0 ? std::size_t(m) : 0);
}

int32_t TableLookups::seek(const MetaDirectoryEntry& entry, const std::string& tag, const std::string& key,
                           int32_t mode, int32_t recordLimit) {
    // Offset, size, limit and mode in front, then the tag and the key after
    // a separator no tag holds.
    seekKey_.clear();
    const int64_t numbers[4] = {entry.indexImageOffset, entry.indexImageSize, recordLimit, mode};
    seekKey_.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    seekKey_.append(tag);
    seekKey_.push_back('\0');
    seekKey_.append(key);
    auto known = seekAnswers_.find(seekKey_);
    if (known != seekAnswers_.end()) {
        index_.VRi_indexcleanup();  // as after a seek: no search stays positioned
        return known->second;
    }
    const int32_t r = index_.VRi_indexseek(entry.indexImageOffset, entry.indexImageSize, tag, key, mode,
                                           recordLimit);
    index_.VRi_indexcleanup();
    if (seekAnswers_.size() >= kMaxSeekAnswers) seekAnswers_.clear();
    seekAnswers_.emplace(seekKey_, r);
    return r;
}

int32_t TableLookups::VRi_StrLookUp(const std::string& keyText, const std::string& name, int32_t n,
                                    int32_t m, std::string* out, int32_t mode,
                                    int32_t tableOpenMode) {
    return guarded(errors_, 480, "VRi_StrLookUp", [&]() -> int32_t {
        std::string& tableName = tableName_;
        std::string& tag = tag_;
        std::string& key = key_;
        bool hasTag = false;
        splitTableName(name, tableName, tag, hasTag);
        const char delimiter = m < 0 ? char(-m) : '\0';
        key.assign(keyText, 0, kMaxKey);
        VRi_TrimRight(key);
        auto table = tables_.VRi_OpenTable(tableName, tableOpenMode);
        if (!table) return 0;
        auto give = [&](const std::string& text) {
            if (out != nullptr) {
                *out = text;
                VRi_TrimRight(*out);
            }
            return 1;
        };
        std::string& record = record_;
        if (table->kind == OpenTable::Records && hasTag && table->entry.indexImageOffset != 0) {
            const int32_t r = seek(table->entry, tag, key, mode, table->recordCount);
            if (r < 1 || !MetaTables::seekRecord(*table, r)) return 0;
            return tables_.VRi_Tblreadrec(record, *table, false) == 1 ? give(record) : 0;
        }
        if (table->kind == OpenTable::Records) {
            const TableField* keyField = nullptr;
            for (const TableField& f : table->fields)
                if (hasTag && f.name.substr(0, 11) == tag.substr(0, 11)) {
                    keyField = &f;
                    break;
                }
            while (tables_.VRi_Tblreadrec(record, *table, false) == 1) {
                std::string compared;
                if (delimiter != '\0') {
                    std::string part = record.substr(0, record.find(delimiter));
                    compared = columnText(part, n, 0);
                } else if (keyField != nullptr) {
                    compared = columnText(record, keyField->offset, keyField->length);
                } else {
                    compared = columnText(record, n, m);
                }
                if (compared == key) return give(record);
            }
            return 0;
        }
        if (table->kind == OpenTable::Text) {
            const char cut = delimiter != '\0' ? delimiter : ' ';
            while (tables_.VRi_Tblreadrec(record, *table, false) == 1) {
                std::string line = record;
                if (n == 1 && m == 0) line = trimLeft(line);
                std::size_t at = line.find(cut);
                std::string compared = at != std::string::npos
                                           ? columnText(line.substr(0, at), n, 0)
                                           : columnText(line, n, m > 0 ? m : 0);
                if (compared == key) return give(line);
            }
            return 0;
        }
        return 0;
    });
}

int64_t TableLookups::VRi_IdxLookUp(const std::string& keyText, const std::string& name, int32_t mode) {
    std::string tableName, tag;
    bool hasTag = false;
    splitTableName(name.substr(0, 30), tableName, tag, hasTag);
    if (!hasTag) return -1;
    MetaDirectoryEntry entry;
    if (!tables_.VRi_locMetaTbl(tableName, entry, 0) || entry.imageOffset == 0 ||
        entry.indexImageOffset == 0)
        return 0;
    auto table = tables_.VRi_OpenTable(tableName, 0);
    if (!table || table->kind != OpenTable::Records) return 0;
    std::string key = keyText.substr(0, kMaxKey);
    VRi_TrimRight(key);
    const int32_t r = seek(entry, tag, key, mode, table->recordCount);
    if (r < 1) return -1;
    return table->dataStart + int64_t(r - 1) * table->recordLength + 1;
}

}  // namespace vetra
