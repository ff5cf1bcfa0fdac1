/*
 * Converts between UTF-8 and code points and turns colour tags into a colour per character. Parse
 * decodes first, so tags are matched on whole code points, then keeps the open colours on a stack
 * and stamps the top one on the characters it emits. Strip is Parse followed by Encode, while
 * Escape works on raw bytes. Malformed input does not stop a parse: bad bytes become U+FFFD and
 * bad tags stay as text.
 */
#include "engine/ui/TextMarkup.h"

namespace qv {
namespace {

int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    return -1;
}

// Reads a colour tag of `digits` hex digits at cps[i + 1 ...] followed by ']'.
bool ReadColor(const std::u32string& cps, std::size_t i, int digits, glm::vec4& out) {
    // The length test comes first so that the bracket lookup stays inside the string. `out` is
    // written only once the digits have all proved valid.
    if (i + 1 + static_cast<std::size_t>(digits) >= cps.size() ||
        cps[i + 1 + static_cast<std::size_t>(digits)] != U']')
        return false;
    int v[8] = {};
    for (int k = 0; k < digits; ++k) {
        v[k] = HexDigit(cps[i + 1 + static_cast<std::size_t>(k)]);
        if (v[k] < 0)
            return false;
    }
    // Two digits make one channel: FF8000 gives 255, 128 and 0, so about (1, 0.502, 0) with alpha
    // 1.
    out = glm::vec4(static_cast<float>(v[0] * 16 + v[1]) / 255.0f,
                    static_cast<float>(v[2] * 16 + v[3]) / 255.0f,
                    static_cast<float>(v[4] * 16 + v[5]) / 255.0f,
                    digits == 8 ? static_cast<float>(v[6] * 16 + v[7]) / 255.0f : 1.0f);
    return true;
}

}  // namespace

std::u32string TextMarkup::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        }
        // A stray continuation byte leaves `len` at 0, and a sequence cut off by the end of the
        // text fails the length test.
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        // Each continuation byte adds six bits: E2 82 AC builds up 0x2, 0x82, 0x20AC.
        for (int k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping just one byte lets decoding pick up again at the next: E2 82 41 gives two
            // U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Expects code points such as Decode returns; surrogates and values past U+10FFFF are not checked
// for. U+00E9 becomes C3 A9.
std::string TextMarkup::Encode(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

int TextMarkup::CodePointCount(std::string_view utf8) {
    return static_cast<int>(Decode(utf8).size());
}

std::vector<TextMarkup::Char> TextMarkup::Parse(std::string_view text, bool markup) {
    const std::u32string cps = Decode(text);
    std::vector<Char> out;
    out.reserve(cps.size());
    // Open colours, innermost last: after red and then green, one [-] returns to red. A surplus
    // [-] is swallowed, and a colour left open lasts to the end of the text.
    std::vector<glm::vec4> stack;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (markup && c == U'[') {
            if (i + 2 < cps.size() && cps[i + 1] == U'[' && cps[i + 2] == U']') {
                out.push_back(Char{U'[', stack.empty() ? glm::vec4(1.0f) : stack.back(), !stack.empty()});
                i += 2;
                continue;
            }
            if (i + 2 < cps.size() && cps[i + 1] == U'-' && cps[i + 2] == U']') {
                if (!stack.empty())
                    stack.pop_back();
                i += 2;
                continue;
            }
            glm::vec4 color;
            if (ReadColor(cps, i, 6, color)) {
                stack.push_back(color);
                // Seven here plus the loop's own step skip the 8 characters of the tag.
                i += 7;
                continue;
            }
            if (ReadColor(cps, i, 8, color)) {
                stack.push_back(color);
                i += 9;
                continue;
            }
        }
        out.push_back(Char{c, stack.empty() ? glm::vec4(1.0f) : stack.back(), !stack.empty()});
    }
    return out;
}

std::string TextMarkup::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Comparing single bytes works because UTF-8 never uses the value of "[" inside a longer
        // sequence. The text [-] becomes [[]-], which Parse shows as [-] again.
        if (c == '[')
            out += "[[]";
        else
            out.push_back(c);
    }
    return out;
}

std::string TextMarkup::Strip(std::string_view text) {
    std::u32string plain;
    // Malformed bytes come back as an encoded U+FFFD, so the result can differ from the input even
    // without tags.
    for (const Char& c : Parse(text, true))
        plain.push_back(c.codePoint);
    return Encode(plain);
}

}  // namespace qv
