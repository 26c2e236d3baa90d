#pragma once
// UTF-8 checks for text that reaches the GUI: the GUI library decodes without bounds checks, so text from files
// is validated before it is shown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemora {

// The zero-width space: a word-break hint for scripts without blanks.
inline constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// The code points of valid UTF-8 text; a malformed byte yields U+FFFD and decoding goes on after it.
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

} // namespace zemora
