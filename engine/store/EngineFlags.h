// The engine's flags: 1002 signed 32-bit counters numbered 0 to 1001 that
// edits and the caller set, count, sum and clear. Reading covers 1 to 1000,
// setting and counting up 1 to 1001, clearing 0 to 1001.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "EngineErrors.h"

namespace vetra {

class EngineFlags {
public:
    static constexpr int32_t kCount = 1002;
    // What reading a flag outside 1..1000 gives.
    static constexpr int32_t kMarker = std::numeric_limits<int32_t>::min();

    explicit EngineFlags(EngineErrors& errors) : errors_(errors) {}

    // The engine's own operations (the edit language's built-ins use these):
    // 0, or -1 for a number outside 1..1001, which changes nothing.
    int32_t VRi_PutFlag(int32_t n, int32_t value);
    // Inline: every failing edit counts its message's flag.
    int32_t VRi_IncrementFlag(int32_t n) {
        if (!settable(n)) return -1;
        flags_[std::size_t(n)] = int32_t(uint32_t(flags_[std::size_t(n)]) + 1u);
        return 0;
    }
    // Flag n for 1..1000, kMarker for any other number.
    int32_t VRi_GetFlag(int32_t n) const;
    void VRi_intClearAllFlags() { flags_.fill(0); }
    int32_t VRi_intCountFlags() const;
    int32_t VRi_intSumFlags() const;

    // The exported forms: result codes 320 and 322 for numbers out of range.
    int32_t VRi_SetFlag(int32_t n, int32_t value);
    int32_t VRi_CheckFlag(int32_t* value, int32_t n);
    int32_t VRi_ClearAllFlags();
    int32_t VRi_CountFlags(int32_t* count);
    int32_t VRi_SumFlags(int32_t* sum);

private:
    static bool settable(int32_t n) { return n >= 1 && n <= 1001; }
    static bool readable(int32_t n) { return n >= 1 && n <= 1000; }

    EngineErrors& errors_;
    std::array<int32_t, kCount> flags_{};
};

}  // namespace vetra
