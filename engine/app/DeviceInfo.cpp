/*
 * Answers device questions from one process-wide state, in which an override wins over a backend's
 * report and a report wins over a default or derived value. System memory is the exception:
 * nothing reports it, so it is read from the platform on first use and cached. Setters replace
 * their own layer only, so clearing overrides brings back the latest reports, and resetting
 * reports leaves overrides and the cached memory size alone.
 */
#include "engine/app/DeviceInfo.h"

#include <SDL2/SDL.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

namespace qv {
namespace {

constexpr glm::ivec2 kDefaultScreen{540, 960};
constexpr int kLastResortSystemMB = 1024;

struct State {
    std::optional<int> systemMB;  // cached reading
    glm::ivec2 screen = kDefaultScreen;
    float dpi = DeviceInfo::kDefaultDpi;
    int reportedGraphicsMB = 0;
    std::string reportedGraphicsSource;

    int overrideSystemMB = 0;
    int overrideGraphicsMB = 0;
    std::optional<glm::ivec2> overrideScreen;
    float overrideDpi = 0.0f;
    std::optional<SafeAreaInsets> overrideSafeArea;
};

// The function-local static is built on first use, so calls made during other objects' static
// initialisation find it ready.
State& S() {
    static State state;
    return state;
}

int ReadSysinfoMB() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0 || info.totalram == 0) {
        return 0;
    }
    // The total is counted in units of mem_unit bytes, with 0 treated as 1. Widening before the
    // multiplication avoids overflow where the field is 32 bits: 4194304 units of 4096 bytes give
    // 16384 MB.
    const std::uint64_t bytes = static_cast<std::uint64_t>(info.totalram) * std::max(1u, info.mem_unit);
    return static_cast<int>(bytes / (1024u * 1024u));
}

int ReadMeminfoMB() {
    std::ifstream file("/proc/meminfo");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("MemTotal:", 0) == 0) {
            // Skips the nine characters of the label; the extraction then passes over the padding.
            // The value is in kB, so 16384000 becomes 16000 MB.
            std::istringstream fields(line.substr(9));
            std::uint64_t kb = 0;
            if (fields >> kb) {
                return static_cast<int>(kb / 1024u);
            }
        }
    }
    return 0;
}

int ReadSystemMB() {
    if (int mb = ReadSysinfoMB(); mb > 0) {
        return mb;
    }
    if (int mb = ReadMeminfoMB(); mb > 0) {
        return mb;
    }
    if (int mb = SDL_GetSystemRAM(); mb > 0) {
        return mb;
    }
    Log::Warning("System memory could not be read; assuming " + std::to_string(kLastResortSystemMB) + " MB");
    return kLastResortSystemMB;
}

}  // namespace

int DeviceInfo::SystemMemoryMB() {
    State& s = S();
    if (s.overrideSystemMB > 0) {
        return s.overrideSystemMB;
    }
    // Whatever comes back is kept for the rest of the run, including the last-resort value, so its
    // warning appears at most once.
    if (!s.systemMB) {
        s.systemMB = ReadSystemMB();
    }
    return *s.systemMB;
}

// The fallback goes through SystemMemoryMB, so a system memory override also moves this reading:
// 3000 MB gives 1500, while 6000 MB gives 3000 and is capped at 2048. The lower bound of 1 keeps
// the result positive when halving yields 0.
int DeviceInfo::GraphicsMemoryMB() {
    const State& s = S();
    if (s.overrideGraphicsMB > 0) {
        return s.overrideGraphicsMB;
    }
    if (s.reportedGraphicsMB > 0) {
        return s.reportedGraphicsMB;
    }
    // Shared memory: an integrated or software GPU takes its memory from system RAM; half of it
    // is what such a GPU can plausibly claim, and the cap keeps a big desktop from reading as a
    // device with an absurd dedicated amount.
    return std::clamp(SystemMemoryMB() / 2, 1, kSharedGraphicsCapMB);
}

std::string DeviceInfo::GraphicsMemorySource() {
    const State& s = S();
    if (s.overrideGraphicsMB > 0) {
        return "override";
    }
    if (s.reportedGraphicsMB > 0) {
        return s.reportedGraphicsSource;
    }
    return "shared memory";
}

glm::ivec2 DeviceInfo::ScreenSize() {
    const State& s = S();
    return s.overrideScreen ? *s.overrideScreen : s.screen;
}

float DeviceInfo::Dpi() {
    const State& s = S();
    return s.overrideDpi > 0.0f ? s.overrideDpi : s.dpi;
}

SafeAreaInsets DeviceInfo::SafeArea() {
    const State& s = S();
    return s.overrideSafeArea ? *s.overrideSafeArea : SafeAreaInsets{};
}

void DeviceInfo::SetOverride(int systemMB, int graphicsMB) {
    S().overrideSystemMB = std::max(0, systemMB);
    S().overrideGraphicsMB = std::max(0, graphicsMB);
}

void DeviceInfo::SetScreenOverride(glm::ivec2 size, float dpi) {
    S().overrideScreen = size;
    // Zero stands for no override, so Dpi() falls back to the reported value; the size above is
    // overridden regardless.
    S().overrideDpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f;
}

void DeviceInfo::SetSafeAreaOverride(SafeAreaInsets insets) {
    S().overrideSafeArea = insets;
}

void DeviceInfo::ClearOverrides() {
    State& s = S();
    s.overrideSystemMB = 0;
    s.overrideGraphicsMB = 0;
    s.overrideScreen.reset();
    s.overrideDpi = 0.0f;
    s.overrideSafeArea.reset();
}

void DeviceInfo::ReportScreen(glm::ivec2 size, float dpi) {
    State& s = S();
    s.screen = size;
    s.dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : kDefaultDpi;
}

void DeviceInfo::ReportGraphicsMemory(int megabytes, const std::string& source) {
    State& s = S();
    s.reportedGraphicsMB = std::max(0, megabytes);
    // A source is kept only with a positive size, so the name and the number cannot disagree.
    s.reportedGraphicsSource = megabytes > 0 ? source : std::string();
}

void DeviceInfo::ResetReports() {
    State& s = S();
    s.screen = kDefaultScreen;
    s.dpi = kDefaultDpi;
    s.reportedGraphicsMB = 0;
    s.reportedGraphicsSource.clear();
}

}  // namespace qv
