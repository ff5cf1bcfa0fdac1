// Device grading from system and graphics memory, its log lines, and that it happens once.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/DeviceInfo.h"
#include "engine/core/LogCapture.h"
#include "game/presentation/QualityManager.h"

namespace {

using quorvex::Quality;
using quorvex::QualityManager;

// Feeds made-up memory sizes to the device grading and checks the grade, the shadow flag and the
// log lines that come out. The grade is static state worked out on the first read and then kept,
// so a test must reset, set the override and only then read. The fixture resets before and after
// each test, which keeps a grade from leaking into the next one.
class QualityManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::Log::SetQuiet(true);
        QualityManager::ResetForTests();
    }
    void TearDown() override {
        qv::DeviceInfo::ClearOverrides();
        QualityManager::ResetForTests();
        qv::Log::SetQuiet(false);
    }
};

// The cases sit on both sides of each limit. System memory: Low from 512 MB, Medium from 1024,
// High from 2100. Graphics memory: Low from 513, Medium from 1000, High from 1500, with shadows
// off below 1024. So 3072 / 768 is High by system and Low by graphics, and grades Low.
TEST_F(QualityManagerTest, GradeIsTheLowerOfSystemAndGraphicsGrades) {
    struct Case {
        int systemMB, graphicsMB;
        Quality expected;
        bool noShadow;
    };
    const Case cases[] = {
        {3072, 768, Quality::Low, true},      // graphics limit, shadows off
        {4096, 1000, Quality::Medium, true},  // Medium yet still below the shadow threshold
        {4096, 512, Quality::Worst, true},    {4096, 513, Quality::Low, true},
        {4096, 999, Quality::Low, true},      {4096, 1023, Quality::Medium, true},
        {4096, 1024, Quality::Medium, false}, {4096, 1499, Quality::Medium, false},
        {4096, 1500, Quality::High, false},   {511, 4096, Quality::Worst, false},  // system limit
        {512, 4096, Quality::Low, false},     {1023, 4096, Quality::Low, false},
        {1024, 4096, Quality::Medium, false}, {2099, 4096, Quality::Medium, false},
        {2100, 4096, Quality::High, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.systemMB) + " MB / " + std::to_string(c.graphicsMB) + " MB");
        // Without this, each later case would read back the first case's grade.
        QualityManager::ResetForTests();
        qv::DeviceInfo::SetOverride(c.systemMB, c.graphicsMB);
        EXPECT_EQ(QualityManager::CurrentQuality(), c.expected);
        // Read after CurrentQuality, which has done the grading by then.
        EXPECT_EQ(QualityManager::IsNoShadow, c.noShadow);
        EXPECT_EQ(QualityManager::WillShowFx(), c.expected != Quality::Worst);
    }
}

TEST_F(QualityManagerTest, FirstReadGradesOnceAndLogsTheFourLines) {
    qv::DeviceInfo::SetOverride(3072, 768);
    qv::LogCapture log;
    EXPECT_EQ(QualityManager::CurrentQuality(), Quality::Low);
    // Fatal on a mismatch, because the lines below index the four entries.
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(log.Entries()[0].text, "Quality :Low");
    EXPECT_EQ(log.Entries()[1].text, "Mem: 3072");
    EXPECT_EQ(log.Entries()[2].text, "Graphic Mem :768");
    EXPECT_EQ(log.Entries()[3].text, "IsNoShadow:True");
    for (const qv::LogEntry& e : log.Entries())
        EXPECT_EQ(e.level, qv::LogLevel::Plain);

    // A different device reading later changes nothing: the run keeps its first grade.
    qv::DeviceInfo::SetOverride(8192, 4096);
    EXPECT_EQ(QualityManager::CurrentQuality(), Quality::Low);
    EXPECT_TRUE(QualityManager::WillShowFx());
    // A second grading would have added another four lines.
    EXPECT_EQ(log.Entries().size(), 4u);

    // This drops the grade but leaves the device override, so the next read grades 8192 / 4096 as
    // High.
    QualityManager::ResetForTests();
    log.Clear();
    EXPECT_EQ(QualityManager::CurrentQuality(), Quality::High);
    EXPECT_TRUE(log.Contains("Quality :High"));
    EXPECT_TRUE(log.Contains("IsNoShadow:False"));
}

TEST_F(QualityManagerTest, OverrideReplacesTheGradeAndSaysSo) {
    qv::DeviceInfo::SetOverride(8192, 768);  // High memory, Low graphics: grades Low, no shadows
    // Set before the first read; grading still runs and reports the device's own figures next to
    // the chosen grade.
    QualityManager::OverrideQuality(Quality::High);
    qv::LogCapture log;
    EXPECT_EQ(QualityManager::CurrentQuality(), Quality::High);
    EXPECT_TRUE(log.Contains("Quality :High"));
    EXPECT_TRUE(log.Contains("Graphic Mem :768"));
    EXPECT_TRUE(log.Contains("Quality High chosen on the command line (the device grades Low)"));
    EXPECT_TRUE(QualityManager::IsNoShadow);  // a fact of the device, not of the grade

    QualityManager::ResetForTests();  // forgets the override too
    log.Clear();
    EXPECT_EQ(QualityManager::CurrentQuality(), Quality::Low);
    EXPECT_FALSE(log.Contains("chosen on the command line"));
}

}  // namespace
