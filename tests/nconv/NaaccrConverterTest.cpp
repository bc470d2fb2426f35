/*
 * Checks the conversion of fixed-width records to version 11 with two small layouts made up for
 * the purpose. A Converter is given its layouts, finds the one for a record by the version code in
 * the record, and moves each item from its old columns to those of version 11. The tests cover a
 * full conversion, the refusals, which must leave the record untouched, and records that are
 * already in version 11 or too short.
 */
#include "NaaccrConverter.h"

#include <gtest/gtest.h>

using namespace nconv;

namespace {

// Version 10: record type (item 10) col 1, version (item 50) col 19, item 400
// at 100 (4), item 521 at 200 (4), item 999 (dropped in 11) at 300 (2).
// Version 11: item 400 moved to 500, item 521 widened to 5 at 600, item 522
// new at 700 (4).
RecordLayout v10()
{
    return {10, 'A', {{10, 1, 1}, {50, 19, 1}, {400, 100, 4}, {521, 200, 4}, {999, 300, 2}}};
}
RecordLayout v11()
{
    return {11, 'B', {{10, 1, 1}, {50, 19, 1}, {400, 500, 4}, {521, 600, 5}, {522, 700, 4}}};
}

QByteArray record(QChar version)
{
    // Layout columns count from 1 and byte positions from 0, so column 100 is byte 99.
    QByteArray r(RecordLength, ' ');
    r[0] = 'A';
    r[VersionColumn - 1] = version.toLatin1();
    r.replace(99, 4, "C509");
    r.replace(199, 4, "8500");
    r.replace(299, 2, "XX");
    return r;
}

} // namespace

TEST(NaaccrConverterTest, ItemsMoveToTheirVersion11Columns)
{
    Converter c;
    c.addLayout(v10());
    c.addLayout(v11());
    QByteArray r = record('A');
    ASSERT_EQ(c.convert_record_to_11(r), Converted);
    ASSERT_EQ(r.size(), RecordLength);
    EXPECT_EQ(r[0], 'A');
    EXPECT_EQ(r[VersionColumn - 1], 'B');
    EXPECT_EQ(r.mid(499, 4), "C509") << "moved";
    EXPECT_EQ(r.mid(599, 5), "8500 ") << "widened, left edge kept";
    EXPECT_EQ(r.mid(699, 4), "    ") << "new in version 11";
    EXPECT_EQ(r.mid(99, 4), "    ") << "the old column is not a field of version 11";
    EXPECT_EQ(r.mid(299, 2), "  ") << "an item version 11 lacks is dropped";
}

// Each case lacks one thing the conversion needs. The record is compared byte for byte afterwards,
// since a refusal must come before anything is moved.
TEST(NaaccrConverterTest, RefusalsLeaveTheRecordAsItWas)
{
    struct Case {
        const char *name;
        QList<RecordLayout> layouts;
        QChar version;
        int expected;
    };
    RecordLayout v9 = {9, '9', {{10, 1, 1}, {50, 19, 1}}};
    RecordLayout v12 = {12, 'C', {{10, 1, 1}, {50, 19, 1}}};
    const QList<Case> cases = {
        {"a newer record", {v10(), v11(), v12}, 'C', BackwardConversion},
        {"no version 11 layout", {v10()}, 'A', UnknownOutputVersion},
        {"an unknown version code", {v10(), v11()}, 'Z', UnknownInputVersion},
        {"older than version 10", {v9, v11()}, '9', LowInputVersion},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Converter c;
        for (const RecordLayout &l : k.layouts)
            c.addLayout(l);
        QByteArray r = record(k.version);
        const QByteArray before = r;
        EXPECT_EQ(c.convert_record_to_11(r), k.expected);
        EXPECT_EQ(r, before);
        EXPECT_FALSE(refusalText(k.expected).isEmpty());
    }
}

TEST(NaaccrConverterTest, AVersion11RecordStaysAsItIsAndShortRecordsAreFilled)
{
    Converter c;
    c.addLayout(v10());
    c.addLayout(v11());
    QByteArray r(RecordLength, ' ');
    r[0] = 'A';
    r[VersionColumn - 1] = 'B';
    r.replace(499, 4, "C619");
    r.replace(2999, 6, "filler"); // a column no field of the layout covers
    QByteArray converted = r;
    EXPECT_EQ(c.convert_record_to_11(converted), Converted);
    // Equal down to "filler": a version 11 record is not rebuilt from its fields, which would have
    // lost that text.
    EXPECT_EQ(converted, r);
    // The items of version 10 end at column 301, so cutting at 400 loses only blanks.
    QByteArray shortRecord = record('A').left(400);
    EXPECT_EQ(c.convert_record_to_11(shortRecord), Converted);
    EXPECT_EQ(shortRecord.size(), RecordLength);
    EXPECT_EQ(shortRecord.mid(499, 4), "C509");
    EXPECT_STREQ(hlGet_nconv_dll_info().version, "1.0");
}
