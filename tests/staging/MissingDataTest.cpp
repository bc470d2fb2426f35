// The library without its algorithm archive beside it: every call answers
// with a failure, the card says why, nothing crashes.
#include "csdllvb.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(MissingData, CallsFailCleanlyAndTheCardNamesTheFile)
{
    fs::path dir = fs::path(::testing::TempDir()) / "csdllvb-alone";
    // A directory left by an earlier run is removed first, so that nothing but the library copied
    // below can lie beside it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(TAVRIN_APP_DIR) / "libcsdllvb.so", dir / "libcsdllvb.so");
    // RTLD_NOW resolves the symbols at once, so an unmet dependency fails here and not in a later
    // call.
    void* lib = dlopen((dir / "libcsdllvb.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();

    auto calculate = reinterpret_cast<decltype(&CStage_VB_calculate)>(dlsym(lib, "CStage_VB_calculate"));
    auto schemaNumber = reinterpret_cast<decltype(&CStage_VB_get_schema_number)>(dlsym(lib, "CStage_VB_get_schema_number"));
    auto rows = reinterpret_cast<decltype(&CStage_VB_get_number_of_rows)>(dlsym(lib, "CStage_VB_get_number_of_rows"));
    auto display = reinterpret_cast<decltype(&CStage_VB_get_display_code)>(dlsym(lib, "CStage_VB_get_display_code"));
    auto version = reinterpret_cast<decltype(&CStage_VB_get_version)>(dlsym(lib, "CStage_VB_get_version"));
    ASSERT_TRUE(calculate && schemaNumber && rows && display && version);

    unsigned char card[CSDLLVB_CARD_SIZE];
    std::memset(card, ' ', sizeof card);
    // The card starts with the histology in bytes 0 to 3 and the site in bytes 4 to 7.
    std::memcpy(card, "8500C504 ", 9);
    EXPECT_EQ(calculate(card), CSDLLVB_NO_DATA);
    // The flags are 32 bits, lowest byte first. The top byte is widened to unsigned before the
    // shift, which could otherwise overflow an int.
    int32_t flags = int32_t(card[200] | card[201] << 8 | card[202] << 16 | uint32_t(card[203]) << 24);
    // Only the bits in the mask must be set; the others may be anything.
    EXPECT_EQ(flags & 0xFF8E, 0xFF8E);
    std::string message(reinterpret_cast<char*>(card + 204), strnlen(reinterpret_cast<char*>(card + 204), 2000));
    EXPECT_NE(message.find("cs-02.05.50.zip"), std::string::npos) << message;

    char site[] = "C504", hist[] = "8500", code[] = "99", buf[25];
    // The schema number has its own answer here, not-found instead of no-data, and the version
    // call even succeeds.
    EXPECT_EQ(schemaNumber(site, 4, hist, 4), CSDLLVB_NOT_FOUND);
    EXPECT_EQ(rows(106, 2), CSDLLVB_NO_DATA);
    EXPECT_EQ(display(1, code, 2, buf, 25), CSDLLVB_NO_DATA);
    EXPECT_EQ(version(buf, 15), 0);
    dlclose(lib);
}

}  // namespace
