// The analytics file only ever holds whole lines: a cut-off write is taken back, a cut-off tail
// from an earlier run is dropped, and a reader skips a last line without its line feed.
#include "game/platform/AnalyticsFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace quorvex {
namespace {
namespace fs = std::filesystem;

class AnalyticsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv-analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "analytics.jsonl";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path folder, file;
};

TEST_F(AnalyticsFileTest, ReaderSkipsACutOffLastLineAndWriterDropsItBeforeAppending) {
    std::ofstream(file, std::ios::binary) << "{\"a\":1}\n{\"b\":2}\n{\"c\":";
    int skipped = 0;
    EXPECT_EQ(AnalyticsFile::ReadLines(file, &skipped), (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
    EXPECT_EQ(skipped, 1);

    AnalyticsFile writer(file);
    std::string error;
    ASSERT_TRUE(writer.Append("{\"d\":4}", error)) << error;
    EXPECT_EQ(Read(file), "{\"a\":1}\n{\"b\":2}\n{\"d\":4}\n")
        << "the new line is not glued onto the cut-off one";
    skipped = 0;
    EXPECT_EQ(AnalyticsFile::ReadLines(file, &skipped).size(), 3u);
    EXPECT_EQ(skipped, 0);
    EXPECT_TRUE(AnalyticsFile::ReadLines(folder / "missing").empty());
}

TEST_F(AnalyticsFileTest, ALineTheDiskTakesOnlyPartlyIsTakenBackWhole) {
    {
        AnalyticsFile writer(file);
        std::string error;
        ASSERT_TRUE(writer.Append("{\"first\":true}", error));
    }
    const auto sizeBefore = fs::file_size(file);
    // In a child: a file-size limit a few bytes past the end lets the kernel take part of a line,
    // as a disk that fills up in the middle of a write does.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit tight{rlim_t(sizeBefore + 5), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &tight);
        AnalyticsFile writer(file);
        std::string error;
        bool refused = !writer.Append("{\"second\":\"a line longer than five bytes\"}", error);
        rlimit roomy{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &roomy);
        bool later = writer.Append("{\"third\":true}", error);
        _exit(refused && !error.empty() && later ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off write was refused and the next one went in";
    EXPECT_EQ(Read(file), "{\"first\":true}\n{\"third\":true}\n");

    AnalyticsFile full("/dev/full");
    std::string error;
    EXPECT_FALSE(full.Append("{}", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quorvex
