// Internal tables of the metafile opened at run time by name: tables of
// records (DBF), text tables of lines (ASC) and binary arrays (BIN). A table
// reads its records only from inside its own image. While edit logic runs,
// a table's fields get value buffers (memory handles of level 3) that the
// interpreter declares as local variables.
#pragma once

#include <cstdint>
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
    std::size_t imageSize = 0;  // the sizes together
};

class MetaTables {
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
    using DeclareFields = void (*)(void* context, const std::vector<TableField>& fields, int32_t* declaredAt);
    void setDeclareFields(DeclareFields declare, void* context) {
        declareFields_ = declare;
        declareFieldsContext_ = context;
    }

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
    void keepValueBuffers(OpenTable& table, KeptBuffers& kept, int32_t tableOpenMode, bool clear = true);
    // Empties the kept value buffers, as keepValueBuffers does.
    static void clearValues(const KeptBuffers& kept);
    // The whole kept value buffers (each field's length and its end), one
    // after another: what a record read gave them, kept to give them again.
    static void copyValues(const KeptBuffers& kept, std::string& image);
    // Puts such an image back into the buffers; false, changing nothing,
    // when it does not fit them.
    static bool putValues(const KeptBuffers& kept, std::string_view image);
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
    static bool seekRecord(OpenTable& table, int64_t n);

private:
    std::shared_ptr<const OpenTable> readTable(const std::string& name);
    void makeValueBuffers(OpenTable& table, int32_t tableOpenMode);
    void fillValues(OpenTable& table, std::string_view record);

    EngineErrors& errors_;
    MemoryTable& memory_;
    MetaContainer& container_;
    DeclareLocal declare_;
    DeclareFields declareFields_ = nullptr;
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
