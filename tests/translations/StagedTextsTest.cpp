/*
 * Tests the collection of texts to translate, first from a layout file written to a temporary
 * folder and then from the staged lessons. The layout test reads the texts back in document order
 * and counts the problems reported for a file that does not exist. The lesson test only checks
 * that each expected text appears somewhere in the result, so it holds whatever order or extra
 * texts the staged content yields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "../platform/TempFolder.h"
#include "TranslatableTexts.h"

namespace zemora {
namespace {

// Linear scan comparing whole texts exactly, so a text that only contains the wanted one does not
// count.
bool has(const std::vector<TranslatableText>& texts, const std::string& text)
{
    return std::any_of(texts.begin(), texts.end(), [&](const TranslatableText& t) { return t.text == text; });
}

// The tooltip comes right after its window's text, and the second "Start" button adds nothing
// because each text is kept once. The DeveloperText mark drops "frame time" but not its child
// "Caption", so the mark does not reach child windows. The clock's "0:00", which holds only digits
// and punctuation, is left out. The text of an AutoWindow counts like that of any window.
TEST(LayoutTexts, TakeTextsAndTooltipsExceptDeveloperWindowsAndPlaceholders)
{
    test::TempFolder folder;
    const std::string path = (folder.path() / "Test.layout").string();
    std::ofstream(path) << R"(<?xml version="1.0" ?>
<GUILayout version="4">
  <Window type="DefaultWindow" name="Root">
    <Window type="Velmor/Button" name="Start">
      <Property name="Text" value="Start" />
      <Property name="Tooltip" value="Begin the lesson" />
    </Window>
    <Window type="Velmor/StaticText" name="Debug">
      <UserString name="DeveloperText" value="true" />
      <Property name="Text" value="frame time" />
      <Window type="Velmor/StaticText" name="Caption">
        <Property name="Text">Caption below a developer window</Property>
      </Window>
    </Window>
    <Window type="Velmor/StaticText" name="Clock">
      <Property name="Text" value="0:00" />
    </Window>
    <AutoWindow namePath="__auto_closebutton__">
      <Property name="Text" value="Close" />
    </AutoWindow>
    <Window type="Velmor/Button" name="Again">
      <Property name="Text" value="Start" />
    </Window>
  </Window>
</GUILayout>
)";
    std::vector<std::string> problems;
    const std::vector<TranslatableText> texts = layoutTexts(path, problems);
    EXPECT_TRUE(problems.empty());
    std::vector<std::string> found;
    for (const TranslatableText& t : texts)
        found.push_back(t.text);
    // The order here is the order the texts first appear in the layout, since the vector
    // comparison is positional.
    const std::vector<std::string> expected = {"Start", "Begin the lesson", "Caption below a developer window", "Close"};
    EXPECT_EQ(found, expected);

    // The same problems vector is reused, so a size of one relies on the first call having added
    // nothing.
    EXPECT_TRUE(layoutTexts((folder.path() / "missing.layout").string(), problems).empty());
    EXPECT_EQ(problems.size(), 1u);
}

// Reads the lessons staged into ZEMORA_STAGE_DIR, so these expectations follow that content.
TEST(LessonTexts, ComeFromEveryPlaceALessonShowsText)
{
    std::vector<std::string> problems;
    const std::vector<TranslatableText> texts = lessonTexts(ZEMORA_STAGE_DIR, problems);
    // The streamed message is built only when the check fails, so front() is read only when the
    // vector holds a problem.
    EXPECT_TRUE(problems.empty()) << problems.front();
    struct Case {
        const char* text;
        const char* from;
    } cases[] = {
        {"Bronchoscopy", "course folder name"},
        {"SystematicInspection", "lesson name as the menus show it (the folder without its number)"},
        {"Flexible bronchoscopy", "course name in set.dat"},
        {"Free practice in an adult airway.", "course description in set.dat"},
        {"Remove the scope to finish", "goal description"},
        {"Your Assessment Please:", "question title"},
        {"Which main bronchus is shorter, wider and steeper?", "question"},
        {"It depends on the patient's position", "answer"},
        {"The anatomy does not change with position.", "answer note"},
        {"Main carina", "point of interest"},
        {"LB1+2", "sub-label"},
        {"Wall contacts", "scoring component"},
        {"Mouth", "entry point of the model"},
        {"Zemora project content team", "attribution"},
        {"Thin bronchoscope (3.0 mm)", "scope name"},
        {"Topical anaesthesia, a deep breath and oxygen: get past the vocal cords without a cough or a "
         "desaturation.", "lesson description"},
    };
    // Each case's "from" label names where the text lives in a lesson, so a failure points at the
    // source that lost it.
    for (const Case& c : cases)
        EXPECT_TRUE(has(texts, c.text)) << c.from << ": " << c.text;
}

}  // namespace
}  // namespace zemora
