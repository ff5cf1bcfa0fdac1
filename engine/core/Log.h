#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// Severity of a log line; the game's texts name which one each message uses.
enum class LogLevel { Plain = 0, Warning = 1, Error = 2 };

/// One line written to the log.
struct LogEntry {
    LogLevel level = LogLevel::Plain;
    std::string text;
};

/// The engine's log. Main thread only. Every line goes to stderr (plain text, or one JSON object
/// a line with SetJsonOutput) and to every live LogCapture.
class Log {
  public:
    /// Writes a plain (informational) line.
    static void Plain(std::string_view text);
    /// Writes a warning line.
    static void Warning(std::string_view text);
    /// Writes an error line.
    static void Error(std::string_view text);
    /// Writes a line at the given level.
    static void Write(LogLevel level, std::string_view text);

    /// Switches stderr output to one JSON object per line: {"log":"warning","text":"..."}.
    static void SetJsonOutput(bool json);
    /// Silences stderr output (captures still receive every line). Tests and dump tools use it.
    static void SetQuiet(bool quiet);
    /// True while stderr output is silenced.
    static bool IsQuiet();

    /// `text` with control bytes (below 32) written as \xNN, for quoting outside input (resource
    /// names, file names) in a log line without breaking the line.
    static std::string Printable(std::string_view text);

    /// Name of a level as the JSON output spells it: "plain", "warning", "error".
    static const char* LevelName(LogLevel level);

    /// Registers a listener for every line; returns an id for RemoveListener. Used by LogCapture
    /// and the developer overlay. The listener must not write to the log itself.
    static int AddListener(std::function<void(const LogEntry&)> listener);
    /// Removes a listener added with AddListener; unknown ids are ignored.
    static void RemoveListener(int id);
};

}  // namespace qv
