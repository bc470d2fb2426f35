/*
 * Keeps named texts as blocks of a memory table, one block per variable, without an index of its
 * own: a lookup walks the handles from 1 and compares the name at the front of each block of the
 * variables' level. Names are normalised both when stored and when looked up, so the two sides
 * must keep using the same function. The indexed forms build an element name and go through the
 * plain ones.
 */
#include "AppVariables.h"

#include <cstring>

#include "TextFields.h"

namespace vetra {

namespace {

std::string trimmedBase(std::string base) {
    VRi_TrimRight(base);
    return trimLeft(base);
}

}  // namespace

// The index is rewritten from its number and whatever follows it is dropped, so "tot [3]" becomes
// "TOT[3]". A name without a bracket is only trimmed and upper-cased.
std::string AppVariables::normalise(const std::string& name) {
    std::string key;
    std::size_t bracket = name.find('[');
    if (bracket != std::string::npos) {
        int32_t index = VRi_NumberOf(name.c_str() + bracket + 1);
        key = trimmedBase(name.substr(0, bracket)) + "[" + std::to_string(index) + "]";
    } else {
        key = trimmedBase(name);
    }
    return toUpper(key);
}

std::string AppVariables::indexedName(const char* name, int32_t index) {
    std::string base = name != nullptr ? name : "";
    // 75 characters, two brackets and an index of two digits make 79, the longest name stored.
    if (base.size() > 75) base.resize(75);
    return base + "[" + std::to_string(index) + "]";
}

std::string AppVariables::nameOf(uint32_t handle) const {
    const unsigned char* block = memory_.block(handle);
    std::size_t size = memory_.blockSize(handle);
    return std::string(reinterpret_cast<const char*>(block), strnlen(reinterpret_cast<const char*>(block), size));
}

std::string AppVariables::valueOf(uint32_t handle) const {
    const char* block = reinterpret_cast<const char*>(memory_.block(handle));
    std::size_t size = memory_.blockSize(handle);
    std::size_t nameLength = strnlen(block, size);
    // With nothing behind the name's NUL there is no value; the test also keeps the subtraction
    // below from wrapping around.
    if (nameLength + 1 >= size) return std::string();
    return std::string(block + nameLength + 1, strnlen(block + nameLength + 1, size - nameLength - 1));
}

// Replaces by freeing the old block and allocating a new one, so a variable's handle can change
// with each set. An empty value, or one of blanks that trim away, deletes instead.
int32_t AppVariables::VRi_SetVar(const char* name, const char* value) {
    return guarded(errors_, 449, "VRi_SetVar", [&]() -> int32_t {
        std::string key = normalise(name != nullptr ? name : "");
        if (key.size() > kMaxName) key.resize(kMaxName);
        std::string text = value != nullptr ? value : "";
        VRi_TrimRight(text);
        if (text.size() > kMaxValue) text.resize(kMaxValue);
        for (uint32_t h = 1; h < memory_.capacity(); ++h) {
            // The table also holds blocks of other levels, whose bytes need not start with a name.
            if (memory_.levelOf(h) != kLevel) continue;
            std::string stored = nameOf(h);
            // With an empty value a base name also matches an element; the bracket in the
            // comparison keeps A from matching AB[1]. The first match in handle order ends the
            // walk.
            bool match = stored == key ||
                         (text.empty() && stored.compare(0, key.size() + 1, key + "[") == 0);
            if (match) {
                memory_.VRi_FreeMem(h);
                break;
            }
        }
        if (text.empty()) return 0;
        // The 2 covers both NULs: A[2] with the value xy takes 4 + 2 + 2 = 8 bytes.
        uint32_t h = memory_.VRi_AllocMem(kLevel, kKind, 0, uint32_t(key.size() + text.size() + 2));
        unsigned char* block = memory_.VRi_LockMem(h);
        std::memcpy(block, key.c_str(), key.size() + 1);
        std::memcpy(block + key.size() + 1, text.c_str(), text.size() + 1);
        return 0;
    });
}

int32_t AppVariables::VRi_SetVarIndex(const char* name, const char* value, int32_t index) {
    return guarded(errors_, 450, "VRi_SetVarIndex", [&] {
        return VRi_SetVar(indexedName(name, index).c_str(), value);
    });
}

bool AppVariables::get(const std::string& name, std::string& value) {
    std::string key = normalise(name);
    for (uint32_t h = 1; h < memory_.capacity(); ++h) {
        if (memory_.levelOf(h) == kLevel && nameOf(h) == key) {
            value = valueOf(h);
            return true;
        }
    }
    value.clear();
    return false;
}

// The caller's buffer must have room for kValueBuffer bytes. It is written in either case, and
// 1001 tells an unset variable from a found one.
int32_t AppVariables::VRi_GetVar(const char* name, char* value) {
    return guarded(errors_, 433, "VRi_GetVar", [&]() -> int32_t {
        std::string text;
        bool found = get(name != nullptr ? name : "", text);
        copyToBuffer(value, kValueBuffer, text);
        return found ? 0 : 1001;
    });
}

int32_t AppVariables::VRi_GetVarIndex(const char* name, int32_t index, char* value) {
    return guarded(errors_, 1002, "VRi_GetVarIndex", [&] {
        return VRi_GetVar(indexedName(name, index).c_str(), value);
    });
}

// An index in the name is ignored: for "a[3]" the walk looks for names starting with "A[". With
// A[2] and A[7] stored the size is 7 and the result 0; with no element the size is 0 and the
// result 1003.
int32_t AppVariables::VRi_GetVarSize(const char* name, int32_t* size) {
    return guarded(errors_, 434, "VRi_GetVarSize", [&]() -> int32_t {
        std::string base = name != nullptr ? name : "";
        std::size_t bracket = base.find('[');
        if (bracket != std::string::npos) base.resize(bracket);
        base = toUpper(trimmedBase(base)) + "[";
        int32_t highest = 0;
        int32_t result = 1003;
        for (uint32_t h = 1; h < memory_.capacity(); ++h) {
            if (memory_.levelOf(h) != kLevel) continue;
            std::string stored = nameOf(h);
            if (stored.compare(0, base.size(), base) != 0) continue;
            // The number starts right after the bracket, which is the last character of the base.
            int32_t index = VRi_NumberOf(stored.c_str() + base.size());
            if (index > highest) highest = index;
            result = 0;
        }
        if (size != nullptr) *size = highest;
        return result;
    });
}

}  // namespace vetra
