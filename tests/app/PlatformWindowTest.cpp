/*
 * Checks the two ways showMessageBox reports without waiting for a click. With the logging handler
 * installed, the title and text go to the log. With DISPLAY unset, they go to standard error as
 * "title: text".
 */
#include "platform/LogCapture.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zemora {
namespace {

TEST(MessageBox, HandlerSeamLogsInsteadOfBlocking)
{
    LogCapture log;
    setMessageBoxHandler(loggingMessageBoxHandler());
    showMessageBox("An exception has occurred!", "OGRE EXCEPTION(6:FileNotFoundException)");
    setMessageBoxHandler(nullptr);
    EXPECT_TRUE(log.contains("Message box \"An exception has occurred!\": OGRE EXCEPTION(6:FileNotFoundException)"));
}

TEST(MessageBox, WithoutDisplayWritesStandardError)
{
    const char* display = std::getenv("DISPLAY");
    // Copied into a std::string because the pointer from getenv may not stay valid after unsetenv.
    // An unset DISPLAY is kept as empty, so it stays unset afterwards.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    ::testing::internal::CaptureStderr();
    showMessageBox("Title", "no display here");
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(err, "Title: no display here\n");
}

} // namespace
} // namespace zemora
