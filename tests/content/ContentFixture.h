#pragma once
// Writes definition files into a temporary folder, signed with the build's signing key (the pair of the
// compiled-in verification key), and captures the loader's log lines.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../platform/TempFolder.h"
#include "content/Signature.h"
#include "platform/Log.h"
#include "platform/LogCapture.h"

namespace zemora::test {

inline const std::string& signingKey()
{
    static const std::string key = [] {
        std::string hex, error;
        readKeyFile(ZEMORA_SIGNING_KEY_FILE, hex, error);
        return hex;
    }();
    return key;
}

class ContentTest : public ::testing::Test {
protected:
    ContentTest() { setDebugOutputEnabled(false); }
    ~ContentTest() override { setDebugOutputEnabled(true); }

    std::string path(const std::string& name) const { return mFolder.str() + name; }

    // Writes the text as it is and returns the full path.
    std::string writeRaw(const std::string& name, const std::string& text) const
    {
        const std::string full = path(name);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return full;
    }

    std::string writeSigned(const std::string& name, const std::string& text) const
    {
        std::string signedText, error;
        EXPECT_TRUE(signDefinitionBytes(text, signingKey(), signedText, error)) << error;
        return writeRaw(name, signedText);
    }

    TempFolder mFolder;
    LogCapture mLog;
};

}  // namespace zemora::test
