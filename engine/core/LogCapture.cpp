/*
 * Records log lines by registering a listener with Log for the lifetime of the object; the queries
 * are linear scans over the stored copies.
 */
#include "engine/core/LogCapture.h"

namespace qv {

LogCapture::LogCapture() {
    // The listener holds this object's address, so the object must stay where it was built.
    listenerId = Log::AddListener([this](const LogEntry& e) { entries.push_back(e); });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(listenerId);
}

bool LogCapture::Contains(std::string_view fragment) const {
    // An empty fragment matches any line, but not an empty capture.
    for (const LogEntry& e : entries)
        if (e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogEntry& e : entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const LogEntry& e : entries)
        if (e.level == level)
            ++n;
    return n;
}

}  // namespace qv
