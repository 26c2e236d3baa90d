// Translation files: the quoting rules, the character markup, and what a bad line does to the rest of the file.
#include "ui/localization/TranslationFile.h"
#include "ui/localization/TranslationLoader.h"
#include "platform/LogCapture.h"

#include "../../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace zemora {
namespace {

using Entries = std::map<std::string, std::string>;

// The file is parsed into a fresh table, and the line numbers of its problems are collected. Only
// the entries for the given keys are returned, so a test sees just the keys it names. The size
// check guards that no key is reported beyond what the table holds.
Entries entriesOf(const std::string& bytes, std::vector<int>* problemLines = nullptr,
                  const std::vector<std::string>& keys = {})
{
    TranslationTable table;
    const auto problems = parseTranslationFile(bytes, table, "test.csv");
    if (problemLines)
        for (const TranslationProblem& p : problems)
            problemLines->push_back(p.line);
    Entries out;
    for (const std::string& key : keys)
        if (const std::string* value = table.find(key))
            out[key] = *value;
    EXPECT_LE(out.size(), table.size());
    return out;
}

TEST(TranslationFile, Fields)
{
    struct Case {
        const char* rule;
        std::string bytes;
        Entries expected;
    };
    // The zero-width space that a middle dot in a translation turns into.
    const std::string zwsp = "\xE2\x80\x8B";
    // In the NUL case the length 13 is given, because a plain literal would end the string at the
    // NUL. Character markup lists hexadecimal bytes separated by commas, so it needs quotes to
    // stay in one field.
    const Case cases[] = {
        {"plain line", "Hello,Hallo\n", {{"Hello", "Hallo"}}},
        {"blanks around fields and CR LF are trimmed", "  Hello , Hallo \r\n", {{"Hello", "Hallo"}}},
        {"no line break at the end", "Hello,Hallo", {{"Hello", "Hallo"}}},
        {"a quoted field holds a comma", "\"Yes, please\",\"Ja, bitte\"\n", {{"Yes, please", "Ja, bitte"}}},
        {"two quotes in a quoted field are one", "\"Say \"\"hi\"\"\",\"Sag \"\"hallo\"\"\"\n",
         {{"Say \"hi\"", "Sag \"hallo\""}}},
        {"a quote inside an unquoted field stays", "5\" screen,5\" Bildschirm\n", {{"5\" screen", "5\" Bildschirm"}}},
        {"text after a closing quote joins the field", "\"Lung\" map,Lungenkarte\n", {{"Lung map", "Lungenkarte"}}},
        {"a third column is a note", "Lobe,Lappen,anatomy term\n", {{"Lobe", "Lappen"}}},
        {"an empty translation adds nothing", "Hello,\n", {}},
        {"an empty quoted translation adds nothing", "Hello,\"\"\n", {}},
        {"character markup becomes its bytes (quoted: its list has commas)", "Dash,\"[[CHAR:e2,80,94]]\"\n",
         {{"Dash", "\xE2\x80\x94"}}},
        {"markup in the key as well", "[[CHAR:41]]B,ab\n", {{"AB", "ab"}}},
        {"a middle dot becomes a zero-width space", "Left lung,\xE5\xB7\xA6\xC2\xB7\xE8\x82\xBA\n",
         {{"Left lung", "\xE5\xB7\xA6" + zwsp + "\xE8\x82\xBA"}}},
        {"a NUL byte is dropped", std::string("Hel\0lo,Hallo\n", 13), {{"Hello", "Hallo"}}},
    };
    // "Hello" is always among the keys looked for, so a case expecting no entries proves that
    // nothing was stored under it.
    for (const Case& c : cases) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : c.expected)
            keys.push_back(k);
        keys.push_back("Hello");
        std::vector<int> problems;
        EXPECT_EQ(entriesOf(c.bytes, &problems, keys), c.expected) << c.rule;
        EXPECT_TRUE(problems.empty()) << c.rule;
    }
}

TEST(TranslationFile, BadLinesAreReportedByNumberAndTheRestLoads)
{
    struct Case {
        const char* rule;
        std::string badLine;
        std::vector<std::string> keptKeys; // of the bad line, when it is kept
    };
    const Case cases[] = {
        {"missing column", "Lonely text", {}},
        {"invalid UTF-8 in the translation", "Bad,Stra\xDF" "e", {}},
        {"markup that makes invalid UTF-8", "Bad,[[CHAR:ff]]", {}},
        {"a translation without English text", ",Waise", {}},
        {"unclosed quote, kept as far as it goes", "Open,\"Offen, weiter", {"Open"}},
        {"markup without its closing bracket, copied as written", "Mark,a[[CHAR:41", {"Mark"}},
        {"markup that is not hexadecimal, copied as written", "Hex,[[CHAR:zz]]", {"Hex"}},
        {"unquoted markup cut at its comma, copied as written", "Cut,[[CHAR:e2,80,94]]", {"Cut"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const std::string file = "First,Erste\r\n" + c.badLine + "\r\nLast,Letzte\r\n";
        std::vector<int> problems;
        // The empty key is included so that a line with no English text can be seen to store
        // nothing.
        std::vector<std::string> keys = {"First", "Last", "Bad", "", "Open", "Mark", "Hex", "Cut", "Lonely text"};
        const Entries entries = entriesOf(file, &problems, keys);
        EXPECT_EQ(entries.count("First"), 1u) << c.rule;
        EXPECT_EQ(entries.count("Last"), 1u) << c.rule;
        EXPECT_EQ(entries.size(), 2u + c.keptKeys.size()) << c.rule;
        EXPECT_EQ(problems, std::vector<int>{2}) << c.rule;
        EXPECT_TRUE(log.contains("line 2")) << c.rule;
    }
}

TEST(TranslationFile, MarkupErrorsKeepTheTextLiterally)
{
    TranslationTable table;
    LogCapture log;
    // The first line's markup has no closing brackets, and the second's has a byte that is not
    // hexadecimal; each value is kept exactly as written.
    parseTranslationFile("Mark,a[[CHAR:41\nHex,[[CHAR:4g]]\n", table, "test.csv");
    ASSERT_NE(table.find("Mark"), nullptr);
    EXPECT_EQ(*table.find("Mark"), "a[[CHAR:41");
    EXPECT_EQ(*table.find("Hex"), "[[CHAR:4g]]");
    // The error message quotes the whole field that held the bad markup.
    EXPECT_TRUE(log.contains("ERROR: Invalid [[CHAR]] markup: a[[CHAR:41"));
}

TEST(TranslationFile, ADuplicateKeyIsReportedAndTheLaterLineHolds)
{
    TranslationTable table;
    // The second line for the same key is reported as a problem but still replaces the first
    // value.
    const auto problems = parseTranslationFile("Lobe,Lappen\nLobe,Lungenlappen\n", table, "test.csv");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(*table.find("Lobe"), "Lungenlappen");
}

TEST(TranslationFile, CommentLinesAndBlankLinesAreQuiet)
{
    TranslationTable table;
    // A comment, an empty line and a bare CR LF produce neither problems nor entries.
    const auto problems = parseTranslationFile("# Anatomy\n\n\r\nLobe,Lappen\n", table, "test.csv");
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(table.size(), 1u);
}

TEST(TranslationFile, LanguagesLoadInLayersThatOverrideEachOther)
{
    test::TempFolder folder;
    const auto write = [&](const char* name, const char* text) { std::ofstream(folder.path() / name) << text; };
    write("G_Menus_en.csv", "Colour,Color\nStart,Start\nExit,Exit\n");
    write("M_Lessons_en.csv", "Lobe,Lobe\n");
    write("G_Menus_de.csv", "Color,Farbe\nStart,Starten\nExit,Beenden\n");
    write("M_Lessons_de.csv", "Lobe,Lappen\n");
    write("G_Menus_de-AT.csv", "Exit,Schliessen\n");
    write("Y_Other_de.csv", "Lobe,not a translation file\n");
    write("G_Menus_fr.csv", "Start,Demarrer\n");

    // The folder string must end with a separator, since file names are appended to it directly.
    const std::string dir = folder.str();
    // Five files are expected, in layer order: the English files first, then the language, then
    // the language with its locale. Files with a Y_ prefix or for other languages are left out.
    const auto files = translationFiles(dir, "de", "AT");
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files.front(), dir + "G_Menus_en.csv");
    EXPECT_EQ(files.back(), dir + "G_Menus_de-AT.csv");

    // Later layers override earlier ones: the de-AT file replaces Beenden with Schliessen.
    const TranslationTable austrian = loadTranslationTable(dir, "de", "AT");
    EXPECT_EQ(austrian.translate("Start"), "Starten");
    EXPECT_EQ(austrian.translate("Exit"), "Schliessen") << "the locale refines the language";
    EXPECT_EQ(austrian.translate("Lobe"), "Lappen");
    EXPECT_EQ(loadTranslationTable(dir, "de", "DE").translate("Exit"), "Beenden");
    EXPECT_EQ(loadTranslationTable(dir, "en", "GB").translate("Colour"), "Color")
        << "English files correct the program's English";
    // A folder that does not exist gives an empty table rather than an error.
    EXPECT_TRUE(loadTranslationTable(dir + "missing/", "de", "DE").empty());
}

} // namespace
} // namespace zemora
