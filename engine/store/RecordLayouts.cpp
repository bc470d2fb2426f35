/*
 * Loads record layouts from the component table, binds them to record buffers and lists what the
 * metafile offers. A bind finds the layout's component row by name, copies its field records from
 * the memo image into free rows of one shared field table, points those rows at the record slot
 * and then fetches their names from the dictionary. Rows belong to a layout by its number alone,
 * so binding, naming, listing and freeing scan the table for that number. Listing fields uses one
 * cursor per object: VRi_GetRecordLayoutInit sets it and VRi_GetRecordLayoutField moves it on.
 */
#include "RecordLayouts.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "TextFields.h"

namespace vetra {

namespace {
constexpr int64_t kCompFirstRow = 226;   // header 225 + deletion flag
// The distance from row to row includes one deletion flag, which leaves the 182 data bytes that
// CompRow holds.
constexpr int64_t kCompRowLength = 183;
constexpr int64_t kDictFirstRow = 450;   // header 449 + deletion flag
constexpr int64_t kDictRowLength = 173;
// The last item read from a field record is the 7 characters at offset 27, ending at byte 34; a
// shorter record would be read past its end.
constexpr int32_t kFieldRecordMinimum = 34;
constexpr int32_t kInitialLayouts = 10;
constexpr int32_t kLayoutGrowth = 2;
constexpr int32_t kRowGrowth = 5;
// An upper bound checked before the buffer for the field records is allocated, so a damaged count
// cannot ask for a huge one.
constexpr int32_t kMaxFieldsPerLayout = 100000;

// strchr also finds the NUL that closes its list, so without the second test an empty type code
// would count as a match.
bool longTextForm(char first) { return std::strchr("DdLlIi", first) != nullptr && first != 0; }
}  // namespace

// Handles and layouts from before this call no longer count. The entry table stays empty until the
// first bind gives it its initial size.
void RecordLayouts::start(const MetaDirectoryEntry& comp, const MetaDirectoryEntry& ddic,
                          int32_t capacity) {
    comp_ = comp;
    ddic_ = ddic;
    layouts_.clear();
    rows_.assign(std::size_t(capacity), LayoutField{});
    newGeneration();
    cursorRow_ = -1;
    cursorLayout_ = -1;
}

// An absent component table counts as one without rows, so the loops over it simply find nothing.
int32_t RecordLayouts::compRowCount() const { return comp_.imageOffset > 0 ? comp_.recordCount : 0; }

// Reads the data after the deletion flag: row 0 lies at 226 in the image, row 2 at 226 + 2 * 183 =
// 592.
bool RecordLayouts::readCompRow(int32_t index, CompRow& row) {
    return container_.readImage(comp_, kCompFirstRow + kCompRowLength * index, row.bytes,
                                sizeof row.bytes);
}

// The spelling must match exactly, case included, unlike the search of the component table, which
// uses upper case.
int32_t RecordLayouts::findEntry(const std::string& name) const {
    for (std::size_t i = 0; i < layouts_.size(); ++i)
        if (layouts_[i].number != -1 && layouts_[i].name == name) return int32_t(i);
    return -1;
}

// Asks the bound layouts first and reads the component table only when none has this name. 0 means
// that no layout was found.
int32_t RecordLayouts::VRi_LayoutNumberByName(const std::string& name) {
    int32_t loaded = findEntry(name);
    if (loaded >= 0) return layouts_[loaded].number;
    std::string key = toUpper(name);
    // Blanks make the key long enough for the 30 byte compare and match the padding of the stored
    // name. Only the first 30 characters of a longer name take part.
    key.resize(46, ' ');
    CompRow row;
    for (int32_t i = 0; i < compRowCount(); ++i) {
        if (!readCompRow(i, row)) errors_.fail(469, "VRi_LayoutNumberByName");
        if (row.kind() == "RL" && std::memcmp(row.bytes + 7, key.data(), 30) == 0)
            return VRi_NumField(row.bytes + 2, 4);
    }
    return 0;
}

int32_t RecordLayouts::findLayoutRow(int32_t number, CompRow& row) {
    char key[16];
    // The number is right-aligned in four places, as in the row itself: layout 12 is sought as "RL
    // 12".
    std::snprintf(key, sizeof key, "RL%4ld", long(number));
    for (int32_t i = 0; i < compRowCount(); ++i) {
        if (!readCompRow(i, row)) errors_.fail(469, "VRi_InitRecordLayout");
        if (std::memcmp(row.bytes, key, 6) == 0) return i;
    }
    return -1;
}

int32_t RecordLayouts::freeRowCount() const {
    int32_t n = 0;
    for (const LayoutField& f : rows_)
        if (!f.inUse()) ++n;
    return n;
}

// The resize may move every row, so references into rows_ must be taken again afterwards; row
// numbers stay good.
void RecordLayouts::growRows(int32_t extra) {
    rows_.resize(rows_.size() + std::size_t(extra));
    newGeneration();
}

void RecordLayouts::loadFields(LayoutEntry& entry, const CompRow& row, int32_t recordLength,
                               bool alternate, std::vector<int32_t>& added) {
    int32_t recordSize = VRi_NumField(row.bytes + 52, 4);
    int32_t count = VRi_NumField(row.bytes + 56, 4);
    int32_t block = VRi_NumField(row.bytes + 152, 10);
    // The count as the metafile gives it, including fields that are skipped below because they do
    // not fit the record.
    entry.fieldCount = count;
    if (count == 0) return;
    int64_t offset = 0, length = 0;
    // The whole block of field records must lie inside the memo before it is read; the product is
    // taken in 64 bits so that it cannot overflow.
    if (recordSize < kFieldRecordMinimum || count > kMaxFieldsPerLayout ||
        !container_.tableMemoSpan(comp_, block, offset, length) ||
        length < int64_t(recordSize) * count)
        errors_.fail(469, "VRi_InitRecordLayout");
    std::vector<unsigned char> records(std::size_t(recordSize) * std::size_t(count));
    if (!container_.readAt(offset, records.data(), records.size()))
        errors_.fail(469, "VRi_InitRecordLayout");

    int32_t freeRows = freeRowCount();
    // With 4 rows free and 12 fields to load, the table grows by 12 - 4 + 5 = 13 rows.
    if (freeRows < count) growRows(count - freeRows + kRowGrowth);
    std::size_t next = 0;
    for (int32_t i = 0; i < count; ++i) {
        const char* rec = reinterpret_cast<const char*>(records.data()) + std::size_t(i) * recordSize;
        int32_t start = VRi_NumField(rec + 14, 4);
        int32_t fieldLength = VRi_NumField(rec + 22, 4);
        // The sum less one is the field's last column: start 40 and length 10 end at 49, which a
        // record of 48 bytes does not hold.
        if (int64_t(start) + fieldLength - 1 > recordLength) continue;  // not in this record
        while (next < rows_.size() && rows_[next].inUse()) ++next;
        if (next == rows_.size()) growRows(kRowGrowth);
        // Taken only after a possible growth, which would leave an earlier reference dangling.
        LayoutField& field = rows_[next];
        field = LayoutField{};
        field.localNumber = VRi_NumField(rec, 8);
        std::string type = VRi_SubStr(rec, 34, 8, 2);
        std::memcpy(field.typeCode, type.c_str(), type.size() + 1);
        field.layoutNumber = entry.number;
        field.startColumn = start;
        field.length = fieldLength;
        // For an alternate bind the mark replaces the flag byte of the field record altogether.
        field.flags = alternate ? kFlagAlternate : static_cast<unsigned char>(rec[26]);
        field.textLength = longTextForm(field.typeCode[0]) && fieldLength < 9 ? 9 : fieldLength;
        int32_t dictionaryRow = VRi_NumField(rec + 27, 7);
        // Dictionary rows count from 1, so row 3 lies 450 + 2 * 173 = 796 bytes into the image.
        // readNames takes the image offset off again.
        field.dictionaryPosition = ddic_.imageOffset + kDictFirstRow +
                                   int64_t(dictionaryRow - 1) * kDictRowLength;
        added.push_back(int32_t(next));
    }
}

// A field with start column 0 has no place in the record and stays unbound.
void RecordLayouts::bindRows(const LayoutEntry& entry) {
    for (LayoutField& field : rows_)
        if (field.inUse() && field.layoutNumber == entry.number)
            field.boundRecord = field.startColumn == 0 ? -1 : entry.record;
}

void RecordLayouts::readNames(int32_t layoutNumber) {
    // Any bind therefore restarts a field walk that was under way.
    cursorRow_ = -1;
    for (LayoutField& field : rows_) {
        if (!field.inUse() || field.layoutNumber != layoutNumber) continue;
        char row[151];
        int64_t offsetInImage = field.dictionaryPosition - ddic_.imageOffset;
        // A dictionary row number of 0 gives 450 - 173 = 277, before the first row, and fails
        // here. The dictionary is needed only once the layout has a row in use.
        if (ddic_.imageOffset == 0 || offsetInImage < kDictFirstRow ||
            !container_.readImage(ddic_, offsetInImage, row, sizeof row))
            errors_.fail(469, "VRi_InitRecordLayout");
        field.sName = VRi_SubStr(row, sizeof row, 0, 25);
        field.lName = VRi_SubStr(row, sizeof row, 37, 25);
        field.tName = VRi_SubStr(row, sizeof row, 126, 25);
    }
}

int32_t RecordLayouts::bind(int32_t record, const std::string& name, bool alternate) {
    newGeneration();
    if (name.empty() || name.size() > kMaxNameLength) errors_.fail(602, "VRi_InitRecordLayout");
    int32_t recordLength = records_.length(record);
    int32_t existing = findEntry(name);
    // A layout already loaded keeps its rows and flags: only the record changes, and neither the
    // alternate argument nor the record length is used again. fieldAddress tests each field
    // against the new record's length.
    if (existing >= 0) {
        layouts_[existing].record = record;
        bindRows(layouts_[existing]);
        readNames(layouts_[existing].number);
        return 0;
    }
    LayoutEntry entry;
    entry.name = name;
    entry.number = VRi_LayoutNumberByName(name);
    entry.record = record;
    if (comp_.imageOffset <= 0) errors_.fail(601, "VRi_InitRecordLayout");
    CompRow row;
    // An unknown name arrives here as number 0 and normally ends in this failure.
    if (findLayoutRow(entry.number, row) < 0) errors_.fail(602, "VRi_InitRecordLayout");

    // A bind that fails leaves no entry and no field rows behind.
    std::vector<int32_t> added;
    try {
        loadFields(entry, row, recordLength, alternate, added);
        if (layouts_.empty()) layouts_.resize(kInitialLayouts);
        std::size_t slot = 0;
        while (slot < layouts_.size() && layouts_[slot].number != -1) ++slot;
        // The old size is now the index of the first new entry: a full table of 10 grows to 12 and
        // slot 10 is used.
        if (slot == layouts_.size()) layouts_.resize(layouts_.size() + kLayoutGrowth);
        layouts_[slot] = entry;
        bindRows(entry);
        try {
            readNames(entry.number);
        } catch (...) {
            layouts_[slot] = LayoutEntry{};
            throw;
        }
    } catch (...) {
        // Row numbers are kept for this undo because pointers would not survive a growth of the
        // table.
        for (int32_t i : added) rows_[std::size_t(i)] = LayoutField{};
        throw;
    }
    return 0;
}

int32_t RecordLayouts::VRi_OptInitRecordLayout(int32_t record, const char* name,
                                               int32_t alternate) {
    return guarded(errors_, 435, "VRi_OptInitRecordLayout", [&]() -> int32_t {
        // Tested before bind, so a bad handle leaves layouts, cursor and generation as they were.
        if (!records_.valid(record)) return -1;
        return guarded(errors_, 469, "VRi_InitRecordLayout", [&] {
            return bind(record, name != nullptr ? name : "", alternate != 0);
        });
    });
}

int32_t RecordLayouts::VRi_FreeRecordLayout(const char* name) {
    return guarded(errors_, 607, "VRi_FreeRecordLayout", [&]() -> int32_t {
        int32_t index = findEntry(name != nullptr ? name : "");
        if (index < 0) return 605;
        newGeneration();
        // Copied now, since the entry is cleared before the cursor is compared with it.
        int32_t number = layouts_[index].number;
        bool cleared = false;
        for (LayoutField& field : rows_) {
            if (field.inUse() && field.layoutNumber == number) {
                field = LayoutField{};
                field.layoutNumber = -1;
                field.startColumn = -1;
                cleared = true;
            }
        }
        layouts_[index] = LayoutEntry{};
        // The cursor still names the freed layout, so the next VRi_GetRecordLayoutField finds no
        // row and returns 606.
        if (cursorLayout_ == number) cursorRow_ = -1;
        // 606 says that the entry was freed but had no field rows, as when none of its fields
        // fitted the record.
        return cleared ? 0 : 606;
    });
}

int32_t RecordLayouts::VRi_GetRecordLayoutCount(int32_t* count) {
    return guarded(errors_, 429, "VRi_GetRecordLayoutCount", [&]() -> int32_t {
        int32_t n = 0;
        CompRow row;
        for (int32_t i = 0; i < compRowCount(); ++i) {
            if (!readCompRow(i, row)) errors_.fail(429, "VRi_GetRecordLayoutCount");
            if (row.kind() == "RL") ++n;
        }
        if (count != nullptr) *count = n;
        return 0;
    });
}

// The name of the n-th layout of the metafile and the record length it
// needs, measured from its field records without touching any bound layout.
int32_t RecordLayouts::VRi_GetRecordLayoutName(int32_t n, char* name, int32_t* length) {
    return guarded(errors_, 432, "VRi_GetRecordLayoutName", [&]() -> int32_t {
        CompRow row;
        int32_t seen = 0;
        for (int32_t i = 0; i < compRowCount(); ++i) {
            if (!readCompRow(i, row)) errors_.fail(432, "VRi_GetRecordLayoutName");
            // Only RL rows reach the increment, so n counts layouts from 1, not table rows.
            if (row.kind() != "RL" || ++seen != n) continue;
            copyToBuffer(name, 31, VRi_SubStr(row.bytes, sizeof row.bytes, 7, 30));
            int32_t recordSize = VRi_NumField(row.bytes + 52, 4);
            int32_t count = VRi_NumField(row.bytes + 56, 4);
            int32_t block = VRi_NumField(row.bytes + 152, 10);
            int32_t largest = 0;
            if (count > 0) {
                int64_t offset = 0, available = 0;
                if (recordSize < kFieldRecordMinimum || count > kMaxFieldsPerLayout ||
                    !container_.tableMemoSpan(comp_, block, offset, available) ||
                    available < int64_t(recordSize) * count)
                    errors_.fail(432, "VRi_GetRecordLayoutName");
                std::vector<char> records(std::size_t(recordSize) * std::size_t(count));
                if (!container_.readAt(offset, records.data(), records.size()))
                    errors_.fail(432, "VRi_GetRecordLayoutName");
                for (int32_t f = 0; f < count; ++f) {
                    const char* rec = records.data() + std::size_t(f) * recordSize;
                    // The last column of the field; the largest of these is the record length
                    // needed, so start 41 with length 10 asks for 50.
                    int32_t end = VRi_NumField(rec + 14, 4) + VRi_NumField(rec + 22, 4) - 1;
                    if (end > largest) largest = end;
                }
            }
            if (length != nullptr) *length = largest;
            return 0;
        }
        // Reached when n is below 1 or above the number of layouts; the outputs are untouched.
        return -1;
    });
}

int32_t RecordLayouts::VRi_GetRecordLayoutInit(const char* name, int32_t* count) {
    return guarded(errors_, 431, "VRi_GetRecordLayoutInit", [&]() -> int32_t {
        int32_t index = findEntry(name != nullptr ? name : "");
        if (index < 0) return 605;
        // Can exceed the number of fields the walk delivers, as fields outside the record were not
        // loaded.
        if (count != nullptr) *count = layouts_[index].fieldCount;
        cursorRow_ = -1;
        cursorLayout_ = layouts_[index].number;
        return 0;
    });
}

int32_t RecordLayouts::VRi_GetRecordLayoutField(int32_t* start, int32_t* local, char* sName,
                                                char* lName, char* typeCode, char* tName,
                                                int32_t* length, int32_t* field) {
    return guarded(errors_, 430, "VRi_GetRecordLayoutField", [&]() -> int32_t {
        for (int32_t row = cursorRow_ + 1; row < rowCount(); ++row) {
            const LayoutField& f = rows_[std::size_t(row)];
            if (!f.inUse() || f.layoutNumber != cursorLayout_) continue;
            cursorRow_ = row;
            if (start) *start = f.startColumn;
            if (local) *local = f.localNumber;
            copyToBuffer(sName, 26, f.sName);
            copyToBuffer(lName, 26, f.lName);
            copyToBuffer(typeCode, 5, f.typeCode);
            copyToBuffer(tName, 26, f.tName);
            if (length) *length = f.length;
            // The row number is the field handle that validHandle and fieldAddress take.
            if (field) *field = row;
            return 0;
        }
        // Parks the cursor behind the last row, so further calls return 606 until the walk is
        // started again.
        cursorRow_ = rowCount();
        return 606;
    });
}

int32_t RecordLayouts::VRi_GetEditSetCount(int32_t* count) {
    return guarded(errors_, 423, "VRi_GetEditSetCount", [&]() -> int32_t {
        int32_t n = 0;
        CompRow row;
        for (int32_t i = 0; i < compRowCount(); ++i) {
            if (!readCompRow(i, row)) errors_.fail(423, "VRi_GetEditSetCount");
            if (row.kind() == "ES") ++n;
        }
        if (count != nullptr) *count = n;
        return 0;
    });
}

int32_t RecordLayouts::VRi_GetEditSetName(int32_t n, char* name) {
    return guarded(errors_, 425, "VRi_GetEditSetName", [&]() -> int32_t {
        CompRow row;
        int32_t seen = 0;
        for (int32_t i = 0; i < compRowCount(); ++i) {
            if (!readCompRow(i, row)) errors_.fail(425, "VRi_GetEditSetName");
            // The kind is tested first, so only edit sets are counted and n starts at 1.
            if (row.kind() == "ES" && ++seen == n) {
                copyToBuffer(name, 51, VRi_SubStr(row.bytes, sizeof row.bytes, 2, 50));
                return 0;
            }
        }
        return 417;
    });
}

// Layouts and field rows stay loaded, so a later bind by the same name needs no new load of the
// field records. VRi_FreeRecord has already noted the placement change.
void RecordLayouts::releaseRecord(int32_t slot) {
    for (LayoutEntry& entry : layouts_)
        if (entry.record == slot) entry.record = -1;
    for (LayoutField& field : rows_)
        if (field.boundRecord == slot) field.boundRecord = -1;
}

}  // namespace vetra
