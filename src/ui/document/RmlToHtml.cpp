/*
 * Converts an RML document to HTML in one forward pass over its text. The input is first made
 * valid UTF-8 and the prolog before <rml> is skipped. A loop then hands each '<' to markup() and
 * each run of other text to text(), and both append to the HTML result. The Converter keeps the
 * read position and line, the stack of open element names and a count of flattened elements.
 * Markup faults become warnings, elements still open at the end are closed in the output, and only
 * a document that does not begin with <rml> fails.
 */
#include "ui/document/RmlToHtml.h"

#include "ui/document/DocumentText.h"

#include <algorithm>
#include <cstring>

namespace zemora {
namespace {

// Elements HTML knows as empty: they never take an end tag.
bool isVoidElement(const std::string& name)
{
    // Compared by exact name: startTag and endTag pass the name already lower-cased.
    static const char* const kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                                        "param", "source", "track", "wbr"};
    for (const char* v : kVoid)
        if (name == v)
            return true;
    return false;
}

// A tag name begins with an ASCII letter or underscore; a '<' followed by anything else is not a
// tag.
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Only ASCII letters change; the bytes of multi-byte UTF-8 characters are left as they are.
std::string lowerCase(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again, e.g. "a&b&" becomes "a&amp;b&amp;" in two steps.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one (overlong forms, surrogates
// and code points past U+10FFFF included).
size_t validSequence(const std::string& s, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    size_t length = 0;
    unsigned lowest = 0x80, highest = 0xBF;
    // The lead byte fixes the length; C0, C1 and F5 to FF never lead a valid sequence.
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        // The allowed range of the second byte narrows for these lead bytes: after E0 it excludes
        // overlong three-byte forms, after ED the surrogates, after F0 overlong four-byte forms
        // and after F4 anything past U+10FFFF.
        lowest = c == 0xE0 ? 0xA0 : 0x80;
        highest = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        lowest = c == 0xF0 ? 0x90 : 0x80;
        highest = c == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // A sequence cut off by the end of the text counts as invalid, e.g. a lone C3 as the last byte
    // returns 0 and becomes one U+FFFD.
    if (i + length > s.size() || byte(i + 1) < lowest || byte(i + 1) > highest)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// U+FFFD REPLACEMENT CHARACTER.
const char* const kReplacement = "\xEF\xBF\xBD";

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD; counts the replacements.
std::string validUtf8(const std::string& s, size_t& replaced)
{
    std::string out;
    out.reserve(s.size());
    // Only one byte is skipped per invalid position, so each bad byte becomes its own U+FFFD and a
    // valid sequence right after it is kept.
    for (size_t i = 0; i < s.size();) {
        const size_t length = validSequence(s, i);
        if (length == 0) {
            out += kReplacement;
            ++replaced;
            ++i;
        } else {
            out.append(s, i, length);
            i += length;
        }
    }
    return out;
}

// Deeper nesting than any real document has is flattened: the layout engine recurses once per level.
constexpr size_t kMaxDepth = 200;
// Warnings beyond this many are counted, not kept: a hostile file must not make an unbounded report.
constexpr size_t kMaxWarnings = 20;

class Converter {
public:
    // validUtf8 counts into mReplaced while mIn is built, and run() reports that count.
    Converter(const std::string& rml, DocumentText& text) : mIn(validUtf8(rml, mReplaced)), mText(text) {}

    // Meant to be called once, because it moves the result out.
    HtmlConversion run()
    {
        if (mReplaced > 0)
            mResult.warnings.push_back(std::to_string(mReplaced) + " bytes that are not UTF-8 are shown as " +
                                       kReplacement);
        skipProlog();
        // Only a missing <rml> root is an error; every other fault leaves a warning and the
        // document is still shown.
        if (!startsRoot()) {
            mResult.error = "the document does not begin with <rml>";
            return std::move(mResult);
        }
        // The loop ends at the end of input, or when the end tag of the outermost element empties
        // the open stack.
        while (mPos < mIn.size() && !mRootClosed) {
            if (mIn[mPos] == '<')
                markup();
            else
                text();
        }
        if (!mRootClosed) {
            // Elements still open are closed innermost first, e.g. open rml, body and p give
            // </p></body></html>.
            for (auto it = mOpen.rbegin(); it != mOpen.rend(); ++it) {
                warn("<" + *it + "> is never closed");
                mResult.html += "</" + htmlName(*it) + ">";
            }
        } else if (mIn.find_first_not_of(" \t\r\n", mPos) != std::string::npos) {
            // Anything but blanks after the root's end tag is dropped.
            warn("text after </rml> is ignored");
        }
        // One summary line stands for all warnings over the cap.
        if (mDroppedWarnings > 0)
            mResult.warnings.push_back("and " + std::to_string(mDroppedWarnings) + " more markup faults");
        mResult.ok = true;
        return std::move(mResult);
    }

private:
    void skipProlog()
    {
        if (mIn.compare(0, 3, "\xEF\xBB\xBF") == 0)
            mPos = 3;
        // Blanks, comments, processing instructions and declarations such as a DOCTYPE may precede
        // the root in any order and number; an unclosed one runs to the end, and startsRoot then
        // fails.
        for (;;) {
            while (mPos < mIn.size() && isBlank(mIn[mPos]))
                advance(1);
            if (mIn.compare(mPos, 4, "<!--") == 0)
                skipPast("-->");
            else if (mIn.compare(mPos, 2, "<?") == 0)
                skipPast("?>");
            else if (mIn.compare(mPos, 2, "<!") == 0)
                skipPast(">");
            else
                return;
        }
    }

    bool startsRoot() const
    {
        if (mIn.compare(mPos, 4, "<rml") != 0)
            return false;
        const size_t after = mPos + 4;
        // The character after "<rml" must end the name, so <rmlx> is not the root.
        return after < mIn.size() && (isBlank(mIn[after]) || mIn[after] == '>' || mIn[after] == '/');
    }

    void markup()
    {
        // "<!--" and "<![CDATA[" are tested before the general "<!" so they are not skipped as
        // declarations.
        if (mIn.compare(mPos, 4, "<!--") == 0) {
            if (!skipPast("-->"))
                warn("a comment is never closed");
        } else if (mIn.compare(mPos, 9, "<![CDATA[") == 0) {
            advance(9);
            const size_t end = mIn.find("]]>", mPos);
            const size_t stop = end == std::string::npos ? mIn.size() : end;
            if (end == std::string::npos)
                warn("a CDATA section is never closed");
            // The CDATA content is text: "&" is escaped here and emitText escapes "<", so "a<b&c"
            // comes out as "a&lt;b&amp;c" when translation leaves it unchanged.
            std::string raw = mIn.substr(mPos, stop - mPos);
            replaceAll(raw, "&", "&amp;");
            advance(stop - mPos);
            if (end != std::string::npos)
                advance(3);
            emitText(raw);
        } else if (mIn.compare(mPos, 2, "<?") == 0 || mIn.compare(mPos, 2, "<!") == 0) {
            // Other <? and <! constructs are dropped up to "?>" or ">".
            if (!skipPast(mIn[mPos + 1] == '?' ? "?>" : ">"))
                warn("a declaration is never closed");
        } else if (mIn.compare(mPos, 2, "</") == 0 && mPos + 2 < mIn.size() && isNameStart(mIn[mPos + 2])) {
            endTag();
        } else if (mPos + 1 < mIn.size() && isNameStart(mIn[mPos + 1])) {
            startTag();
        } else {
            // A '<' not followed by a name start, as in "a < b", is written as "&lt;".
            warn("a \"<\" that begins no tag is shown as text");
            advance(1);
            mResult.html += "&lt;";
        }
    }

    void startTag()
    {
        // The line is taken before reading, so a warning for an unclosed tag names the line where
        // the tag began.
        const size_t tagLine = mLine;
        advance(1);
        const std::string name = readName();
        // Attributes are copied as written; only their quotes are followed so that a ">" inside a value does not
        // end the tag.
        const size_t attrStart = mPos;
        char quote = 0;
        // A quote opens only outside another quote and closes only at the same character, so <a
        // title='x>"y'> ends at the last '>'.
        while (mPos < mIn.size() && (quote || mIn[mPos] != '>')) {
            const char c = mIn[mPos];
            if (quote && c == quote)
                quote = 0;
            else if (!quote && (c == '"' || c == '\''))
                quote = c;
            advance(1);
        }
        // Nothing of the tag is written; the position is now at the end, so run() closes the
        // elements still open.
        if (mPos >= mIn.size()) {
            warnAt(tagLine, "the tag <" + name + " is never closed; the rest of the document is left out");
            return;
        }
        size_t attrEnd = mPos;
        advance(1);
        // A '/' just before '>' makes the tag self-closing and is dropped from the attributes, so
        // <x a="1"/> keeps ' a="1"'.
        const bool selfClosing = attrEnd > attrStart && mIn[attrEnd - 1] == '/';
        if (selfClosing)
            --attrEnd;
        const std::string attributes = mIn.substr(attrStart, attrEnd - attrStart);

        const std::string key = lowerCase(name);
        // Names are matched and written in lower case while attributes keep their case; a tag met
        // while no element is open is dropped unless it is the root.
        if (mOpen.empty() && key != "rml") {
            warn("<" + name + "> outside the document is ignored");
            return;
        }
        // Void elements are written without an end tag and never pushed, with or without "/>";
        // endTag ignores their end tags.
        if (isVoidElement(key)) {
            mResult.html += "<" + key + attributes + ">";
            return;
        }
        // Past kMaxDepth open elements a start tag is dropped, and each one that is not
        // self-closing is counted so endTag can drop its end tag later; its content stays in the
        // current element.
        if (mOpen.size() >= kMaxDepth) {
            warn("elements nested deeper than " + std::to_string(kMaxDepth) + " levels are flattened");
            if (!selfClosing)
                ++mFlattened;
            return;
        }
        // The root is written as <html>. A self-closing tag gets an explicit end tag, so <x/>
        // becomes <x></x> rather than an open x.
        mResult.html += "<" + htmlName(key) + attributes + ">";
        if (selfClosing) {
            mResult.html += "</" + htmlName(key) + ">";
            return;
        }
        mOpen.push_back(key);
        // The style sheet's text is copied untranslated and unescaped; its end tag is then read by
        // the main loop.
        if (key == "style")
            styleText();
    }

    void endTag()
    {
        advance(2);
        // Anything between the name and the next '>' is skipped.
        const std::string key = lowerCase(readName());
        const size_t close = mIn.find('>', mPos);
        if (close == std::string::npos) {
            warn("the end tag </" + key + " is never closed");
            mPos = mIn.size();
            return;
        }
        advance(close + 1 - mPos);
        if (isVoidElement(key))
            return;
        // While flattened elements remain, an end tag that does not match the innermost open
        // element is taken as the end of one of them, e.g. with one flattened <b>, "</b>" is
        // dropped and the count falls to 0.
        if (mFlattened > 0 && (mOpen.empty() || mOpen.back() != key)) {
            --mFlattened;
            return;
        }
        // Searched from the innermost element outward, so the nearest open element of that name is
        // the one closed.
        const auto found = std::find(mOpen.rbegin(), mOpen.rend(), key);
        if (found == mOpen.rend()) {
            warn("the end tag </" + key + "> closes nothing and is ignored");
            return;
        }
        // Elements opened inside it and still open are closed first, each with a warning:
        // <p><b>x</p> yields <p><b>x</b></p>.
        while (mOpen.back() != key) {
            warn("<" + mOpen.back() + "> is closed by </" + key + ">");
            mResult.html += "</" + htmlName(mOpen.back()) + ">";
            mOpen.pop_back();
        }
        mResult.html += "</" + htmlName(key) + ">";
        mOpen.pop_back();
        if (mOpen.empty())
            mRootClosed = true;
    }

    // The style sheet is raw text up to its end tag.
    void styleText()
    {
        size_t end = mPos;
        for (;;) {
            end = mIn.find("</", end);
            // The raw text ends at the first "</" followed by "style" in any case; when there is
            // none, the rest of the input is the sheet.
            if (end == std::string::npos || lowerCase(mIn.substr(end + 2, 5)) == "style")
                break;
            end += 2;
        }
        const size_t stop = end == std::string::npos ? mIn.size() : end;
        mResult.html += mIn.substr(mPos, stop - mPos);
        advance(stop - mPos);
    }

    void text()
    {
        const size_t end = std::min(mIn.find('<', mPos), mIn.size());
        const std::string raw = mIn.substr(mPos, end - mPos);
        advance(end - mPos);
        // Text met while no element is open is dropped.
        if (mOpen.empty())
            return;
        emitText(raw);
    }

    void emitText(const std::string& raw)
    {
        // Blank-only runs pass through untranslated, keeping the whitespace between tags.
        if (raw.find_first_not_of(" \t\r\n") == std::string::npos) {
            mResult.html += raw;
            return;
        }
        // Each non-blank run goes to the translation in the order it is met in the document.
        std::string shown = mText.translateDocumentText(raw);
        // The zero-width space is written as "&zwsp;", which HTML does not know by that name.
        replaceAll(shown, "&zwsp;", "&#8203;");
        // '<' is escaped after translation, so neither the source nor its translation can open a
        // tag; '&' is left alone so entities keep working.
        replaceAll(shown, "<", "&lt;");
        mResult.html += shown;
    }

    std::string readName()
    {
        const size_t start = mPos;
        while (mPos < mIn.size() && isNameChar(mIn[mPos]))
            ++mPos;
        return mIn.substr(start, mPos - start);
    }

    static std::string htmlName(const std::string& key) { return key == "rml" ? "html" : key; }

    // Moves past the terminator and returns true; when it is missing, moves to the end of input
    // and returns false.
    bool skipPast(const char* terminator)
    {
        const size_t end = mIn.find(terminator, mPos);
        if (end == std::string::npos) {
            advance(mIn.size() - mPos);
            return false;
        }
        advance(end + std::strlen(terminator) - mPos);
        return true;
    }

    // Moves that may cross newlines go through here so mLine counts the lines passed; the step is
    // clamped to the end of the input.
    void advance(size_t n)
    {
        const size_t end = std::min(mPos + n, mIn.size());
        mLine += static_cast<size_t>(std::count(mIn.begin() + static_cast<long>(mPos),
                                                mIn.begin() + static_cast<long>(end), '\n'));
        mPos = end;
    }

    void warn(const std::string& what) { warnAt(mLine, what); }

    void warnAt(size_t line, const std::string& what)
    {
        // Kept warnings stop at kMaxWarnings; later ones only raise mDroppedWarnings.
        if (mResult.warnings.size() >= kMaxWarnings) {
            ++mDroppedWarnings;
            return;
        }
        mResult.warnings.push_back("line " + std::to_string(line) + ": " + what);
    }

    // Must be declared before mIn: members initialise in declaration order, and mIn's initializer
    // counts into it, so declared later its zero would erase the count.
    size_t mReplaced = 0;
    const std::string mIn;
    DocumentText& mText;
    HtmlConversion mResult;
    // Read position in mIn and the 1-based line it is on, for warnings.
    size_t mPos = 0;
    size_t mLine = 1;
    // Lower-case names of the open elements, outermost first.
    std::vector<std::string> mOpen;
    // Start tags dropped past kMaxDepth whose end tags are still to come.
    size_t mFlattened = 0;
    size_t mDroppedWarnings = 0;
    // Set when an end tag empties mOpen; run() then stops reading.
    bool mRootClosed = false;
};

} // namespace

// A fresh Converter for each call, so no state carries over between documents.
HtmlConversion convertRmlToHtml(const std::string& rml, DocumentText& text)
{
    return Converter(rml, text).run();
}

} // namespace zemora
