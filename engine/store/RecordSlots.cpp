/*
 * Hands out record buffers by slot number and fills, copies and frees them. Each call that writes
 * or moves a buffer raises a counter first, even if it then fails, so readers that compare
 * counters may read once too often but do not miss a change. Text is padded with blanks, and the
 * closing 0 behind the record is left alone by the writes.
 */
#include "RecordSlots.h"

#include <cstring>

namespace vetra {

void RecordSlots::VRi_ResetRecordSlots() {
    notePlacement();
    slots_.fill(Slot{});
}

int32_t RecordSlots::VRi_AllocRecord(int32_t length, int32_t* handle) {
    notePlacement();
    // The lowest free slot is taken, so a freed handle number soon names another record.
    int32_t slot = 0;
    while (slot < kSlots && slots_[slot].memoryHandle != 0) ++slot;
    if (slot == kSlots) return -1;
    // A negative length is a request the memory manager cannot meet.
    uint32_t size = length < 0 ? UINT32_MAX : uint32_t(length) + 1;
    uint32_t memoryHandle = memory_.VRi_AllocMem(1, 3, 0, size);
    slots_[slot].memoryHandle = memoryHandle;
    slots_[slot].length = length;
    if (handle != nullptr) *handle = slot;
    return 0;
}

int32_t RecordSlots::VRi_FreeRecord(int32_t handle) {
    notePlacement();
    return guarded(errors_, 928, "VRi_FreeRecord", [&]() -> int32_t {
        if (!valid(handle)) return -1;
        // Runs while the slot and its memory are still in place.
        if (onRelease_) onRelease_(handle);
        memory_.VRi_FreeMem(slots_[handle].memoryHandle);
        slots_[handle] = Slot{};
        return 0;
    });
}

int32_t RecordSlots::VRi_RetrieveRecord(int32_t handle, char* destination) {
    return guarded(errors_, 442, "VRi_RetrieveRecord", [&]() -> int32_t {
        if (!valid(handle)) return -1;
        // Copies exactly the record's length without the closing 0; the destination must have room
        // for that.
        if (destination != nullptr) std::memcpy(destination, bytes(handle), slots_[handle].length);
        return 0;
    });
}

int32_t RecordSlots::VRi_SetRecord(int32_t handle, int32_t value) {
    noteChange();
    return guarded(errors_, 448, "VRi_SetRecord", [&]() -> int32_t {
        if (!valid(handle)) return 447;
        // Only the low byte counts: 288 fills with 32, a blank.
        std::memset(bytes(handle), value & 0xFF, slots_[handle].length);
        return 0;
    });
}

int32_t RecordSlots::VRi_UpdateRecord(int32_t handle, const char* text) {
    noteChange();
    return guarded(errors_, 453, "VRi_UpdateRecord", [&]() -> int32_t {
        if (!valid(handle)) return -1;
        const std::size_t length = std::size_t(slots_[handle].length);
        unsigned char* record = bytes(handle);
        // The text, then blanks to the record's end: each byte written once.
        const std::size_t given = text != nullptr ? strnlen(text, length) : 0;
        // Longer text is cut at the record's length; "ABC" in a record of 10 is followed by 7
        // blanks.
        if (given > 0) std::memcpy(record, text, given);
        std::memset(record + given, ' ', length - given);
        return 0;
    });
}

int32_t RecordSlots::VRi_UpdateRecordEx(int32_t handle, const char* text, int32_t start,
                                        int32_t count) {
    noteChange();
    if (!valid(handle)) return -1;
    int32_t length = slots_[handle].length;
    // Columns count from 1: in a record of 10, start 8 with count 3 fits and count 4 gives -2.
    if (count <= 0 || start < 1 || int64_t(start) + count - 1 > length) return -2;
    unsigned char* first = bytes(handle) + (start - 1);
    // Blanks go in first, so a short or null text leaves the rest of the range blank.
    std::memset(first, ' ', count);
    if (text != nullptr) std::memcpy(first, text, strnlen(text, std::size_t(count)));
    return 0;
}

}  // namespace vetra
