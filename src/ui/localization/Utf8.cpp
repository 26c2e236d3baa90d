/*
 * Validates and decodes UTF-8 through one shared step, sequenceAt. It reads one sequence and
 * rejects bad lead bytes, truncated or broken continuation bytes, overlong forms, surrogates and
 * code points above U+10FFFF. isValidUtf8 stops at the first rejected sequence, while decodeUtf8
 * replaces it and keeps going.
 */
#include "ui/localization/Utf8.h"

namespace zemora {

namespace {

// Length of the sequence at text[i] and its code point, or 0 when it is malformed.
size_t sequenceAt(std::string_view text, size_t i, std::uint32_t& codePoint)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, so bytes past the end are
    // never read.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it is
    // refused.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    std::uint32_t codePoint = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceAt(text, i, codePoint);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::vector<std::uint32_t> decodeUtf8(std::string_view text)
{
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    std::uint32_t codePoint = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceAt(text, i, codePoint);
        out.push_back(length ? codePoint : 0xFFFD);
        // After a malformed sequence only one byte is skipped, so the next byte is tried as a new
        // lead.
        i += length ? length : 1;
    }
    return out;
}

} // namespace zemora
