/*
 * Stores value texts into record fields according to each field's two-part type code: the first
 * character picks the storage kind, the second the date form. An update by handle is checked
 * first, then passes to the write routine as plain text or as a date in a named form. For date
 * fields the write goes through one common shape, eight characters YYYYMMDD, from which the stored
 * form is cut. Each entry point runs its work inside guarded, with its own number and name.
 */
#include "FieldWriter.h"

#include <cstdio>
#include <cstring>

#include "TextFields.h"
#include "logic/DateBuiltins.h"

namespace vetra {

std::optional<std::string> FieldWriter::VRi_generalizeDate(int32_t field,
                                                           const std::string& formText,
                                                           const std::string& valueText) {
    return guarded(errors_, 494, "VRi_generalizeDate", [&]() -> std::optional<std::string> {
        // A negative handle means there is no field: the date comes from valueText, read by
        // formText. Otherwise both texts are ignored and the stored bytes are read by the row's
        // own date form.
        if (field < 0) return generalizeTextDate(formText, valueText);
        const unsigned char* bytes = layouts_.fieldAddress(field);
        if (bytes == nullptr) return std::nullopt;
        const LayoutField& row = layouts_.rows()[std::size_t(field)];
        // Stored bytes carry no dependable terminator, so the view is bounded by the row's length.
        return generalizeFieldDate(row.typeCode[1],
                                   std::string_view(reinterpret_cast<const char*>(bytes),
                                                    std::size_t(row.length)));
    });
}

void FieldWriter::VRi_writefield(int32_t field, const std::string& value, int32_t mode,
                                 const std::string& formText) {
    guarded(errors_, 493, "VRi_writefield", [&] {
        // Noted before the address is looked up, so a write to an unbound field counts as a change
        // too.
        layouts_.noteRecordChange();
        unsigned char* out = layouts_.fieldAddress(field);
        if (out == nullptr) return;
        const LayoutField& row = layouts_.rows()[std::size_t(field)];
        const std::size_t length = std::size_t(row.length);
        // Writes that the stored form makes longer than the field are cut to it.
        auto put = [&](const std::string& bytes) {
            std::memcpy(out, bytes.data(), bytes.size() < length ? bytes.size() : length);
        };
        // A field shorter than four bytes takes just the first bytes of the little-endian word, so
        // 65537 in a two-byte field is stored as 1.
        auto putInteger = [&](int32_t number) {
            unsigned char word[4];
            writeLE32(word, number);
            std::memcpy(out, word, length < 4 ? length : 4);
        };
        switch (row.typeCode[0]) {
        case 'C':
            if (length > 0) out[0] = value.empty() ? 0 : static_cast<unsigned char>(value[0]);
            break;
        case 'I':
        case 'L': putInteger(VRi_NumberOf(value.c_str())); break;
        case 'S':
            // The blanks come first because put copies no more than the value holds; without them
            // the tail of a longer old value would remain.
            std::memset(out, ' ', length);
            put(value);
            break;
        case 'Z':
            // Zero bytes fill the field only: the byte after it is the next
            // field's first column (or the record's end) and stays as it is.
            std::memset(out, 0, length);
            put(value);
            break;
        case 'R':
        case 'T': {
            std::string text = value;
            VRi_TrimRight(text);
            text = trimLeft(text).substr(0, 81);
            // Right-aligns the trimmed text: "42" in a five-byte field gets three leading blanks.
            // Text too long for the field keeps its leading characters.
            std::string aligned = text.size() >= length ? text.substr(0, length)
                                                        : std::string(length - text.size(), ' ') + text;
            // No terminator after a T field: that byte belongs to the next field.
            put(aligned);
            break;
        }
        case 'D': {
            std::string date;
            if (mode == kPlain) {
                date = value.substr(0, 8);
                date.resize(8, ' ');
            } else {
                // Any mode but the two negative constants is taken as a source field's handle, and
                // value is then unused. Mode matters to D fields alone.
                std::optional<std::string> general =
                    mode == kDateForm ? VRi_generalizeDate(-1, formText, value)
                                      : VRi_generalizeDate(mode, std::string(), std::string());
                if (general) date = *general;
            }
            // A date that could not be generalised is still empty here and becomes eight blanks.
            // The cuts below rely on the full length, as substr throws when its start lies past
            // the end.
            date.resize(8, ' ');
            const std::string yyyy = date.substr(0, 4), yy = date.substr(2, 2),
                              mm = date.substr(4, 2), dd = date.substr(6, 2);
            // For 20240315, form 3 stores 240315, form 5 03/15/24, form 9 032024 and form A 0324.
            // An unknown form leaves the field's bytes as they were.
            switch (row.typeCode[1]) {
            case '1': put(date); break;
            case '2': putInteger(VRi_NumberOf(date.c_str())); break;
            case '3': put(yy + mm + dd); break;
            case '4': putInteger(VRi_NumberOf(date.substr(2).c_str())); break;
            case '5': put(mm + "/" + dd + "/" + yy); break;
            case '6': put(mm + "/" + dd + "/" + yyyy); break;
            case '7': put(mm + dd + yy); break;
            case '8': put(mm + dd + yyyy); break;
            case '9': put(mm + yyyy); break;
            case 'A': put(mm + yy); break;
            default: break;
            }
            break;
        }
        default: break;
        }
    });
}

int32_t FieldWriter::VRi_UpdateField(int32_t field, const char* value, const char* format) {
    return guarded(errors_, 452, "VRi_UpdateField", [&]() -> int32_t {
        // The handle is tested first because the next test indexes the rows with it.
        if (!layouts_.validHandle(field) || !layouts_.rows()[std::size_t(field)].inUse() ||
            layouts_.fieldAddress(field) == nullptr)
            return -1;
        // Two characters decide, so a longer format beginning with D1 counts as D1. A null or
        // unlisted format makes the value plain text, which a date field takes as YYYYMMDD.
        std::string form = format != nullptr ? std::string(format).substr(0, 2) : std::string();
        static const char* const kForms[] = {"D1", "D2", "D3", "D4", "D5",
                                             "D6", "D7", "D8", "D9", "DA"};
        bool dated = false;
        for (const char* f : kForms)
            if (form == f) dated = true;
        std::string text = value != nullptr ? value : "";
        if (dated)
            VRi_writefield(field, text, kDateForm, form);
        else
            VRi_writefield(field, text, kPlain);
        return 0;
    });
}

}  // namespace vetra
