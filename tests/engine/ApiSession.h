// A metafile built from the test catalogue and opened as metafile 0 for the
// length of one test; every metafile still open is closed afterwards, since
// the metafile table lives as long as the process.
#pragma once

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "vetra32.h"

namespace enginetest {

inline void closeAllMetafiles() {
    int32_t ids[64];
    VRx_GetmfIDList(ids, 64);
    for (int32_t id : ids)
        if (id >= 0) VRx_Exit(id);
}

class ApiSession : public ::testing::Test {
protected:
    void SetUp() override {
        closeAllMetafiles();
        path = writeMetafile(dir, catalogue());
        ASSERT_EQ(0, VR_Init(path.c_str(), nullptr));
    }
    void TearDown() override { closeAllMetafiles(); }
    virtual metabuild::Catalogue catalogue() const { return testCatalogue(); }

    int32_t allocRecord(int32_t length) {
        int32_t record = -1;
        EXPECT_EQ(0, VR_AllocRecord(length, &record));
        return record;
    }
    std::string record(int32_t handle, int32_t length) {
        std::string bytes(std::size_t(length), '?');
        EXPECT_EQ(0, VR_RetrieveRecord(handle, bytes.data()));
        return bytes;
    }

    TempDir dir;
    std::string path;
};

}  // namespace enginetest
