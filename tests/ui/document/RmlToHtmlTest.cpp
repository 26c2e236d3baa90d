// The RML-to-HTML conversion: XML rules where HTML's differ, the texts handed to the translation in document
// order, and what happens to broken markup.
#include "ui/document/RmlToHtml.h"

#include "../../support/RecordingDocumentText.h"

#include <gtest/gtest.h>

#include <string>

namespace zemora {
namespace {

// Builds a fresh UntranslatedDocumentText for each call; the expected HTML in the cases below
// shows that the document's words come through it unchanged.
HtmlConversion convert(const std::string& rml)
{
    UntranslatedDocumentText text;
    return convertRmlToHtml(rml, text);
}

// Each case carries its rule as text, and that rule is streamed into every failed check so a
// failure names the rule that broke.
TEST(RmlToHtml, XmlMarkupBecomesTheHtmlTheLayoutReadsTheSameWay)
{
    const struct {
        const char* rule;
        const char* rml;
        const char* html;
    } cases[] = {
        {"the root becomes html", "<rml><body>a</body></rml>", "<html><body>a</body></html>"},
        {"an empty custom element is closed at once, not left open to swallow what follows",
         "<rml><body><thinline/>after</body></rml>", "<html><body><thinline></thinline>after</body></html>"},
        {"an empty element keeps its attributes", "<rml><body><f6 class=\"x\"/></body></rml>",
         "<html><body><f6 class=\"x\"></f6></body></html>"},
        {"empty HTML elements take no end tag", "<rml><body><br/><img src=\"a.png\" /></br></body></rml>",
         "<html><body><br><img src=\"a.png\" ></body></html>"},
        {"a \">\" inside a quoted value does not end the tag", "<rml><body><img alt=\"a>b\"/></body></rml>",
         "<html><body><img alt=\"a>b\"></body></html>"},
        {"the style sheet is copied as written",
         "<rml><head><style>f6 { a: b; } x > y { c: d; }</style></head></rml>",
         "<html><head><style>f6 { a: b; } x > y { c: d; }</style></head></html>"},
        {"comments, the XML declaration and a byte-order mark are dropped",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- notes --><rml><body>a<!-- b -->c</body></rml>",
         "<html><body>ac</body></html>"},
        {"CDATA is text", "<rml><body><![CDATA[a<b&c]]></body></rml>", "<html><body>a&lt;b&amp;c</body></html>"},
        {"the zero-width space entity becomes one HTML knows", "<rml><body>a&zwsp;b&nbsp;c</body></rml>",
         "<html><body>a&#8203;b&nbsp;c</body></html>"},
    };
    // The conversion must succeed before its html and warnings mean anything, so a failed
    // conversion stops the test at the first such case.
    for (const auto& c : cases) {
        const HtmlConversion result = convert(c.rml);
        ASSERT_TRUE(result.ok) << c.rule;
        EXPECT_EQ(result.html, c.html) << c.rule;
        // Googletest evaluates the streamed message only when the check fails, that is when
        // warnings holds something, so front() is never called on an empty vector.
        EXPECT_TRUE(result.warnings.empty()) << c.rule << ": " << result.warnings.front();
    }
}

TEST(RmlToHtml, EveryTextOfTheDocumentIsTranslatedOnceInDocumentOrder)
{
    // Texts found in mTable are answered with their translation; the second one holds markup on
    // purpose, so the last check can show it arrives escaped.
    test::RecordingDocumentText text;
    text.mTable = {{"Scoring", "Punkte"}, {"Final Score:", "<b>Endstand</b>:"}};
    const HtmlConversion result = convertRmlToHtml(
        "<rml><head><style>h2 { color: red; }</style></head><body>\n  <h2>Scoring</h2>\n"
        "<b>[LOCALIZATION_LOCKOUT]</b>Kept<b>[LOCALIZATION_NORMAL]</b><fs>Final Score:</fs></body></rml>",
        text);
    ASSERT_TRUE(result.ok);
    // Blank runs between elements and the style sheet are not texts of the document.
    const std::vector<std::string> expected = {"Scoring", "[LOCALIZATION_LOCKOUT]", "Kept", "[LOCALIZATION_NORMAL]",
                                               "Final Score:"};
    // Each run of text is handed over once, in document order; the bracketed markers are plain
    // texts here and reach the translation like any other, while the newline-and-space runs
    // between elements do not.
    EXPECT_EQ(text.mTexts, expected);
    // The translated heading replaces the source word inside the same element.
    EXPECT_NE(result.html.find("<h2>Punkte</h2>"), std::string::npos) << result.html;
    // A translation is text: markup inside it is shown, not obeyed.
    EXPECT_NE(result.html.find("<fs>&lt;b>Endstand&lt;/b>:</fs>"), std::string::npos) << result.html;
}

// The warning field is a fragment looked for inside any warning, not a whole message, so cases
// where no line is expected can leave the line number out.
TEST(RmlToHtml, BrokenMarkupIsRepairedWithALineNumberedWarning)
{
    const struct {
        const char* fault;
        const char* rml;
        const char* html;
        const char* warning;
    } cases[] = {
        {"an element left open", "<rml><body>\n<f6>a</body></rml>", "<html><body>\n<f6>a</f6></body></html>",
         "line 2: <f6> is closed by </body>"},
        {"an end tag without its element", "<rml><body>a</detail>b</body></rml>", "<html><body>ab</body></html>",
         "line 1: the end tag </detail> closes nothing"},
        {"the document cut inside a tag", "<rml><body>a\n<img src=\"x", "<html><body>a\n</body></html>",
         "line 2: the tag <img is never closed"},
        {"the document cut before its end", "<rml><body><b>a", "<html><body><b>a</b></body></html>",
         "<b> is never closed"},
        {"a lone \"<\"", "<rml><body>a < b</body></rml>", "<html><body>a &lt; b</body></html>",
         "line 1: a \"<\" that begins no tag"},
        {"an unterminated comment", "<rml><body>a<!-- b", "<html><body>a</body></html>",
         "a comment is never closed"},
        {"text after the root", "<rml></rml>trailing", "<html></html>", "text after </rml> is ignored"},
        {"bytes that are not UTF-8 (a stray byte, a cut sequence, an overlong form, a surrogate)",
         "<rml>\xff a\xe4\xb8 b\xc0\xaf c\xed\xa0\x80 \xe4\xb8\xad</rml>",
         "<html>\xEF\xBF\xBD a\xEF\xBF\xBD\xEF\xBF\xBD b\xEF\xBF\xBD\xEF\xBF\xBD "
         "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xe4\xb8\xad</html>",
         "8 bytes that are not UTF-8"},
    };
    for (const auto& c : cases) {
        const HtmlConversion result = convert(c.rml);
        ASSERT_TRUE(result.ok) << c.fault;
        EXPECT_EQ(result.html, c.html) << c.fault;
        // Once any warning contains the fragment, warned stays true for the rest of the loop.
        bool warned = false;
        for (const std::string& w : result.warnings)
            warned = warned || w.find(c.warning) != std::string::npos;
        EXPECT_TRUE(warned) << c.fault << ": no warning \"" << c.warning << "\"";
    }
}

TEST(RmlToHtml, ADocumentWithoutItsRootYieldsNothing)
{
    // Every input lacking an rml root fails with one fixed error text, including an html root, a
    // root whose name only begins with rml, and input holding nothing but a comment.
    for (const char* rml : {"", "   ", "<html><body>a</body></html>", "<rmlx>a</rmlx>", "plain text", "<!-- -->"}) {
        const HtmlConversion result = convert(rml);
        EXPECT_FALSE(result.ok) << rml;
        EXPECT_EQ(result.error, "the document does not begin with <rml>") << rml;
    }
}

TEST(RmlToHtml, HostileNestingIsFlattenedAndWarningsStayFew)
{
    // Five thousand nested div elements around one word test that deep input neither exhausts the
    // converter nor is copied level by level.
    std::string rml = "<rml><body>";
    for (int i = 0; i < 5000; ++i)
        rml += "<div>";
    rml += "deep";
    for (int i = 0; i < 5000; ++i)
        rml += "</div>";
    rml += "</body></rml>";
    const HtmlConversion result = convert(rml);
    ASSERT_TRUE(result.ok);
    size_t opened = 0, closed = 0;
    // The search resumes one character past each hit, so each occurrence counts once; "<div>"
    // never matches inside "</div>" because the slash comes before the name.
    for (size_t at = result.html.find("<div>"); at != std::string::npos; at = result.html.find("<div>", at + 1))
        ++opened;
    for (size_t at = result.html.find("</div>"); at != std::string::npos; at = result.html.find("</div>", at + 1))
        ++closed;
    // Fewer than 250 opened divs shows that the nesting was cut down, and equal counts show that
    // what remains is still balanced.
    EXPECT_LT(opened, 250u);
    EXPECT_EQ(opened, closed);
    // The innermost text survives the flattening, and the document still ends with its closing
    // body and html tags.
    EXPECT_NE(result.html.find("deep"), std::string::npos);
    EXPECT_NE(result.html.rfind("</body></html>"), std::string::npos);
    // Cutting thousands of levels yields at most 21 warnings, not one warning per dropped element.
    EXPECT_LE(result.warnings.size(), 21u);
}

} // namespace
} // namespace zemora
