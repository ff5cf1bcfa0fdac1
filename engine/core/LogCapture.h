#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace qv {

/// Collects every log line written while it lives. Tests read it to check the game's log texts.
/// Captures nest: each live capture sees every line.
class LogCapture {
  public:
    /// Starts collecting.
    LogCapture();
    /// Stops collecting.
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line collected so far, in order.
    const std::vector<LogEntry>& Entries() const { return entries; }
    /// True when some collected line contains `fragment` (at any level).
    bool Contains(std::string_view fragment) const;
    /// True when some collected line of `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    /// Number of collected lines of `level`.
    int Count(LogLevel level) const;
    /// Forgets what was collected.
    void Clear() { entries.clear(); }

  private:
    std::vector<LogEntry> entries;
    int listenerId = -1;
};

}  // namespace qv
