/*
 * Builds the inputs the engine tests run on and finds places inside them. A test makes a temporary
 * folder, has the catalogue written there as a metafile, and opens the resulting path. Byte
 * fixtures take another way in: their text is read from the data folder and parsed into raw bytes.
 * The two offset helpers work on a built metafile's bytes, one using the other, so that a test can
 * reach a directory row or a table's image directly.
 */
#include "EngineTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "MetafileWriter.h"

namespace enginetest {

// mkdtemp replaces the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
// pattern. The name it leaves in the buffer is the folder's path.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vetra-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal instead of throwing, which a destructor
    // must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string fixturePath(const std::string& name) {
    return std::string(TAVRIN_TEST_DATA_DIR) + "/engine/" + name;
}

Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) { metabuild::writeFile(path, bytes); }

std::string readText(const std::string& path) {
    Bytes b = readBytes(path);
    return std::string(b.begin(), b.end());
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Scans once from left to right. For example, 0A "Hi" FF*3 gives 0A 48 69 FF FF FF. Quoted text
// has no escapes, so it cannot hold a quote itself.
Bytes parseHexFixture(const std::string& text) {
    Bytes out;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '"') {
            std::size_t end = text.find('"', i + 1);
            if (end == std::string::npos) throw std::runtime_error("unclosed text in fixture");
            out.insert(out.end(), text.begin() + long(i + 1), text.begin() + long(end));
            i = end + 1;
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            uint8_t byte = uint8_t(std::stoul(text.substr(i, 2), nullptr, 16));
            i += 2;
            std::size_t count = 1;
            // The repeat mark must follow its pair directly; after a space it would be skipped as
            // a separator and the pair written once.
            if (i < text.size() && text[i] == '*') {
                std::size_t start = ++i;
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
                count = std::stoul(text.substr(start, i - start));
            }
            out.insert(out.end(), count, byte);
        } else {
            ++i;
        }
    }
    return out;
}

metabuild::Catalogue testCatalogue() {
    metabuild::Catalogue c;
    metabuild::LayoutSpec naaccr{1, "NAACCR", {}};
    // Columns 30 and 36 belong to no field. The writer test puts marker bytes there to notice a
    // write running past the T or Z field.
    naaccr.fields = {
        {10, "C", 1, 1, ' ', "RecType", "RecordType", "RT"},
        {20, "S", 2, 5, ' ', "Name", "LongName", "TName"},
        {30, "I", 7, 4, ' ', "Count", "Count", "Count"},
        {40, "D6", 11, 10, ' ', "DxDate", "DateOfDiagnosis", "DxDate"},
        {50, "R", 21, 5, ' ', "Right", "", ""},
        {60, "T", 26, 4, ' ', "TText", "", ""},
        {70, "Z", 31, 5, ' ', "Zeros", "", ""},
        {80, "L", 37, 4, ' ', "Long", "", ""},
        {90, "X", 41, 3, ' ', "Other", "", ""},
    };
    metabuild::LayoutSpec dates{2, "DATES", {}};
    const char* forms[] = {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "DA"};
    const int widths[] = {8, 4, 6, 4, 8, 10, 6, 8, 6, 4};
    int start = 1;
    for (int i = 0; i < 10; ++i) {
        dates.fields.push_back({101 + i, forms[i], start, widths[i], ' ',
                                std::string("Date") + forms[i], "", ""});
        // Fields lie end to end: D1 starts at 1, D2 at 9, D3 at 13, and DA ends at column 64.
        start += widths[i];
    }
    metabuild::LayoutSpec alternate{3, "ALTLAYOUT", {}};
    // Local 20 is also in NAACCR while 201 is only here, so lookups can be tested both for a
    // shared number and for one found only in an alternate layout.
    alternate.fields = {{20, "S", 1, 5, ' ', "Name", "AltName", ""},
                        {201, "S", 6, 5, ' ', "AltOnly", "", ""}};
    metabuild::LayoutSpec longer{4, "LONG", {}};
    longer.fields = {{301, "S", 1, 10, ' ', "First", "", ""},
                     {302, "S", 11, 10, ' ', "Second", "", ""},
                     {303, "S", 21, 10, ' ', "Third", "", ""}};
    c.layouts = {naaccr, dates, alternate, longer};
    c.editSets = {{"ALL EDITS", {}}, {"Second set", {}}};
    c.messages = {{101, "Message one"}};
    return c;
}

std::string writeMetafile(const TempDir& dir, const metabuild::Catalogue& catalogue,
                          const std::string& name) {
    std::string path = dir.file(name);
    writeBytes(path, metabuild::buildMetafile(catalogue));
    return path;
}

std::size_t directoryRowOffset(const Bytes& m, std::size_t row) {
    // The header length is stored low byte first; the 56-byte rows start right after the header.
    std::size_t headerLength = m[512 + 8] | (std::size_t(m[512 + 9]) << 8);
    return 512 + headerLength + 56 * row;
}

std::size_t imageOffset(const Bytes& m, std::size_t row) {
    std::size_t at = directoryRowOffset(m, row);
    // The block number is stored as ten characters of decimal text, not as a binary integer.
    std::size_t block = std::stoul(std::string(m.begin() + long(at + 26), m.begin() + long(at + 36)));
    std::size_t headerLength = m[512 + 8] | (std::size_t(m[512 + 9]) << 8);
    std::size_t count = m[512 + 4] | (std::size_t(m[512 + 5]) << 8);
    std::size_t memoStart = 512 + headerLength + count * 56 + 1;
    // Unlike the header length and row count, the block size is stored high byte first.
    std::size_t blockSize = (std::size_t(m[memoStart + 6]) << 8) | m[memoStart + 7];
    // Blocks count from memoStart, and the image follows 8 bytes into its block: block 3 of size
    // 64 gives memoStart + 200.
    return memoStart + block * blockSize + 8;
}

}  // namespace enginetest
