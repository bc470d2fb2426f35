// Memory handles: every block the engine keeps beyond one call lives under a
// numbered handle with a level (when it is freed) and a kind (what it holds).
// Blocks are engine-owned; the edit language reaches them only through
// 32-bit references made of a handle number and an offset, never through a
// machine address.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "BlockBytes.h"
#include "EngineErrors.h"

namespace vetra {

class MemoryTable {
public:
    static constexpr uint32_t kTableHandle = 0xFFFD;  // names the table itself
    static constexpr uint32_t kNoTable = 0xFFFE;      // before the table exists
    static constexpr uint32_t kInitialBytes = 8000;   // 400 entries of 20 bytes
    static constexpr uint32_t kEntryBytes = 20;
    static constexpr uint32_t kGrowEntries = 10;
    // Handle numbers stay below the table's own number.
    static constexpr uint32_t kMaxCapacity = 0xFFF0;
    // Largest single block; a bigger request is an out-of-memory failure.
    static constexpr uint32_t kMaxBlockBytes = 256u * 1024u * 1024u;
    // A freed block up to this size keeps its storage in its slot for reuse.
    static constexpr std::size_t kKeptBlockBytes = 4096;

    explicit MemoryTable(EngineErrors& errors) : errors_(errors) {}

    uint32_t VRi_AllocMem(uint32_t level, int32_t kind, int32_t noFail, uint32_t size) {
        return allocate(level, kind, noFail, size, {});
    }
    // VRi_AllocMem failing on every error, the block starting with `bytes`
    // (at most `size` of them) instead of zeros: a result text is written once.
    uint32_t allocHolding(uint32_t level, int32_t kind, std::string_view bytes, uint32_t size) {
        return allocate(level, kind, 0, size, bytes.substr(0, size));
    }
    uint32_t VRi_ReAllocMem(uint32_t handle, uint32_t level, int32_t kind, int32_t noFail,
                            uint32_t size);
    unsigned char* VRi_LockMem(uint32_t handle);
    void VRi_UnlockMem(uint32_t handle);
    void VRi_FreeMem(uint32_t handle);
    void VRi_Free(const void* address);
    // Every edit run frees its level at start and end, most often with no
    // block of it live: that case stays inline.
    void VRi_FreeLevel(uint32_t level) {
        if (tableExists_ && level >= 2 && level < kFirstKeptLevel && !temporariesFrom(level)) {
            tellFreeLevel(level);
            return;
        }
        freeLevelBlocks(level);
    }
    int32_t VRi_MemKind(uint32_t handle) const {
        if (handle == 0 || handle >= capacity()) return 0;
        return entries_[handle].kind;
    }
    unsigned char* VRi_AllocLock(uint32_t level, int32_t kind, uint32_t size);
    unsigned char* VRi_ReAllocLock(const void* address, uint32_t level, int32_t kind,
                                   uint32_t size);

    // Told the level after every VRi_FreeLevel, so that state kept beside
    // the blocks of a level (index searches, open tables) goes with them.
    // A plain routine and its context: every edit run frees a level, so
    // telling it stays a direct call. A listener that gives `listening` is
    // told only while that is true: one with nothing to drop most of the
    // time (no search open) then costs no call.
    using FreeLevelRoutine = void (*)(void* context, uint32_t level);
    void addFreeLevelListener(FreeLevelRoutine routine, void* context, const bool* listening = nullptr) {
        listeners_.push_back({routine, context, listening != nullptr ? listening : &kAlwaysListening});
        // One listener: its own flag says whether anyone listens.
        mayListen_ = listeners_.size() == 1 ? listeners_.front().listening : &kAlwaysListening;
    }

    bool exists() const { return tableExists_; }
    uint32_t capacity() const { return tableExists_ ? uint32_t(entries_.size()) : 0; }
    uint32_t highestInUse() const { return highest_; }
    uint32_t levelOf(uint32_t handle) const;
    // Bytes of a live handle's block; 0 for a free or unknown handle.
    uint32_t blockSize(uint32_t handle) const {
        if (handle == 0 || handle >= capacity()) return 0;
        const Entry& entry = entries_[handle];
        return entry.level != 0 ? uint32_t(entry.block.size()) : 0;
    }
    // The block of a live handle, without locking; nullptr when free.
    unsigned char* block(uint32_t handle) const {
        if (handle == 0 || handle >= capacity()) return nullptr;
        const Entry& entry = entries_[handle];
        return entry.level != 0 ? entry.block.data() : nullptr;
    }
    // A number given to each block when it is allocated or reallocated and
    // never again: a holder that keeps a handle knows by it whether the
    // block is still the one it was given. 0 for a free handle.
    uint64_t serialOf(uint32_t handle) const {
        return handle != 0 && handle < capacity() && entries_[handle].level != 0 ? entries_[handle].serial : 0;
    }
    // Moves on whenever a block of a level from 100 up (blocks kept from run
    // to run) is freed or reallocated, or the table goes: a holder of such
    // blocks that checked their serials needs no check again while this
    // stays where it was.
    uint64_t keptChanges() const { return keptChanges_; }

    // 32-bit references for values of the edit language.
    static constexpr uint32_t kMaxReferenceOffset = 0xFFFF;
    static uint32_t reference(uint32_t handle, uint32_t offset) {
        return (handle << 16) | (offset & 0xFFFF);
    }
    struct Span {
        unsigned char* data = nullptr;
        std::size_t size = 0;  // bytes from data to the end of its block
    };
    // The bytes a reference names; an empty span when it names no live block
    // or lies past the block's end.
    Span resolve(uint32_t reference) const;
    // The reference of an address inside a live block; 0 when there is none.
    uint32_t referenceOf(const void* address) const;

private:
    struct Entry {
        uint32_t level = 0;
        int32_t kind = 0;
        int32_t locked = 0;
        uint64_t serial = 0;
        BlockBytes block;
    };

    void createTable(uint32_t size);
    // Every change of an entry's level goes through here, so that the
    // levels of the run's temporary blocks (2 to 99) in use are known.
    void setLevel(uint32_t slot, uint32_t level);
    void forgetLevels() {
        temporariesAtLevel_.fill(0);
        temporaryLevels_ = 0;
        temporariesLive_ = 0;
        firstFree_ = 1;
        topLevelOne_ = 0;
    }
    // Whether a temporary block of level n or above (below 100) is live.
    // (Temporary levels start at 2: from there down, any live one counts.)
    bool temporariesFrom(uint32_t n) const {
        if (n <= 2) return temporariesLive_ != 0;
        return n < kFirstKeptLevel && (temporaryLevels_ >> n) != 0;
    }
    // The block's first bytes are `bytes` (at most `size`), the rest zeros.
    unsigned char* newBlock(Entry& entry, uint32_t size, std::string_view bytes);
    uint32_t allocate(uint32_t level, int32_t kind, int32_t noFail, uint32_t size, std::string_view bytes);
    uint32_t allocateSlot(uint32_t slot, uint32_t level, int32_t kind, int32_t noFail, uint32_t size,
                          std::string_view bytes);
    uint32_t freeSlotFor(uint32_t level);
    static bool roomHolds(const Entry& entry, uint32_t size);
    uint32_t takeSlot(uint32_t slot, uint32_t level, int32_t kind, uint32_t size, std::string_view bytes);
    void freeLevelBlocks(uint32_t level);
    // Freeing a temporary level (2 to 99): only blocks of that level or above go.
    void freeTemporaryBlocks(uint32_t level);
    // Live temporary blocks of level n or above.
    uint32_t temporariesFromLevel(uint32_t n) const;
    // Told in the order they were added. There is mostly one (the
    // metafile's), mostly with nothing to hear: that check stays inline.
    void tellFreeLevel(uint32_t level) {
        if (*mayListen_) tellListeners(level);
    }
    void tellListeners(uint32_t level);
    void releaseSlot(uint32_t handle);

    EngineErrors& errors_;
    std::vector<Entry> entries_;  // entry 0 is the header
    bool tableExists_ = false;
    uint32_t firstTemporary_ = 1;
    uint32_t highest_ = 0;
    uint64_t lastSerial_ = 0;
    uint64_t keptChanges_ = 1;
    // Live blocks of each temporary level, and which of those levels have
    // any: freeing a level no block has (each block's end does) reads no
    // entry.
    static constexpr uint32_t kFirstKeptLevel = 100;
    std::array<uint32_t, kFirstKeptLevel> temporariesAtLevel_{};
    unsigned __int128 temporaryLevels_ = 0;  // bit n: level n has a live block
    uint32_t temporariesLive_ = 0;           // of every level from 2 to 99
    static_assert(kFirstKeptLevel <= 128, "one bit for each temporary level");
    // Every slot from 1 below firstFree_ is in use: searches for a free
    // slot start there.
    uint32_t firstFree_ = 1;
    // The highest slot (from 1) holding a block of level 1, 0 for none: a
    // temporary block goes above it, and finding it by walking down from
    // highest_ would pass every kept block above it.
    uint32_t topLevelOne_ = 0;
    struct FreeLevelListener {
        FreeLevelRoutine routine;
        void* context;
        const bool* listening;
    };
    static constexpr bool kAlwaysListening = true;
    static constexpr bool kNobodyListening = false;
    std::vector<FreeLevelListener> listeners_;
    // False only when no listener is to be told: none, or the only one's
    // flag is false.
    const bool* mayListen_ = &kNobodyListening;
};

}  // namespace vetra
