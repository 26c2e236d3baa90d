/*
 * Lists the translation files of one folder in load order and loads each one into a single table.
 * Only regular files with the G_, M_ or X_ prefix count. They are sorted by name once and then
 * picked in three passes by suffix, so every English file comes before every language file,
 * whatever their prefixes.
 */
#include "ui/localization/TranslationLoader.h"

#include "platform/DebugOutput.h"
#include "ui/localization/TranslationFile.h"

#include <algorithm>
#include <filesystem>

namespace zemora {

namespace {

bool hasTranslationPrefix(const std::string& name)
{
    return name.rfind("G_", 0) == 0 || name.rfind("M_", 0) == 0 || name.rfind("X_", 0) == 0;
}

bool endsWith(const std::string& name, const std::string& suffix)
{
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::vector<std::string> translationFiles(const std::string& folder, const std::string& language,
                                          const std::string& locale)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && hasTranslationPrefix(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    // When the folder cannot be opened the iteration yields nothing, so the result is empty.
    if (ec)
        debugOutput("Unable to open localization folder " + folder + "\n");
    std::sort(names.begin(), names.end());

    std::vector<std::string> files;
    for (const std::string& suffix : {std::string("_en.csv"), "_" + language + ".csv",
                                      "_" + language + "-" + locale + ".csv"})
        for (const std::string& name : names)
            if (endsWith(name, suffix))
                files.push_back(folder + (endsWith(folder, "/") ? "" : "/") + name);
    return files;
}

TranslationTable loadTranslationTable(const std::string& folder, const std::string& language,
                                      const std::string& locale)
{
    TranslationTable table;
    for (const std::string& file : translationFiles(folder, language, locale))
        loadTranslationFile(file, table);
    return table;
}

} // namespace zemora
