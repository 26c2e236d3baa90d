#include "../platform/TempFolder.h"
#include "PackWriter.h"
#include "platform/Log.h"
#include "platform/LogCapture.h"
#include "resources/ObfuscatedZip.h"
#include "resources/ScrambledZip.h"

#include <OGRE/OgreException.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sys/wait.h>

namespace zemora::test {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
        static_cast<std::streamsize>(bytes.size()));
}

// Little-endian 32-bit read, the byte order of every ZIP field; at + 3 must lie inside b.
std::uint32_t readLe32(const Bytes& b, size_t at)
{
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

// Writes the low `bytes` bytes of value, least significant first: value 1000 with bytes 4 gives e8
// 03 00 00.
void setLe(Bytes& b, size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offset of the named member's central directory entry in a plain ZIP.
size_t centralEntry(const Bytes& plain, const std::string& name)
{
    // Assumes the end-of-central-directory record carries no comment, so it is exactly the last 22
    // bytes; its field at offset 16 holds the offset of the first central entry.
    const size_t end = plain.size() - 22;
    size_t at = readLe32(plain, end + 16);
    // Each central entry is 46 fixed bytes followed by its name, extra field and comment, whose
    // lengths sit at offsets 28, 30 and 32; the walk stops on reaching the end record.
    while (at + 46 < end) {
        const size_t nameLength = plain[at + 28] | plain[at + 29] << 8;
        if (std::string(plain.begin() + at + 46, plain.begin() + at + 46 + nameLength) == name)
            return at;
        at += 46 + nameLength + (plain[at + 30] | plain[at + 31] << 8) + (plain[at + 32] | plain[at + 33] << 8);
    }
    // An absent name marks the test failed and yields the end record's offset.
    ADD_FAILURE() << name << " not in the pack";
    return end;
}

class PackTest : public ::testing::Test {
protected:
    // The fixed seed 3 makes the 70000 random bytes, and so the whole pack, the same on every run;
    // the tool test's byte comparison depends on that.
    void SetUp() override
    {
        setDebugOutputEnabled(false);
        std::mt19937 rng(3);
        Bytes noise(70000);
        for (auto& b : noise)
            b = static_cast<std::uint8_t>(rng());
        // The members cover a tiny file, a repetitive one, an empty one, a large random one and
        // one two folders deep, with mixed letter case in Readme.TXT.
        mFiles = {
            {"top.material", Bytes {'m', 'a', 't', '\n'}},
            {"Readme.TXT", Bytes(5000, 'r')},
            {"empty.bin", Bytes()},
            {"meshes/airway.mesh", noise},
            {"meshes/deep/nested.material", Bytes {'n', 'e', 's', 't'}},
        };
        for (const auto& [name, bytes] : mFiles) {
            fs::create_directories((mSource / name).parent_path());
            writeBytes(mSource / name, bytes);
        }
        // A folder without files, which must still be listed as a folder in the pack.
        fs::create_directories(mSource / "emptyfolder");
        // writePack returns an empty string on success and error text otherwise.
        ASSERT_EQ(writePack(mSource.string(), mPack.string()), "");
    }
    void TearDown() override { setDebugOutputEnabled(true); }

    std::unique_ptr<Ogre::Archive> openPack(const std::string& name)
    {
        // The true opens the archive read-only; failures to open only surface from load(), as
        // exceptions.
        std::unique_ptr<Ogre::Archive> archive(mFactory.createInstance(name, true));
        archive->load();
        return archive;
    }

    // Expects loading to fail with the exception of a pack that cannot be opened.
    void expectRefused(const std::string& name)
    {
        std::unique_ptr<Ogre::Archive> archive(mFactory.createInstance(name, true));
        try {
            archive->load();
            ADD_FAILURE() << name << " loaded";
        } catch (const Ogre::InternalErrorException& e) {
            const std::string text = e.getDescription();
            EXPECT_NE(text.find(" - error whilst opening ZEMORA Archive file: "), std::string::npos) << text;
            // Passes only when the description ends with one of the two messages: 18 and 24 are
            // the lengths of those texts, so rfind has to find them right at the end.
            const bool known = text.size() > 10
                && (text.rfind("Corrupted archive.") == text.size() - 18
                    || text.rfind("Unable to read zip file.") == text.size() - 24);
            EXPECT_TRUE(known) << text;
        }
    }

    // Declared first, so it is constructed before mSource and mPack derive their paths from it.
    TempFolder mTemp;
    fs::path mSource = mTemp.path() / "source";
    fs::path mPack = mTemp.path() / "media.oa";
    std::map<std::string, Bytes> mFiles;
    ObfuscatedZipFactory mFactory;
};

TEST_F(PackTest, PackIsTheScrambledZipOfTheFolder)
{
    const Bytes pack = readBytes(mPack);
    ASSERT_GE(pack.size(), 4u);
    // A ZIP begins with the signature bytes P K, so undoing the scramble key on the first two
    // bytes must give them.
    EXPECT_EQ(pack[0] ^ kScrambleKey, 'P');
    EXPECT_EQ(pack[1] ^ kScrambleKey, 'K');
    EXPECT_EQ(mFactory.getType(), "OA");
}

TEST_F(PackTest, EveryMemberReadsBackByteForByte)
{
    auto archive = openPack(mPack.string());
    // list(recursive, dirs): every file at any depth, without folders.
    auto names = *archive->list(true, false);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const auto& [name, bytes] : mFiles)
        expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    // With dirs set only folders are listed, including emptyfolder, which holds no files.
    auto folders = *archive->list(true, true);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"emptyfolder", "meshes", "meshes/deep"}));

    for (const auto& [name, bytes] : mFiles) {
        SCOPED_TRACE(name);
        Ogre::DataStreamPtr stream = archive->open(name);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->size(), bytes.size());
        Bytes all(bytes.size());
        EXPECT_EQ(stream->read(all.data(), all.size()), bytes.size());
        EXPECT_EQ(all, bytes);
        EXPECT_TRUE(stream->eof());
        // Only members over 100 bytes get seek checks, so positions 7 and size - 3 are in range;
        // at size - 3 only 3 bytes remain, which min caps the read to.
        if (bytes.size() > 100) {
            // Back and forth: the scrambling does not depend on the position, so any range unscrambles alone.
            for (const size_t at : {bytes.size() / 2, size_t(7), bytes.size() - 3, size_t(0)}) {
                stream->seek(at);
                EXPECT_EQ(stream->tell(), at);
                EXPECT_FALSE(stream->eof());
                Bytes part(std::min<size_t>(50, bytes.size() - at));
                EXPECT_EQ(stream->read(part.data(), part.size()), part.size());
                EXPECT_TRUE(std::equal(part.begin(), part.end(), bytes.begin() + static_cast<long>(at)));
            }
            // skip moves from the current position: 10 + 20 gives 30.
            stream->seek(10);
            stream->skip(20);
            EXPECT_EQ(stream->tell(), 30u);
        }
    }
}

TEST_F(PackTest, ListingAndFindingFollowTheirFlags)
{
    auto archive = openPack(mPack.string());
    // Without recursion only top-level files come back, in byte order of their names, where
    // uppercase R comes before lowercase letters.
    EXPECT_EQ(*archive->list(false, false), (std::vector<std::string>{"Readme.TXT", "empty.bin", "top.material"}));
    EXPECT_EQ(*archive->find("*.material", false, false), std::vector<std::string>{"top.material"});
    // Recursion adds meshes/deep/nested.material, giving two matches.
    auto deep = *archive->find("*.material", true, false);
    EXPECT_EQ(deep.size(), 2u);
    // A pattern that contains a folder is matched against the full path even without recursion.
    EXPECT_EQ(*archive->find("meshes/*.mesh", false, false), std::vector<std::string>{"meshes/airway.mesh"});
    // With dirs set only folders match, ignoring case; *.TXT therefore finds nothing, since
    // Readme.TXT is a file.
    EXPECT_EQ(*archive->find("MESHES/DEEP", false, true), std::vector<std::string>{"meshes/deep"});
    EXPECT_EQ(*archive->find("*.TXT", false, true), std::vector<std::string>{});
    // The match is split into its folder, with a trailing slash, and its basename.
    const auto infos = archive->findFileInfo("airway.mesh", true, false);
    ASSERT_EQ(infos->size(), 1u);
    EXPECT_EQ((*infos)[0].path, "meshes/");
    EXPECT_EQ((*infos)[0].basename, "airway.mesh");
    EXPECT_EQ((*infos)[0].uncompressedSize, 70000u);
    // Top-level folders only: emptyfolder and meshes.
    EXPECT_EQ(archive->listFileInfo(false, true)->size(), 2u);
    EXPECT_GT(archive->getModifiedTime("top.material"), 0);
}

TEST_F(PackTest, NamesAreFoundInAnyLetterCase)
{
    auto archive = openPack(mPack.string());
    EXPECT_FALSE(archive->isCaseSensitive());
    EXPECT_TRUE(archive->exists("README.txt"));
    EXPECT_TRUE(archive->exists("Meshes/Airway.MESH"));
    EXPECT_TRUE(archive->open("TOP.MATERIAL"));
    EXPECT_FALSE(archive->exists("missing.mesh"));

    LogCapture log;
    EXPECT_FALSE(archive->open("missing.mesh"));
    EXPECT_TRUE(log.contains(" - Unable to open file missing.mesh, error was '"));
}

TEST_F(PackTest, NameWithoutExtensionFindsTheOaFile)
{
    // The copy has an uppercase extension and is then opened by its name without any extension.
    fs::copy_file(mPack, mTemp.path() / "lessons.OA");
    auto archive = openPack((mTemp.path() / "lessons").string());
    EXPECT_TRUE(archive->exists("top.material"));
}

TEST_F(PackTest, MissingPlainAndCorruptPacksAreRefused)
{
    const Bytes scrambled = readBytes(mPack);
    Bytes plain = scrambled;
    // Scrambling the scrambled bytes once more gives the plain ZIP.
    scrambleBytes(plain.data(), plain.size());
    // Offsets of the plain ZIP's end record and first central directory entry.
    size_t end = plain.size() - 22;
    const auto le32 = [&](size_t at) {
        return static_cast<std::uint32_t>(plain[at] | plain[at + 1] << 8 | plain[at + 2] << 16 | plain[at + 3] << 24);
    };
    // Offset of the first central directory entry, read from the end record's field at offset 16.
    const size_t cd = le32(end + 16);

    struct Case {
        std::string name;
        std::function<void(Bytes&)> damage; // applied to the plain ZIP before scrambling
    };
    // In the end record, offsets 8 and 10 hold the entry counts, 12 to 15 the directory size and
    // 16 to 19 its offset; in a central entry, 20 to 23 hold the compressed size and 42 to 45 the
    // local header offset. A 0x7f in the top byte of a 32-bit field makes it at least 0x7f000000.
    const std::vector<Case> cases = {
        {"truncated", [](Bytes& b) { b.resize(b.size() / 2); }},
        {"tiny", [](Bytes& b) { b.resize(10); }},
        {"directory offset past the end", [&](Bytes& b) { b[end + 19] = 0x7f; }},
        {"directory size past the end", [&](Bytes& b) { b[end + 15] = 0x7f; }},
        {"more entries than the directory", [&](Bytes& b) { b[end + 8] = b[end + 10] = 0xff; }},
        {"member offset past the data", [&](Bytes& b) { b[cd + 45] = 0x7f; }},
        {"member size past the data", [&](Bytes& b) { b[cd + 23] = 0x7f; }},
        {"bad directory signature", [&](Bytes& b) { b[cd] = 'X'; }},
        // Sizes a member declares beyond what it holds: readers would wait for bytes that never come, or
        // allocate for them.
        {"stored member declares more than it holds",
         [&](Bytes& b) {
             // Method 0 (stored) goes into both the central header (entry + 10) and the local
             // header (local + 8), so the packed bytes are read as they are, and then a size of
             // 1000 is declared that they cannot fill.
             const size_t entry = centralEntry(b, "top.material");
             setLe(b, entry + 10, 0, 2);
             setLe(b, readLe32(b, entry + 42) + 8, 0, 2);
             setLe(b, entry + 24, 1000, 4);
         }},
        {"member declares two gigabytes", [&](Bytes& b) { setLe(b, centralEntry(b, "meshes/airway.mesh") + 24, 0x7fffffff, 4); }},
        {"member declares more than deflate can give",
         [&](Bytes& b) { setLe(b, centralEntry(b, "top.material") + 24, 6 * 1032 + 100, 4); }},
    };
    // Each case starts from a fresh copy of the plain ZIP and overwrites the same damaged.oa.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = plain;
        c.damage(damaged);
        scrambleBytes(damaged.data(), damaged.size());
        const fs::path path = mTemp.path() / "damaged.oa";
        writeBytes(path, damaged);
        LogCapture log;
        expectRefused(path.string());
        // Each refusal must also be logged with the word refused.
        EXPECT_TRUE(log.contains("refused")) << c.name;
    }

    // An unscrambled ZIP and a nonexistent file are refused as well; for them only the exception
    // is checked.
    const fs::path plainPath = mTemp.path() / "plain.oa";
    writeBytes(plainPath, plain);
    expectRefused(plainPath.string());
    expectRefused((mTemp.path() / "missing.oa").string());
}

// A member whose data ends before the size it declares: the pack was cut short after it was opened (replaced
// by an update while the program runs, say). The stream ends where the data does, so a reader that loops until
// eof() stops, and a warning names the member.
TEST_F(PackTest, StreamEndsWhereTheMemberDataEnds)
{
    // "top.material" stored instead of deflated: its six packed bytes become its content.
    Bytes plain = readBytes(mPack);
    scrambleBytes(plain.data(), plain.size());
    const size_t entry = centralEntry(plain, "top.material");
    const size_t local = readLe32(plain, entry + 42);
    const std::uint32_t packed = readLe32(plain, entry + 20);
    // Stored in both headers, with both uncompressed sizes set to the compressed size, the member
    // stays consistent and its content is its deflate bytes.
    setLe(plain, entry + 10, 0, 2);
    setLe(plain, local + 8, 0, 2);
    setLe(plain, entry + 24, packed, 4);
    setLe(plain, local + 22, packed, 4);
    // Member data begins after the 30-byte local header, its name and its extra field.
    const size_t dataStart = local + 30 + (plain[local + 26] | plain[local + 27] << 8)
        + (plain[local + 28] | plain[local + 29] << 8);
    scrambleBytes(plain.data(), plain.size());
    const fs::path path = mTemp.path() / "stored.oa";
    writeBytes(path, plain);

    auto archive = openPack(path.string());
    // The file is cut after the archive has read its directory, leaving two bytes of the member's
    // data on disk.
    fs::resize_file(path, dataStart + 2);
    Ogre::DataStreamPtr stream = archive->open("top.material");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->size(), packed);
    LogCapture log;
    EXPECT_EQ(stream->getAsString().size(), 2u);
    EXPECT_TRUE(stream->eof());
    // After reading, size() drops to what was actually available.
    EXPECT_EQ(stream->size(), 2u);
    EXPECT_TRUE(log.contains("top.material ends after 2 of the " + std::to_string(packed) + " bytes it declares"));
}

TEST_F(PackTest, ReadErrorsInsideAMemberRaiseTheStreamException)
{
    // The first deflate block of the large member gets the reserved block type: the structure is sound, the
    // data is not.
    Bytes plain = readBytes(mPack);
    scrambleBytes(plain.data(), plain.size());
    auto archive = openPack(mPack.string());
    // The uncompressed size comes from the intact pack and sizes the read buffer below.
    const auto info = (*archive->findFileInfo("airway.mesh", true, false))[0];
    archive.reset();
    const std::string name = "meshes/airway.mesh";
    // The first occurrence of the name is in the member's local header, which comes before the
    // central directory; the two bytes in front of it hold the extra field length.
    const auto at = std::search(plain.begin(), plain.end(), name.begin(), name.end()) - plain.begin();
    const size_t extraLength = plain[static_cast<size_t>(at) - 2] | plain[static_cast<size_t>(at) - 1] << 8;
    // This is the first byte of the member's deflate data; 0xff sets its block type bits to the
    // reserved value.
    plain[static_cast<size_t>(at) + name.size() + extraLength] = 0xff;
    scrambleBytes(plain.data(), plain.size());
    const fs::path path = mTemp.path() / "baddata.oa";
    writeBytes(path, plain);

    archive = openPack(path.string());
    Ogre::DataStreamPtr stream = archive->open(name);
    ASSERT_TRUE(stream);
    Bytes all(info.uncompressedSize);
    // The error shows up on read, not on open, as an InternalErrorException.
    EXPECT_THROW(stream->read(all.data(), all.size()), Ogre::InternalErrorException);
}

TEST_F(PackTest, ToolBuildsTheSamePackAndReportsMisuse)
{
    // ZEMORA_STAGE_DIR is a macro supplied by the build.
    const std::string tool = std::string(ZEMORA_STAGE_DIR) + "/bin/linux/zemora-pack";
    const fs::path pack = mTemp.path() / "tool.oa";
    EXPECT_EQ(std::system((tool + " " + mSource.string() + " " + pack.string()).c_str()), 0);
    EXPECT_EQ(readBytes(pack), readBytes(mPack)); // sorted entries: the same folder gives the same bytes
    // WEXITSTATUS takes the exit code out of system's status: 2 for wrong arguments, 1 for a
    // missing source folder; stderr is discarded.
    EXPECT_EQ(WEXITSTATUS(std::system((tool + " only-one-argument 2>/dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((tool + " /no/such/folder " + pack.string() + " 2>/dev/null").c_str())), 1);
}

TEST(PackWriterTest, EmptyAndMissingFoldersMakeNoPack)
{
    TempFolder temp;
    fs::create_directories(temp.path() / "empty");
    for (const char* folder : {"empty", "nope"}) {
        SCOPED_TRACE(folder);
        const fs::path pack = temp.path() / (std::string(folder) + ".oa");
        // A folder without files and a folder that does not exist both give error text and no pack
        // file.
        EXPECT_NE(writePack((temp.path() / folder).string(), pack.string()), "");
        EXPECT_FALSE(fs::exists(pack));
    }
    // Only the empty folder itself: no part files are left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace zemora::test
