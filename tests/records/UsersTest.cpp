/*
 * Exercises the user database, the user folders and archiving on top of RecordsFixture. Each test
 * starts after SetUp has migrated the schema and made sure the guest user exists. Users are added
 * through UserDatabase. Results are checked in three places: the global gUsers list (read by
 * names()), the User1 table (through rows()), and the folders under getUsersFolder() and
 * getArchivedUsersFolder(). The last test drives copyDir through each of its refusals and checks
 * the error it logs.
 */
#include "RecordsFixture.h"

#include "platform/LogCapture.h"
#include "records/CopyDir.h"
#include "records/UserArchive.h"

#include <filesystem>
#include <fstream>

namespace zemora::test {
namespace {

namespace fs = std::filesystem;

class UsersTest : public RecordsFixture {
protected:
    // Migration and the guest user must exist before any test body runs. ASSERT_TRUE here ends the
    // test if the schema cannot be migrated.
    void SetUp() override
    {
        RecordsFixture::SetUp();
        UserDatabase db;
        ASSERT_TRUE(db.migrate());
        db.ensureGuestUser();
    }
    // Reads the in-memory gUsers list, not the table, so these tests also check that addUser and
    // archiving keep that list in step with the database.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const UserEntry& u : gUsers)
            out.push_back(u.name);
        return out;
    }
};

TEST_F(UsersTest, GuestIsListedFirstThenSqliteTextOrder)
{
    UserDatabase db;
    EXPECT_GT(db.addUser("anna"), 0);
    EXPECT_GT(db.addUser("Bob"), 0);
    // The guest is pinned first. The rest follow SQLite's default byte order, where uppercase
    // letters sort before lowercase ('B' is 0x42 and 'a' is 0x61), so "Bob" comes before "anna".
    EXPECT_EQ(names(), (std::vector<std::string>{"Guest User", "Bob", "anna"}));
}

TEST_F(UsersTest, AddUserTrimsAndRefusesEmptyOrDuplicateNames)
{
    UserDatabase db;
    // The blanks and tab around the name are stripped before storing, so a lookup by the bare name
    // returns the same id.
    const int anna = db.addUser("  anna \t");
    ASSERT_GT(anna, 0);
    EXPECT_EQ(UserDatabase::findUser("anna").id, anna);

    LogCapture log;
    // Each refusal returns 0: empty, only blanks, an exact duplicate, a duplicate in another case
    // or with blanks, and the guest's name in lower case.
    for (const char* refused : {"", "   ", "anna", "ANNA", " Anna ", "guest user"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(db.addUser(refused), 0);
    }
    EXPECT_TRUE(log.contains("User not added"));
    // Two rows remain: the guest and the one accepted "anna".
    EXPECT_EQ(rows("SELECT count(*) FROM User1;"), std::vector<std::string>{"2"});
}

TEST_F(UsersTest, FolderNamesKeepOnlyLettersDigitsAndHyphens)
{
    // Everything but ASCII letters, digits and hyphens is dropped. "../../etc" therefore keeps no
    // dot or slash, and the two-byte "ü" disappears entirely.
    EXPECT_EQ(UserDatabase::folderName(7, "Dr. Smith (ICU)"), "7_DrSmithICU");
    EXPECT_EQ(UserDatabase::folderName(3, "../../etc"), "3_etc");
    EXPECT_EQ(UserDatabase::folderName(4, "Jean-Luc Müller"), "4_Jean-LucMller");

    UserDatabase db;
    const int id = db.addUser("Dr. Smith (ICU)");
    // The expected path is the users folder, then the id, an underscore and the filtered name,
    // then a trailing slash.
    const std::string folder = getUsersFolder() + std::to_string(id) + "_DrSmithICU/";
    EXPECT_EQ(UserDatabase::userFolder("Dr. Smith (ICU)"), folder);
    EXPECT_EQ(UserDatabase::userFolder("Dr. Smith (ICU)", "sessions"), folder + "sessions/");
    // addUser also creates the user's folder with a "snapshots" subfolder.
    EXPECT_TRUE(fs::is_directory(folder + "snapshots"));
    // An unknown user gets an empty path rather than a folder.
    EXPECT_EQ(UserDatabase::userFolder("nobody"), "");

    // With no name argument, userFolder falls back to the current user.
    setCurrentUser(UserDatabase::findUser("Dr. Smith (ICU)"));
    EXPECT_EQ(UserDatabase::userFolder(), folder);
}

TEST_F(UsersTest, ArchivingMovesTheFolderAndReplacesTheCurrentUser)
{
    UserDatabase db;
    const int anna = db.addUser("anna");
    const std::string folder = UserDatabase::folderName(anna, "anna");
    // The file goes into the "sessions" folder that addUser created, so the test can later prove
    // the whole folder moved with its contents.
    std::ofstream(getUsersFolder() + folder + "/sessions/one.sn2") << "recording";
    setCurrentUser(UserDatabase::findUser("anna"));

    const ArchiveResult result = archiveUserAndFolder("anna");
    EXPECT_TRUE(result.archived);
    EXPECT_TRUE(result.wasCurrent);
    EXPECT_EQ(currentUser().name, kGuestUserName);
    EXPECT_EQ(currentUser().id, UserDatabase::findUser(kGuestUserName).id);
    EXPECT_EQ(names(), std::vector<std::string>{"Guest User"});
    // The row is kept and flagged as archived, not deleted.
    EXPECT_EQ(rows("SELECT archived FROM User1 WHERE name = 'anna';"), std::vector<std::string>{"1"});
    EXPECT_FALSE(fs::exists(getUsersFolder() + folder));
    std::ifstream moved(getArchivedUsersFolder() + folder + "/sessions/one.sn2");
    std::string text;
    moved >> text;
    EXPECT_EQ(text, "recording");
}

TEST_F(UsersTest, GuestAndUnknownUsersAreNotArchived)
{
    for (const char* name : {"Guest User", "nobody"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(archiveUserAndFolder(name).archived);
        // archiveUser returns 0 for both the guest and a name that does not exist.
        EXPECT_EQ(UserDatabase().archiveUser(name), 0);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"Guest User"});
}

TEST_F(UsersTest, CopyDirRefusesAndReportsBadFolders)
{
    // mRoot's string is joined to bare names with no separator, so it must end in a slash.
    const std::string root = mRoot.str();
    fs::create_directories(root + "src/inner");
    std::ofstream(root + "src/inner/file.txt") << "x";
    fs::create_directories(root + "exists");

    struct Case {
        std::string source, destination, message;
    };
    // The four refusals are: a missing source, a source that is a file, a destination that already
    // exists, and a destination whose parent folders are missing.
    const std::vector<Case> cases = {
        {root + "missing", root + "out1", "does not exist or is not a directory"},
        {root + "src/inner/file.txt", root + "out2", "does not exist or is not a directory"},
        {root + "src", root + "exists", "already exists"},
        {root + "src", root + "no/such/parent", "Unable to create destination directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + " -> " + c.destination);
        LogCapture log;
        EXPECT_FALSE(copyDir(c.source, c.destination));
        EXPECT_TRUE(log.contains("ERROR copyDir: ") && log.contains(c.message));
    }
    // A successful copy recurses into subfolders.
    EXPECT_TRUE(copyDir(root + "src", root + "copy"));
    EXPECT_TRUE(fs::is_regular_file(root + "copy/inner/file.txt"));
}

} // namespace
} // namespace zemora::test
