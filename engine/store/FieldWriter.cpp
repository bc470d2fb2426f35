#include "FieldWriter.h"

#include <cstdio>
#include <cstring>

#include "TextFields.h"

namespace vetra {

namespace {

constexpr std::size_t kValueCopy = 28;

bool isFormCharacter(char c) { return (c >= '0' && c <= '9') || c == 'A' || c == 'a'; }

// Characters p..q (1-based) of value, padded with blanks.
std::string span(const std::string& value, std::size_t p, std::size_t q) {
    std::string out;
    for (std::size_t i = p; i <= q; ++i) out.push_back(i <= value.size() ? value[i - 1] : ' ');
    return out;
}

int32_t littleEndianOf(const std::string& value) {
    unsigned char word[4] = {0, 0, 0, 0};
    std::memcpy(word, value.data(), value.size() < 4 ? value.size() : 4);
    return int32_t(VRi_ReadLE32(word));
}

std::string cut8(const char* text) { return std::string(text).substr(0, 8); }

}  // namespace

std::optional<std::string> FieldWriter::VRi_generalizeDate(int32_t field,
                                                           const std::string& formText,
                                                           const std::string& valueText) {
    return guarded(errors_, 494, "VRi_generalizeDate", [&]() -> std::optional<std::string> {
        std::string value;
        char form = '1';
        if (field >= 0) {
            if (!layouts_.validHandle(field)) return std::nullopt;
            const LayoutField& row = layouts_.rows()[std::size_t(field)];
            const unsigned char* bytes = layouts_.fieldAddress(field);
            if (bytes == nullptr) return std::nullopt;
            int32_t n = row.length < 11 ? row.length : 11;
            value.assign(reinterpret_cast<const char*>(bytes), std::size_t(n));
            form = row.typeCode[1];
            bool blank = true;
            for (int32_t i = 0; i < row.length; ++i)
                if (bytes[i] != ' ') blank = false;
            if (blank) return std::string(8, ' ');
        } else {
            if (formText.size() == 2 && (formText[0] == 'D' || formText[0] == 'd') &&
                isFormCharacter(formText[1]))
                form = formText[1] == 'a' ? 'A' : formText[1];
            value = valueText.substr(0, kValueCopy);
            VRi_TrimRight(value);
            if (value.empty()) return std::string();
            if (value.size() < 11) value.resize(11, ' ');
        }
        char text[32];
        std::string result;
        switch (form) {
        case '1': result = span(value, 1, 8); break;
        case '2':
            std::snprintf(text, sizeof text, "%8ld", long(littleEndianOf(value)));
            result = cut8(text);
            break;
        case '3': result = "19" + span(value, 1, 6); break;
        case '4':
            std::snprintf(text, sizeof text, "19%06ld", long(littleEndianOf(value)));
            result = cut8(text);
            break;
        case '5': result = "19" + span(value, 7, 8) + span(value, 1, 2) + span(value, 4, 5); break;
        case '6': result = span(value, 7, 10) + span(value, 1, 2) + span(value, 4, 5); break;
        case '7': result = "19" + span(value, 5, 6) + span(value, 1, 2) + span(value, 3, 4); break;
        case '8': result = span(value, 5, 8) + span(value, 1, 2) + span(value, 3, 4); break;
        case '9':
            result = span(value, 3, 6) + span(value, 1, 2) + "99";
            if (result == "00000099") result = "00000000";
            if (result == "      99") result = std::string(8, ' ');
            break;
        case 'A':
            result = "19" + span(value, 3, 4) + span(value, 1, 2) + "99";
            if (result == "19000099") result = "00000000";
            if (result == "19    99") result = std::string(8, ' ');
            break;
        default: return std::nullopt;
        }
        return result;
    });
}

void FieldWriter::VRi_writefield(int32_t field, const std::string& value, int32_t mode,
                                 const std::string& formText) {
    guarded(errors_, 493, "VRi_writefield", [&] {
        unsigned char* out = layouts_.fieldAddress(field);
        if (out == nullptr) return;
        const LayoutField& row = layouts_.rows()[std::size_t(field)];
        const std::size_t length = std::size_t(row.length);
        // Writes that the stored form makes longer than the field are cut to it.
        auto put = [&](const std::string& bytes) {
            std::memcpy(out, bytes.data(), bytes.size() < length ? bytes.size() : length);
        };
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
            std::memset(out, ' ', length);
            put(value);
            break;
        case 'Z':
            std::memset(out, 0, length + 1);
            put(value);
            break;
        case 'R':
        case 'T': {
            std::string text = value;
            VRi_TrimRight(text);
            text = trimLeft(text).substr(0, 81);
            std::string aligned = text.size() >= length ? text.substr(0, length)
                                                        : std::string(length - text.size(), ' ') + text;
            put(aligned);
            if (row.typeCode[0] == 'T') out[length] = 0;
            break;
        }
        case 'D': {
            std::string date;
            if (mode == kPlain) {
                date = value.substr(0, 8);
                date.resize(8, ' ');
            } else {
                std::optional<std::string> general =
                    mode == kDateForm ? VRi_generalizeDate(-1, formText, value)
                                      : VRi_generalizeDate(mode, std::string(), std::string());
                if (general) date = *general;
            }
            date.resize(8, ' ');
            const std::string yyyy = date.substr(0, 4), yy = date.substr(2, 2),
                              mm = date.substr(4, 2), dd = date.substr(6, 2);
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
        if (!layouts_.validHandle(field) || !layouts_.rows()[std::size_t(field)].inUse() ||
            layouts_.fieldAddress(field) == nullptr)
            return -1;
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
