// The two command-line tools as content authors run them: exit statuses and the files they leave.
#include "ContentFixture.h"

#include <sys/wait.h>

#include <cstdlib>

#include "content/DefinitionLoader.h"

using namespace zemora;
using namespace zemora::test;

namespace {

const std::string kTools = ZEMORA_STAGE_DIR "/bin/linux/";

int run(const std::string& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

class ToolsTest : public ContentTest {};

TEST_F(ToolsTest, SignThenLint)
{
    const std::string sign = kTools + "zemora-sign " + quoted(ZEMORA_SIGNING_KEY_FILE) + " ";
    const std::string lint = kTools + "zemora-lint ";
    const std::string a = writeRaw("a/Zemora.config", "<config><gui_opacity value=\"0.5\"/></config>\n");
    const std::string b = writeRaw("b/Zemora.config", "<config><gui_opacity value=\"0.7\"/></config>\n");

    EXPECT_EQ(run(lint + quoted(a)), 1);  // unsigned
    EXPECT_EQ(run(sign + quoted(a) + " " + quoted(b)), 0);
    EXPECT_TRUE(verifyFileSignature(a));
    EXPECT_TRUE(verifyFileSignature(b));
    EXPECT_EQ(run(lint + quoted(a) + " " + quoted(b)), 0);
    EXPECT_EQ(run(sign + quoted(a)), 0);  // signing again replaces the line
    std::string bytes;
    ASSERT_TRUE(readFileBytes(a, bytes));
    EXPECT_EQ(bytes.find("SIG:"), bytes.rfind("SIG:"));

    EXPECT_EQ(run(lint + quoted(path("missing"))), 2);
    EXPECT_EQ(run(sign + quoted(path("missing.config"))), 1);
    EXPECT_EQ(run(kTools + "zemora-sign " + quoted(a) + " " + quoted(b)), 2);  // a definition is no key
    EXPECT_EQ(run(kTools + "zemora-sign"), 2);
    EXPECT_EQ(run(lint), 2);
}

TEST_F(ToolsTest, BuildSignedTheShippedConfiguration)
{
    EXPECT_TRUE(verifyFileSignature(ZEMORA_STAGE_DIR "/bin/linux/Zemora.config"));
}
