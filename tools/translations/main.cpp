// zemora-translations ROOT: checks that every language listed in ROOT/media/translation/LanguageConfig.csv
// translates every text of the installation at ROOT (the GUI layout, the lessons, and the program's messages of the
// English table), and prints one line per gap. Exit status 0 when complete, 1 when anything is missing or wrong,
// 2 when the installation cannot be read.
#include <cstdio>

#include "TranslationCoverage.h"
#include "platform/Log.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zemora-translations INSTALLATION_ROOT\n");
        return 2;
    }
    zemora::setDebugOutputEnabled(false);
    const std::string root = argv[1];
    std::vector<std::string> unreadable;
    std::vector<zemora::TranslatableText> texts = zemora::layoutTexts(root + "/media/gui/Velmor.layout", unreadable);
    for (zemora::TranslatableText& text : zemora::lessonTexts(root, unreadable))
        texts.push_back(std::move(text));
    std::vector<std::string> problems;
    const std::vector<zemora::LanguageTable> languages =
        zemora::languageTables(root + "/media/translation", problems);
    for (const zemora::LanguageTable& language : languages)
        if (language.code == "en")
            texts = zemora::withEnglishKeys(std::move(texts), language.table, "the English table");
    for (const std::string& problem : zemora::coverageProblems(texts, languages))
        problems.push_back(problem);
    for (const std::string& line : unreadable)
        std::printf("%s\n", line.c_str());
    for (const std::string& line : problems)
        std::printf("%s\n", line.c_str());
    std::printf("%zu texts, %zu languages\n", texts.size(), languages.size());
    if (!unreadable.empty() || languages.empty())
        return 2;
    return problems.empty() ? 0 : 1;
}
