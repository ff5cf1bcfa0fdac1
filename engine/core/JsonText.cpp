/*
 * Builds quoted JSON strings by appending straight to the caller's buffer.
 */
#include "engine/core/JsonText.h"

#include <cstdio>

namespace qv {

void JsonText::AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace qv
