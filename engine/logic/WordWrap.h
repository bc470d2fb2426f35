// The word wrap of edit descriptions and help (fmttext): lines of at most
// a width, broken after the blank before a word that would not fit, tabs to
// columns 5, 9, 13, ... with wrapped lines indented to the last tab, words
// longer than the width broken after the width-th column, and lines ended
// by a carriage return and a line feed.
#pragma once

#include <cstdint>
#include <string>

namespace vetra {

// Characters from `position` (from 1) up to the next blank or tab or the end.
int32_t nextword(std::size_t position, const std::string& text);

// Lays `source` out in lines of `width` into `out` (a buffer of
// `bufferLength` bytes; at most bufferLength - 1 characters are written,
// always followed by a NUL). `length` receives the number of characters
// written, carriage returns and line feeds included.
void fmttext(int32_t width, const std::string& source, char* out, int32_t bufferLength,
             int32_t* length);

}  // namespace vetra
