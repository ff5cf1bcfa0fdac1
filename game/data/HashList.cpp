/*
 * Splits "#"-separated cells into vectors and builds the label its warnings carry. Both parsers go
 * through Split, which keeps every piece, so element n of a result belongs to piece n of the cell
 * even when pieces are bad.
 */
#include "game/data/HashList.h"

#include "engine/assets/FieldTable.h"
#include "engine/core/Log.h"

namespace quorvex {
namespace {
// "1##3" gives "1", "" and "3", and an empty text gives one empty part, so the result has at least
// one element. The parts are views into `text`, whose characters must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t hash = text.find('#', start);
        if (hash == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, hash - start));
        start = hash + 1;
    }
}
}  // namespace

std::vector<int> HashList::ParseInts(const std::optional<std::string>& text, int fallback,
                                     std::string_view what) {
    std::vector<int> out;
    if (!text)
        return out;
    int bad = 0;
    for (std::string_view part : Split(*text)) {
        auto v = qv::ParseInteger(part);
        // The range is tested before the narrowing cast, so 2147483648 counts as bad instead of
        // wrapping.
        if (v && *v >= INT32_MIN && *v <= INT32_MAX) {
            out.push_back(int(*v));
        } else {
            // The fallback fills the slot to keep later positions right: "1#x#3" with fallback 0
            // gives 1, 0, 3.
            out.push_back(fallback);
            ++bad;
        }
    }
    if (bad > 0)
        qv::Log::Warning("bad \"#\" list in " + std::string(what) + ": \"" + *text + "\" (" +
                         std::to_string(bad) + " element(s) not a decimal integer; using " +
                         std::to_string(fallback) + ")");
    return out;
}

std::vector<std::string> HashList::ParseTexts(const std::optional<std::string>& text, std::string_view what) {
    std::vector<std::string> out;
    if (!text)
        return out;
    bool emptyPart = false;
    for (std::string_view part : Split(*text)) {
        emptyPart = emptyPart || part.empty();
        out.emplace_back(part);
    }
    if (emptyPart)
        qv::Log::Warning("bad \"#\" list in " + std::string(what) + ": \"" + *text + "\" (empty element)");
    return out;
}

std::string HashList::Describe(std::string_view typeName, const std::optional<std::string>& id,
                               std::string_view field) {
    return std::string(typeName) + " ID " + (id ? *id : std::string("(none)")) + " field " +
           std::string(field);
}

}  // namespace quorvex
