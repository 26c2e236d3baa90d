// The first loading stage reads the lesson folder the application names, through the definition loader.
#include "app/SetupInfo.h"
#include "platform/MessageBox.h"

#include "../content/ContentFixture.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

class SetupInfoLoad : public test::ContentTest {
protected:
    SetupInfoLoad() { setMessageBoxHandler(loggingMessageBoxHandler()); }
    ~SetupInfoLoad() override { setMessageBoxHandler(nullptr); }
};

TEST_F(SetupInfoLoad, LessonFileIsReadInOneStage)
{
    writeSigned("lesson/tutorial.dat", R"(<tutorial><scope value="Adult"/><scene gravity="-Y"/></tutorial>)");
    SetupInfo setup;
    setup.setLessonFolder(path("lesson"));
    EXPECT_FALSE(setup.loadTutorialPart1()) << "the stage is done after one call";
    EXPECT_TRUE(setup.lesson().loaded);
    EXPECT_EQ(setup.lesson().scopeName, "Adult");
    EXPECT_FLOAT_EQ(setup.lesson().gravity.y, -1.0f);
}

TEST_F(SetupInfoLoad, UnreadableLessonKeepsDefaultsAndRunsOn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr},
        {"unsigned", "<tutorial><scope value=\"Adult\"/></tutorial>"},
        {"broken", "<tutorial scope="},
    };
    for (const auto& [folder, text] : cases) {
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
