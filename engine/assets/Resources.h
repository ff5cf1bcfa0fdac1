#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// Resource loading by resource path ("Data/CharacterData", "Prefabs/Levels/level_01"), always
/// below one asset root. Names are confined to the root: a name with "..", an absolute path, a
/// backslash, a NUL byte or an empty segment is refused with one warning and opens nothing.
/// Main thread only.
class Resources {
  public:
    /// Sets the asset root (a folder). Done once at start-up; tests may point it at fixtures.
    static void SetRoot(const std::filesystem::path& root);
    /// The asset root in force: the last SetRoot, else $QUORVEX_ASSETS, else the build's assets folder.
    static const std::filesystem::path& Root();

    /// True when `name` is a safe resource name (see class comment). Does not log.
    static bool IsSafeName(std::string_view name);

    /// Resolves a resource name to a file below the root: the name as given when it names a file,
    /// else the name with the first of `extensions` that exists (e.g. {".csv", ".txt"}). Refused
    /// names log a warning and give nothing; a missing file gives nothing without a log line
    /// (the caller reports it in its own words).
    static std::optional<std::filesystem::path> Resolve(std::string_view name,
                                                        const std::vector<std::string>& extensions);

    /// The raw bytes of a text resource ("Data/" + table name), looked up with the extensions
    /// .csv, .txt and .bytes. Nothing when refused or missing.
    static std::optional<std::vector<std::uint8_t>> LoadText(std::string_view name);

    /// The raw bytes of any resource file by exact name (with its extension). Nothing when refused
    /// or missing. Files over `maxBytes` are refused with a warning.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name,
                                                              std::size_t maxBytes = 64u << 20);

    /// Reads a file that is already resolved (no confinement check: use Resolve first).
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                             std::size_t maxBytes = 64u << 20);
};

}  // namespace qv
