// The USB drive search run on fixture trees of a mount table and sysfs: a fixed disk, a USB stick whose disk
// reports fixed media but hangs off a USB port (mounted twice), a card reader whose disk reports removable media,
// and a read-only optical disc.
#include "platform/RemovableDrives.h"

#include "TempFolder.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zemora::test {
namespace {

namespace fs = std::filesystem;

// Builds a fake sysfs tree and a mount table under one temporary folder. Block devices are reached
// through sys/dev/block/<major:minor> links, and listRemovableDrives is pointed at the mountinfo
// file and the sys folder.
class RemovableDrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDebugOutputEnabled(false);
        const std::string pci = "devices/pci0000:00/";
        // A SATA disk, fixed.
        disk(pci + "0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0", "8:0", "sda1", "8:1");
        // A USB stick: fixed media by its own flag, but its USB port says "removable".
        attribute(pci + "0000:00:14.0/usb1/1-1/removable", "removable");
        disk(pci + "0000:00:14.0/usb1/1-1/1-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "0", "8:16", "sdb1", "8:17");
        // A card reader on a fixed internal bus, removable media.
        disk(pci + "0000:00:1c.0/host7/target7:0:0/7:0:0:0/block/sdc", "1", "8:32", "", "");
        // An optical drive.
        disk(pci + "0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block/sr0", "1", "11:0", "", "");
    }
    void TearDown() override { setDebugOutputEnabled(true); }

    // Writes the value and a newline to sys/<relative>, as sysfs attribute files read, creating
    // any missing parent folders first.
    void attribute(const std::string& relative, const std::string& value)
    {
        const fs::path file = mRoot.path() / "sys" / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << value << "\n";
    }

    // Creates a disk folder holding its removable flag and a dev/block link for its major:minor
    // number. A non-empty partition adds a child folder marked with partition = 1 and its own
    // link, so a partition resolves to a folder whose parent is the disk.
    void disk(const std::string& path, const std::string& removable, const std::string& device,
              const std::string& partition, const std::string& partitionDevice)
    {
        attribute(path + "/removable", removable);
        link(device, path);
        if (!partition.empty()) {
            attribute(path + "/" + partition + "/partition", "1");
            link(partitionDevice, path + "/" + partition);
        }
    }

    void link(const std::string& device, const std::string& target)
    {
        const fs::path dev = mRoot.path() / "sys/dev/block";
        fs::create_directories(dev);
        // The link target is relative to sys/dev/block, so "../.." climbs back to sys. For
        // example, sys/dev/block/8:17 points to ../../devices/.../block/sdb/sdb1.
        fs::create_symlink(fs::path("../..") / target, dev / device);
    }

    std::vector<std::string> drives(const std::vector<std::string>& mountLines)
    {
        std::ofstream table(mRoot.path() / "mountinfo");
        for (const std::string& line : mountLines)
            table << line << "\n";
        table.close();
        // Starting with a stale entry checks that the search replaces the list rather than
        // appending to it.
        std::vector<std::string> found = {"stale"};
        EXPECT_TRUE(listRemovableDrives(found, roots()));
        return found;
    }

    // The mount table path comes first, then the sysfs root.
    DriveSearchRoots roots() const { return {(mRoot.path() / "mountinfo").string(), (mRoot.path() / "sys").string()}; }

    TempFolder mRoot;
};

// Each line has the mountinfo layout: mount id, parent id, major:minor, root, mount point, mount
// options, optional fields, a dash, then file system type, source and super-block options.
const std::string kRoot = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro";
const std::string kProc = "30 22 0:5 / /proc rw,nosuid shared:12 - proc proc rw";
// The mount point writes the blank as the escape \040, which is expected back as "USB STICK".
const std::string kStick = "40 22 8:17 / /media/anna/USB\\040STICK rw,nosuid,nodev shared:5 - vfat /dev/sdb1 rw";
// A second mount of the same device 8:17 at another point; the stick must still be listed once.
const std::string kStickAgain = "41 22 8:17 / /mnt/bound rw,relatime - vfat /dev/sdb1 rw";
const std::string kCard = "42 22 8:32 / /media/anna/CARD rw,nosuid - exfat /dev/sdc rw";
// The disc is mounted ro in its mount options.
const std::string kDisc = "43 22 11:0 / /media/anna/DVD ro,nosuid - iso9660 /dev/sr0 ro";
// The mount options say rw, but the super-block options after the dash say ro, and the card is
// still left out.
const std::string kReadOnlyCard = "44 22 8:32 / /media/anna/LOCKED rw,nosuid - vfat /dev/sdc ro";

TEST_F(RemovableDrivesTest, FindsTheWritableRemovableFileSystems)
{
    struct Case {
        const char* rule;
        std::vector<std::string> mounts;
        std::vector<std::string> expected;
    };
    // Expected lists keep the mount table order, and non-USB fixed disks and virtual file systems
    // never appear.
    const std::vector<Case> cases = {
        {"none: a fixed disk and a virtual file system", {kRoot, kProc}, {}},
        {"one: a USB stick found through its port, mounted twice, named with a blank",
         {kRoot, kProc, kStick, kStickAgain},
         {"/media/anna/USB STICK"}},
        {"two: the stick and a card with removable media", {kRoot, kStick, kCard}, {"/media/anna/USB STICK", "/media/anna/CARD"}},
        {"a read-only disc is no place for a report", {kRoot, kDisc}, {}},
        {"a card read-only by its super-block options", {kRoot, kReadOnlyCard}, {}},
        {"one writable beside a read-only one", {kRoot, kDisc, kStick}, {"/media/anna/USB STICK"}},
        {"a damaged line is skipped", {"garbage", kRoot, "1 2 3", kCard}, {"/media/anna/CARD"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drives(c.mounts), c.expected) << c.rule;
}

// A mount table that cannot be opened makes the search fail and still leaves the list empty.
TEST_F(RemovableDrivesTest, AMissingMountTableFindsNothing)
{
    std::vector<std::string> found = {"stale"};
    EXPECT_FALSE(listRemovableDrives(found, {(mRoot.path() / "absent").string(), (mRoot.path() / "sys").string()}));
    EXPECT_TRUE(found.empty());
}

// Reads the running system's mount table through the default roots. Only success is checked, since
// the drives present differ from machine to machine.
TEST(RemovableDrives, TheRealMountTableReads)
{
    std::vector<std::string> found;
    EXPECT_TRUE(listRemovableDrives(found));
}

} // namespace
} // namespace zemora::test
