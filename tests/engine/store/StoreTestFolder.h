#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qv {

/// Test fixture owning a fresh folder under the system's temp folder, removed after the test.
/// The folder is world-readable so that a child process running as another user can reach it.
class StoreTestFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        chmod(folder.c_str(), 0755);
    }
    void TearDown() override {
        // Tests take write permission away from folders; give it back so that everything goes.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec))
                chmod(it->path().c_str(), 0755);
        }
        std::filesystem::remove_all(folder, ec);
    }

    /// The test's own folder.
    const std::filesystem::path& Folder() const { return folder; }
    /// Where the test's profile lives (its folder does not exist until something creates it).
    std::filesystem::path ProfileFile() const { return folder / "profile" / "profile.db"; }

    /// Replaces a file's bytes.
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    /// A file's bytes, empty when it cannot be read.
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path folder;
};

}  // namespace qv
