#pragma once
#include <filesystem>
#include <ostream>

namespace quorvex {

/// Prints a stored profile for people and scripts (`quorvex --profile DIR --show-profile`).
/// Static; never instantiated.
class ProfileDumper {
  public:
    ProfileDumper() = delete;

    /// Writes every key of the profile in `profileDir` to `out` as one JSON object a line, sorted
    /// by key: {"key":"CoinCount","value":120} for integers, the value as a JSON string for texts
    /// (bytes that are not UTF-8 are replaced). Opens the profile read-only: nothing is created,
    /// changed or moved, and it may run beside a running game. A missing folder or profile prints
    /// nothing and returns 0; a profile that cannot be read logs an error and returns 1.
    /// Returns the process exit code.
    static int ShowProfile(const std::filesystem::path& profileDir, std::ostream& out);
};

}  // namespace quorvex
