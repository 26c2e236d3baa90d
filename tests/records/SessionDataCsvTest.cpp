// The report file: its exact bytes for a small case, the quoting rules, the defence against texts a spreadsheet
// would run as formulas, and a write that fails part-way leaving no report under the final name.
#include "records/SessionDataCsv.h"

#include "../platform/TempFolder.h"
#include "platform/Log.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zemora::test {
namespace {

// A report row with mode Lab, timestamp 2026-03-04 05:06:07 and no components.
SessionDataRow row(const std::string& user, const std::string& course, const std::string& lesson, int score,
                   int duration, const std::string& recording)
{
    SessionDataRow r;
    r.userName = user;
    r.trainingMode = "Lab";
    r.courseName = course;
    r.lessonName = lesson;
    r.timeStamp = {2026, 3, 4, 5, 6, 7};
    r.score = score;
    r.duration = duration;
    r.recording = recording;
    return r;
}

// Binary mode, so the exact bytes, including each newline, are compared.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SessionDataCsv, SmallReportBytes)
{
    std::vector<SessionDataRow> rows = {row("anna", "Basics, part 1", "The \"main\" carina", 80, 125, "a.sn2"),
                                        row("Bob", "Basics", "Trachea", -1, 59, "")};
    rows[0].components = {{"Speed", 70}, {"Collisions", 90}};
    rows[1].components = {{"Speed", 5}};
    rows[1].trainingMode = "Freestyle";

    // 125 s is written as " 2:05" and 59 s as " 0:59"; score -1 and an empty recording both become
    // "-", and a recording becomes Yes. The comma in the course and the quotes in the lesson force
    // quoting, with the inner quotes doubled.
    EXPECT_EQ(sessionDataCsvText(rows, false, false),
              "Training Mode,Module/Group,Tutorial,User,Date,Duration,Score,Recording\n"
              "Lab,\"Basics, part 1\",\"The \"\"main\"\" carina\",anna,2026-03-04 05:06:07, 2:05,80,Yes\n"
              "Freestyle,Basics,Trachea,Bob,2026-03-04 05:06:07, 0:59,-,-\n");

    // Per user: the user column first. Components: an empty field, then one column per name in sorted order.
    EXPECT_EQ(sessionDataCsvText(rows, true, true),
              "User,Training Mode,Module/Group,Tutorial,Date,Duration,Score,Recording,,Collisions,Speed\n"
              "anna,Lab,\"Basics, part 1\",\"The \"\"main\"\" carina\",2026-03-04 05:06:07, 2:05,80,Yes,,90,70\n"
              "Bob,Freestyle,Basics,Trachea,2026-03-04 05:06:07, 0:59,-,-,,,5\n");
}

TEST(SessionDataCsv, HeadingsAndNamesAreTranslatedButUserNamesAreNot)
{
    // Translates one heading, the mode and a lesson name; every other text comes back unchanged.
    const TextTranslator german = [](const std::string& text) {
        if (text == "User")
            return std::string("Benutzer");
        if (text == "Lab")
            return std::string("Labor");
        if (text == "Trachea")
            return std::string("Luftröhre");
        return text;
    };
    // The user is also named Trachea, to show that the user column is the field never passed
    // through the translator.
    const std::string text = sessionDataCsvText({row("Trachea", "Basics", "Trachea", 1, 1, "")}, true, false, german);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Benutzer,Training Mode,Module/Group,Tutorial,Date,Duration,Score,Recording");
    EXPECT_EQ(text.substr(text.find('\n') + 1), "Trachea,Labor,Basics,Luftröhre,2026-03-04 05:06:07, 0:01,1,-\n");
}

TEST(SessionDataCsv, StoredTextsThatASpreadsheetWouldRunAreWrittenAsText)
{
    struct Case {
        std::string stored;
        std::string written;
    };
    // A leading =, +, -, @, tab or CR gets an apostrophe, and then the usual quoting still applies
    // to a comma, quote, CR or newline. Only the first character counts, so Anne-Marie and a=b
    // stay as they are, and a tab alone does not force quotes.
    const std::vector<Case> cases = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+1", "'+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tcmd", "'\tcmd"},
        {"\rcmd", "\"'\rcmd\""},
        {"=1,2", "\"'=1,2\""},
        {"Anne-Marie", "Anne-Marie"},
        {"a=b", "a=b"},
        {"two\nlines", "\"two\nlines\""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvField(c.stored, true), c.written) << c.stored;
    // The program's own fields are left alone: an incomplete score stays "-".
    EXPECT_EQ(csvField("-", false), "-");

    // User, course and lesson are stored texts, so each gets the apostrophe; the user's text has
    // no comma or quote, so it stays unquoted.
    const std::string text = sessionDataCsvText({row("=cmd|' /C calc'!A0", "+Course", "@Lesson", -1, 0, "")}, false, false);
    EXPECT_NE(text.find("Lab,'+Course,'@Lesson,'=cmd|' /C calc'!A0,"), std::string::npos) << text;
    EXPECT_NE(text.find(",-,-\n"), std::string::npos) << "score and recording keep their plain \"-\"";
}

TEST(SessionDataCsv, AFailedWriteLeavesNoReportBehind)
{
    // The failing writes log; output is turned back on at the end.
    setDebugOutputEnabled(false);
    TempFolder folder;
    const std::filesystem::path path = folder.path() / "SessionData-261213-101010.csv";
    // 2000 rows come to far more than 4096 bytes, so the write stops part-way.
    std::vector<SessionDataRow> rows(2000, row("anna", "Basics", "Trachea", 50, 60, ""));
    {
        const FileSizeLimit fullDisk(4096);
        EXPECT_FALSE(writeSessionDataCsv(rows, path.string(), false, false));
    }
    // Neither a final file nor its temporary file may be left.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "neither the report nor its temporary file";

    ASSERT_TRUE(writeSessionDataCsv(rows, path.string(), false, false));
    // The file holds exactly the text the in-memory builder returns.
    EXPECT_EQ(readFile(path), sessionDataCsvText(rows, false, false));
    // A path in a missing folder makes the write report false.
    EXPECT_FALSE(writeSessionDataCsv(rows, (folder.path() / "missing/x.csv").string(), false, false));
    setDebugOutputEnabled(true);
}

} // namespace
} // namespace zemora::test
