// A fresh data folder for one benchmark run, with a migrated user database holding the guest: made under the
// system's temporary folder, set as the process's data root, and removed when the run ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <stdlib.h>
#include <string>

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "records/UserDatabase.h"

namespace zemora::bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class TemporaryDataRoot {
public:
    TemporaryDataRoot()
    {
        setDebugOutputEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "zemora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        mPath = pattern;
        setDataRoot(mPath);
        UserDatabase db;
        db.migrate();
        db.ensureGuestUser();
    }
    ~TemporaryDataRoot()
    {
        if (!mPath.empty())
            std::filesystem::remove_all(mPath);
    }
    TemporaryDataRoot(const TemporaryDataRoot&) = delete;
    TemporaryDataRoot& operator=(const TemporaryDataRoot&) = delete;

    bool ok() const { return !mPath.empty(); }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

} // namespace zemora::bench
