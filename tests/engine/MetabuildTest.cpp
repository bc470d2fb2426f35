// The metafile builder against bytes worked out by hand from the container
// format, so that builder and reader cannot share one misreading unnoticed.
#include <gtest/gtest.h>

#include "Catalogue.h"
#include "Description.h"
#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

// Follows a directory row to its memo image: the row gives a block number in columns 36 to 45, and
// blocks are counted from the start of the memo part. That part begins one byte after the table's
// last 56-byte row, the table itself starting at byte 512. Rows count from 0.
std::size_t memoImageOffset(const Bytes& m, std::size_t row) {
    std::size_t at = directoryRowOffset(m, row);
    // stoul skips the blanks that right-align the number, but throws if the ten columns are all
    // blank.
    std::size_t block = std::stoul(std::string(m.begin() + long(at + 36), m.begin() + long(at + 46)));
    std::size_t headerLength = m[512 + 8] | (std::size_t(m[512 + 9]) << 8);
    std::size_t count = m[512 + 4] | (std::size_t(m[512 + 5]) << 8);
    std::size_t memoStart = 512 + headerLength + count * 56 + 1;
    // The block size has its high byte first, unlike the header length and row count above. The 8
    // added below steps over the head of the block.
    std::size_t blockSize = (std::size_t(m[memoStart + 6]) << 8) | m[memoStart + 7];
    return memoStart + block * blockSize + 8;
}

std::string slice(const Bytes& m, std::size_t at, std::size_t n) {
    return std::string(m.begin() + long(at), m.begin() + long(at + n));
}

}  // namespace

TEST(Metabuild, TheTinyDescriptionGivesTheHandWorkedBytes) {
    Bytes expected = parseHexFixture(readText(fixturePath("metafiles/tiny.hex")));
    ASSERT_EQ(2202u, expected.size());
    metabuild::Catalogue catalogue =
        metabuild::readDescriptionFile(fixturePath("metafiles/tiny.desc"));
    Bytes built = metabuild::buildMetafile(catalogue);
    // The loop indexes both arrays by the size of one, so the sizes must agree first.
    ASSERT_EQ(expected.size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i)
        ASSERT_EQ(int(expected[i]), int(built[i])) << "first difference at offset " << i;
}

TEST(Metabuild, ALayoutBecomesAComponentRowFieldRecordsAndADictionaryRow) {
    metabuild::Catalogue c;
    c.layouts = {{7, "ABSTRACT", {{12, "D6", 5, 10, ' ', "DxDate", "Date of Diagnosis", "DXDT", 390}}}};
    Bytes m = metabuild::buildMetafile(c);
    // Directory rows: EDSE, BUFF, COMP, CEDI, DDIC, ERMS.
    const std::string rlRow = std::string("RL   7 ABSTRACT") + std::string(37, ' ') +  // kind, name (50)
                              "  34   1" + std::string(16, ' ') +                  // sizes (24)
                              std::string(76, ' ') +                               // not read
                              "         8" +                                       // memo block
                              std::string(20, ' ');
    EXPECT_EQ(rlRow, slice(m, imageOffset(m, 2) + 226, 182));
    const std::string fieldRecord = "      12D6   7   5  14  10       1";
    // The 520 bytes skipped are block 8, as named in the row above, times 64, plus 8. The field
    // starts in column 5 and is 10 long, so the record gives its end as 5 + 10 - 1 = 14.
    EXPECT_EQ(fieldRecord, slice(m, memoImageOffset(m, 2) + 8 * 64 + 8, 34));
    const std::string dictionaryRow = std::string("DxDate") + std::string(19, ' ') + " 390" +
                                      "      12" + "Date of Diagnosis" + std::string(8, ' ') +
                                      "  10" + "D6" + "       5" + std::string(50, ' ') + "DXDT" +
                                      std::string(21, ' ') + " " + std::string(20, ' ');
    EXPECT_EQ(dictionaryRow, slice(m, imageOffset(m, 4) + 450, 172));
}

TEST(Metabuild, DescriptionErrorsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"version 2.00\nbogus 1\n", 2},
        {"field 1 C 1 1 A\n", 1},
        {"layout 1 A\nfield x C 1 1 A\n", 2},
        {"message 1 \"unclosed\n", 1},
        {"table T.DBF\ncolumn A C 2\nrow a b\n", 3},
    };
    // Lines count from 1, and a text that parses without throwing is a failure too.
    for (const Case& c : cases) {
        try {
            metabuild::parseDescription(c.text);
            ADD_FAILURE() << c.text;
        } catch (const metabuild::DescriptionError& e) {
            EXPECT_EQ(c.line, e.line()) << c.text;
        }
    }
}
