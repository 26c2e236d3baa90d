/*
 * Pastes into a one-line box. It clamps and removes the selection, cleans the pasted characters,
 * inserts only what still fits, and returns the caret just after the inserted text.
 */
#include "ui/menus/NameEdit.h"

#include <algorithm>

namespace zemora {

EditedText pasteIntoLine(const std::u32string& text, std::size_t selectionStart, std::size_t selectionLength,
                         const std::u32string& pasted, std::size_t maxLength)
{
    const std::size_t start = std::min(selectionStart, text.size());
    const std::size_t length = std::min(selectionLength, text.size() - start);
    std::u32string kept = text;
    kept.erase(start, length);

    std::u32string insert;
    for (char32_t c : pasted) {
        if (c == U'\n' || c == U'\r' || c == U'\t')
            c = U' ';
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            continue;
        insert += c;
    }
    // When the kept text already fills the limit, room is 0 and nothing is inserted. With a limit
    // of 10, 8 characters kept and 5 pasted, only 2 are inserted.
    const std::size_t room = kept.size() < maxLength ? maxLength - kept.size() : 0;
    insert.resize(std::min(insert.size(), room));
    kept.insert(start, insert);
    return {kept, start + insert.size()};
}

} // namespace zemora
