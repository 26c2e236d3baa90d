/*
 * Checks user names: trimming strips blanks at both ends, comparison ignores letter case byte by
 * byte, and availability adds a length limit counted in UTF-8 code points.
 */
#include "records/UserNames.h"

#include <algorithm>
#include <cctype>

namespace zemora {

namespace {

// Counts only lead bytes, so "Zoë" (4 bytes) counts 3.
std::size_t codePoints(const std::string& text)
{
    // Continuation bytes of UTF-8 (10xxxxxx) do not start a character.
    return std::size_t(std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

std::string trimUserName(const std::string& name)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(name.begin(), name.end(), notSpace);
    // For an all-blank name first reaches end() and last reaches begin(), so first < last fails
    // and the result is empty.
    const auto last = std::find_if(name.rbegin(), name.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

bool sameUserName(const std::string& a, const std::string& b)
{
    // Names of unequal byte length never match, which also keeps std::equal inside b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool userNameAvailable(const std::string& name, const std::vector<UserEntry>& users)
{
    const std::string trimmed = trimUserName(name);
    if (trimmed.empty() || codePoints(trimmed) > kMaxUserNameLength)
        return false;
    return std::none_of(users.begin(), users.end(), [&](const UserEntry& u) { return sameUserName(u.name, trimmed); });
}

} // namespace zemora
