// The choice list: the allowed values of a field, read page by page from a
// table of the metafile through a tag of its compact index. A specification
// names the table, optionally a tag after a second point and a column list
// in parentheses ("CODES.DBF.CODE(2,LABEL)"); an entry is the chosen
// columns' texts run together at their widths. One list is open at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CompactIndex.h"
#include "EngineErrors.h"
#include "MetaTables.h"
#include "TableLookups.h"

namespace vetra {

class ChoiceLists {
public:
    static constexpr std::size_t kMaxSpecification = 83;
    static constexpr std::size_t kMaxColumns = 19;
    static constexpr int32_t kPage = 100;

    ChoiceLists(EngineErrors& errors, MetaTables& tables, CompactIndex& index, TableLookups& lookups)
        : errors_(errors), tables_(tables), index_(index), lookups_(lookups) {}

    // The field's choice specification from the data dictionary; empty when none.
    std::string VRi_GetChoiceTab(int32_t local);
    int32_t VRi_InitFieldChoices(int32_t local, const char* startKey, char* widths, int32_t* total,
                                 int32_t* count);
    // widths: the number of columns, then each column's width, one byte each.
    int32_t VRi_InitChoices(const char* specification, const char* startKey, char* widths,
                            int32_t* total, int32_t* count);
    // Up to `maximum` entries in `direction` (1 following, -1 preceding),
    // back to back into text with one NUL after the last.
    int32_t VRi_GetChoices(char* text, int32_t direction, int32_t maximum, int32_t* returned);
    int32_t VRi_FreeChoices();

private:
    int32_t open(const std::string& specification, const std::string& startKey, char* widths,
                 int32_t* total, int32_t* count);

    EngineErrors& errors_;
    MetaTables& tables_;
    CompactIndex& index_;
    TableLookups& lookups_;
    std::shared_ptr<OpenTable> table_;
    std::vector<int32_t> columns_;  // 1-based column numbers of the open table
    bool positioned_ = false;       // a tag was given and the index is positioned
};

}  // namespace vetra
