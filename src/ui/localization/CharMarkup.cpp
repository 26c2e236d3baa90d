/*
 * Decodes translation-file markup in one left-to-right pass: each "[[CHAR:" followed by a
 * comma-separated list of hex bytes up to ']' is replaced by those raw bytes, each middle dot
 * becomes a zero-width space, and all other bytes are copied unchanged.
 */
#include "ui/localization/CharMarkup.h"

#include "ui/localization/Utf8.h"

#include <cctype>
#include <string_view>

namespace zemora {

namespace {

constexpr std::string_view kMarkupStart = "[[CHAR:";
constexpr std::string_view kMiddleDot = "\xC2\xB7";

// Returns 0 to 15 for a hex digit of either case, and -1 otherwise.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The bytes of "e2,80,8b" (blanks allowed around each pair), or false when it is not such a list.
bool parseBytes(std::string_view list, std::string& out)
{
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < list.size() && (list[i] == ' ' || list[i] == '\t'))
            ++i;
    };
    for (;;) {
        skipBlanks();
        // Every entry must be exactly two hex digits; an empty list, a lone digit, three digits in
        // a row or a trailing comma all fail.
        if (i + 2 > list.size() || hexValue(list[i]) < 0 || hexValue(list[i + 1]) < 0)
            return false;
        out.push_back(static_cast<char>(hexValue(list[i]) * 16 + hexValue(list[i + 1])));
        i += 2;
        skipBlanks();
        if (i == list.size())
            return true;
        if (list[i++] != ',')
            return false;
    }
}

} // namespace

MarkupResult decodeCharMarkup(const std::string& text)
{
    MarkupResult result;
    std::string& out = result.text;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, kMarkupStart.size(), kMarkupStart) == 0) {
            const size_t listStart = i + kMarkupStart.size();
            // The list ends at the first ']'; a second ']' is consumed when present, so a markup
            // closed by a single bracket also decodes.
            const size_t close = text.find(']', listStart);
            std::string bytes;
            if (close != std::string::npos
                && parseBytes(std::string_view(text).substr(listStart, close - listStart), bytes)) {
                out += bytes;
                i = close + 1;
                if (i < text.size() && text[i] == ']')
                    ++i;
                continue;
            }
            // Malformed markup clears valid, copies the start marker as written and resumes right
            // after it, so the list text is then copied as ordinary bytes.
            result.valid = false;
            out += kMarkupStart;
            i = listStart;
            continue;
        }
        if (text.compare(i, kMiddleDot.size(), kMiddleDot) == 0) {
            out += kZeroWidthSpace;
            i += kMiddleDot.size();
            continue;
        }
        out.push_back(text[i++]);
    }
    return result;
}

} // namespace zemora
