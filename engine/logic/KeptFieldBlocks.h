// The fields of a kept table (its value buffers) declared again as the one
// block of entries their edit's last run made: the common case of a table
// opened again, done with no search, no name compare and no allocation.
// Shared by the metafile's declaration hook and the compiled lookup, which
// makes it in place when the hook would declare into its own locals.
#pragma once

#include <cstdint>

#include "LocalTable.h"
#include "store/MetaTables.h"

namespace vetra {

// The fields' entries made again in `owner`'s frame; false, changing at most
// the frame (as useFrame would), when they are not that block. Never fails.
inline bool declareFieldBlockAgain(LocalTable& locals, const void* owner, const KeptBuffers& kept,
                                   int32_t* declaredAt) noexcept {
    const std::size_t n = kept.sizes.size();
    if (n == 0) return false;
    const std::size_t start = locals.count();
    // A kept table's buffers are its own: the first one's serial names the
    // table's fields (their names never change) while it lives.
    VariableEntry* entry = locals.pushBlockAgain(owner, kept.serials[0], n);
    if (entry == nullptr) return false;
    const uint32_t* size = kept.sizes.data();  // each field's length and its end
    const int32_t* value = kept.references.data();
    // Most tables are a code and its label.
#pragma GCC unroll 2
    for (std::size_t i = 0; i < n; ++i) {
        entry[i].size = int32_t(size[i]);
        entry[i].type = vartype::kCharArray;
        entry[i].value = value[i];
        declaredAt[i] = int32_t(start + i);
    }
    return true;
}

}  // namespace vetra
