/*
 * Holds the text side of field access: number and enum parsing, and the conversion of one table
 * cell into a FieldValue. SetFromText picks the parser by the field's kind, then passes the result
 * to the field's own setter, which does the range and type checks. A failure at either stage
 * returns false without storing anything.
 */
#include "engine/assets/FieldTable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace qv {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Text:
            return "text";
        case FieldKind::OptionalText:
            return "text";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Color:
            return "color";
        case FieldKind::IntList:
            return "int list";
        case FieldKind::FloatList:
            return "float list";
        case FieldKind::TextList:
            return "text list";
        case FieldKind::ObjectRef:
            return "reference";
        case FieldKind::ObjectRefList:
            return "reference list";
        case FieldKind::Vec3List:
            return "vec3 list";
    }
    // Every enumerator returns above, so only a value cast from outside the enum gets here.
    return "?";
}

// Names are compared exactly and win over numbers; only the numeric form tolerates surrounding
// white space. With members Low=0 and High=5, "High" and " 5 " both give 5, while "3" gives
// nothing. The comparison is made in 64 bits, so a huge number cannot wrap onto a member's value.
std::optional<int> EnumInfo::Parse(std::string_view text) const {
    for (const auto& [name, value] : members)
        if (name == text)
            return value;
    if (auto n = ParseInteger(text)) {
        for (const auto& [name, value] : members)
            if (value == *n)
                return value;
    }
    return std::nullopt;
}

const std::string* EnumInfo::NameOf(int value) const {
    // If several members share a value, the first one listed gives the name.
    for (const auto& m : members)
        if (m.second == value)
            return &m.first;
    return nullptr;
}

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    if (s.empty())
        return std::nullopt;
    bool negative = false;
    // Takes one sign at most: "+-5" and "- 5" then fail the digit check, and a lone sign fails the
    // empty check.
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        if (value > (std::uint64_t(1) << 62))
            return std::nullopt;  // far beyond any field; avoids overflow
        value = value * 10 + std::uint64_t(c - '0');
    }
    if (value > (std::uint64_t(1) << 62))
        return std::nullopt;
    return negative ? -std::int64_t(value) : std::int64_t(value);
}

std::optional<double> ParseFloat(std::string_view text) {
    // Copied because strtod needs a terminating NUL, which a string_view does not promise.
    std::string s(Trim(text));
    if (s.empty())
        return std::nullopt;
    // strtod accepts "inf", "nan" and hex floats; fields only take plain finite decimals.
    for (char c : s) {
        bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok)
            return std::nullopt;
    }
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // reject good input. The end check catches text made of allowed characters that is not one
    // number, such as "1.5-2".
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool FieldInfo::SetFromText(void* object, std::string_view text) const {
    switch (kind) {
        case FieldKind::Int: {
            auto v = ParseInteger(text);
            // A number too large for 32 bits can parse here and still be refused by the setter.
            return v && set(object, FieldValue(*v));
        }
        case FieldKind::Float: {
            auto v = ParseFloat(text);
            return v && set(object, FieldValue(*v));
        }
        case FieldKind::Bool: {
            std::string_view t = Trim(text);
            if (t == "true" || t == "True" || t == "TRUE" || t == "1")
                return set(object, FieldValue(true));
            if (t == "false" || t == "False" || t == "FALSE" || t == "0")
                return set(object, FieldValue(false));
            return false;
        }
        case FieldKind::Text:
        case FieldKind::OptionalText:
        case FieldKind::Enum:
            // Passed on untrimmed. An empty cell therefore gives an OptionalText field the empty
            // text, never the unset state, and an Enum field's setter resolves the name or number
            // itself.
            return set(object, FieldValue(std::string(text)));
        default:
            return false;  // lists, vectors and references have no one-cell text form
    }
}

const FieldInfo* FieldTable::Find(std::string_view name) const {
    // Returns the first match, so when a base and a derived type describe the same name, the one
    // described first is found. The pointer refers into the vector and is valid only while no
    // fields are added.
    for (const FieldInfo& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

}  // namespace qv
