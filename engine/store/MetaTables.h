// Internal tables of the metafile opened at run time by name: tables of
// records (DBF), text tables of lines (ASC) and binary arrays (BIN). A table
// reads its records only from inside its own image. While edit logic runs,
// a table's fields get value buffers (memory handles of level 3) that the
// interpreter declares as local variables.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "EngineErrors.h"
#include "MemoryTable.h"
#include "MetaContainer.h"

namespace vetra {

struct TableField {
    std::string name;  // up to 11 characters
    char type = 'C';
    int32_t length = 0;
    int32_t decimals = 0;
    int32_t offset = 0;         // from 1, the deletion flag being 0
    uint32_t valueHandle = 0;   // length + 1 bytes while edit logic runs; 0 otherwise
};

struct OpenTable {
    enum Kind { Other = 0, Records = 1, Text = 2, Binary = 3 };
    std::string name;  // upper case, as in the directory
    Kind kind = Other;
    MetaDirectoryEntry entry;
    int64_t dataStart = 0;  // file offset of the first record
    int64_t dataEnd = 0;    // file offset just past the table's data
    int64_t position = 0;   // where the next record is read
    int32_t recordsRead = 0;
    int32_t recordCount = 0;   // binary: the element width in bits
    int32_t recordLength = 0;  // binary: the elements per row
    std::vector<TableField> fields;
};

// The value buffers a holder keeps from one opening of its table to the
// next: the serial of each field's block, and where each was last declared
// among the edit's variables (-1: not yet).
struct KeptBuffers {
    std::vector<uint64_t> serials;
    std::vector<int32_t> declaredAt;
    // Each field's block and its size (the field's length and its end): a
    // block stays where it is while its serial does.
    std::vector<unsigned char*> blocks;
    std::vector<uint32_t> sizes;
    std::vector<int32_t> references;  // each block's reference (its handle's, from its start)
    std::size_t imageSize = 0;  // the sizes together
    // The memory's kept changes and the blocks' kind when every block was
    // last found (or made) to be the one kept: while neither moves, each
    // still is, with no serial to check.
    uint64_t checkedAt = 0;
    int32_t kind = 0;
};

class MetaTables {
    // A value's bytes (most are a few) copied by word loads and stores
    // that may overlap, with no library call.
    static void copy16(unsigned char* to, const char* from) {
        uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + 8, &b, 8);
    }
    static void copyFew(unsigned char* to, const char* from, std::size_t n) {
        // Most tables' values are a code of a few bytes and a label of a few dozen: those first.
        if (n > 16 && n <= 64) {
            // Two 16-byte copies from each end meet for up to 32 bytes, four for up to 64.
            copy16(to, from);
            copy16(to + n - 16, from + n - 16);
            if (n > 32) {
                copy16(to + 16, from + 16);
                copy16(to + n - 32, from + n - 32);
            }
        } else if (n > 0 && n < 4) {
            const char a = from[0], b = from[n / 2], c = from[n - 1];
            to[0] = static_cast<unsigned char>(a);
            to[n / 2] = static_cast<unsigned char>(b);
            to[n - 1] = static_cast<unsigned char>(c);
        } else if (n >= 4 && n < 8) {
            uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else if (n >= 8 && n <= 16) {
            uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else {
            std::memcpy(to, from, n);
        }
    }

public:
    // Called for each value buffer made while edit logic runs (table-open
    // mode 1): the interpreter declares it as a local text variable. A kept
    // buffer comes with the place of its last declaration, which the call
    // may find still holding the same variable (nothing to do) and updates;
    // other buffers come with nullptr.
    class DeclareLocal {
    public:
        DeclareLocal() = default;
        // Any callable of (const std::string& name, uint32_t handle,
        // int32_t size, int32_t* declaredAt), kept and called through one
        // plain pointer: it runs for every field of every lookup.
        template <class F>
        DeclareLocal(F declare)
            : callable_(std::make_shared<F>(std::move(declare))),
              call_([](void* callable, const std::string& name, uint32_t handle, int32_t size, int32_t* declaredAt) {
                  (*static_cast<F*>(callable))(name, handle, size, declaredAt);
              }) {}
        explicit operator bool() const { return call_ != nullptr; }
        void operator()(const std::string& name, uint32_t handle, int32_t size, int32_t* declaredAt) const {
            call_(callable_.get(), name, handle, size, declaredAt);
        }

    private:
        std::shared_ptr<void> callable_;
        void (*call_)(void*, const std::string&, uint32_t, int32_t, int32_t*) = nullptr;
    };

    MetaTables(EngineErrors& errors, MemoryTable& memory, MetaContainer& container)
        : errors_(errors), memory_(memory), container_(container) {}

    void setDeclareLocal(DeclareLocal declare) { declare_ = std::move(declare); }
    // Declares the fields of a kept table all at once, in their order, each
    // as DeclareLocal would with its place in `declaredAt`: a holder opens
    // its table again and again, and this call lets its declarations cost
    // little when they are what they were last time. Used instead of
    // DeclareLocal for kept buffers when set.
    // `kept` holds the fields' buffers (its first serial names them).
    using DeclareFields = void (*)(void* context, const std::vector<TableField>& fields, const KeptBuffers& kept,
                                   int32_t* declaredAt);
    // The same for the common case alone: the fields declared in the very
    // entries, one block, that their last declaration made. False, changing
    // nothing, for any other case; it never fails.
    using DeclareBlockAgain = bool (*)(void* context, const KeptBuffers& kept, int32_t* declaredAt);
    // `againLocals`, when given, is the local table the block hook declares
    // into (declareFieldBlockAgain for its interpreter's running logic): a
    // caller of that interpreter may make the block itself, with no call.
    void setDeclareFields(DeclareFields declare, void* context, DeclareBlockAgain again = nullptr,
                          const void* againLocals = nullptr) {
        declareFields_ = declare;
        // Only beside its DeclareFields: declareBlockAgain checks it alone.
        declareBlockAgain_ = declare != nullptr ? again : nullptr;
        blockLocals_ = declareBlockAgain_ != nullptr ? againLocals : nullptr;
        declareFieldsContext_ = context;
    }
    // The local table the block hook declares into, when it said so; else nullptr.
    const void* blockLocals() const { return blockLocals_; }

    // VRi_locMetaTbl: in table-open mode 1 a missing table is error 2019.
    bool VRi_locMetaTbl(const std::string& name, MetaDirectoryEntry& out, int32_t tableOpenMode);
    // VRi_OpenTable: nullptr when the table is not in the directory or its
    // image cannot be read as its kind. tableOpenMode 1 (edit logic running)
    // gives the fields value buffers declared as local variables; another
    // non-zero mode gives them buffers only.
    std::shared_ptr<OpenTable> VRi_OpenTable(const std::string& name, int32_t tableOpenMode);
    // Value buffers of a table its holder keeps from one opening to the
    // next (the lookups' own copies): made once and reused while
    // they last (`serials` tells), emptied at each opening as new ones would
    // be (unless `clear` is false: the caller fills them whole at once), and
    // declared again as variables in table-open mode 1.
    void keepValueBuffers(OpenTable& table, KeptBuffers& kept, int32_t tableOpenMode, bool clear = true) {
        if (tableOpenMode == 0 || table.kind == OpenTable::Other) return;
        if (!valueBuffersKept(kept, tableOpenMode))
            checkValueBuffers(table, kept, kindOf(tableOpenMode), clear);
        else if (clear)
            clearValues(kept);
        declareKept(table, kept, tableOpenMode);
    }
    // True when no kept block was freed or reallocated since they were all
    // found kept, in this mode: they still are, with no serial to check
    // (the table being one that has value buffers in a non-zero mode, and
    // the one they were kept for: its fields are what they were then).
    bool valueBuffersKept(const KeptBuffers& kept, int32_t tableOpenMode) const {
        return kept.checkedAt == memory_.keptChanges() && kept.kind == kindOf(tableOpenMode);
    }
    // declareKept when its declarations are the block they were last
    // time; false otherwise, the variables as they were. Never fails.
    // `again` (bool(KeptBuffers&)) makes the block: declareBlockAgain, or
    // what the block hook would do, made by a caller holding its locals.
    template <class Again>
    static bool declareKeptAgain(const OpenTable& table, KeptBuffers& kept, int32_t tableOpenMode, Again&& again) {
        if (tableOpenMode != 1 || table.kind == OpenTable::Binary) return true;
        return again(kept);
    }
    // The block hook's part of declareKeptAgain: false when there is no hook.
    bool declareBlockAgain(KeptBuffers& kept) const {
        return declareBlockAgain_ != nullptr && declareBlockAgain_(declareFieldsContext_, kept, kept.declaredAt.data());
    }
    // keepValueBuffers' declaration of kept buffers that are in place.
    void declareKept(const OpenTable& table, KeptBuffers& kept, int32_t tableOpenMode) {
        if (tableOpenMode != 1 || table.kind == OpenTable::Binary) return;
        if (declareFields_)
            declareFields_(declareFieldsContext_, table.fields, kept, kept.declaredAt.data());
        else if (declare_)
            declareOneByOne(table, kept);
    }
    // Empties the kept value buffers, as keepValueBuffers does.
    static void clearValues(const KeptBuffers& kept) {
        for (std::size_t i = 0; i < kept.blocks.size(); ++i) std::memset(kept.blocks[i], 0, kept.sizes[i]);
    }
    // The whole kept value buffers (each field's length and its end), one
    // after another: what a record read gave them, kept to give them again.
    static void copyValues(const KeptBuffers& kept, std::string& image);
    // Puts such an image back into the buffers; false, changing nothing,
    // when it does not fit them.
    static bool putValues(const KeptBuffers& kept, std::string_view image) {
        if (image.size() != kept.imageSize) return false;
        const char* from = image.data();
        unsigned char* const* block = kept.blocks.data();
        const uint32_t* size = kept.sizes.data();
        const std::size_t n = kept.blocks.size();
        if (n == 2) {
            // Most tables are a code and its label: no loop.
            copyFew(block[0], from, size[0]);
            copyFew(block[1], from + size[0], size[1]);
            return true;
        }
        for (std::size_t i = 0; i < n; ++i) {
            copyFew(block[i], from, size[i]);
            from += size[i];
        }
        return true;
    }
    // Reads the record at the table's position: 1 when read, else 0.
    int32_t VRi_Tblreadrec(std::string& out, OpenTable& table, bool keepTrailing);
    // The same without a copy where it can: `record` is the record's text
    // inside the metafile held in memory, or inside `room` when it is read
    // from the file (empty when none was read).
    int32_t readRecord(OpenTable& table, bool keepTrailing, std::string& room, std::string_view& record);
    // Reads bytes of the metafile; false when they are not all in it.
    bool readAt(int64_t offset, void* buffer, std::size_t n) {
        return container_.readAt(offset, buffer, n);
    }
    // Moves a table of records to record n (from 1); false outside the table.
    static bool seekRecord(OpenTable& table, int64_t n) {
        if (table.kind != OpenTable::Records || n < 1 || n > table.recordCount) return false;
        table.position = table.dataStart + (n - 1) * table.recordLength;
        table.recordsRead = int32_t(n - 1);
        return true;
    }

private:
    // The memory kind of value buffers in a non-zero table-open mode.
    static int32_t kindOf(int32_t tableOpenMode) { return tableOpenMode == 1 ? 40 : 41; }
    std::shared_ptr<const OpenTable> readTable(const std::string& name);
    void makeValueBuffers(OpenTable& table, int32_t tableOpenMode);
    // keepValueBuffers when the blocks were not all found kept last time:
    // each block's serial checked, and the blocks made again unless all are
    // still kept (and then emptied when `clear`).
    void checkValueBuffers(OpenTable& table, KeptBuffers& kept, int32_t kind, bool clear);
    void declareOneByOne(const OpenTable& table, KeptBuffers& kept);
    void fillValues(OpenTable& table, std::string_view record);

    EngineErrors& errors_;
    MemoryTable& memory_;
    MetaContainer& container_;
    DeclareLocal declare_;
    DeclareFields declareFields_ = nullptr;
    DeclareBlockAgain declareBlockAgain_ = nullptr;
    const void* blockLocals_ = nullptr;
    void* declareFieldsContext_ = nullptr;
    // Tables read so far, by the name they were asked for: at most one for
    // each name of the metafile's directory (in any spelling asked).
    struct Opened {
        std::shared_ptr<const OpenTable> table;  // as read, without value buffers
        std::shared_ptr<OpenTable> spare;        // the copy handed out last
    };
    std::unordered_map<std::string, Opened> opened_;
};

}  // namespace vetra
