// The 256 record buffers of one metafile object. A slot number is the record
// handle callers see; each buffer is one memory handle (level 1, kind 3) of
// length + 1 bytes, so it always reads as a NUL-terminated text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "EngineErrors.h"
#include "MemoryTable.h"

namespace vetra {

class RecordSlots {
public:
    static constexpr int32_t kSlots = 256;

    RecordSlots(EngineErrors& errors, MemoryTable& memory) : errors_(errors), memory_(memory) {}

    // Called with a slot number before its buffer is freed, so that nothing
    // keeps pointing at it (the record layouts unbind themselves).
    void setReleaseListener(std::function<void(int32_t)> listener) {
        onRelease_ = std::move(listener);
    }

    void VRi_ResetRecordSlots();
    int32_t VRi_AllocRecord(int32_t length, int32_t* handle);
    int32_t VRi_FreeRecord(int32_t handle);
    int32_t VRi_RetrieveRecord(int32_t handle, char* destination);
    int32_t VRi_SetRecord(int32_t handle, int32_t value);
    int32_t VRi_UpdateRecord(int32_t handle, const char* text);
    int32_t VRi_UpdateRecordEx(int32_t handle, const char* text, int32_t start, int32_t count);

    // Inline: every field read asks these.
    bool valid(int32_t handle) const {
        return handle >= 0 && handle < kSlots && slots_[std::size_t(handle)].length > 0 &&
               slots_[std::size_t(handle)].memoryHandle != 0;
    }
    // The bytes of a valid record (length + 1 of them, the last one 0).
    unsigned char* bytes(int32_t handle) const {
        return valid(handle) ? memory_.block(slots_[std::size_t(handle)].memoryHandle) : nullptr;
    }
    int32_t length(int32_t handle) const { return valid(handle) ? slots_[std::size_t(handle)].length : 0; }
    // Counts the changes of record bytes (every write above, and the field
    // writes noted by noteChange): field texts read before a change are read again.
    uint64_t changes() const { return changes_; }
    const uint64_t& changeCount() const { return changes_; }
    void noteChange() { ++changes_; }
    // Counts the changes of where records lie (a buffer allocated or freed,
    // the slots reset) and of the field rows (RecordLayouts notes those):
    // a field's address found before is found again.
    uint64_t placements() const { return placements_; }
    const uint64_t& placementCount() const { return placements_; }
    void notePlacement() {
        ++placements_;
        ++changes_;
    }

private:
    struct Slot {
        int32_t length = 0;
        uint32_t memoryHandle = 0;
    };

    EngineErrors& errors_;
    MemoryTable& memory_;
    std::array<Slot, kSlots> slots_{};
    std::function<void(int32_t)> onRelease_;
    uint64_t changes_ = 0;
    uint64_t placements_ = 0;
};

}  // namespace vetra
