// Helpers shared by the engine tests: temporary folders, hand-written byte
// fixtures, and the test catalogue the metafiles are built from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Catalogue.h"

namespace enginetest {

using Bytes = std::vector<uint8_t>;

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string fixturePath(const std::string& name);  // under tests/data/engine
Bytes readBytes(const std::string& path);
void writeBytes(const std::string& path, const Bytes& bytes);
std::string readText(const std::string& path);
// `text` written `times` times in a row.
std::string repeat(const std::string& text, int times);
// Bytes written as hex pairs, "quoted ASCII" and XX*N repeats, # comments.
Bytes parseHexFixture(const std::string& text);

// Layout 1 "NAACCR" (record 60): every field kind; layout 2 "DATES" (record
// 80): one field per date form, D1 to DA; layout 3 "ALTLAYOUT": fields that
// share local numbers with NAACCR; layout 4 "LONG": fields ending at 10, 20
// and 30. Two edit sets and one message.
metabuild::Catalogue testCatalogue();

// Writes the catalogue's metafile into dir and answers its path.
std::string writeMetafile(const TempDir& dir, const metabuild::Catalogue& catalogue,
                          const std::string& name = "test.rmf");

// Offset of the n-th directory row (from 0) in a built metafile.
std::size_t directoryRowOffset(const Bytes& metafile, std::size_t row);
// Image offset (data start) of the table named in directory row n.
std::size_t imageOffset(const Bytes& metafile, std::size_t row);

}  // namespace enginetest
