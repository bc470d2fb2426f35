/*
 * Checks that bytes fill disks of 1'440'000 bytes, a started one counting whole and zero bytes
 * still needing one.
 */
#include "DisketteCount.h"

#include <gtest/gtest.h>

TEST(DisketteCount, EachStartedDisketteCounts)
{
    const std::pair<qint64, int> cases[] = {{0, 1}, {1, 1}, {1'440'000, 1}, {1'440'001, 2}, {2'880'000, 2}, {2'880'001, 3}};
    for (const auto &[bytes, disks] : cases)
        EXPECT_EQ(DisketteCount(bytes), disks) << bytes;
}
