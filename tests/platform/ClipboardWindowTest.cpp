// The X11 clipboard under Xvfb: text in any script copied by one client and pasted by another, this program
// or xclip, both ways; the owner keeps answering until another client takes the selection.
#include "platform/X11Clipboard.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace zemora {
namespace {

// German, a dash, Greek, Chinese and a character beyond the basic plane.
const std::string kText = "Z\xC3\xBCrich \xE2\x80\x94 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 "
                          "\xE8\x82\xBA\xE9\x83\xA8 \xF0\x9F\xAB\x81";

std::string run(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()))
        out += buffer.data();
    return out;
}

TEST(ClipboardWindow, TextOutsideLatin1GoesThroughTheX11Clipboard)
{
    std::unique_ptr<X11Clipboard> copier = X11Clipboard::open(nullptr);
    std::unique_ptr<X11Clipboard> paster = X11Clipboard::open(nullptr);
    ASSERT_TRUE(copier && paster);

    copier->setText(kText);
    EXPECT_EQ(copier->text(), kText);
    // The clipboard thread claims the selection on its own connection: another client sees the new owner once the
    // server has granted it.
    for (int i = 0; i < 200 && !copier->ownsSelection(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(copier->ownsSelection());
    EXPECT_EQ(paster->text(), kText) << "a second client reads the owner's text";
    EXPECT_EQ(run("xclip -selection clipboard -o -target UTF8_STRING"), kText);
    EXPECT_NE(run("xclip -selection clipboard -o -target TARGETS").find("UTF8_STRING"), std::string::npos);

    // Another program copies: the owner lets go and pastes what the other program holds.
    ASSERT_EQ(std::system("printf 'Lunge \\316\\251 \\350\\202\\272' | xclip -selection clipboard -i -loops 1"), 0);
    for (int i = 0; i < 100 && copier->ownsSelection(); ++i)
        usleep(10000);
    EXPECT_FALSE(copier->ownsSelection());
    EXPECT_EQ(copier->text(), "Lunge \xCE\xA9 \xE8\x82\xBA");

    copier.reset(); // the owner thread is joined; pasting from a vanished owner gives nothing
    paster->setText("again");
    EXPECT_EQ(run("xclip -selection clipboard -o"), "again");
}

} // namespace
} // namespace zemora
