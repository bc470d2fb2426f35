// Small text and number routines shared by every reader of the metafile:
// blank-padded fixed-width texts, decimal digit fields and byte-order reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vetra {

uint32_t VRi_ReadLE16(const unsigned char* bytes);
uint32_t VRi_ReadLE32(const unsigned char* bytes);
uint32_t readBE16(const unsigned char* bytes);
uint32_t readBE32(const unsigned char* bytes);
void writeLE32(unsigned char* bytes, int32_t value);

// Cuts trailing blanks, line feeds and carriage returns.
std::string& VRi_TrimRight(std::string& text);
// Cuts leading blanks and tabs.
std::string trimLeft(const std::string& text);

// VRi_SubStr's text as a view of the source: nothing is copied.
std::string_view subStrView(const char* source, std::size_t sourceLength, std::size_t start,
                            std::size_t length);
// From source[start], at most length characters (0 or above 511 counts as
// 511), stopping at the source's end, then trimmed right. Empty when the
// source is shorter than start.
std::string VRi_SubStr(const char* source, std::size_t sourceLength, std::size_t start,
                       std::size_t length);

// The first character that is neither a blank nor a tab.
const char* VRi_SkipBlanks(const char* text);

// Decimal value of the first n characters: leading blanks skipped, digits up
// to the first other character, 0 when there are none. Never negative.
int32_t VRi_NumField(const char* text, std::size_t n);
int32_t VRi_Num19(const char* text);

// The integer of at most the first 19 characters of a NUL-terminated text:
// leading white space, an optional sign, digits (VRi_NumberOf).
int32_t VRi_NumberOf(const char* text);

std::string toUpper(std::string text);

// Copies text into a caller's buffer of `size` bytes, cut to fit, with NUL.
void copyToBuffer(char* out, std::size_t size, const std::string& text);

}  // namespace vetra
