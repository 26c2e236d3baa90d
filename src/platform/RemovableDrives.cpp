/*
 * Reads the mount table line by line, parsing each entry's device number and mount point, and asks
 * sysfs whether that block device or a bus above it is removable. A device is remembered once it
 * is judged removable. Later mounts of the same device are then skipped, whether its first mount
 * was kept or dropped as read-only.
 */
#include "platform/RemovableDrives.h"

#include "platform/Log.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace zemora {
namespace {

namespace fs = std::filesystem;

struct MountEntry {
    std::string device;     // "major:minor"
    std::string mountPoint;
    bool readOnly = false;
};

// Mount points escape blanks, tabs, line feeds and backslashes as three octal digits ("\040").
std::string unescapeOctal(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs three following characters, or the backslash is copied as is. "\040"
        // becomes a blank, while "\08x" stays literal because 8 is not an octal digit.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string digits = text.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool hasOption(const std::string& options, const std::string& option)
{
    std::stringstream list(options);
    std::string item;
    while (std::getline(list, item, ','))
        if (item == option)
            return true;
    return false;
}

// One line of mountinfo: id, parent id, major:minor, root, mount point, mount options, optional fields, "-",
// file system type, source, super-block options.
bool parseMountLine(const std::string& line, MountEntry& entry)
{
    std::istringstream in(line);
    std::string id, parent, device, root, mountPoint, options;
    // The six fixed fields come first. The optional fields after them vary in number, so they are
    // skipped up to the "-" separator.
    if (!(in >> id >> parent >> device >> root >> mountPoint >> options))
        return false;
    std::string field;
    while (in >> field && field != "-") {
    }
    std::string type, source, superOptions;
    // A line with no "-", or with no type and source after it, is rejected. The super-block
    // options may be missing.
    if (field != "-" || !(in >> type >> source))
        return false;
    in >> superOptions;
    entry.device = device;
    entry.mountPoint = unescapeOctal(mountPoint);
    // A read-only flag on either the mount or the super-block counts.
    entry.readOnly = hasOption(options, "ro") || hasOption(superOptions, "ro");
    return true;
}

std::string readAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string value;
    std::getline(in, value);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    return value;
}

bool isRemovableDevice(const std::string& sysRoot, const std::string& device)
{
    std::error_code ec;
    // sysfs links dev/block/<major:minor> to the device's directory. A device with no entry there
    // is treated as not removable.
    const fs::path link = fs::path(sysRoot) / "dev/block" / device;
    if (!fs::exists(link, ec))
        return false;
    fs::path disk = fs::canonical(link, ec);
    if (ec)
        return false;
    // A partition's attributes are its disk's.
    if (fs::exists(disk / "partition", ec))
        disk = disk.parent_path();
    if (readAttribute(disk / "removable") == "1")
        return true;
    // A fixed-media disk on a hot-pluggable bus: a USB port above it says "removable".
    const fs::path top = fs::canonical(fs::path(sysRoot), ec);
    // Walks up from the disk's parent and stops at the canonical sys root or the file-system root,
    // so the search stays inside the given tree.
    for (fs::path p = disk.parent_path(); !p.empty() && p != top && p != p.parent_path(); p = p.parent_path())
        if (readAttribute(p / "removable") == "removable")
            return true;
    return false;
}

} // namespace

bool listRemovableDrives(std::vector<std::string>& mountPoints, const DriveSearchRoots& roots)
{
    mountPoints.clear();
    std::ifstream table(roots.mountInfo);
    if (!table) {
        logFormat("Error: the mount table \"%s\" cannot be read; no USB drive is offered", roots.mountInfo.c_str());
        return false;
    }
    std::set<std::string> seen;
    std::string line;
    while (std::getline(table, line)) {
        MountEntry entry;
        if (!parseMountLine(line, entry)) {
            logFormat("Warning: unreadable mount table line \"%s\" skipped", line.c_str());
            continue;
        }
        if (seen.count(entry.device) || !isRemovableDevice(roots.sys, entry.device))
            continue;
        seen.insert(entry.device);
        if (entry.readOnly) {
            logFormat("Info: the removable drive at \"%s\" is read-only; reports cannot be saved there",
                      entry.mountPoint.c_str());
            continue;
        }
        mountPoints.push_back(entry.mountPoint);
    }
    return true;
}

} // namespace zemora
