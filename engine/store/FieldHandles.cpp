/*
 * Resolves names and local numbers to field handles, which are row indexes in the field table, and
 * reads or changes rows through them. Searches go layout by layout, then through the rows of each.
 * The option calls rewrite flag bits in the rows and then run the refresher, so that the loaded
 * edits' skip marks follow. The write flag is an application variable indexed by layout number.
 */
#include "FieldHandles.h"

#include <cctype>
#include <string>

#include "TextFields.h"

namespace vetra {

namespace {

const char* const kWriteFlag = "_BUFDIRTY";

char kindLetter(const char* kind) {
    return kind != nullptr ? char(std::toupper(static_cast<unsigned char>(kind[0]))) : '\0';
}

const std::string* nameOfKind(const LayoutField& field, char kind) {
    switch (kind) {
    case 'S': return &field.sName;
    case 'L': return &field.lName;
    case 'T': return &field.tName;
    default: return nullptr;
    }
}

// Either bit is enough here, whereas isAlternate in FieldText.cpp wants both.
bool countsAsAlternate(unsigned char flags) { return (flags & 0x41) != 0; }

// Bit 8 of the word drives flag 0x02 and bit 4 drives 0x04. The clearing masks also drop 0x80, so
// it survives only when both bits are given: flags 0x81 with word 8 become 0x83, then 0x03.
void applyOptions(LayoutField& field, int32_t word) {
    if (word != 0) {
        if (word & 8)
            field.flags |= 0x02;
        else
            field.flags &= 0x7D;
        if (word & 4)
            field.flags |= 0x04;
        else
            field.flags &= 0x7B;
    } else {
        field.flags &= 0x79;
    }
}

}  // namespace

template <class Match>
int32_t FieldHandles::search(const char* layoutName, bool emptyMeansAll, Match match) {
    // A null name searches every numbered layout. An empty one does so only with emptyMeansAll;
    // otherwise it must equal a layout's name.
    bool named = layoutName != nullptr && !(emptyMeansAll && layoutName[0] == '\0');
    int32_t remembered = -1;
    const auto& rows = layouts_.rows();
    for (const LayoutEntry& entry : layouts_.layouts()) {
        if (entry.number == -1) continue;
        if (named && entry.name != layoutName) continue;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const LayoutField& field = rows[i];
            if (!field.inUse() || field.layoutNumber != entry.number || !match(field)) continue;
            // Within a named layout the first match wins, alternate or not. Without a name,
            // alternates are passed over, and the last one seen is the answer only if nothing else
            // matches.
            if (named || !countsAsAlternate(field.flags)) return int32_t(i);
            remembered = int32_t(i);
        }
    }
    return remembered;
}

int32_t FieldHandles::VRi_FieldHandle(const char* name, const char* kind, const char* layoutName) {
    return guarded(errors_, 920, "VRi_FieldHandle", [&] {
        char letter = kindLetter(kind);
        std::string wanted = name != nullptr ? name : "";
        return search(layoutName, true, [&](const LayoutField& field) {
            // A kind other than S, L or T, in either case, yields no name, so the search ends with
            // -1.
            const std::string* n = nameOfKind(field, letter);
            return n != nullptr && *n == wanted;
        });
    });
}

int32_t FieldHandles::VRi_FieldHandleByLocal(int32_t local, const char* layoutName) {
    return guarded(errors_, 921, "VRi_FieldHandleByLocal", [&] {
        return search(layoutName, false,
                      [&](const LayoutField& field) { return field.localNumber == local; });
    });
}

int32_t FieldHandles::VRi_FieldName(int32_t field, const char* kind, char* name) {
    return guarded(errors_, 922, "VRi_FieldName", [&]() -> int32_t {
        if (!layouts_.validHandle(field)) return -1;
        const LayoutField& row = layouts_.rows()[std::size_t(field)];
        if (!row.inUse()) return -1;
        for (const LayoutEntry& entry : layouts_.layouts()) {
            if (entry.number == -1 || entry.number != row.layoutNumber) continue;
            // An unknown kind leaves the caller's buffer untouched, yet the call still answers 0.
            if (const std::string* n = nameOfKind(row, kindLetter(kind))) copyToBuffer(name, 26, *n);
            return 0;
        }
        return -1;
    });
}

int32_t FieldHandles::VRi_LocalNumFromHnd(int32_t field) {
    return guarded(errors_, 439, "VRi_LocalNumFromHnd", [&]() -> int32_t {
        if (!layouts_.validHandle(field)) return -1;
        const LayoutField& row = layouts_.rows()[std::size_t(field)];
        return row.inUse() ? row.localNumber : -1;
    });
}

int32_t FieldHandles::VRi_FieldOptions(int32_t field, const int32_t* options) {
    return guarded(errors_, 608, "VRi_FieldOptions", [&]() -> int32_t {
        int32_t result = 606;
        if (layouts_.validHandle(field)) {
            // Null options act as 0 and clear both option bits.
            applyOptions(layouts_.rows()[std::size_t(field)], options != nullptr ? *options : 0);
            result = 0;
        }
        // Runs for a bad handle too, and comes after the row has changed because the marks are
        // worked out from the fields' options.
        VRi_RefreshSkipMarks();
        return result;
    });
}

int32_t FieldHandles::VRi_RecordLayoutOptions(const char* layoutName, const int32_t* options) {
    return guarded(errors_, 609, "VRi_RecordLayoutOptions", [&]() -> int32_t {
        const LayoutEntry* entry = nullptr;
        for (const LayoutEntry& e : layouts_.layouts())
            if (e.number != -1 && layoutName != nullptr && e.name == layoutName) {
                entry = &e;
                break;
            }
        // 605 means no such layout, 606 a layout without rows in use, and 0 that at least one row
        // took the options.
        int32_t result = 605;
        if (entry != nullptr) {
            result = 606;
            for (LayoutField& field : layouts_.rows()) {
                if (!field.inUse() || field.layoutNumber != entry->number) continue;
                applyOptions(field, options != nullptr ? *options : 0);
                result = 0;
            }
        }
        VRi_RefreshSkipMarks();
        return result;
    });
}

int32_t FieldHandles::VRi_RecWritten(const char* layoutName, int32_t* written) {
    return guarded(errors_, 441, "VRi_RecWritten", [&]() -> int32_t {
        int32_t n = layouts_.VRi_LayoutNumberByName(layoutName != nullptr ? layoutName : "");
        char value[AppVariables::kValueBuffer];
        int32_t result = variables_.VRi_GetVarIndex(kWriteFlag, n, value);
        // The buffer is looked at only after a successful lookup; a failed one reports 0 here and
        // passes its code on as the result.
        if (written != nullptr) *written = (result == 0 && std::string(value) == "Y") ? 1 : 0;
        return result;
    });
}

// Clears exactly the flag that VRi_RecWritten reads for this name, also for
// an unknown name (index 0), so that no other layout's flag goes with it.
int32_t FieldHandles::VRi_RecWriteClear(const char* layoutName) {
    return guarded(errors_, 440, "VRi_RecWriteClear", [&]() -> int32_t {
        int32_t n = layouts_.VRi_LayoutNumberByName(layoutName != nullptr ? layoutName : "");
        // An empty value is not "Y", so VRi_RecWritten then reports 0.
        return variables_.VRi_SetVarIndex(kWriteFlag, "", n);
    });
}

void FieldHandles::VRi_RefreshSkipMarks() {
    // Calling an empty std::function throws, which would make the option calls fail when no
    // refresher is set.
    if (refresh_) refresh_();
}

}  // namespace vetra
