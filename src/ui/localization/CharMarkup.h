#pragma once
// The character markup of translation files: "[[CHAR:e2,80,94]]" stands for those bytes, and a middle dot
// (U+00B7) marks where a line may break in scripts without blanks (it becomes a zero-width space).
#include <string>

namespace zemora {

struct MarkupResult {
    std::string text;
    bool valid = true; // false when some markup was malformed and copied as written
};

MarkupResult decodeCharMarkup(const std::string& text);

} // namespace zemora
