// Finding records of the metafile's tables by key: through a tag of the
// table's compact index, or by reading the records in order and comparing a
// field, a column range or the text before a delimiter.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "CompactIndex.h"
#include "EngineErrors.h"
#include "MetaTables.h"

namespace vetra {

class TableLookups {
public:
    TableLookups(EngineErrors& errors, MetaTables& tables, CompactIndex& index)
        : errors_(errors), tables_(tables), index_(index) {}

    // 1 when a record of table (TABLE.EXT or TABLE.EXT.TAG) has the key (its
    // text, without the deletion flag and trailing blanks, into out), else 0.
    // n and m choose the compared columns; a negative m is a delimiter's code.
    int32_t VRi_StrLookUp(const std::string& key, const std::string& name, int32_t n, int32_t m,
                          std::string* out, int32_t mode, int32_t tableOpenMode = 0);
    // The file offset of the record (the byte after its deletion flag) that
    // the tag gives for the key; -1 when the name has no tag or the tag no
    // such key; 0 when the table is not in the metafile or has no index.
    int64_t VRi_IdxLookUp(const std::string& key, const std::string& name, int32_t mode);
    int64_t VRi_RecordPosByKey(const std::string& key, const std::string& name) {
        return VRi_IdxLookUp(key, name, CompactIndex::kExact);
    }

    // Index seeks answered so far are kept up to this many; when full the
    // answers start again.
    static constexpr std::size_t kMaxSeekAnswers = 16384;

private:
    // The record number the tag gives for the key: the metafile does not
    // change while it is open, so a seek that answered once answers the
    // same again. A seek that fails is never kept and fails again.
    int32_t seek(const MetaDirectoryEntry& entry, const std::string& tag, const std::string& key,
                 int32_t mode, int32_t recordLimit);

    EngineErrors& errors_;
    MetaTables& tables_;
    CompactIndex& index_;
    // Working texts of a lookup, kept so that their room serves the next one.
    std::string tableName_, tag_, key_, record_;
    std::string seekKey_;
    std::unordered_map<std::string, int32_t> seekAnswers_;
};

// Splits TABLE.EXT.TAG at its second point; tag empty when there is none.
void splitTableName(const std::string& name, std::string& table, std::string& tag, bool& hasTag);

// Column text: from column n (1-based) of text, at most m characters (0: up
// to 511), trailing blanks, carriage returns and line feeds cut.
std::string columnText(const std::string& text, int32_t n, int32_t m);

}  // namespace vetra
