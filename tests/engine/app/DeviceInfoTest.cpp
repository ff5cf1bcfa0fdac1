/*
 * Checks which device reading wins: an override first, then a value reported by a driver or
 * screen, then a default or an estimate made from system memory. Values go in through the Set and
 * Report calls and come back through the getters, with no window opened. DeviceInfo keeps all this
 * in static state, so the fixture clears overrides and reports before and after each test.
 */
#include "engine/app/DeviceInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace qv {
namespace {

class DeviceInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeviceInfo::ClearOverrides();
        DeviceInfo::ResetReports();
    }
    void TearDown() override {
        DeviceInfo::ClearOverrides();
        DeviceInfo::ResetReports();
    }
};

// Takes one key and one number from each line until the wanted key turns up, then converts kB to
// whole MB: 16384000 becomes 16000. It returns 0 when the file cannot be read or the key is not
// found, and the caller then skips its comparison.
int MemTotalMBFromProc() {
    std::ifstream file("/proc/meminfo");
    std::string key;
    long long kb = 0;
    while (file >> key >> kb) {
        if (key == "MemTotal:") {
            return static_cast<int>(kb / 1024);
        }
        // Drops the rest of the line, such as the "kB" unit, so that the next read starts at a
        // key.
        file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

TEST_F(DeviceInfoTest, WithoutAWindowEveryReadingIsPlausible) {
    const int system = DeviceInfo::SystemMemoryMB();
    EXPECT_GT(system, 64);
    // The margin of 2 MB leaves room for the two sources rounding differently.
    if (const int proc = MemTotalMBFromProc(); proc > 0) {
        EXPECT_NEAR(system, proc, 2) << "sysinfo and /proc/meminfo disagree";
    }
    EXPECT_GT(DeviceInfo::GraphicsMemoryMB(), 0);
    EXPECT_LE(DeviceInfo::GraphicsMemoryMB(), DeviceInfo::kSharedGraphicsCapMB);
    EXPECT_EQ(DeviceInfo::GraphicsMemorySource(), "shared memory");
    // With nothing reported or overridden, the getters answer with a 540x960 screen at 160 dpi and
    // no insets.
    EXPECT_EQ(DeviceInfo::ScreenSize(), glm::ivec2(540, 960));
    EXPECT_FLOAT_EQ(DeviceInfo::Dpi(), 160.0f);
    EXPECT_EQ(DeviceInfo::SafeArea(), SafeAreaInsets{});
}

TEST_F(DeviceInfoTest, SharedGraphicsMemoryIsHalfTheSystemCapped) {
    struct Case {
        int systemMB;
        int graphicsMB;
    };
    // These fix the quality grade of GPU-less devices: 1 GB → 512 (Worst), 2 GB → 1024, big → 2048.
    for (const Case c :
         std::vector<Case>{{1024, 512}, {2048, 1024}, {3000, 1500}, {4096, 2048}, {65536, 2048}}) {
        SCOPED_TRACE(c.systemMB);
        // Zero leaves graphics memory without an override, so it is derived from the system
        // figure: 3000 gives 1500, while 65536 would give 32768 and is capped at 2048.
        DeviceInfo::SetOverride(c.systemMB, 0);
        EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), c.graphicsMB);
        EXPECT_EQ(DeviceInfo::GraphicsMemorySource(), "shared memory");
    }
}

TEST_F(DeviceInfoTest, OverrideBeatsDriverReadingWhichBeatsSharedMemory) {
    DeviceInfo::ReportGraphicsMemory(6144, "GL_NVX_gpu_memory_info");
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 6144);
    EXPECT_EQ(DeviceInfo::GraphicsMemorySource(), "GL_NVX_gpu_memory_info");

    DeviceInfo::SetOverride(3072, 768);
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), 3072);
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 768);
    EXPECT_EQ(DeviceInfo::GraphicsMemorySource(), "override");

    // Clearing removes overrides but keeps reports, so 6144 comes back without being reported
    // again.
    DeviceInfo::ClearOverrides();
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 6144);
    EXPECT_NE(DeviceInfo::SystemMemoryMB(), 3072);

    DeviceInfo::ReportGraphicsMemory(0, "no memory extension");  // a context that said nothing
    // The zero report also replaces the earlier 6144; the reading falls back to the estimate, not
    // to the last good value.
    EXPECT_EQ(DeviceInfo::GraphicsMemorySource(), "shared memory");
}

TEST_F(DeviceInfoTest, UnknownDpiReadsAsThePhoneBaseline) {
    // NaN deserves its own entry because comparisons such as "not above zero" and "below zero"
    // treat it differently from ordinary bad numbers.
    for (float reported : {0.0f, -3.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        DeviceInfo::ReportScreen({720, 1280}, reported);
        EXPECT_FLOAT_EQ(DeviceInfo::Dpi(), 160.0f) << reported;
    }
    DeviceInfo::ReportScreen({720, 1280}, 96.0f);
    EXPECT_FLOAT_EQ(DeviceInfo::Dpi(), 96.0f);
    EXPECT_EQ(DeviceInfo::ScreenSize(), glm::ivec2(720, 1280));
}

TEST_F(DeviceInfoTest, ScreenAndSafeAreaOverridesWinUntilCleared) {
    DeviceInfo::ReportScreen({540, 960}, 96.0f);
    DeviceInfo::SetScreenOverride({1080, 1920}, 320.0f);
    // The second number is the top inset and the fourth is the bottom one, as the two checks below
    // show.
    DeviceInfo::SetSafeAreaOverride({0, 80, 0, 48});
    EXPECT_EQ(DeviceInfo::ScreenSize(), glm::ivec2(1080, 1920));
    EXPECT_FLOAT_EQ(DeviceInfo::Dpi(), 320.0f);
    EXPECT_EQ(DeviceInfo::SafeArea().bottom, 48);
    EXPECT_EQ(DeviceInfo::SafeArea().top, 80);

    DeviceInfo::SetScreenOverride({1080, 1920}, 0.0f);  // size only: the reported dpi shows
    EXPECT_FLOAT_EQ(DeviceInfo::Dpi(), 96.0f);

    DeviceInfo::ClearOverrides();
    EXPECT_EQ(DeviceInfo::ScreenSize(), glm::ivec2(540, 960));
    EXPECT_EQ(DeviceInfo::SafeArea(), SafeAreaInsets{});
}

}  // namespace
}  // namespace qv
