/*
 * Holds English-to-translation pairs in a std::map and translates display text by cutting it into
 * a prefix, a looked-up core and a suffix. lookupSpan finds the core, lookupKey turns it into a
 * key or rejects it, and translate puts the table's text back between the untouched prefix and
 * suffix.
 */
#include "ui/localization/TranslationTable.h"

#include "ui/localization/Utf8.h"

namespace zemora {

namespace {

bool startsWithAt(const std::string& text, size_t at, std::string_view part)
{
    return text.compare(at, part.size(), part) == 0;
}

bool onlyDigits(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

void TranslationTable::set(const std::string& key, const std::string& value)
{
    if (!value.empty())
        mEntries[key] = value;
}

const std::string* TranslationTable::find(const std::string& key) const
{
    const auto it = mEntries.find(key);
    return it == mEntries.end() ? nullptr : &it->second;
}

LookupSpan lookupSpan(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        const char c = text[begin];
        if (c == ' ' || c == '\t' || c == '\n')
            ++begin;
        else if (startsWithAt(text, begin, kZeroWidthSpace))
            begin += kZeroWidthSpace.size();
        else
            break;
    }
    size_t end = text.size();
    // Trailing characters are stripped one at a time from the right. "Done." loses its dot, but in
    // "Wait..." the last dot has a dot before it, so the key is "Wait...".
    while (end > begin) {
        const char c = text[end - 1];
        if (end - begin >= kZeroWidthSpace.size() && startsWithAt(text, end - kZeroWidthSpace.size(), kZeroWidthSpace))
            end -= kZeroWidthSpace.size();
        else if (c == ':' || c == ' ' || c == '%' || c == '\n' || c == '\t')
            --end;
        else if (c == '.' && !(end - begin >= 2 && text[end - 2] == '.'))
            --end;
        else
            break;
    }
    return {begin, end};
}

std::string lookupKey(const std::string& text)
{
    const LookupSpan span = lookupSpan(text);
    const std::string core = text.substr(span.begin, span.end - span.begin);
    // Numbers such as "50%" (core "50") and texts with no core are never looked up.
    return onlyDigits(core) ? std::string() : core;
}

std::string TranslationTable::translate(const std::string& text) const
{
    const std::string key = lookupKey(text);
    if (key.empty())
        return text;
    const std::string* translated = find(key);
    if (!translated)
        return text;
    const LookupSpan span = lookupSpan(text);
    // With "Name" mapped to "Nom", "  Name: " becomes "  Nom: ".
    return text.substr(0, span.begin) + *translated + text.substr(span.end);
}

} // namespace zemora
