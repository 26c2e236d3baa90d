#pragma once
// The table from English text to the chosen language's text (exact, case-sensitive) and the display-time lookup
// that keeps leading blanks and trailing punctuation outside the looked-up text: "Name: " is shown as the
// translation of "Name" followed by ": ".
#include <map>
#include <string>

namespace zemora {

class TranslationTable {
public:
    // Replaces an earlier translation of the key; an empty value adds nothing.
    void set(const std::string& key, const std::string& value);
    // The translation of exactly this text, or null.
    const std::string* find(const std::string& key) const;
    bool contains(const std::string& key) const { return mEntries.count(key) != 0; }
    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    const std::map<std::string, std::string>& entries() const { return mEntries; }

    // The text as shown: prefix and suffix kept, the core translated when the table has it.
    std::string translate(const std::string& text) const;

private:
    std::map<std::string, std::string> mEntries;
};

// Where the looked-up part of a text lies, text[begin, end): leading blanks, tabs, line feeds and zero-width
// spaces, and trailing ones with ":", "%" and a single "." (an ellipsis stays), are kept outside.
struct LookupSpan {
    size_t begin = 0;
    size_t end = 0;
};
LookupSpan lookupSpan(const std::string& text);

// The key a text is looked up by ("Name" for "  Name: "); empty when the text is never looked up (nothing is
// left, or only digits).
std::string lookupKey(const std::string& text);

} // namespace zemora
