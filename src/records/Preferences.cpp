/*
 * Keeps each user's volume and language as elements of a `preferences` XML file in the user's
 * folder. The loaders accept a stored value only if it is complete and, for the volume, within
 * 0..3. Otherwise they take the Guest User's value, recursing once, and save it for this user.
 * saveElement updates one element while keeping the rest of a readable file.
 */
#include "records/Preferences.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "records/UserDatabase.h"

#include <tinyxml.h>

namespace zemora {

namespace {

// The `preferences` root of a file that parses, or null.
TiXmlElement* preferencesRoot(TiXmlDocument& document, const std::string& path)
{
    if (path.empty() || !document.LoadFile(path.c_str()))
        return nullptr;
    TiXmlElement* root = document.RootElement();
    // A file that parses but has another root counts as unreadable.
    return root && std::string(root->Value()) == "preferences" ? root : nullptr;
}

// Loads the file (or starts a fresh document), lets `fill` set the element's attributes and writes it back.
template <typename Fill>
bool saveElement(const std::string& userName, const char* element, Fill fill)
{
    const std::string path = preferencesPath(userName);
    if (path.empty())
        return false;
    TiXmlDocument document;
    TiXmlElement* root = preferencesRoot(document, path);
    // A missing, unparsable or wrongly rooted file is replaced by a new document. Any other
    // contents of such a file are lost on save.
    if (!root) {
        document.Clear();
        document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
        root = static_cast<TiXmlElement*>(document.LinkEndChild(new TiXmlElement("preferences")));
    }
    // The first element of that name is reused, so repeated saves replace its attributes instead
    // of adding more elements.
    TiXmlElement* child = root->FirstChildElement(element);
    if (!child)
        child = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement(element)));
    fill(*child);
    if (!saveXmlFile(document, path)) {
        logFormat("ERROR writing preferences %s.", path.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string preferencesPath(const std::string& userName)
{
    const std::string folder = UserDatabase::userFolder(userName);
    return folder.empty() ? std::string() : folder + "preferences.dat";
}

int loadVolume(const std::string& userName)
{
    const std::string path = preferencesPath(userName);
    TiXmlDocument document;
    int level = -1;
    if (TiXmlElement* root = preferencesRoot(document, path))
        if (TiXmlElement* volume = root->FirstChildElement("volume"))
            if (volume->QueryIntAttribute("value", &level) != TIXML_SUCCESS)
                level = -1;
    // A value of 7, or a value that is missing or not a number, falls back.
    if (level >= 0 && level <= 3)
        return level;
    // The recursion stops at the guest, whose path matches. A guest without a valid volume gets
    // kDefaultVolume, 3, and that value is saved to the guest's file.
    level = path != preferencesPath(kGuestUserName) ? loadVolume(kGuestUserName) : kDefaultVolume;
    saveVolume(level, userName);
    return level;
}

bool saveVolume(int level, const std::string& userName)
{
    return saveElement(userName, "volume", [level](TiXmlElement& e) { e.SetAttribute("value", level); });
}

LanguageSetting loadLanguage(const std::string& userName)
{
    const std::string path = preferencesPath(userName);
    TiXmlDocument document;
    LanguageSetting setting;
    if (TiXmlElement* root = preferencesRoot(document, path)) {
        if (TiXmlElement* language = root->FirstChildElement("language")) {
            const char* code = language->Attribute("language");
            const char* locale = language->Attribute("locale");
            setting = {code ? code : "", locale ? locale : ""};
        }
    }
    // Both attributes must be non-empty. If either is missing, the whole pair is replaced by the
    // fallback.
    if (!setting.language.empty() && !setting.locale.empty())
        return setting;
    setting = path != preferencesPath(kGuestUserName) ? loadLanguage(kGuestUserName) : LanguageSetting {"en", "GB"};
    saveLanguage(setting.language, setting.locale, userName);
    return setting;
}

bool saveLanguage(const std::string& language, const std::string& locale, const std::string& userName)
{
    return saveElement(userName, "language", [&](TiXmlElement& e) {
        e.SetAttribute("language", language.c_str());
        e.SetAttribute("locale", locale.c_str());
    });
}

} // namespace zemora
