/*
 * Answers table lookups, reads elements of binary tables, and steps through the records of one
 * used table. A lookup by name upper-cases the name each time, while a lookup by site reuses a
 * target that holds for one epoch of the lookups and is resolved again after that. The used table
 * is set by use, then read by the two read calls, which share its position. Tables opened here are
 * held by shared pointers until endInterpretation drops them.
 */
#include "LookupBuiltins.h"

#include <cctype>

#include "KeptFieldBlocks.h"
#include "store/TextFields.h"

namespace vetra {

// The result refers to upperName_, so it holds only until the next call. A name of 39 characters
// passes, one of 40 fails with 2071.
const std::string& LookupBuiltins::tableName(std::string_view name) {
    if (name.size() > kMaxTableName) errors_.fail(2071, "internal_call_lookup");
    upperName_.assign(name);
    for (char& c : upperName_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upperName_;
}

int32_t LookupBuiltins::lookup(std::string_view key, std::string_view table, int32_t n,
                               int32_t m, int32_t mode) {
    return guarded(errors_, 477, "internal_call_lookup", [&] {
        return lookups_.VRi_StrLookUp(key, tableName(table), n, m, nullptr, mode, tableOpenMode_);
    });
}

int32_t LookupBuiltins::ilookup(std::string_view key, std::string_view table) {
    return guarded(errors_, 477, "internal_call_lookup", [&] {
        return lookups_.VRi_IdxLookUp(key, tableName(table), 0) > 0 ? 1 : 0;
    });
}

// The target and epoch are written into the site itself, so later calls in the same epoch skip the
// search.
int32_t LookupBuiltins::resolveSite(const LookupSite& site, bool indexName) {
    if (site.name.size() > kMaxTableName) errors_.fail(2071, "internal_call_lookup");
    if (site.epoch != lookups_.epoch()) {
        if (indexName && site.name.size() > TableLookups::kMaxIndexName)
            site.target = lookups_.target(site.name.substr(0, TableLookups::kMaxIndexName));
        else
            site.target = lookups_.target(site.name);
        site.epoch = lookups_.epoch();  // read after: resolving may start a new epoch
    }
    return site.target;
}

int32_t LookupBuiltins::seekingLookUp(std::string_view key, const LookupSite& site, int32_t n, int32_t m,
                                      int32_t mode) {
    // The target is resolved inside the guard, so a name refused by resolveSite is met there too.
    return guarded(errors_, 477, "internal_call_lookup", [&] {
        return lookups_.seekOrReadLookUp(targetOf(site, false), key, n, m, nullptr, mode, tableOpenMode_);
    });
}

// A negative result means no kept answer, and the inline lookup then goes on to seekingLookUp.
int32_t LookupBuiltins::keptLookUpIn(LocalTable& locals, const void* owner, int32_t target, std::string_view key,
                                     int32_t mode) {
    const auto again = [&](KeptBuffers& kept) {
        return declareFieldBlockAgain(locals, owner, kept, kept.declaredAt.data());
    };
    // Edit logic runs in table-open mode 1: that case made with the mode known.
    if (tableOpenMode_ == 1) return lookups_.keptLookUp(target, key, mode, 1, again);
    return lookups_.keptLookUp(target, key, mode, tableOpenMode_, again);
}

int32_t LookupBuiltins::ilookup(std::string_view key, const LookupSite& site) {
    return guarded(errors_, 477, "internal_call_lookup", [&] {
        return lookups_.idxLookUp(targetOf(site, true), key, 0) > 0 ? 1 : 0;
    });
}

int32_t LookupBuiltins::binlookup(const std::string& name, int32_t i, int32_t j) {
    return guarded(errors_, 490, "call_binlookup", [&]() -> int32_t {
        auto table = tables_.VRi_OpenTable(toUpper(name), tableOpenMode_);
        if (!table) errors_.fail(2035, "call_binlookup");
        kept_.push_back(table);
        if (table->kind != OpenTable::Binary) return 0;
        // Positions count from 1. With a recordLength of 10, i = 3 and j = 4 give 2 * 10 + 4 = 24,
        // so k is 23; the sum is made in 64 bits.
        const int64_t index = j == 0 ? int64_t(i) : (int64_t(i) - 1) * table->recordLength + j;
        const int64_t k = index - 1;
        const int32_t width = table->recordCount;
        // Here recordCount is the element's width in bits, negative when signed: -16 gives 2
        // bytes.
        const int32_t bytes = width == 1 ? 1 : (width < 0 ? -width : width) / 8;
        const int64_t offset = width == 1 ? k / 8 : k * bytes;
        // A width of 12 passes as 1 byte and ends in the switch's default, also 0.
        if (bytes != 1 && bytes != 2 && bytes != 4) return 0;
        // k itself is tested because k / 8 rounds towards zero: -1 would give offset 0.
        if (k < 0 || table->dataStart + offset + bytes > table->dataEnd)
            errors_.fail(490, "call_binlookup");
        unsigned char raw[4] = {0, 0, 0, 0};
        if (!tables_.readAt(table->dataStart + offset, raw, std::size_t(bytes)))
            errors_.fail(490, "call_binlookup");
        switch (width) {
        // Bits run from the top of each byte: k = 10 is byte 1, shifted by 5.
        case 1: return (raw[0] >> (7 - k % 8)) & 1;
        case 8: return raw[0];
        case -8: return int8_t(raw[0]);
        case 16: return uint16_t(raw[0] | raw[1] << 8);
        case -16: return int16_t(uint16_t(raw[0] | raw[1] << 8));
        case 32:
        case -32: return int32_t(VRi_ReadLE32(raw));
        default: return 0;
        }
    });
}

int32_t LookupBuiltins::use(const std::string& name) {
    return guarded(errors_, 522, "call_use", [&] {
        used_ = tables_.VRi_OpenTable(toUpper(name), tableOpenMode_);
        return 0;
    });
}

// Needs used_ set; both callers return 0 first when it is not.
int32_t LookupBuiltins::readNext() {
    std::string_view record;
    return tables_.readRecord(*used_, true, record_, record);
}

int32_t LookupBuiltins::read() {
    return guarded(errors_, 523, "call_read", [&]() -> int32_t {
        if (!used_) return 0;
        // With dataStart 100, recordLength 20 and 3 records read, the position becomes 160.
        if (used_->kind == OpenTable::Records)
            used_->position = used_->dataStart + int64_t(used_->recordsRead) * used_->recordLength;
        return readNext();
    });
}

int32_t LookupBuiltins::read(int32_t n) {
    return guarded(errors_, 523, "call_read", [&]() -> int32_t {
        if (!used_) return 0;
        MetaTables::seekRecord(*used_, n);  // any other n leaves the position as it is
        return readNext();
    });
}

void LookupBuiltins::endInterpretation() {
    used_.reset();
    kept_.clear();
}

}  // namespace vetra
