// The field writer: turns a value text into a field's stored bytes by the
// field's type code and date form, and the normalisation of a date held in
// any stored date form into YYYYMMDD text. Writes never leave the field:
// Z and T fields get no terminating byte after them, since that byte is the
// next field's first column.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "EngineErrors.h"
#include "RecordLayouts.h"

namespace vetra {

class FieldWriter {
public:
    static constexpr int32_t kPlain = -1;     // the value is text (a date as YYYYMMDD)
    static constexpr int32_t kDateForm = -2;  // the value is a date in the given form

    FieldWriter(EngineErrors& errors, RecordLayouts& layouts) : errors_(errors), layouts_(layouts) {}

    // VRi_generalizeDate: the date of a field row (field >= 0) or of a value
    // given in a form text, as eight characters YYYYMMDD (or eight blanks, or
    // empty); nothing for an unknown form.
    std::optional<std::string> VRi_generalizeDate(int32_t field, const std::string& formText,
                                                  const std::string& value);
    // mode kPlain, kDateForm (formText names the form) or a source field
    // handle whose stored date is copied (copy mode).
    void VRi_writefield(int32_t field, const std::string& value, int32_t mode,
                        const std::string& formText = std::string());
    // 0; -1 for a handle outside the field table, a free row or an unbound field.
    int32_t VRi_UpdateField(int32_t field, const char* value, const char* format);

private:
    EngineErrors& errors_;
    RecordLayouts& layouts_;
};

}  // namespace vetra
