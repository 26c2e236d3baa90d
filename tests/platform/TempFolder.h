#pragma once
// A fresh folder under the system temporary folder, removed with everything in it when the object dies.
#include <filesystem>
#include <string>

namespace zemora::test {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zemora-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::string str() const { return mPath.string() + "/"; }

private:
    std::filesystem::path mPath;
};

} // namespace zemora::test
