#include "platform/Clipboard.h"
#include "platform/LogCapture.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zemora {
namespace {

TEST(Clipboard, TextTravelsThroughTheXServer)
{
    Clipboard writer;
    Clipboard reader;
    ASSERT_TRUE(writer.isConnected());
    ASSERT_TRUE(reader.isConnected());

    const std::string text = "B1 \xc3\xa9 right upper lobe\nline two";
    writer.setText(text);
    EXPECT_EQ(writer.text(), text);
    EXPECT_EQ(reader.text(), text); // asked of the owner through the server

    reader.setText("taken over");
    EXPECT_EQ(reader.text(), "taken over");
    EXPECT_EQ(writer.text(), "taken over"); // the writer lost ownership and asks the new owner
}

TEST(Clipboard, NobodyOwningItGivesEmptyText)
{
    Clipboard lonely;
    {
        Clipboard owner;
        owner.setText("gone soon");
        EXPECT_EQ(lonely.text(), "gone soon");
    }
    EXPECT_EQ(lonely.text(), "");
}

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
