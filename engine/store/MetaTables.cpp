#include "MetaTables.h"

#include <algorithm>
#include <cstring>

#include "TextFields.h"

namespace vetra {

namespace {
constexpr std::size_t kMaxLine = 1024;
constexpr std::size_t kMaxValue = 511;
constexpr uint32_t kTableLevel = 3;
// Kept buffers live until the metafile closes: a level no run frees, and
// not level 1, whose blocks mark where a run's temporary blocks start.
constexpr uint32_t kKeptLevel = 200;
}  // namespace

bool MetaTables::VRi_locMetaTbl(const std::string& name, MetaDirectoryEntry& out,
                                int32_t tableOpenMode) {
    if (container_.find(name, out)) return true;
    if (tableOpenMode == 1) errors_.fail(2019, "VRi_locMetaTbl");
    return false;
}

std::shared_ptr<OpenTable> MetaTables::VRi_OpenTable(const std::string& name, int32_t tableOpenMode) {
    // The metafile does not change while it is open: a table's header and
    // fields are read once, and each opening starts from a copy.
    auto known = opened_.find(name);
    if (known == opened_.end()) {
        std::shared_ptr<const OpenTable> read = readTable(name);
        if (!read) return nullptr;  // names that give no table are not kept
        known = opened_.emplace(name, Opened{std::move(read), nullptr}).first;
    }
    // The copy handed out last is taken again once its holders let it go.
    std::shared_ptr<OpenTable>& spare = known->second.spare;
    const OpenTable& read = *known->second.table;
    if (spare && spare.use_count() == 1 && spare->fields.size() >= read.fields.size()) {
        // Holders change only the position, the count read and the fields'
        // value buffers (and add a whole-record field): those go back as read,
        // the rest is the same already.
        spare->position = read.position;
        spare->recordsRead = read.recordsRead;
        spare->fields.resize(read.fields.size());
        for (std::size_t i = 0; i < read.fields.size(); ++i) spare->fields[i].valueHandle = read.fields[i].valueHandle;
    } else {
        spare = std::make_shared<OpenTable>(read);
    }
    makeValueBuffers(*spare, tableOpenMode);
    return spare;
}

std::shared_ptr<const OpenTable> MetaTables::readTable(const std::string& name) {
    auto table = std::make_shared<OpenTable>();
    // A table missing from the directory is no failure for the lookups.
    if (!container_.find(name, table->entry)) return nullptr;
    const MetaDirectoryEntry& e = table->entry;
    if (e.imageOffset == 0) return nullptr;
    table->name = toUpper(e.name);
    std::string extension;
    std::size_t point = table->name.find('.');
    if (point != std::string::npos) extension = table->name.substr(point + 1);
    table->kind = extension == "DBF"   ? OpenTable::Records
                  : extension == "ASC" ? OpenTable::Text
                  : extension == "BIN" ? OpenTable::Binary
                                       : OpenTable::Other;
    if (table->kind == OpenTable::Records) {
        unsigned char header[32];
        if (!container_.readImage(e, 0, header, sizeof header)) return nullptr;
        DbfHeader h = parseDbfHeader(header);
        if ((h.signature & 7) != 3 && (h.signature & 7) != 5) return nullptr;
        int64_t dataBytes = h.recordCount * int64_t(h.recordLength);
        if (h.recordLength < 1 || h.headerLength < 33 || h.headerLength + dataBytes > e.imageSize)
            return nullptr;
        std::vector<unsigned char> descriptors(std::size_t(h.fieldCount) * 32);
        if (!container_.readImage(e, 32, descriptors.data(), descriptors.size())) return nullptr;
        int32_t offset = 1;
        for (int32_t i = 0; i < h.fieldCount; ++i) {
            const unsigned char* d = descriptors.data() + std::size_t(i) * 32;
            TableField f;
            f.name = std::string(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), 11));
            f.type = char(d[11]);
            f.length = d[16];
            f.decimals = d[17];
            f.offset = offset;
            offset += f.length;
            if (offset > h.recordLength) return nullptr;  // a field past the record
            table->fields.push_back(f);
        }
        table->recordCount = int32_t(h.recordCount);
        table->recordLength = h.recordLength;
        table->dataStart = e.imageOffset + h.headerLength;
        table->dataEnd = table->dataStart + dataBytes;
    } else {
        table->recordCount = e.recordCount;
        table->recordLength = e.recordLength;
        table->dataStart = e.imageOffset;
        table->dataEnd = e.imageOffset + e.imageSize;
    }
    table->position = table->dataStart;
    return table;
}

void MetaTables::makeValueBuffers(OpenTable& table, int32_t tableOpenMode) {
    if (tableOpenMode == 0 || table.kind == OpenTable::Other) return;
    if (table.kind != OpenTable::Records) {
        // One buffer for a whole record of a text or binary table.
        TableField whole;
        std::string base = table.name.substr(0, table.name.find('.'));
        whole.name = "_" + base.substr(0, 11);
        whole.length = table.recordLength > 0 ? table.recordLength : 0;
        whole.offset = 1;
        table.fields.push_back(whole);
    }
    for (TableField& f : table.fields) {
        const int32_t kind = kindOf(tableOpenMode);
        f.valueHandle = memory_.VRi_AllocMem(kTableLevel, kind, 0, uint32_t(f.length) + 1);
        if (tableOpenMode == 1 && table.kind != OpenTable::Binary && declare_)
            declare_(f.name, f.valueHandle, f.length + 1, nullptr);
    }
}

void MetaTables::checkValueBuffers(OpenTable& table, KeptBuffers& kept, int32_t kind, bool clear) {
    std::vector<uint64_t>& serials = kept.serials;
    kept.checkedAt = 0;
    bool same = !serials.empty() && serials.size() == table.fields.size();
    for (std::size_t i = 0; same && i < table.fields.size(); ++i) {
        const TableField& f = table.fields[i];
        // A block keeps its serial until it is freed or reallocated.
        same = memory_.serialOf(f.valueHandle) == serials[i] && memory_.VRi_MemKind(f.valueHandle) == kind;
    }
    if (same) {
        if (clear) clearValues(kept);
    } else {
        // Buffers of another mode that still live go before new ones are made.
        for (std::size_t i = 0; i < serials.size() && i < table.fields.size(); ++i)
            if (memory_.serialOf(table.fields[i].valueHandle) == serials[i]) memory_.VRi_FreeMem(table.fields[i].valueHandle);
        if (serials.empty() && table.kind != OpenTable::Records) {
            TableField whole;  // as makeValueBuffers gives a text or binary table
            std::string base = table.name.substr(0, table.name.find('.'));
            whole.name = "_" + base.substr(0, 11);
            whole.length = table.recordLength > 0 ? table.recordLength : 0;
            whole.offset = 1;
            table.fields.push_back(whole);
        }
        serials.assign(table.fields.size(), 0);
        kept.declaredAt.assign(table.fields.size(), -1);
        kept.blocks.assign(table.fields.size(), nullptr);
        kept.sizes.assign(table.fields.size(), 0);
        kept.references.assign(table.fields.size(), 0);
        kept.imageSize = 0;
        for (std::size_t i = 0; i < table.fields.size(); ++i) {
            TableField& f = table.fields[i];
            f.valueHandle = memory_.VRi_AllocMem(kKeptLevel, kind, 0, uint32_t(f.length) + 1);
            serials[i] = memory_.serialOf(f.valueHandle);
            kept.blocks[i] = memory_.block(f.valueHandle);
            kept.sizes[i] = uint32_t(f.length) + 1;
            kept.references[i] = int32_t(MemoryTable::reference(f.valueHandle, 0));
            kept.imageSize += kept.sizes[i];
        }
    }
    // Every block is the one kept (all made, or all found), of this kind.
    kept.checkedAt = memory_.keptChanges();
    kept.kind = kind;
}

void MetaTables::declareOneByOne(const OpenTable& table, KeptBuffers& kept) {
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const TableField& f = table.fields[i];
        declare_(f.name, f.valueHandle, f.length + 1, &kept.declaredAt[i]);
    }
}

void MetaTables::copyValues(const KeptBuffers& kept, std::string& image) {
    image.clear();
    for (std::size_t i = 0; i < kept.blocks.size(); ++i)
        image.append(reinterpret_cast<const char*>(kept.blocks[i]), kept.sizes[i]);
}

void MetaTables::fillValues(OpenTable& table, std::string_view record) {
    for (const TableField& f : table.fields) {
        unsigned char* value = memory_.block(f.valueHandle);
        if (value == nullptr) continue;
        const std::string_view text = subStrView(record.data(), record.size(), std::size_t(f.offset - 1),
                                                 std::size_t(f.length));
        const std::size_t room = memory_.blockSize(f.valueHandle);
        if (room == 0) continue;
        const std::size_t n = std::min({text.size(), kMaxValue, room - 1});
        std::memcpy(value, text.data(), n);
        value[n] = '\0';
    }
}

int32_t MetaTables::VRi_Tblreadrec(std::string& out, OpenTable& table, bool keepTrailing) {
    std::string_view record;
    const int32_t read = readRecord(table, keepTrailing, out, record);
    if (record.data() == out.data())
        out.resize(record.size());  // read into out: the record is its start
    else
        out.assign(record);
    return read;
}

int32_t MetaTables::readRecord(OpenTable& table, bool keepTrailing, std::string& room, std::string_view& record) {
    record = std::string_view();
    return guarded(errors_, 479, "VRi_Tblreadrec", [&]() -> int32_t {
        room.clear();
        if (table.recordsRead >= table.recordCount) return 0;
        // The bytes at the table's position: in place when the metafile is
        // held in memory, else read into `room`.
        auto bytesAt = [&](int64_t offset, std::size_t n) -> const char* {
            if (const char* held = container_.heldAt(offset, n)) return held;
            room.resize(n);
            if (container_.readAt(offset, room.data(), n)) return room.data();
            room.clear();
            return nullptr;
        };
        if (table.kind == OpenTable::Records) {
            if (table.position < table.dataStart || table.position + table.recordLength > table.dataEnd)
                return 0;
            // The record without its deletion flag (its first byte).
            const std::size_t n = std::size_t(table.recordLength) - 1;
            const char* bytes = bytesAt(table.position + 1, n);
            if (bytes == nullptr) return 0;
            ++table.recordsRead;
            table.position += table.recordLength;
            record = std::string_view(bytes, n);
            fillValues(table, record);
            return 1;
        }
        if (table.kind == OpenTable::Text) {
            int64_t available = table.dataEnd - table.position;
            if (table.position < table.dataStart || available <= 0) return 0;
            const char* bytes = bytesAt(table.position, std::size_t(std::min<int64_t>(available, kMaxLine)));
            if (bytes == nullptr) return 0;
            const std::string_view chunk(bytes, std::size_t(std::min<int64_t>(available, kMaxLine)));
            std::size_t feed = chunk.find('\n');
            if (feed == std::string_view::npos) {
                room.clear();
                return 0;
            }
            ++table.recordsRead;
            table.position += int64_t(feed) + 1;
            std::string_view line = chunk.substr(0, feed);
            if (!keepTrailing)
                while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r'))
                    line.remove_suffix(1);
            record = line;
            fillValues(table, record);
            return 1;
        }
        return 0;
    });
}

}  // namespace vetra
