#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace quorvex {

/// The desktop analytics log: a file of text lines that only ever grows by whole lines. A line is
/// handed to the kernel in one append; when the disk takes only part of it (full disk, file-size
/// limit) the part is cut off again, so the file never ends in half a line. A cut-off tail left by
/// an older writer (power loss) is dropped, with a log line, before the first new line goes in.
///
/// Main thread only; one writer per file (the profile's lock sees to that).
class AnalyticsFile {
  public:
    /// Writes to `path`; nothing is opened until the first Append.
    explicit AnalyticsFile(std::filesystem::path path);
    /// Closes the file.
    ~AnalyticsFile();
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    /// Appends `line` and a line feed; `line` must not contain a line feed. Creates the file and
    /// its folder when missing. Returns false, with `error` set (errno text) and the file as it was
    /// before, when the line could not be written whole; the next call tries again.
    bool Append(const std::string& line, std::string& error);

    /// Every complete line of `path`, in order, without line feeds. A last line that has no line
    /// feed (a writer was cut off) is left out and counted in `skipped`. A missing file gives none.
    static std::vector<std::string> ReadLines(const std::filesystem::path& path, int* skipped = nullptr);

    /// The file written to.
    const std::filesystem::path& Path() const { return path; }

  private:
    bool OpenForAppend(std::string& error);

    std::filesystem::path path;
    int fd = -1;
};

}  // namespace quorvex
