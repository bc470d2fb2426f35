/*
 * Guards the flag array by number range and runs the exported calls under guarded, so an escaping
 * exception records the call's own code when none is recorded yet. A number out of range is only
 * answered as a result code; the last engine error stays as it was.
 */
#include "EngineFlags.h"

namespace vetra {

int32_t EngineFlags::VRi_PutFlag(int32_t n, int32_t value) {
    if (!settable(n)) return -1;
    flags_[std::size_t(n)] = value;
    return 0;
}

int32_t EngineFlags::VRi_GetFlag(int32_t n) const {
    return readable(n) ? flags_[std::size_t(n)] : kMarker;
}

int32_t EngineFlags::VRi_intCountFlags() const {
    int32_t count = 0;
    // Flag 1001 can be set but stays out of this count and of the sum.
    for (int32_t n = 1; n <= 1000; ++n)
        if (flags_[std::size_t(n)] != 0) ++count;
    return count;
}

int32_t EngineFlags::VRi_intSumFlags() const {
    uint32_t sum = 0;  // wraps as 32-bit arithmetic does
    for (int32_t n = 1; n <= 1000; ++n) sum += uint32_t(flags_[std::size_t(n)]);
    // Flags holding 2147483647 and 1 sum to -2147483648.
    return int32_t(sum);
}

int32_t EngineFlags::VRi_SetFlag(int32_t n, int32_t value) {
    return guarded(errors_, 446, "VRi_SetFlag", [&]() -> int32_t {
        return VRi_PutFlag(n, value) == 0 ? 0 : 322;
    });
}

int32_t EngineFlags::VRi_CheckFlag(int32_t* value, int32_t n) {
    return guarded(errors_, 54, "VRi_CheckFlag", [&]() -> int32_t {
        // An unreadable number still writes kMarker to the caller's variable, along with result
        // 320.
        if (value != nullptr) *value = VRi_GetFlag(n);
        return readable(n) ? 0 : 320;
    });
}

int32_t EngineFlags::VRi_ClearAllFlags() {
    return guarded(errors_, 900, "VRi_intClearAllFlags", [&]() -> int32_t {
        VRi_intClearAllFlags();
        return 0;
    });
}

int32_t EngineFlags::VRi_CountFlags(int32_t* count) {
    return guarded(errors_, 451, "VRi_CountFlags", [&]() -> int32_t {
        if (count != nullptr) *count = VRi_intCountFlags();
        return 0;
    });
}

int32_t EngineFlags::VRi_SumFlags(int32_t* sum) {
    return guarded(errors_, 451, "VRi_SumFlags", [&]() -> int32_t {
        if (sum != nullptr) *sum = VRi_intSumFlags();
        return 0;
    });
}

}  // namespace vetra
