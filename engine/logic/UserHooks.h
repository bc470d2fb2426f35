// The ten hook slots that usr1 to usr10 call (usr1 slot 0, usr2 to usr9
// slots 1 to 8, usr10 slot 9). A hook takes five 32-bit arguments, a text
// argument arriving as the reference of an engine-owned copy, and answers a
// 32-bit result. The engine fills two slots of its own when the metafile is
// opened; nothing else fills them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace vetra {

class UserHooks {
public:
    static constexpr int kSlots = 10;
    static constexpr int kArguments = 5;
    using Arguments = std::array<int32_t, kArguments>;
    using Hook = std::function<int32_t(const Arguments&)>;

    // Puts a hook into a slot that is still empty.
    void fillEmpty(int slot, Hook hook) {
        if (valid(slot) && !slots_[std::size_t(slot)]) slots_[std::size_t(slot)] = std::move(hook);
    }
    // The slot's hook; an empty function when the slot holds none.
    const Hook& at(int slot) const {
        static const Hook none;
        return valid(slot) ? slots_[std::size_t(slot)] : none;
    }

private:
    static bool valid(int slot) { return slot >= 0 && slot < kSlots; }
    std::array<Hook, kSlots> slots_;
};

}  // namespace vetra
