/*
 * Loads a named set of edits from the metafile and keeps it under a memory handle for later calls.
 * The component row gives the sizes and the memo, the set's own row gives a list of edit records,
 * and the memo gives each listed edit's name, message number, fields and logic, in the order of
 * that list. names_ leads from name to handle and sets_ from handle to set. Once loaded, edits are
 * marked by the flags of the rows they use, which must be done again when those flags change.
 */
#include "EditSets.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "TextFields.h"
#include "logic/DecodedLogic.h"
#include "logic/LogicBlock.h"

namespace vetra {

namespace {

constexpr int64_t kCompFirstRow = 226, kCompRowLength = 183;
constexpr int64_t kEdseFirstRow = 98, kEdseRowLength = 61;
// Unlike the two first-row offsets above, this base lies one row early because record numbers
// start at 1: record 1 is at 131 + 95 = 226.
constexpr int64_t kCediRecordBase = 131, kCediRowLength = 95;
constexpr int32_t kMaxReferences = 1000000;
constexpr uint32_t kSetRecordBytes = 96;

// Reads the fixed-width digit fields of a component memo, never past its end.
struct MemoCursor {
    // A reference: the memo must outlive the cursor.
    const std::vector<unsigned char>& data;
    std::size_t at = 0;

    // Blanks count as zero until a nonzero digit is seen, so "  12" is 12 and all blanks are 0,
    // but "1 2" fails. A failure leaves the position where it was.
    bool digits(std::size_t width, int32_t& value) {
        if (at + width > data.size()) return false;
        value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            unsigned char c = data[at + i];
            if (c == ' ' && value == 0) continue;
            if (!std::isdigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        at += width;
        return true;
    }
    bool text(std::size_t width, std::string& out) {
        if (at + width > data.size()) return false;
        out.assign(reinterpret_cast<const char*>(data.data()) + at, width);
        at += width;
        return true;
    }
};

}  // namespace

// fieldLocals runs parallel to fieldList, and a field without a valid row gets kNoLocal. The
// stored generation tells which state of the layouts the numbers came from.
void refreshFieldLocals(EditSetRecord& set, const RecordLayouts& layouts) {
    const auto& rows = layouts.rows();
    set.fieldLocals.resize(set.fieldList.size());
    for (std::size_t i = 0; i < set.fieldList.size(); ++i) {
        const int32_t row = set.fieldList[i];
        set.fieldLocals[i] = row >= 0 && std::size_t(row) < rows.size() ? rows[std::size_t(row)].localNumber
                                                                          : EditSetRecord::kNoLocal;
    }
    set.fieldLocalsGeneration = layouts.generation();
}

std::string EditSets::VRi_FldNamebyLocalNum(int32_t local) {
    char key[16];
    std::snprintf(key, sizeof key, "%8ld", long(local));
    std::string row;
    if (lookups_.VRi_StrLookUp(key, "_RE_DDIC.DBF.CLOCAL_NUM", 1, 8, &row, 0) != 1) return std::string();
    std::string name = row.substr(0, 25);
    return VRi_TrimRight(name);
}

EditSetRecord* EditSets::findLoaded(int32_t handle) {
    auto it = sets_.find(handle);
    if (it == sets_.end()) return nullptr;
    // The pair remembers the last set found; a miss leaves it alone.
    lastHandle_ = handle;
    lastSet_ = &it->second;
    return lastSet_;
}

// The component argument is a row window of at least 162 bytes, as the last field read ends there.
// Failures leave through errors_, with status already set where a caller is to learn the cause.
bool EditSets::loadEdits(EditSetRecord& set, const char* component, int32_t preload, int32_t& status) {
    const int32_t nameSize = VRi_NumField(component + 52, 8);
    const int32_t logicSize = VRi_NumField(component + 60, 8);
    const int32_t references = VRi_NumField(component + 68, 8);
    const int32_t memoBlock = VRi_NumField(component + 152, 10);

    // The set's row of _RE_EDSE.DBF names the block of its edit list.
    int32_t listBlock = 0;
    bool found = false;
    for (int32_t r = 0; edse_.imageOffset > 0 && r < edse_.recordCount && !found; ++r) {
        char row[60];
        if (!container_.readImage(edse_, kEdseFirstRow + kEdseRowLength * r, row, sizeof row))
            errors_.fail(438, "VRi_LoadEditSet");
        if (VRi_SubStr(row, sizeof row, 0, 50) != set.name) continue;
        found = true;
        listBlock = VRi_NumField(row + 50, 10);
    }
    // A set without a list is valid and simply has no edits.
    if (!found || listBlock == 0) return true;

    int64_t listOffset = 0, listLength = 0;
    if (!container_.tableMemoSpan(edse_, listBlock, listOffset, listLength))
        errors_.fail(301, "VRi_LoadEditSet");
    // The list is a run of four-byte record numbers, low byte first; a remainder of under four
    // bytes is ignored.
    const int64_t count = listLength / 4;
    std::vector<unsigned char> list(std::size_t(count) * 4);
    if (!container_.readAt(listOffset, list.data(), list.size())) {
        status = 3;
        errors_.fail(304, "VRi_LoadEditSet");
    }
    set.edits.resize(std::size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        uint32_t record = VRi_ReadLE32(list.data() + 4 * i);
        // Checked before the number is turned into a file position: record 3 gives 131 + 3 * 95 =
        // 416 past the image's start.
        if (record < 1 || int64_t(record) > cedi_.recordCount) errors_.fail(438, "VRi_LoadEditSet");
        set.edits[std::size_t(i)].recordPosition = cedi_.imageOffset + kCediRecordBase + kCediRowLength * int64_t(record);
    }
    if (references < 0 || references > kMaxReferences) {
        status = 4;
        errors_.fail(305, "VRi_LoadEditSet");
    }
    // Tells the caller the logic was not loaded; a missing field found below replaces it with 5.
    if (preload != 1) status = 1;

    std::vector<unsigned char> memo;
    if (count > 0 && !container_.readTableMemo(comp_, memoBlock, memo)) errors_.fail(302, "VRi_LoadEditSet");
    MemoCursor cursor{memo};
    int64_t namesUsed = 0, logicUsed = 0;
    for (EditEntry& edit : set.edits) {
        int32_t entryLength = 0, nameLength = 0, fields = 0, logicLength = 0;
        std::string logic;
        // An entry's length counts from after its own four digits up to the logic text. A
        // 5-character name and 2 fields give 2 + 5 + 4 + 2 + 16 + 4 = 33, and the test after the
        // fields demands exactly that.
        const std::size_t entryStart = cursor.at + 4;
        bool ok = cursor.digits(4, entryLength) && cursor.digits(2, nameLength) &&
                  cursor.text(std::size_t(nameLength), edit.name) &&
                  cursor.digits(4, edit.messageNumber) && cursor.digits(2, fields);
        edit.fieldCount = fields;
        // Edits share one field list, in which each owns the fieldCount places from firstField on.
        edit.firstField = int32_t(set.fieldList.size());
        for (int32_t f = 0; ok && f < fields; ++f) {
            int32_t local = 0;
            ok = cursor.digits(8, local);
            if (!ok) break;
            int32_t row = fieldText_.VRi_FieldByLocalNum(local);
            // -2 from the first lookup brings a second, wider one.
            if (row == -2) row = fieldText_.VRi_AnyFieldByLocalNum(local);
            // A missing field does not stop the load. It keeps its place as -1, and the negative
            // skipCount records its local number. Only the first one sets the message, which was
            // emptied when the load began.
            if (row < 0) {
                row = -1;
                status = 5;
                edit.skipCount = -local;
                if (errors_.message().empty())
                    errors_.setMessage("Missing field \"" + VRi_FldNamebyLocalNum(local) + "\" in edit \"" +
                                       VRi_TrimRight(edit.name) + "\"");
            }
            set.fieldList.push_back(row);
        }
        ok = ok && cursor.digits(4, logicLength) && cursor.at == entryStart + std::size_t(entryLength) &&
             cursor.text(std::size_t(logicLength), logic);
        VRi_TrimRight(edit.name);
        namesUsed += int64_t(edit.name.size()) + 1;
        // The sizes the component row declares bound what the set may hold.
        if (!ok || namesUsed > nameSize || int64_t(set.fieldList.size()) > references)
            errors_.fail(438, "VRi_LoadEditSet");
        // Logic beyond the declared size is left out, and its edit stays without logic while the
        // load goes on.
        if (preload == 1 && logicUsed + logicLength + 1 <= logicSize) {
            if (set.logicArena == nullptr) set.logicArena = std::make_shared<LogicArena>();
            LogicArena& arena = *set.logicArena;
            // The pointer to the decoded logic shares ownership of the whole arena, so the arena
            // lives as long as any edit's pointer does. The text is decoded before it is moved
            // into the edit.
            edit.decoded = std::shared_ptr<const DecodedLogic>(set.logicArena,
                                                               arena.make<DecodedLogic>(logic, true, true, &arena));
            edit.logic = std::move(logic);
            logicUsed += logicLength + 1;
        }
    }
    return true;
}

int32_t EditSets::VRi_LoadEditSet(int32_t* setOut, const char* nameIn, int32_t* statusOut, int32_t preload) {
    int32_t status = 0;
    int32_t handle = 0;
    // Called on both the normal and the failing way out, so the caller gets the status even when
    // an exception passes.
    auto report = [&] {
        if (setOut != nullptr) *setOut = handle;
        if (statusOut != nullptr) *statusOut = status;
    };
    try {
        return guarded(errors_, 438, "VRi_LoadEditSet", [&]() -> int32_t {
            const std::string name = nameIn != nullptr ? nameIn : "";
            auto known = names_.find(name);
            if (known != names_.end()) {
                handle = known->second;
                if (EditSetRecord* set = find(handle)) {
                    for (EditEntry& edit : set->edits) {
                        edit.errorCount = edit.warningCount = 0;
                        // A positive count is cleared for the new run; a negative one marks a
                        // missing field and stays.
                        if (edit.skipCount > 0) edit.skipCount = 0;
                    }
                    // The run states start afresh; the skip option a caller
                    // gave a field stays in force.
                    markSkippedEdits(*set);
                }
                report();
                return 0;
            }
            errors_.setMessage(std::string());
            std::string flag;
            variables_.get("BLANKFIRSTMONTHDIGIT", flag);
            fieldText_.setBlankFirstMonthDigit(flag == "Y");

            // The component name fills 52 characters, two of them "ES", so a set name over 50
            // characters finds no row.
            const std::string key = "ES" + name;
            for (int32_t r = 0; comp_.imageOffset > 0 && r < comp_.recordCount; ++r) {
                char window[182];
                if (!container_.readImage(comp_, kCompFirstRow + kCompRowLength * r, window, sizeof window))
                    errors_.fail(438, "VRi_LoadEditSet");
                std::string first(window, 52);
                if (VRi_TrimRight(first) != key) continue;
                try {
                    handle = int32_t(memory_.VRi_AllocMem(1, kKind, 0, kSetRecordBytes));
                } catch (...) {
                    status = 2;
                    errors_.fail(303, "VRi_LoadEditSet");
                }
                EditSetRecord set;
                set.name = name;
                try {
                    loadEdits(set, window, preload, status);
                } catch (...) {
                    // The handle is given back and reported as 0. The name is not remembered
                    // either, so a later call tries the load again.
                    memory_.VRi_FreeMem(uint32_t(handle));
                    handle = 0;
                    throw;
                }
                markSkippedEdits(set);
                // Stored only when complete, so a half-loaded set cannot be found by its handle.
                sets_[handle] = std::move(set);
                break;
            }
            // A name with no component row is remembered with handle 0, and asking again skips the
            // scan.
            names_[name] = handle;
            report();
            return 0;
        });
    } catch (...) {
        report();
        throw;
    }
}

int32_t EditSets::VRi_ClearEditSetMap() {
    try {
        // Zeroed first, since lastSet_ points into the sets about to be destroyed.
        lastHandle_ = 0;
        for (auto& [handle, set] : sets_) memory_.VRi_FreeMem(uint32_t(handle));
        sets_.clear();
        names_.clear();
        return 0;
    } catch (...) {
        // The maps are emptied even when freeing fails partway, so no name leads to a freed
        // handle.
        sets_.clear();
        names_.clear();
        errors_.VRi_SetLastEngineError(49);
        throw EngineFailure("VRi_ClearEditSetMap");
    }
}

void EditSets::VRi_RefreshSkipMarks() {
    for (auto& [handle, set] : sets_) markSkippedEdits(set);
}

void EditSets::markSkippedEdits(EditSetRecord& set) {
    const auto& rows = layouts_.rows();
    for (EditEntry& edit : set.edits) {
        // Reset first, so an edit whose fields no longer carry the flag is freed of its mark.
        edit.runState = 0;
        for (int32_t f = 0; f < edit.fieldCount; ++f) {
            std::size_t at = std::size_t(edit.firstField + f);
            if (at >= set.fieldList.size()) break;
            int32_t row = set.fieldList[at];
            // One flagged row is enough: with the flag on the second of three fields the state
            // becomes 8 and the third is not looked at. Missing fields, held as -1, do not count.
            if (row >= 0 && std::size_t(row) < rows.size() && (rows[std::size_t(row)].flags & 0x02)) {
                edit.runState = 8;
                break;
            }
        }
    }
}

}  // namespace vetra
