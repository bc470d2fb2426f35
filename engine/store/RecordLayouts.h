// Record layouts bound to record buffers, and the field table that holds the
// fields of every bound layout. Layouts come from the metafile's component
// table (_RE_COMP: "RL" rows with their field records in its memo image) and
// their field names from the data dictionary (_RE_DDIC). A field handle is a
// row number of the field table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EngineErrors.h"
#include "MetaContainer.h"
#include "RecordSlots.h"

namespace vetra {

struct LayoutField {
    int32_t localNumber = -1;  // -1: free row
    char typeCode[4] = {};     // one or two characters and a NUL
    int32_t layoutNumber = 0;
    int32_t startColumn = 0;   // 1-based
    int32_t length = 0;
    int64_t dictionaryPosition = 0;
    unsigned char flags = 0;   // 'A' (0x41) alternate; 0x02 skip; 0x04 not tested for emptiness
    int32_t textLength = 0;
    unsigned char runMarks = 0;
    int32_t boundRecord = -1;  // record slot the field lies in; -1 while unbound
    std::string sName, lName, tName;

    bool inUse() const { return localNumber >= 0; }
};

struct LayoutEntry {
    std::string name;  // as the binding caller spelled it; empty when free
    int32_t fieldCount = 0;
    int32_t number = -1;  // -1: free entry
    int32_t record = -1;  // bound record slot, -1 none
};

class RecordLayouts {
public:
    static constexpr std::size_t kMaxNameLength = 31;
    static constexpr int32_t kFlagAlternate = 0x41;

    RecordLayouts(EngineErrors& errors, MetaContainer& container, RecordSlots& records)
        : errors_(errors), container_(container), records_(records) {}

    // At open: the component and dictionary tables (either may be absent),
    // and a field table of `capacity` free rows.
    void start(const MetaDirectoryEntry& comp, const MetaDirectoryEntry& ddic, int32_t capacity);

    int32_t VRi_OptInitRecordLayout(int32_t record, const char* name, int32_t alternate);
    int32_t VRi_FreeRecordLayout(const char* name);
    int32_t VRi_GetRecordLayoutCount(int32_t* count);
    int32_t VRi_GetRecordLayoutName(int32_t n, char* name, int32_t* length);
    int32_t VRi_GetRecordLayoutInit(const char* name, int32_t* count);
    int32_t VRi_GetRecordLayoutField(int32_t* start, int32_t* local, char* sName, char* lName,
                                     char* typeCode, char* tName, int32_t* length,
                                     int32_t* field);
    int32_t VRi_GetEditSetCount(int32_t* count);
    int32_t VRi_GetEditSetName(int32_t n, char* name);
    int32_t VRi_LayoutNumberByName(const std::string& name);

    // The record slot is about to be freed: unbind everything bound to it.
    void releaseRecord(int32_t slot);

    std::vector<LayoutField>& rows() { return rows_; }
    const std::vector<LayoutField>& rows() const { return rows_; }
    const std::vector<LayoutEntry>& layouts() const { return layouts_; }
    int32_t rowCount() const { return int32_t(rows_.size()); }
    // Changes whenever rows are bound, freed or added: what was found by
    // local number before may have moved.
    uint64_t generation() const { return generation_; }
    // Changes whenever bytes of a record change (RecordSlots::changes), and
    // with every new generation.
    uint64_t recordChanges() const { return records_.changes(); }
    const uint64_t& recordChangeCount() const { return records_.changeCount(); }
    // Changes whenever a record buffer or a field row may have moved
    // (RecordSlots::placements): a field's address is found again.
    uint64_t placements() const { return records_.placements(); }
    const uint64_t& placementCount() const { return records_.placementCount(); }
    void noteRecordChange() { records_.noteChange(); }
    bool validHandle(int32_t field) const { return field >= 0 && field < rowCount(); }
    // The first byte of a field in its bound record; nullptr when the field
    // is unbound or does not lie wholly inside the record.
    // Inline: every field read asks it.
    unsigned char* fieldAddress(int32_t field) const {
        if (!validHandle(field)) return nullptr;
        const LayoutField& row = rows_[std::size_t(field)];
        if (!row.inUse() || row.boundRecord < 0 || row.startColumn < 1) return nullptr;
        unsigned char* record = records_.bytes(row.boundRecord);
        if (record == nullptr) return nullptr;
        if (int64_t(row.startColumn) + row.length - 1 > records_.length(row.boundRecord)) return nullptr;
        return record + (row.startColumn - 1);
    }
    // The bytes readable from a field's first byte (fieldAddress, not
    // nullptr) to its record buffer's end, the buffer's closing 0 with them.
    int32_t bytesFrom(int32_t field) const {
        const LayoutField& row = rows_[std::size_t(field)];
        return records_.length(row.boundRecord) + 1 - (row.startColumn - 1);
    }

private:
    struct CompRow {
        char bytes[182];
        std::string kind() const { return std::string(bytes, 2); }
    };
    int32_t compRowCount() const;
    bool readCompRow(int32_t index, CompRow& row);
    int32_t findLayoutRow(int32_t number, CompRow& row);
    int32_t bind(int32_t record, const std::string& name, bool alternate);
    void loadFields(LayoutEntry& entry, const CompRow& row, int32_t recordLength, bool alternate,
                    std::vector<int32_t>& added);
    void bindRows(const LayoutEntry& entry);
    void readNames(int32_t layoutNumber);
    int32_t freeRowCount() const;
    void growRows(int32_t extra);
    int32_t findEntry(const std::string& name) const;
    // Rows moved: what was found by local number is found again, and the
    // record changes too, so field texts read before are read anew.
    void newGeneration() {
        ++generation_;
        records_.notePlacement();
    }

    EngineErrors& errors_;
    MetaContainer& container_;
    RecordSlots& records_;
    MetaDirectoryEntry comp_;
    MetaDirectoryEntry ddic_;
    std::vector<LayoutEntry> layouts_;
    std::vector<LayoutField> rows_;
    int32_t cursorRow_ = -1;
    int32_t cursorLayout_ = -1;
    uint64_t generation_ = 0;
};

}  // namespace vetra
