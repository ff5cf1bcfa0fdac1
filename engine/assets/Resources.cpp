/*
 * Turns resource names into paths below one process-wide root folder and reads those files whole
 * into memory. Both loaders run Resolve, which vets the name before touching the disk, and then
 * ReadFile. The root is shared, unlocked state, so a changed root affects lookups made after it.
 */
#include "engine/assets/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

#ifndef QV_ASSET_ROOT
#define QV_ASSET_ROOT "assets"
#endif

namespace qv {
namespace {
// The lambda runs once, on the first call through SetRoot or Root, so later changes to the
// environment variable have no effect. A variable that is set but empty counts as unset.
std::filesystem::path& RootStorage() {
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("QUORVEX_ASSETS"); env && *env)
            return std::filesystem::path(env);
        return std::filesystem::path(QV_ASSET_ROOT);
    }();
    return root;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    RootStorage() = root;
}
const std::filesystem::path& Resources::Root() {
    return RootStorage();
}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;  // drive letters on other systems
    std::size_t start = 0;
    // The test is <= so that a trailing slash yields an empty last segment: for "a/" the second
    // pass has start 2 and size 2, and the name is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        std::string_view seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view name,
                                                        const std::vector<std::string>& extensions) {
    if (!IsSafeName(name)) {
        Log::Warning("refused resource name outside the asset root: \"" + Log::Printable(name) + "\"");
        return std::nullopt;
    }
    // With an error_code these checks do not throw; a path that cannot be examined counts as not
    // found.
    std::error_code ec;
    std::filesystem::path base = Root() / std::filesystem::path(std::string(name));
    if (std::filesystem::is_regular_file(base, ec))
        return base;
    for (const std::string& ext : extensions) {
        std::filesystem::path p = base;
        // Appends to the file name, where / would add a folder level: Data/Items becomes
        // Data/Items.csv.
        p += ext;
        if (std::filesystem::is_regular_file(p, ec))
            return p;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::ReadFile(const std::filesystem::path& path,
                                                             std::size_t maxBytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so the vector never exceeds maxBytes; a file of exactly
        // maxBytes passes.
        if (bytes.size() + n > maxBytes) {
            std::fclose(f);
            Log::Warning("resource too large (over " + std::to_string(maxBytes) +
                         " bytes): " + path.string());
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    // fread returns 0 at end of file and on error alike; ferror tells them apart and must run
    // before fclose.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        Log::Warning("could not read resource: " + path.string());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadText(std::string_view name) {
    auto path = Resolve(name, {".csv", ".txt", ".bytes"});
    if (!path)
        return std::nullopt;
    return ReadFile(*path);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name, std::size_t maxBytes) {
    auto path = Resolve(name, {});
    if (!path)
        return std::nullopt;
    return ReadFile(*path, maxBytes);
}

}  // namespace qv
