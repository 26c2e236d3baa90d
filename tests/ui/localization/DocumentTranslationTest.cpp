// Documents in the trainee's language: sections translated whole, texts translated one by one, the characters
// the font must provide.
#include "ui/localization/DocumentTranslation.h"
#include "ui/localization/TranslationTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemora {
namespace {

// Each text passed to the lookup is recorded, so a test can prove that text inside a locked-out
// section is never looked up. The lambda captures this, so a copy of the fixture would still
// record into the original.
struct Fixture {
    TranslationTable table;
    std::vector<std::string> lookedUp;
    DocumentTranslation doc{[this](const std::string& text) {
        lookedUp.push_back(text);
        return table.translate(text);
    }};
};

TEST(DocumentTranslation, ASectionIsTranslatedWholeAndNotAgain)
{
    Fixture f;
    f.table.set("Reach the <b>main carina</b>", "Erreichen Sie die <b>Hauptcarina</b>");
    f.table.set("Hauptcarina", "must not be looked up again");
    // The whole inner text, markup included, is the key for the lookup. The result is wrapped in
    // bold lockout and normal markers that the renderer sees as text nodes.
    const std::string prepared = f.doc.prepareDocument("<p><TRANSLATE>Reach the <b>main carina</b></TRANSLATE></p>");
    EXPECT_EQ(prepared, "<p><b>[LOCALIZATION_LOCKOUT]</b>Erreichen Sie die <b>Hauptcarina</b>"
                        "<b>[LOCALIZATION_NORMAL]</b></p>");

    // The renderer then passes each text node of the prepared document in order.
    f.lookedUp.clear();
    std::vector<std::string> shown;
    // Between the markers, text passes unchanged and is not looked up; the markers themselves show
    // as empty text.
    for (const char* node : {"[LOCALIZATION_LOCKOUT]", "Erreichen Sie die ", "Hauptcarina", "[LOCALIZATION_NORMAL]"})
        shown.push_back(f.doc.translateDocumentText(node));
    EXPECT_EQ(shown, (std::vector<std::string>{"", "Erreichen Sie die ", "Hauptcarina", ""}));
    EXPECT_TRUE(f.lookedUp.empty());
    // After the normal marker, lookups resume, as the "Score" translation that follows shows.
    EXPECT_FALSE(f.doc.isLockedOut());
    f.table.set("Score", "Punkte");
    EXPECT_EQ(f.doc.translateDocumentText("Score: "), "Punkte: ");
}

TEST(DocumentTranslation, SectionEdges)
{
    Fixture f;
    f.table.set("A", "<TRANSLATE>A</TRANSLATE>");
    // The translation of A contains the tag itself but is not expanded a second time. The unclosed
    // section after y is left exactly as written.
    EXPECT_EQ(f.doc.prepareDocument("x<TRANSLATE>A</TRANSLATE>y<TRANSLATE>B"),
              "x<b>[LOCALIZATION_LOCKOUT]</b><TRANSLATE>A</TRANSLATE><b>[LOCALIZATION_NORMAL]</b>y<TRANSLATE>B")
        << "a translation holding the tag is not expanded again; an unclosed section ends the expansion";
    // With translation turned off, sections still get their markers, but the text stays in
    // English, and plain texts pass through unchanged.
    f.doc.setTranslateEnabled(false);
    EXPECT_EQ(f.doc.prepareDocument("<TRANSLATE>A</TRANSLATE>"),
              "<b>[LOCALIZATION_LOCKOUT]</b>A<b>[LOCALIZATION_NORMAL]</b>");
    EXPECT_EQ(f.doc.translateDocumentText("A"), "A");
}

TEST(DocumentTranslation, ZeroWidthSpacesAreWrittenAsEntities)
{
    Fixture f;
    // The stored translation has a zero-width space between two characters; the document text
    // expects it written as the &zwsp; entity.
    f.table.set("Left lung", "\xE5\xB7\xA6\xE2\x80\x8B\xE8\x82\xBA");
    EXPECT_EQ(f.doc.translateDocumentText("Left lung"), "\xE5\xB7\xA6&zwsp;\xE8\x82\xBA");
}

} // namespace
} // namespace zemora
