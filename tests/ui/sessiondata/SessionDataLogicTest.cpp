// The session-data view's rules without the GUI library: the check boxes and the date box, the table's columns,
// saving a report (messages, folder, file name, bytes, failures) and what a play button asks to load.
#include "ui/sessiondata/RecordingPlayback.h"
#include "ui/sessiondata/SessionCatalogueReader.h"
#include "ui/sessiondata/SessionDataOptionRules.h"
#include "ui/sessiondata/SessionDataTable.h"
#include "ui/sessiondata/SessionReportSaver.h"

#include "../../platform/TempFolder.h"
#include "platform/Log.h"
#include "records/SessionDataCsv.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zemora::test {
namespace {

namespace fs = std::filesystem;

// Each test runs with debug output turned off, and it is turned back on afterwards.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override { setDebugOutputEnabled(false); }
    void TearDown() override { setDebugOutputEnabled(true); }
};
// These empty fixtures only name their suites while sharing QuietLog's quiet output.
class SessionDataDates : public QuietLog {};
class SessionDataPlayback : public QuietLog {};
class SessionDataCatalogue : public QuietLog {};

// The file is read in binary mode, so its bytes are compared exactly with the CSV text.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every row has user id 2, mode "Lab", course "Basics" and lesson "Trachea", and the same time
// stamp. tutorialId is left at its default.
SessionDataRow row(const std::string& user, int score, int duration, const std::string& recording)
{
    SessionDataRow r;
    r.userId = 2;
    r.userName = user;
    r.trainingMode = "Lab";
    r.courseName = "Basics";
    r.lessonName = "Trachea";
    r.timeStamp = {2026, 12, 13, 9, 5, 30};
    r.score = score;
    r.duration = duration;
    r.recording = recording;
    return r;
}

TEST(SessionDataOptionRules, OneLessonKindAlwaysStaysChosen)
{
    struct Case {
        bool lab, freestyle, labEnabled, freestyleEnabled;
    };
    // Each case is the two chosen kinds followed by the two boxes' expected enabled state. When
    // exactly one kind is chosen, its box is disabled; {true, false} gives lab disabled and
    // freestyle enabled. With both or neither chosen, both boxes stay enabled.
    for (const Case& c : std::vector<Case>{{true, true, true, true},
                                           {true, false, false, true},
                                           {false, true, true, false},
                                           {false, false, true, true}}) {
        const KindBoxes boxes = kindBoxesFor(c.lab, c.freestyle);
        EXPECT_EQ(boxes.labEnabled, c.labEnabled) << c.lab << c.freestyle;
        EXPECT_EQ(boxes.freestyleEnabled, c.freestyleEnabled) << c.lab << c.freestyle;
    }
    // Selecting one grouping clears the other; clearing one leaves the other as it is.
    EXPECT_FALSE(otherGroupingBox(true, true));
    EXPECT_FALSE(otherGroupingBox(true, false));
    EXPECT_TRUE(otherGroupingBox(false, true));
    EXPECT_FALSE(otherGroupingBox(false, false));
}

TEST_F(SessionDataDates, TheDateBoxAcceptsRealDaysOnly)
{
    struct Case {
        const char* text;
        const char* since; // null: not a day
    };
    // The cases cover these points. "-", "/" and "." all work as separators, but they may not be
    // mixed. Surrounding spaces are ignored. A leap day is accepted only in a leap year. A
    // two-digit year, a trailing character or a time of day make the text fail. A success gives
    // the day at midnight in the form with "T00:00:00".
    const std::vector<Case> cases = {
        {"2026-12-01", "2026-12-01T00:00:00"}, {"2026/1/5", "2026-01-05T00:00:00"},
        {" 2024.02.29 ", "2024-02-29T00:00:00"}, {"2025-02-29", nullptr}, {"2026-02-30", nullptr},
        {"2026-13-01", nullptr}, {"2026-00-10", nullptr}, {"2026-12", nullptr}, {"26-12-01", nullptr},
        {"2026-12/01", nullptr}, {"2026-12-01x", nullptr}, {"yesterday", nullptr}, {"2026-12-01 10:00", nullptr},
        {"' OR 1=1 --", nullptr},
    };
    for (const Case& c : cases) {
        // Setting "unchanged" first checks that a rejected text leaves the output string as it
        // was.
        std::string since = "unchanged";
        EXPECT_EQ(parseSinceDate(c.text, since), c.since != nullptr) << c.text;
        EXPECT_EQ(since, c.since ? c.since : "unchanged") << c.text;
    }

    // For an empty box, the hint shows, the filter is off and there is no colour (null). A full
    // day turns the text black (FF000000) and the filter on. Anything else turns the text red
    // (FFA00000), with the filter off and the hint hidden.
    const DateBoxState empty = dateBoxState("");
    EXPECT_TRUE(empty.hintVisible);
    EXPECT_FALSE(empty.sinceSelected);
    EXPECT_EQ(empty.textColour, nullptr);
    const DateBoxState valid = dateBoxState("2026-12-01");
    EXPECT_FALSE(valid.hintVisible);
    EXPECT_TRUE(valid.sinceSelected);
    EXPECT_STREQ(valid.textColour, "FF000000");
    const DateBoxState invalid = dateBoxState("2026-12-");
    EXPECT_FALSE(invalid.hintVisible);
    EXPECT_FALSE(invalid.sinceSelected);
    EXPECT_STREQ(invalid.textColour, "FFA00000");

    SessionDataBoxes boxes;
    boxes.since = true;
    boxes.dateText = "2026-12-01";
    boxes.user = true;
    boxes.components = true;
    // optionsFromBoxes turns the date text into the same midnight form that parseSinceDate gives.
    SessionDataOptions options = optionsFromBoxes(boxes);
    EXPECT_TRUE(options.since);
    EXPECT_EQ(options.sinceDate, "2026-12-01T00:00:00");
    EXPECT_TRUE(options.perUser);
    EXPECT_TRUE(options.withComponents);
    boxes.dateText = "soon";
    options = optionsFromBoxes(boxes);
    EXPECT_FALSE(options.since) << "a ticked box with a text that is not a day filters nothing";
}

TEST(SessionDataTableLayout, ColumnsWidthsAndCells)
{
    // The second row has a score of -1, which is shown as "-", and 59 seconds, shown as "0:59". It
    // has no recording, so it gets no play button.
    std::vector<SessionDataRow> rows = {row("anna", 80, 125, "a.sn2"), row("Bob", -1, 59, "")};
    rows[0].components = {{"Speed", 70}};
    rows[1].components = {{"Collisions", 5}};

    // With both flags false, there is no user-first order and there are no component columns. The
    // nine widths add up to 1225: 40+125+225+275 = 665 is the x of the User column, and
    // 140+150+90+90+90 brings the total to 1225.
    const SessionDataTable byLesson = buildSessionDataTable(rows, false, false);
    std::vector<std::string> headings;
    std::vector<int> widths;
    for (const TableColumn& c : byLesson.columns) {
        headings.push_back(c.heading);
        widths.push_back(c.width);
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"", "Training Mode", "Module/Group", "Tutorial", "User", "Date",
                                                 "Duration", "Score", "Recording"}));
    EXPECT_EQ(widths, (std::vector<int>{40, 125, 225, 275, 140, 150, 90, 90, 90}));
    EXPECT_EQ(byLesson.width, 1225);
    EXPECT_EQ(byLesson.columns[4].x, 40 + 125 + 225 + 275);
    // The first column numbers the lines from 1.
    EXPECT_EQ(byLesson.columns[0].lines, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(byLesson.columns[5].lines, (std::vector<std::string>{"2026-12-13 09:05", "2026-12-13 09:05"}))
        << "no seconds on screen";
    EXPECT_EQ(byLesson.columns[6].lines, (std::vector<std::string>{"2:05", "0:59"}));
    EXPECT_EQ(byLesson.columns[7].lines, (std::vector<std::string>{"80%", "-"}));
    // Columns are indexed from 0, so column 8 is Recording; play buttons exist only for lines that
    // have a recording.
    EXPECT_EQ(byLesson.recordingColumn, 8);
    ASSERT_EQ(byLesson.playButtons.size(), 1u);
    EXPECT_EQ(byLesson.playButtons[0].line, 0);
    EXPECT_EQ(byLesson.playButtons[0].recording, "a.sn2");
    // Only a scored session opens its trainee's scores over the lesson's sessions.
    EXPECT_EQ(byLesson.scoreColumn, 7);
    ASSERT_EQ(byLesson.curveButtons.size(), 1u);
    EXPECT_EQ(byLesson.curveButtons[0].line, 0);
    EXPECT_EQ(byLesson.curveButtons[0].userId, rows[0].userId);
    EXPECT_EQ(byLesson.curveButtons[0].tutorialId, rows[0].tutorialId);

    // The extra argument translates headings; here only "User" changes. With both flags true, User
    // moves to column 1 and two component columns, each 200 wide, are added: 1225 + 400.
    const SessionDataTable byUser = buildSessionDataTable(rows, true, true, [](const std::string& t) {
        return t == "User" ? std::string("Benutzer") : t;
    });
    ASSERT_EQ(byUser.columns.size(), 11u);
    EXPECT_EQ(byUser.columns[1].heading, "Benutzer");
    EXPECT_EQ(byUser.columns[1].lines, (std::vector<std::string>{"anna", "Bob"}));
    // Collisions comes before Speed even though Speed belongs to the first row. Each component
    // cell is 5 narrower than its column, and a row without that component gets an empty cell, not
    // "-".
    EXPECT_EQ(byUser.columns[9].heading, "Collisions");
    EXPECT_EQ(byUser.columns[9].width, 200);
    EXPECT_EQ(byUser.columns[9].cellWidth, 195);
    EXPECT_EQ(byUser.columns[9].lines, (std::vector<std::string>{"", "5%"}));
    EXPECT_EQ(byUser.columns[10].lines, (std::vector<std::string>{"70%", ""}));
    EXPECT_EQ(byUser.width, 1225 + 400);
    // Because User moved, the score column's index is read through scoreColumn rather than fixed.
    EXPECT_EQ(byUser.columns[size_t(byUser.scoreColumn)].lines, (std::vector<std::string>{"80%", "-"}));
}

class ReportSaverTest : public QuietLog {
protected:
    // TZ is pinned to UTC, and tzset is called so it takes effect. The file name built from mNow
    // then does not depend on the machine's time zone, and the old TZ, set or unset, is restored
    // in TearDown.
    void SetUp() override
    {
        QuietLog::SetUp();
        const char* tz = std::getenv("TZ");
        mOldTz = tz ? tz : "";
        mHadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        mHadTz ? setenv("TZ", mOldTz.c_str(), 1) : unsetenv("TZ");
        tzset();
        QuietLog::TearDown();
    }

    // The desktop callback returns the given path, and the drive callback fills in the given list
    // and reports success.
    ReportFolders folders(const std::string& desktop, std::vector<std::string> drives)
    {
        return {[desktop] { return desktop; },
                [drives](std::vector<std::string>& out) {
                    out = drives;
                    return true;
                }};
    }

    const std::time_t mNow = 1797152730; // 2026-12-13 09:05:30 UTC
    std::vector<SessionDataRow> mRows = {row("anna", 80, 125, "a.sn2")};
    std::string mOldTz;
    bool mHadTz = false;
    TempFolder mRoot;
};

TEST_F(ReportSaverTest, SavesIntoTheReportsFolderOfTheDesktopOrTheOneDrive)
{
    // The name is made of a two-digit year, month and day, then hour, minute and second, taken
    // from mNow.
    EXPECT_EQ(reportFileName(mNow), "SessionData-261213-090530.csv");
    const std::string expected = sessionDataCsvText(mRows, false, true);
    // The same folder serves as both the desktop and the only drive, so both targets lead to the
    // same path and differ only in the message.
    for (const ReportTarget target : {ReportTarget::Desktop, ReportTarget::UsbDrive}) {
        TempFolder place;
        const ReportMessage saved =
            saveSessionReport(mRows, false, true, target, folders(place.path().string(), {place.path().string()}), mNow);
        ASSERT_TRUE(saved.saved);
        EXPECT_EQ(saved.title, "Report Saved!");
        EXPECT_EQ(saved.path, (place.path() / "Zemora Reports/SessionData-261213-090530.csv").string());
        EXPECT_EQ(readFile(saved.path), expected);
        EXPECT_EQ(reportSavedText(saved.text),
                  target == ReportTarget::Desktop
                      ? "Your session report has been saved to the \"Zemora Reports\" folder on your Desktop."
                      : "Your session report has been saved to the \"Zemora Reports\" folder on your USB Drive.");

        // A second report in the same second does not replace the first.
        std::vector<SessionDataRow> other = {row("Bob", 10, 1, "")};
        const ReportMessage again =
            saveSessionReport(other, false, false, target, folders(place.path().string(), {place.path().string()}), mNow);
        ASSERT_TRUE(again.saved);
        // A second report in the same second gets "-2" before the extension, and the first file
        // keeps its bytes.
        EXPECT_EQ(again.path, (place.path() / "Zemora Reports/SessionData-261213-090530-2.csv").string());
        EXPECT_EQ(readFile(saved.path), expected);
        EXPECT_EQ(readFile(again.path), sessionDataCsvText(other, false, false));
    }
}

TEST_F(ReportSaverTest, EachFailureHasItsMessageAndWritesNothing)
{
    struct Case {
        const char* rule;
        ReportTarget target;
        std::string desktop;
        std::vector<std::string> drives;
        const char* title;
        const char* text;
    };
    // A plain file given as the drive makes creating "Zemora Reports" under it fail.
    std::ofstream(mRoot.path() / "a-file") << "x";
    const std::string file = (mRoot.path() / "a-file").string();
    const std::vector<Case> cases = {
        {"no desktop", ReportTarget::Desktop, "", {}, "Not Found", "Unable to save report to the desktop."},
        {"no drive", ReportTarget::UsbDrive, "", {}, "Not Found",
         "No USB drives could be found connected to your computer."},
        {"two drives", ReportTarget::UsbDrive, "", {mRoot.str() + "one", mRoot.str() + "two"}, "Too Many Drives",
         "There is more than one USB drive connected to the computer. Please connect only one."},
        {"the folder cannot be made", ReportTarget::UsbDrive, "", {file}, "Save Failed",
         "There was an error writing to the drive."},
    };
    for (const Case& c : cases) {
        const ReportMessage m = saveSessionReport(mRows, false, false, c.target, folders(c.desktop, c.drives), mNow);
        EXPECT_FALSE(m.saved) << c.rule;
        EXPECT_EQ(m.title, c.title) << c.rule;
        EXPECT_EQ(m.text, c.text) << c.rule;
    }
    EXPECT_FALSE(fs::exists(mRoot.path() / "one")) << "nothing is written when two drives are attached";

    // The drive fills up part-way: "Save Failed", and no report under any name.
    const std::vector<SessionDataRow> many(3000, mRows.front());
    ReportMessage full;
    {
        const FileSizeLimit fullDisk(2048);
        full = saveSessionReport(many, false, false, ReportTarget::UsbDrive, folders("", {mRoot.str() + "stick"}), mNow);
    }
    EXPECT_EQ(full.title, "Save Failed");
    // fs::is_empty also needs the folder to exist, so this checks that the folder was created.
    EXPECT_TRUE(fs::is_empty(mRoot.path() / "stick/Zemora Reports"));
}

TEST_F(SessionDataPlayback, APlayButtonLoadsTheRecordingsLessonAndFile)
{
    TempFolder data;
    // Recordings are kept under "<id>_<name>/sessions/", and those of archived users under
    // "_archived/". In a file name, the fields separated by "~" after the first give the lesson
    // kind, the course and the lesson.
    const std::string users = data.str() + "Users/";
    const std::string archived = users + "_archived/";
    const std::string name = "20261212-141059~lab~Basics~Trachea~L01~anna.sn2";
    fs::create_directories(users + "2_anna/sessions");
    std::ofstream(users + "2_anna/sessions/" + name) << "x";
    fs::create_directories(archived + "3_Carl/sessions");
    const std::string carls = "20261201-080000~freestyle~Free~Explore~F1~Carl.sn2";
    std::ofstream(archived + "3_Carl/sessions/" + carls) << "x";

    PlaybackRequest request;
    // The last field is whether the user is archived. "lab" gives kind 1 and "freestyle" gives
    // kind 0, and the course and lesson paths are built under "../../tutorials/<kind>/".
    ASSERT_TRUE(playbackRequestFor({0, name, 2, "anna", false}, users, archived, request));
    EXPECT_EQ(request.lessonKind, 1);
    EXPECT_EQ(request.coursePath, "../../tutorials/lab/Basics");
    EXPECT_EQ(request.lessonPath, "../../tutorials/lab/Basics/Trachea");
    EXPECT_EQ(request.recordingPath, users + "2_anna/sessions/" + name);

    ASSERT_TRUE(playbackRequestFor({0, carls, 3, "Carl", true}, users, archived, request)) << "an archived user's";
    EXPECT_EQ(request.lessonKind, 0);
    EXPECT_EQ(request.lessonPath, "../../tutorials/freestyle/Free/Explore");
    EXPECT_EQ(request.recordingPath, archived + "3_Carl/sessions/" + carls);

    PlaybackRequest untouched;
    // The request fails when the file is not in the folder the archived flag selects, when the
    // name is not a recording name, and when the name climbs out of the folder. A failed request
    // leaves its output untouched.
    EXPECT_FALSE(playbackRequestFor({0, name, 2, "anna", true}, users, archived, untouched)) << "not in that folder";
    EXPECT_FALSE(playbackRequestFor({0, "notes.txt", 2, "anna", false}, users, archived, untouched));
    EXPECT_FALSE(playbackRequestFor({0, "../../../etc/passwd", 2, "anna", false}, users, archived, untouched));
    EXPECT_TRUE(untouched.recordingPath.empty());
}

TEST_F(SessionDataCatalogue, TheCatalogueNamesLessonsInMenuOrder)
{
    TempFolder root;
    const auto lesson = [&](const std::string& path, const std::string& id, int priority) {
        fs::create_directories(root.path() / path);
        std::ofstream(root.path() / path / "tutorial.dat")
            << "<tutorial id=\"" << id << "\" priority=\"" << priority << "\"/>\n";
    };
    // Every course folder holds a set.dat, and every lesson holds a tutorial.dat with its id and
    // priority.
    for (const char* course : {"lab/02_Advanced", "lab/01_Basics", "free/Free_Play"}) {
        fs::create_directories(root.path() / course);
        std::ofstream(root.path() / course / "set.dat") << "<set/>\n";
    }
    lesson("lab/01_Basics/02_Main_Carina", "lab.carina", 2);
    lesson("lab/01_Basics/01_Trachea", "lab.trachea", 1);
    lesson("lab/02_Advanced/01_Segments", "lab.segments", 1);
    lesson("free/Free_Play/Explore", "free.explore", 1);
    // Names lose their numeric prefix, and underscores become spaces: "02_Main_Carina" becomes
    // "Main Carina". Trachea, with priority 1, comes before Main Carina, with priority 2, and
    // Basics comes before Advanced.
    const SessionCatalogue catalogue = readSessionCatalogue(root.str() + "lab", root.str() + "free");
    ASSERT_EQ(catalogue.lab.size(), 3u);
    EXPECT_EQ(catalogue.lab[0].courseName, "Basics");
    EXPECT_EQ(catalogue.lab[0].lessonName, "Trachea");
    EXPECT_EQ(catalogue.lab[0].tutorialId, "lab.trachea");
    EXPECT_EQ(catalogue.lab[1].lessonName, "Main Carina");
    EXPECT_EQ(catalogue.lab[2].courseName, "Advanced");
    ASSERT_EQ(catalogue.freestyle.size(), 1u);
    EXPECT_EQ(catalogue.freestyle[0].courseName, "Free Play");
    EXPECT_EQ(catalogue.freestyle[0].tutorialId, "free.explore");
}

} // namespace
} // namespace zemora::test
