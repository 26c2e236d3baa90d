// The first loading stage reads the lesson folder the application names, through the definition loader.
#include "app/SetupInfo.h"
#include "content/EventCodes.h"
#include "platform/MessageBox.h"

#include "../content/ContentFixture.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// Routes message boxes to the log for each test's lifetime, so a failed load that raises one is
// logged instead of waiting for a click; the destructor resets the handler so later tests do not
// inherit it.
class SetupInfoLoad : public test::ContentTest {
protected:
    SetupInfoLoad() { setMessageBoxHandler(loggingMessageBoxHandler()); }
    ~SetupInfoLoad() override { setMessageBoxHandler(nullptr); }
};

TEST_F(SetupInfoLoad, LessonFileIsReadInOneStage)
{
    // Written signed: the third test shows that the same kind of content written unsigned leaves
    // the lesson unloaded.
    writeSigned("lesson/tutorial.dat", R"(<tutorial><scope value="Adult"/><scene gravity="-Y"/></tutorial>)");
    SetupInfo setup;
    setup.setLessonFolder(path("lesson"));
    EXPECT_FALSE(setup.loadTutorialPart1()) << "the stage is done after one call";
    EXPECT_TRUE(setup.lesson().loaded);
    EXPECT_EQ(setup.lesson().scopeName, "Adult");
    // The attribute "-Y" becomes a gravity vector pointing along negative y, so y reads -1.
    EXPECT_FLOAT_EQ(setup.lesson().gravity.y, -1.0f);
}

// The goals' actions become the codes of the events the actions post, so a performed action can match its goal;
// goal texts go through the trainee's translator.
TEST_F(SetupInfoLoad, GoalActionsAndTextsAreResolved)
{
    writeSigned("lesson/tutorial.dat", R"(<tutorial><goals>
        <goal id="1" name="Spray" require_action="LIDOCAINE"/><goal id="2" require_action="DEEP_BREATH"/>
        <goal id="3" require_action="WIPE_LENS"/><goal id="4" require_action="OXYGEN"/>
        <goal id="5" require_action="NONE"/><goal id="6" require_action="LIDOKAINE"/></goals></tutorial>)");
    // Wraps every text in angle brackets, so "<Spray>" below shows the goal name went through the
    // translator exactly once.
    struct Shouting : Translator {
        std::string translate(const std::string& text) const override { return "<" + text + ">"; }
    } shouting;
    SetupInfo setup;
    setup.setLessonFolder(path("lesson"));
    setup.setTranslatorSource([&shouting] { return &shouting; });
    setup.loadTutorialPart1();
    // "NONE" maps to its own no-action code, while the misspelled "LIDOKAINE" maps to the
    // unknown-action code rather than dropping its goal, so all six goals remain.
    const std::pair<int, int> expected[] = {
        {1, event::kLidocaine}, {2, event::kDeepBreath}, {3, event::kWipeLens},
        {4, event::kOxygen},    {5, event::kNoAction},   {6, event::kUnknownAction},
    };
    ASSERT_EQ(setup.lesson().goalRoot->children.size(), std::size(expected));
    for (const auto& [id, code] : expected)
        EXPECT_EQ(setup.lesson().goalRoot->children[id - 1]->requiredAction, code) << "goal " << id;
    EXPECT_EQ(setup.lesson().goalRoot->children[0]->name, "<Spray>");
}

TEST_F(SetupInfoLoad, UnreadableLessonKeepsDefaultsAndRunsOn)
{
    // No file at all, a file written without signing, and truncated XML; each must leave the
    // defaults (not loaded, empty scope name) while the stage still reports done.
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr},
        {"unsigned", "<tutorial><scope value=\"Adult\"/></tutorial>"},
        {"broken", "<tutorial scope="},
    };
    for (const auto& [folder, text] : cases) {
        // The "missing" case has no text, so no file is written for it.
        if (text)
            writeRaw(std::string(folder) + "/tutorial.dat", text);
        SetupInfo setup;
        setup.setLessonFolder(path(folder));
        EXPECT_FALSE(setup.loadTutorialPart1()) << folder;
        EXPECT_FALSE(setup.lesson().loaded) << folder;
        EXPECT_EQ(setup.lesson().scopeName, "") << folder;
    }
}

} // namespace
} // namespace zemora
