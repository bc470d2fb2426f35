#pragma once
// For a test program of the rooms: the fakes of FakeRooms.h for every room
// not installed, put in place before each test, so that a test that removed
// its own objects at its end leaves fakes, not empty places, for the next.
// Its main calls InstallFakesBeforeEachTest() once after InitGoogleTest.

#include "FakeRooms.h"

#include <gtest/gtest.h>

class FakeRoomsEachTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override { InstallFakesForMissingRooms(); }
};

inline void InstallFakesBeforeEachTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FakeRoomsEachTest);
}
