/*
 * Turns each message into one LogEntry and hands it first to stderr, as prefixed text or a JSON
 * object, then to the registered listeners. Plain, Warning and Error only pick the level, and
 * Write does the work. The output flags and the listener map sit in one process-wide state, so a
 * switch made anywhere affects every later line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

namespace qv {
namespace {
struct LogState {
    bool json = false;
    bool quiet = false;
    int nextId = 1;
    std::map<int, std::function<void(const LogEntry&)>> listeners;
};
LogState& State() {
    // Built on the first call, so a line logged while another file's statics are being constructed
    // still finds a ready state.
    static LogState state;
    return state;
}
}  // namespace

void Log::Plain(std::string_view text) {
    Write(LogLevel::Plain, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "plain";
    }
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    LogEntry entry{level, std::string(text)};
    if (!s.quiet) {
        if (s.json) {
            // Game texts may hold bytes that are not UTF-8 (they come from data files): replace them.
            nlohmann::json line = {{"log", LevelName(level)}, {"text", entry.text}};
            std::string out = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            std::fprintf(stderr, "%s\n", out.c_str());
        } else {
            // Indexed by the numeric LogLevel, so the order must follow the enum: Warning is 1 and
            // picks the second prefix.
            static const char* prefix[] = {"", "warning: ", "error: "};
            std::fprintf(stderr, "%s%s\n", prefix[static_cast<int>(level)], entry.text.c_str());
        }
    }
    // Copy: a listener may remove itself (a capture going out of scope elsewhere is not possible
    // from inside, but the overlay may unregister while handling a line).
    auto listeners = s.listeners;
    // The map iterates by id, so listeners run in the order they were added.
    for (auto& [id, fn] : listeners)
        fn(entry);
}

std::string Log::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and get escaped as a control byte.
        if (static_cast<unsigned char>(c) < 32) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

void Log::SetJsonOutput(bool json) {
    State().json = json;
}
void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}
bool Log::IsQuiet() {
    return State().quiet;
}

int Log::AddListener(std::function<void(const LogEntry&)> listener) {
    LogState& s = State();
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    State().listeners.erase(id);
}

}  // namespace qv
