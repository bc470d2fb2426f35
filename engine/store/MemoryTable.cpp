#include "MemoryTable.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vetra {

// One bit for each temporary level, read from a table: a 128-bit shift by
// a level only known at run time costs several instructions each time.
namespace {
constexpr unsigned __int128 kOneLevel = 1;
constexpr std::array<unsigned __int128, 128> levelBits() {
    std::array<unsigned __int128, 128> bits{};
    for (std::size_t n = 0; n < bits.size(); ++n) bits[n] = kOneLevel << n;
    return bits;
}
constexpr std::array<unsigned __int128, 128> kLevelBit = levelBits();
}  // namespace

// Inline where it is used: a slot freed or taken has its level known
// there, and most of the checks below fold away. The slot is given, not
// worked out from the entry's address (a division by the entry's size).
[[gnu::always_inline]] inline void MemoryTable::setLevel(uint32_t slot, uint32_t level) {
    Entry& entry = entries_[slot];
    if (entry.level >= kFirstKeptLevel) ++keptChanges_;
    if (entry.level >= 2 && entry.level < kFirstKeptLevel) {
        --temporariesLive_;
        if (--temporariesAtLevel_[entry.level] == 0) temporaryLevels_ &= ~kLevelBit[entry.level];
    }
    const uint32_t was = entry.level;
    entry.level = level;
    if (level == 1 && slot > topLevelOne_) {
        topLevelOne_ = slot;
    } else if (was == 1 && level != 1 && slot == topLevelOne_) {
        while (topLevelOne_ > 0 && entries_[topLevelOne_].level != 1) --topLevelOne_;
    }
    if (level == 0 && slot != 0 && slot < firstFree_) firstFree_ = slot;
    if (level >= 2 && level < kFirstKeptLevel) {
        ++temporariesLive_;
        if (temporariesAtLevel_[level]++ == 0) temporaryLevels_ |= kLevelBit[level];
    }
}

void MemoryTable::createTable(uint32_t size) {
    uint32_t count = size / kEntryBytes;
    if (count < 2) count = 2;
    entries_.clear();
    ++keptChanges_;
    forgetLevels();
    entries_.resize(count);
    tableExists_ = true;
    firstTemporary_ = 1;
    highest_ = 0;
}

unsigned char* MemoryTable::newBlock(Entry& entry, uint32_t size, std::string_view bytes) {
    if (size > kMaxBlockBytes) return nullptr;
    try {
        // Small blocks get room in steps, so that a slot's room soon fits
        // every size it is asked for again.
        std::size_t room = size;
        if (size <= kKeptBlockBytes) {
            room = 64;
            while (room < size) room *= 2;
        }
        entry.block.assign(size, bytes, room);
    } catch (const std::bad_alloc&) {
        entry.block.release();
        return nullptr;
    }
    return entry.block.data();
}

// The lowest free slot a block of the level may take, from firstFree_ up
// (a temporary one above the highest level-1 block); capacity() when none.
[[gnu::always_inline]] inline uint32_t MemoryTable::freeSlotFor(uint32_t level) {
    const uint32_t capacity = uint32_t(entries_.size());
    uint32_t slot = firstFree_;
    if (level == 1) {
        while (slot < capacity && entries_[slot].level != 0) ++slot;
        return slot;
    }
    firstTemporary_ = 1;
    if (topLevelOne_ <= highest_ && highest_ < capacity) {
        // The highest level-1 block lies at or below highest_: the
        // walk down from highest_ would stop there.
        if (topLevelOne_ > 0) firstTemporary_ = topLevelOne_ + 1;
    } else {
        for (uint32_t i = highest_; i >= 1 && i < capacity; --i) {
            if (entries_[i].level == 1) {
                firstTemporary_ = i + 1;
                break;
            }
        }
    }
    slot = std::max(firstTemporary_, firstFree_);
    while (slot < capacity && entries_[slot].level != 0) ++slot;
    return slot;
}

// Whether a free slot's kept room holds a block of `size` bytes: then
// nothing is taken and nothing can fail.
bool MemoryTable::roomHolds(const Entry& entry, uint32_t size) {
    return entry.block.capacity() != 0 && size <= entry.block.capacity();
}

// The free slot found becomes the block.
[[gnu::always_inline]] inline uint32_t MemoryTable::takeSlot(uint32_t slot, uint32_t level, int32_t kind,
                                                             uint32_t size, std::string_view bytes) {
    if (slot > highest_) highest_ = slot;
    Entry& entry = entries_[slot];
    // The slot is free (found so or just added): what setLevel does for
    // the level it leaves folds away.
    if (entry.level != 0) __builtin_unreachable();
    setLevel(slot, level);
    if (slot == firstFree_) ++firstFree_;
    if (roomHolds(entry, size)) {
        entry.block.assign(size, bytes, 0);
    } else if (newBlock(entry, size, bytes) == nullptr) {
        setLevel(slot, 0);
        errors_.fail(3001, "VRi_AllocMem");
    }
    entry.locked = 1;
    entry.kind = kind;
    entry.serial = ++lastSerial_;
    return slot;
}

// Every allocation but the one into a free slot's kept room, under the
// failure convention; `slot` is the free slot allocate found (any value
// when there is no table).
[[gnu::noinline]] uint32_t MemoryTable::allocateSlot(uint32_t slot, uint32_t level, int32_t kind, int32_t noFail,
                                                     uint32_t size, std::string_view bytes) {
    return guarded(errors_, 467, "VRi_AllocMem", [&] {
        if (!tableExists_) errors_.fail(3000, "VRi_AllocMem");
        const uint32_t capacity = uint32_t(entries_.size());
        if (slot >= capacity) {
            if (capacity + kGrowEntries > kMaxCapacity) {
                if (noFail != 0) return 0u;
                errors_.fail(3000, "VRi_AllocMem");
            }
            try {
                entries_.resize(capacity + kGrowEntries);
            } catch (const std::bad_alloc&) {
                if (noFail != 0) return 0u;
                errors_.fail(3000, "VRi_AllocMem");
            }
            slot = capacity;
        }
        return takeSlot(slot, level, kind, size, bytes);
    });
}

// Mostly (every nested call's result text comes here) a free slot with
// room kept for the block: taken with no failure convention, which nothing
// there can need. Any other case goes the whole way with the slot found.
uint32_t MemoryTable::allocate(uint32_t level, int32_t kind, int32_t noFail, uint32_t size,
                               std::string_view bytes) {
    uint32_t slot = 0;
    if (tableExists_) {
        slot = freeSlotFor(level);
        if (slot < entries_.size() && roomHolds(entries_[slot], size)) return takeSlot(slot, level, kind, size, bytes);
    }
    return allocateSlot(slot, level, kind, noFail, size, bytes);
}

uint32_t MemoryTable::VRi_ReAllocMem(uint32_t handle, uint32_t level, int32_t kind,
                                     int32_t noFail, uint32_t size) {
    if (handle == kNoTable) {
        createTable(size);
        return kTableHandle;
    }
    if (handle == 0 || handle >= capacity()) return VRi_AllocMem(level, kind, noFail, size);
    return guarded(errors_, 468, "VRi_ReAllocMem", [&]() -> uint32_t {
        Entry& entry = entries_[handle];
        setLevel(handle, level);
        entry.kind = kind;
        entry.locked = 0;
        bool resized = false;
        if (size <= kMaxBlockBytes) {
            try {
                entry.block.resize(size);
                resized = true;
            } catch (const std::bad_alloc&) {
            }
        }
        if (!resized) {
            setLevel(handle, 0);
            entry.block.release();
            errors_.fail(3002, "VRi_ReAllocMem");
        }
        if (handle > highest_) highest_ = handle;
        entry.serial = ++lastSerial_;
        return handle;
    });
}

unsigned char* MemoryTable::VRi_LockMem(uint32_t handle) {
    if (handle == 0 || handle == kTableHandle || handle >= capacity()) return nullptr;
    Entry& entry = entries_[handle];
    if (entry.level == 0) return nullptr;
    entry.locked = 1;
    return entry.block.data();
}

void MemoryTable::VRi_UnlockMem(uint32_t) {}

[[gnu::always_inline]] inline void MemoryTable::releaseSlot(uint32_t handle) {
    Entry& entry = entries_[handle];
    if (entry.block.capacity() <= kKeptBlockBytes)
        entry.block.clear();  // a free slot's block is never reached: every lookup checks the level
    else
        entry.block.release();
    setLevel(handle, 0);
}

void MemoryTable::VRi_FreeMem(uint32_t handle) {
    if (handle == 0) return;
    if (handle == kTableHandle) {
        entries_.clear();
        ++keptChanges_;
        forgetLevels();
        tableExists_ = false;
        highest_ = 0;
        firstTemporary_ = 1;
        return;
    }
    if (handle >= capacity()) return;
    releaseSlot(handle);
    if (handle == highest_) {
        if (highest_ > 0) --highest_;
        while (highest_ > 1 && entries_[highest_].level == 0) --highest_;
    }
}

void MemoryTable::VRi_Free(const void* address) {
    if (address == nullptr) return;
    guarded(errors_, 925, "VRi_Free", [&] {
        for (uint32_t i = 1; i <= highest_ && i < capacity(); ++i) {
            if (entries_[i].level != 0 && entries_[i].block.data() == address) {
                VRi_FreeMem(i);
                return;
            }
        }
    });
}

void MemoryTable::tellListeners(uint32_t level) {
    for (std::size_t i = 0; i < listeners_.size(); ++i)
        if (*listeners_[i].listening) listeners_[i].routine(listeners_[i].context, level);
}

uint32_t MemoryTable::temporariesFromLevel(uint32_t n) const {
    if (n <= 2) return temporariesLive_;
    uint32_t live = 0;
    unsigned __int128 levels = n < kFirstKeptLevel ? temporaryLevels_ >> n : 0;
    for (uint32_t level = n; levels != 0; ++level, levels >>= 1) {
        const uint64_t low = uint64_t(levels);
        const uint32_t skip = low != 0 ? uint32_t(__builtin_ctzll(low)) : 64 + uint32_t(__builtin_ctzll(uint64_t(levels >> 64)));
        level += skip;
        levels >>= skip;
        live += temporariesAtLevel_[level];
    }
    return live;
}

// Inline in its one caller: every run frees its level with blocks left
// (a cut's result) three times a record, and a second call costs its own
// entry and exit.
[[gnu::always_inline]] inline void MemoryTable::freeTemporaryBlocks(uint32_t n) {
    // As the walk up from firstTemporary_ below, from the top down: it ends
    // once every block of the level or above is gone and the highest kept
    // one is known (temporaries are mostly the newest, at the top).
    const int64_t start = firstTemporary_;
    uint32_t left = temporariesFromLevel(n);
    uint32_t lastKept = 0;
    for (int64_t i = std::min<int64_t>(highest_, int64_t(capacity()) - 1); i >= start && (left > 0 || lastKept == 0); --i) {
        Entry& entry = entries_[std::size_t(i)];
        if (entry.level == 0) continue;
        if (entry.level >= n && entry.level < kFirstKeptLevel) {
            releaseSlot(uint32_t(i));
            if (left > 0) --left;
        } else if (lastKept == 0) {
            lastKept = uint32_t(i);
        }
    }
    highest_ = lastKept != 0 ? lastKept : uint32_t(start);
    if (highest_ >= capacity()) highest_ = capacity() > 0 ? capacity() - 1 : 0;
    tellFreeLevel(n);
}

void MemoryTable::freeLevelBlocks(uint32_t n) {
    if (!tableExists_) return;
    if (n >= 2 && n < kFirstKeptLevel) {
        freeTemporaryBlocks(n);
        return;
    }
    uint32_t start = (n == 0 || n == 1) ? 1 : firstTemporary_;
    uint32_t lastKept = 0;
    for (uint32_t i = start; i <= highest_ && i < capacity(); ++i) {
        Entry& entry = entries_[i];
        bool drop = n != 0 && entry.level >= n && entry.level != 0 &&
                    (entry.level < 100 || n == 100 || n == 200);
        if (drop)
            releaseSlot(i);
        else if (entry.level != 0)
            lastKept = i;
    }
    highest_ = lastKept != 0 ? lastKept : start;
    if (highest_ >= capacity()) highest_ = capacity() > 0 ? capacity() - 1 : 0;
    tellFreeLevel(n);
}

unsigned char* MemoryTable::VRi_AllocLock(uint32_t level, int32_t kind, uint32_t size) {
    return VRi_LockMem(VRi_AllocMem(level, kind, 0, size));
}

unsigned char* MemoryTable::VRi_ReAllocLock(const void* address, uint32_t level, int32_t kind,
                                            uint32_t size) {
    if (address != nullptr) {
        for (uint32_t i = 1; i < capacity(); ++i) {
            const Entry& entry = entries_[i];
            if (entry.level != 0 && entry.block.data() == address)
                return VRi_LockMem(VRi_ReAllocMem(i, level, kind, 0, size));
        }
    }
    return VRi_AllocLock(level, kind, size);
}

uint32_t MemoryTable::levelOf(uint32_t handle) const {
    if (handle == 0 || handle >= capacity()) return 0;
    return entries_[handle].level;
}

MemoryTable::Span MemoryTable::resolve(uint32_t reference) const {
    uint32_t handle = reference >> 16;
    uint32_t offset = reference & 0xFFFF;
    unsigned char* data = block(handle);
    uint32_t size = blockSize(handle);
    if (data == nullptr || offset >= size) return Span{};
    return Span{data + offset, size - offset};
}

uint32_t MemoryTable::referenceOf(const void* address) const {
    const unsigned char* p = static_cast<const unsigned char*>(address);
    for (uint32_t i = 1; i <= highest_ && i < capacity(); ++i) {
        const unsigned char* data = block(i);
        if (data == nullptr) continue;
        std::size_t size = blockSize(i);
        if (p >= data && p < data + size && std::size_t(p - data) <= kMaxReferenceOffset)
            return reference(i, uint32_t(p - data));
    }
    return 0;
}

}  // namespace vetra
