// Application variables: named texts kept across edit runs. Each variable is
// one memory handle of level 100 and kind 9 holding "NAME\0value\0"; names
// are trimmed and upper-cased, an array element is named "BASE[i]".
#pragma once

#include <cstdint>
#include <string>

#include "EngineErrors.h"
#include "MemoryTable.h"

namespace vetra {

class AppVariables {
public:
    static constexpr uint32_t kLevel = 100;
    static constexpr int32_t kKind = 9;
    static constexpr std::size_t kMaxName = 79;
    static constexpr std::size_t kMaxValue = 87;
    static constexpr std::size_t kValueBuffer = kMaxValue + 1;

    AppVariables(EngineErrors& errors, MemoryTable& memory) : errors_(errors), memory_(memory) {}

    int32_t VRi_SetVar(const char* name, const char* value);
    int32_t VRi_SetVarIndex(const char* name, const char* value, int32_t index);
    // value receives at most kValueBuffer bytes (the value and its NUL).
    int32_t VRi_GetVar(const char* name, char* value);
    int32_t VRi_GetVarIndex(const char* name, int32_t index, char* value);
    int32_t VRi_GetVarSize(const char* name, int32_t* size);

    // The normalised key of a name: trimmed, "BASE[i]" for an element, upper case.
    static std::string normalise(const std::string& name);
    static std::string indexedName(const char* name, int32_t index);

    // Text-returning form for the engine's own readers: found or not.
    bool get(const std::string& name, std::string& value);

private:
    std::string nameOf(uint32_t handle) const;
    std::string valueOf(uint32_t handle) const;

    EngineErrors& errors_;
    MemoryTable& memory_;
};

}  // namespace vetra
