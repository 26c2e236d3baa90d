#pragma once
// Pasting into a one-line name box without the GUI library: the pasted text replaces the selection, loses its
// line breaks and other control characters, and is cut so that the box never holds more than its limit.
#include <cstddef>
#include <string>

namespace zemora {

struct EditedText {
    std::u32string text;
    std::size_t caret = 0;
};

// `selectionStart` and `selectionLength` are clamped to the text.
EditedText pasteIntoLine(const std::u32string& text, std::size_t selectionStart, std::size_t selectionLength,
                         const std::u32string& pasted, std::size_t maxLength);

} // namespace zemora
