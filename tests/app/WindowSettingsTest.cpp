// The window the render system's options ask for, checked against what a desktop display offers.
#include "app/WindowSettings.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// The offered lists are fixed for every case: FSAA 0 to 8, and five modes from 1920 x 1080 down to
// 800 x 600; only the requested values vary.
RenderSystemInfo desktop(const std::string& mode, const std::string& fullScreen, const std::string& fsaa)
{
    return {"OpenGL Rendering Subsystem",
            {{"FSAA", fsaa, {"0", "2", "4", "8"}},
             {"Full Screen", fullScreen, {"No", "Yes"}},
             {"Video Mode", mode, {"1920 x 1080", "1680 x 1050", "1366 x 768", "1280 x 1024", "800 x 600"}}}};
}

TEST(WindowSettings, ModeFullScreenAndFsaaCheckedAgainstTheOfferedOnes)
{
    const struct {
        const char* rule;
        RenderSystemInfo system;
        // An offered mode is kept, and an unoffered window that fits the largest mode is kept.
        // Otherwise the size becomes the closest offered mode by summed width and height
        // difference; 320 x 200 is 480 + 400 from 800 x 600, its nearest.
        unsigned int width, height;
        bool fullScreen;
        // A level between offered ones drops to the next lower (6 to 4), and one below all of them
        // rises to the lowest (-1 to 0); without an FSAA option the result stays empty.
        const char* fsaa;
        bool warned;
    } cases[] = {
        {"an offered mode in full screen", desktop("1366 x 768", "Yes", "4"), 1366, 768, true, "4", false},
        {"the depth text does not matter", desktop("1366 x 768 @ 32-bit colour", "Yes", "4"), 1366, 768, true, "4",
         false},
        // |1440 - 1366| + |900 - 768| = 206 against |1440 - 1680| + |900 - 1050| = 390.
        {"full screen needs an offered mode", desktop("1440 x 900", "Yes", "0"), 1366, 768, true, "0", true},
        // 2000 x 1100: 80 + 20 from 1920 x 1080, the largest mode.
        {"a window larger than the display", desktop("2000 x 1100", "No", "0"), 1920, 1080, false, "0", true},
        {"any window that fits the display", desktop("1440 x 900", "No", "0"), 1440, 900, false, "0", false},
        // The default window, 1280 x 800, is 86 + 32 from 1366 x 768 and 0 + 224 from 1280 x 1024.
        {"an unreadable mode", desktop("big", "No", "0"), 1366, 768, false, "0", true},
        {"too small a window", desktop("320 x 200", "No", "0"), 800, 600, false, "0", true},
        {"\"true\" is full screen too", desktop("800 x 600", "true", "0"), 800, 600, true, "0", false},
        {"an FSAA level between offered ones", desktop("800 x 600", "No", "6"), 800, 600, false, "4", true},
        {"an FSAA level below every offered one", desktop("800 x 600", "No", "-1"), 800, 600, false, "0", true},
        {"no video modes: the default window", {"Bare", {{"Full Screen", "Yes", {}}, {"Video Mode", "", {}}}}, 1280,
         800, false, "", true},
    };
    for (const auto& c : cases) {
        // A fresh capture per case, so a warning logged for one case cannot count for the next.
        LogCapture log;
        const WindowSettings settings = chooseWindowSettings(c.system);
        EXPECT_EQ(settings.width, c.width) << c.rule;
        EXPECT_EQ(settings.height, c.height) << c.rule;
        EXPECT_EQ(settings.fullScreen, c.fullScreen) << c.rule;
        EXPECT_EQ(settings.fsaa, c.fsaa) << c.rule;
        // Checked both ways: cases that keep their request must log no warning at all.
        EXPECT_EQ(log.contains("Warning: "), c.warned) << c.rule;
    }
}

} // namespace
} // namespace zemora
