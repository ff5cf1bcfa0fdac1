/*
 * Keeps a log of text lines whole even when a write is cut short. The file is opened by the first
 * append, which also trims an unfinished last line, and the descriptor then stays open until
 * destruction or a failed rollback. Reading is separate: it takes a path, needs no open writer and
 * applies the same rule that only a line feed completes a line.
 */
#include "game/platform/AnalyticsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace quorvex {

AnalyticsFile::AnalyticsFile(std::filesystem::path file) : path(std::move(file)) {}

AnalyticsFile::~AnalyticsFile() {
    if (fd >= 0)
        close(fd);
}

bool AnalyticsFile::OpenForAppend(std::string& error) {
    std::error_code ec;
    if (!path.parent_path().empty())
        std::filesystem::create_directories(path.parent_path(), ec);
    // Read access is needed to look for the last line feed; O_APPEND puts every write at the end
    // of the file, even after it has been shortened.
    fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // A tail without its line feed is half an event from a writer that was cut off: drop it, or the
    // next line would be glued onto it.
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size == 0)
        return true;
    off_t end = info.st_size;
    off_t keep = end;
    char chunk[4096];
    bool found = false;
    // Searches backwards in blocks of 4096 for the last line feed; `keep` becomes the length up to
    // and including it. In a file of 10000 bytes with its last line feed at offset 9000, the first
    // block starts at 5904, the match is at i = 3096, and keep = 5904 + 3096 + 1 = 9001, so 999
    // bytes go. With no line feed at all, keep reaches 0 and the whole content goes.
    while (keep > 0 && !found) {
        off_t from = keep > off_t(sizeof chunk) ? keep - off_t(sizeof chunk) : 0;
        ssize_t n = pread(fd, chunk, static_cast<size_t>(keep - from), from);
        if (n <= 0)
            return true;  // unreadable: leave it be
        for (ssize_t i = n - 1; i >= 0; --i) {
            if (chunk[i] == '\n') {
                found = true;
                keep = from + i + 1;
                break;
            }
        }
        if (!found)
            keep = from;
    }
    if (keep != end && ftruncate(fd, keep) == 0) {
        qv::Log::Plain("analytics: the cut-off last line of " + path.string() + " (" +
                       std::to_string(end - keep) + " bytes) was dropped");
    }
    return true;
}

bool AnalyticsFile::Append(const std::string& line, std::string& error) {
    if (fd < 0 && !OpenForAppend(error))
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The length to return to if only part of the line can be written.
    const off_t before = info.st_size;
    std::string text = line;
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing was written";
            // Take back the part that went in: a whole line or none.
            if (done > 0 && ftruncate(fd, before) != 0) {
                close(fd);
                fd = -1;  // reopening drops the cut-off tail
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// `skipped` is only ever raised, never reset, so the caller must set it to a starting value; one
// counter can then add up several files.
std::vector<std::string> AnalyticsFile::ReadLines(const std::filesystem::path& file, int* skipped) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            if (skipped != nullptr)
                ++*skipped;
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace quorvex
