/*
 * Tests the translation coverage check on tables written to a temporary folder. languageTables
 * reads LanguageConfig.csv for the language list and each code's G_*_<code>.csv files into one
 * table per language, and reports problems. coverageProblems then checks every translatable text
 * against every table. A problem is a string that starts with the language code and quotes the
 * key. The fixture writes an English and a German table with one case of each fault, and each test
 * reads the tables and problems its SetUp produced.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "../platform/TempFolder.h"
#include "TranslationCoverage.h"

namespace zemora {
namespace {

void write(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode writes the bytes exactly as given, including the UTF-8 of the German texts.
    std::ofstream(path, std::ios::binary) << text;
}

// The key must appear quoted and followed by " (", so a problem about "Name" is not matched by one
// about a longer key that starts with it.
bool mentions(const std::vector<std::string>& problems, const std::string& language, const std::string& key)
{
    for (const std::string& p : problems)
        if (p.rfind(language + ": ", 0) == 0 && p.find("\"" + key + "\" (") != std::string::npos)
            return true;
    return false;
}

TEST(Placeholders, AreFoundInOrderAndLiteralPercentSignsAreNot)
{
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"Version %s", {"%s"}},
        {"%d%% of %s", {"%d", "%s"}},           // "%%" is a literal percent sign
        {"%2 before %1", {"%2", "%1"}},
        {"%10 items", {"%10"}},
        {"100% sure, 50 %", {}},                 // a percent sign before a blank or at the end is text
        {"trailing %", {}},
    };
    // The text is streamed with each failure, so the case that failed can be found.
    for (const Case& c : cases)
        EXPECT_EQ(placeholders(c.text), c.expected) << c.text;
}

// A small installation: English, German and a Swiss German refinement, one text of each kind of fault.
class CoverageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first row starts with "#" and holds the column names, and the table expects no
        // problem from it. The two rows that follow define the languages in the order the tables
        // come back.
        write(mFolder.path() / "LanguageConfig.csv",
              "# name,second,language,locale\nEnglish,English,en,GB,\nDeutsch,German,de,DE,\n");
        write(mFolder.path() / "G_Test_en.csv",
              "Start,Start\n"
              "Only English,Only English\n"
              "\"Delete %d users?\",\"Delete %d users?\"\n"
              "Name,Name\n"
              "Moved %1 to %2,Moved %1 to %2\n"
              "Saved in %s after %d s,Saved in %s after %d s\n"
              "Loading...,Loading...\n");
        // Against the English rows, German lacks "Only English", swaps %d for %s, adds a colon to
        // "Name" and reorders both the numbered and the printf placeholders.
        write(mFolder.path() / "G_Test_de.csv",
              "Start,Start\n"
              "\"Delete %d users?\",\"%s Benutzer löschen?\"\n"
              "Name,Name:\n"
              "Moved %1 to %2,%2 erhielt %1\n"
              "Saved in %s after %d s,Nach %d s in %s gespeichert\n"
              "Loading...,Lädt...\n");
        // Runs once per test, so each test sees freshly read tables and the problems from reading
        // them.
        mTables = languageTables(mFolder.str(), mProblems);
    }

    test::TempFolder mFolder;
    std::vector<std::string> mProblems;
    std::vector<LanguageTable> mTables;
};

TEST_F(CoverageTest, EachLanguageIsReadFromItsOwnFilesOnly)
{
    EXPECT_TRUE(mProblems.empty()) << mProblems.front();
    // An assertion, so the indexing below only runs when both tables exist.
    ASSERT_EQ(mTables.size(), 2u);
    EXPECT_EQ(mTables[0].code, "en");
    EXPECT_EQ(mTables[1].code, "de");
    // German does not inherit the English entry, so a text missing from German is seen as missing.
    EXPECT_EQ(mTables[0].table.find("Only English") != nullptr, true);
    EXPECT_EQ(mTables[1].table.find("Only English"), nullptr);
}

TEST_F(CoverageTest, FindsEachKindOfGapAndOnlyThose)
{
    const std::vector<TranslatableText> texts = {
        {"Start", "layout"},
        {"  Start:  ", "layout"},                  // looked up as "Start"
        {"Only English", "layout"},
        {"Delete %d users?", "program"},
        {"Name: ", "program"},
        {"Moved %1 to %2", "program"},
        {"Saved in %s after %d s", "program"},
        {"Loading...", "program"},                // the ellipsis is part of the key
        {"2024", "layout"},                       // digits are never looked up
        {"Not anywhere.", "lesson"},
    };
    // Padded and punctuated texts such as "  Start:  " are trimmed before lookup, and texts of
    // digits alone are skipped.
    const std::vector<std::string> problems = coverageProblems(texts, mTables);

    struct Expect {
        const char* language;
        const char* key;
        bool reported;
        const char* why;
    } expectations[] = {
        {"de", "Start", false, "translated, even if the word is the same"},
        {"de", "Only English", true, "missing in German"},
        {"en", "Only English", false, "present in English"},
        {"de", "Delete %d users?", true, "%s in place of %d"},
        {"de", "Name", true, "the translation carries the colon the text adds"},
        {"de", "Moved %1 to %2", false, "numbered placeholders may change places"},
        {"de", "Saved in %s after %d s", true, "printf placeholders may not"},
        {"de", "Loading...", false, "an ellipsis belongs to both key and translation"},
        {"de", "2024", false, "never looked up"},
        {"en", "Not anywhere", true, "missing in English: the key is the text without its stop"},
        {"de", "Not anywhere", true, "missing in German"},
    };
    for (const Expect& e : expectations)
        EXPECT_EQ(mentions(problems, e.language, e.key), e.reported) << e.language << " " << e.key << ": " << e.why;
    // Six is exactly the count of entries marked as reported above, so no other problem may
    // appear.
    EXPECT_EQ(problems.size(), 6u);
}

TEST_F(CoverageTest, EnglishKeysAreTextsEveryLanguageMustCover)
{
    // Each key of the English table becomes a text from the source "table", so every language is
    // held to English's full set of keys.
    const std::vector<TranslatableText> texts = withEnglishKeys({}, mTables[0].table, "table");
    const std::vector<std::string> problems = coverageProblems(texts, mTables);
    EXPECT_TRUE(mentions(problems, "de", "Only English"));
    EXPECT_FALSE(mentions(problems, "de", "Start"));
}

TEST(LanguageTables, ReportBadLinesAndMissingFiles)
{
    test::TempFolder folder;
    // French is listed but no French file is written, and the second English row opens a quote it
    // never closes.
    write(folder.path() / "LanguageConfig.csv", "English,English,en,GB,\nFrançais,French,fr,FR,\n");
    write(folder.path() / "G_Test_en.csv", "Start,Start\n\"broken,Start\n");
    std::vector<std::string> problems;
    const std::vector<LanguageTable> tables = languageTables(folder.str(), problems);
    // A language with no file still gets a table, so the count follows the config rows.
    ASSERT_EQ(tables.size(), 2u);
    bool badLine = false;
    bool noFrench = false;
    for (const std::string& p : problems) {
        // The bad row is reported with its file name and line number.
        badLine = badLine || p.find("G_Test_en.csv:2:") != std::string::npos;
        noFrench = noFrench || p.rfind("fr: ", 0) == 0;
    }
    EXPECT_TRUE(badLine);
    EXPECT_TRUE(noFrench);
}

}  // namespace
}  // namespace zemora
