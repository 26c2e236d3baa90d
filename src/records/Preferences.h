#pragma once
// Per-user volume level and display language in "preferences.dat" in the user's folder. A missing or invalid
// setting is taken from the Guest User (whose own fallback is volume 3, "en"/"GB") and written back, so every
// user seen once has a complete file. A name that is not an active user gets the fallback and no file.
#include <string>

namespace zemora {

struct LanguageSetting {
    std::string language;
    std::string locale;
};

constexpr int kDefaultVolume = 3;

std::string preferencesPath(const std::string& userName);

int loadVolume(const std::string& userName);
bool saveVolume(int level, const std::string& userName);
LanguageSetting loadLanguage(const std::string& userName);
bool saveLanguage(const std::string& language, const std::string& locale, const std::string& userName);

} // namespace zemora
