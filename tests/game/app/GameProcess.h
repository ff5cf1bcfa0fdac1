// Runs the real game binary as scripts and CI do, and reads its JSON lines back.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvex::test {

struct GameProcessResult {
    int exitCode = -1;  // -1 when the process could not be started or did not exit normally
    std::string out;    // standard output (standard error is dropped)
};

/// Runs the game binary with `args` after the shell prefix `env` ("A=1 B=2", or an `env ...`
/// command). Both are pasted into a shell command: pass fixed strings of the test only. With
/// `withLog` the log (standard error) is read into `out` too, else it is dropped.
/// A run without `--profile` gets a data folder of its own (XDG_DATA_HOME, removed afterwards):
/// the default profile is the developer's real one, and it is locked by whichever run holds it,
/// so tests running side by side would refuse each other.
inline GameProcessResult RunGame(const std::string& args, const std::string& env = "", bool withLog = false) {
    std::string dataHome;
    if (args.find("--profile") == std::string::npos) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-test-data-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            dataHome = pattern;
    }
    const std::string cmd = (dataHome.empty() ? "" : "XDG_DATA_HOME=" + dataHome + " ") + env + " " +
                            std::string(QV_QUORVEX_BIN) + " " + args + (withLog ? " 2>&1" : " 2>/dev/null");
    GameProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p) {
        std::array<char, 4096> buf;
        std::size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            r.out.append(buf.data(), n);
        const int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (!dataHome.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataHome, ec);
    }
    return r;
}

/// One JSON value per non-empty line of `text`; a line that is not JSON gives a discarded value
/// (`is_discarded()`), so that a test can say which line was broken instead of throwing.
inline std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(nlohmann::json::parse(text.substr(start, end - start), nullptr, false));
        start = end + 1;
    }
    return lines;
}

}  // namespace quorvex::test
