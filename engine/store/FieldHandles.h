// Field handles for the outside world: finding a field by name or local
// number, its names and local number, the two field options that steer edit
// runs, and the write flag that tells that edit logic wrote into a record.
#pragma once

#include <cstdint>
#include <functional>

#include "AppVariables.h"
#include "EngineErrors.h"
#include "RecordLayouts.h"

namespace vetra {

class FieldHandles {
public:
    FieldHandles(EngineErrors& errors, RecordLayouts& layouts, AppVariables& variables)
        : errors_(errors), layouts_(layouts), variables_(variables) {}

    // Rebuilds the skip marks of the loaded edits after an option change.
    void setSkipMarkRefresher(std::function<void()> refresh) { refresh_ = std::move(refresh); }

    int32_t VRi_FieldHandle(const char* name, const char* kind, const char* layoutName);
    int32_t VRi_FieldHandleByLocal(int32_t local, const char* layoutName);
    int32_t VRi_FieldName(int32_t field, const char* kind, char* name);
    int32_t VRi_LocalNumFromHnd(int32_t field);
    int32_t VRi_FieldOptions(int32_t field, const int32_t* options);
    int32_t VRi_RecordLayoutOptions(const char* layoutName, const int32_t* options);
    int32_t VRi_RecWritten(const char* layoutName, int32_t* written);
    int32_t VRi_RecWriteClear(const char* layoutName);
    void VRi_RefreshSkipMarks();

private:
    template <class Match>
    int32_t search(const char* layoutName, bool emptyMeansAll, Match match);

    EngineErrors& errors_;
    RecordLayouts& layouts_;
    AppVariables& variables_;
    std::function<void()> refresh_;
};

}  // namespace vetra
