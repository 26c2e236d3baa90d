/*
 * Copies a directory tree recursively into a destination it creates itself, one level at a time.
 * Symbolic links are copied as links, not followed. The first error stops the copy, is logged
 * once, and whatever was already copied stays in place.
 */
#include "records/CopyDir.h"

#include "platform/Log.h"

#include <filesystem>

namespace zemora {

namespace fs = std::filesystem;

bool copyDir(const std::string& source, const std::string& destination)
{
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        logFormat("ERROR copyDir: Source directory %s does not exist or is not a directory.", source.c_str());
        return false;
    }
    // symlink_status counts a dangling link at destination as already existing.
    if (fs::exists(fs::symlink_status(destination, ec))) {
        logFormat("ERROR copyDir: Destination directory %s already exists.", destination.c_str());
        return false;
    }
    // create_directory makes a single level, so the destination's parent must already exist.
    if (!fs::create_directory(destination, ec)) {
        logFormat("ERROR copyDir: Unable to create destination directory %s.", destination.c_str());
        return false;
    }
    // The directory_iterator reports its errors through ec, so the loop stops at the first
    // failure, and the log below reports it.
    for (fs::directory_iterator it(source, ec), end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::path target = fs::path(destination) / it->path().filename();
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), target, ec);
        } else if (fs::is_directory(status)) {
            // A failing subfolder has already logged its own error, so the failure is returned at
            // once.
            if (!copyDir(it->path().string(), target.string()))
                return false;
        } else {
            fs::copy_file(it->path(), target, fs::copy_options::none, ec);
        }
        if (ec)
            break;
    }
    if (ec) {
        logFormat("ERROR copyDir: %s.", ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace zemora
