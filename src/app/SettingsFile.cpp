/*
 * Reads Settings.dat from the settings folder. readOrCreateSettings first writes a default file
 * when none exists; readHardwareModeSetting only reads. Both load it through the shared definition
 * loader, and each falls back to its defaults when the folder, file, element or attribute is
 * missing.
 */
#include "app/SettingsFile.h"

#include "content/DefinitionLoader.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <tinyxml.h>

#include <filesystem>

namespace zemora {
namespace {

// The elements are owned by the document once linked, and TinyXML deletes them with it; the result
// is whatever saveXmlFile reports.
bool writeDefaults(const std::string& path)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "no"));
    auto* root = new TiXmlElement("settings");
    auto* language = new TiXmlElement("language_default");
    const LanguageDefault defaults;
    language->SetAttribute("language", defaults.language);
    language->SetAttribute("locale", defaults.locale);
    root->LinkEndChild(language);
    auto* hardware = new TiXmlElement("hardware_mode");
    hardware->SetAttribute("value", hardwareModeSettingName(HardwareModeSetting::Auto));
    root->LinkEndChild(hardware);
    doc.LinkEndChild(root);
    return saveXmlFile(doc, path);
}

} // namespace

LanguageDefault readOrCreateSettings(const std::string& settingsFolder)
{
    LanguageDefault result;
    // An empty folder means defaults, with nothing read or written.
    if (settingsFolder.empty())
        return result;
    // The folder is prefixed as given, so it must end in a separator: "cfg/" gives
    // "cfg/Settings.dat", while "cfg" would give "cfgSettings.dat".
    const std::string path = settingsFolder + "Settings.dat";
    std::error_code ec;
    // An existing file is never overwritten; a failed exists check also counts as missing, so
    // writing is then tried.
    if (!std::filesystem::exists(path, ec) && !writeDefaults(path)) {
        logFormat("Error: could not write \"%s\"; using language %s_%s", path.c_str(), result.language.c_str(),
                  result.locale.c_str());
        return result;
    }
    // Read like every other definition file, so a `defaults` attribute can layer a shared file underneath.
    TiXmlDocument doc;
    const TiXmlElement* root = loadDefinition(doc, false, settingsFolder, "Settings.dat", "settings");
    const TiXmlElement* language = root ? root->FirstChildElement("language_default") : nullptr;
    if (!language) {
        logFormat("Error: \"%s\" has no readable settings/language_default; using language %s_%s", path.c_str(),
                  result.language.c_str(), result.locale.c_str());
        return result;
    }
    // Each attribute replaces its default on its own, so a file with only a language keeps the
    // default locale.
    if (const char* value = language->Attribute("language"))
        result.language = value;
    if (const char* value = language->Attribute("locale"))
        result.locale = value;
    return result;
}

HardwareModeSetting readHardwareModeSetting(const std::string& settingsFolder)
{
    HardwareModeSetting setting = HardwareModeSetting::Auto;
    std::error_code ec;
    // Unlike the language settings, a missing file is not created here and the mode stays Auto.
    if (settingsFolder.empty() || !std::filesystem::exists(settingsFolder + "Settings.dat", ec))
        return setting;
    TiXmlDocument doc;
    const TiXmlElement* root = loadDefinition(doc, false, settingsFolder, "Settings.dat", "settings");
    const TiXmlElement* element = root ? root->FirstChildElement("hardware_mode") : nullptr;
    const char* value = element ? element->Attribute("value") : nullptr;
    // Only a present but unrecognised value is logged; a missing element or attribute leaves Auto
    // without a message.
    if (value && !parseHardwareModeSetting(value, setting))
        logFormat("Warning: \"Settings.dat\" names an unknown hardware mode \"%s\" (auto, required or off); "
                  "using auto",
                  value);
    return setting;
}

} // namespace zemora
