#include "content/DefinitionLoader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "content/DefinitionPath.h"
#include "content/Signature.h"
#include "content/ValueReaders.h"
#include "platform/Log.h"

namespace zemora {

namespace {

// TinyXML parses nested elements recursively; deeper documents are refused before they reach it.
constexpr int kMaxNesting = 256;
// Nested defaults files beyond this depth are refused even when their paths differ (for instance through links).
constexpr size_t kMaxDefaultsDepth = 32;

const char kRemoveDirective[] = "REMOVE_MATCHING_DEFAULT_LOADED_ELEMENTS";

std::string stripBlanks(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Upper bound of the element nesting of a document, skipping comments, declarations and processing instructions.
int nestingDepth(const std::string& text)
{
    int depth = 0, deepest = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            const size_t end = text.find("-->", i + 4);
            if (end == std::string::npos)
                break;
            i = end + 3;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const size_t close = text.find('>', i);
        if (next == '/')
            --depth;
        else if (next != '!' && next != '?' && close != std::string::npos && text[close - 1] != '/')
            deepest = std::max(deepest, ++depth);
        if (close == std::string::npos)
            break;
        i = close + 1;
    }
    return deepest;
}

std::string normalisedPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

bool loadPlainDocument(TiXmlDocument& document, const std::string& path)
{
    std::string bytes;
    return readFileBytes(path, bytes) && parseDefinitionBytes(document, bytes);
}

const TiXmlElement* firstRoot(TiXmlDocument& document, const std::string& path)
{
    return loadPlainDocument(document, path) ? document.RootElement() : nullptr;
}

class DefaultsExpander {
public:
    void expand(TiXmlElement* element, const std::string& folder, const std::string& file);

    std::vector<std::string> mChain;  // normalised paths of the defaults files being expanded, outermost first
};

void DefaultsExpander::expand(TiXmlElement* element, const std::string& folderIn, const std::string& fileIn)
{
    const auto [folder, file] = rebaseDefinitionPath(folderIn, fileIn);
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        expand(child, folder, file);

    const char* defaultsAttribute = element->Attribute("defaults");
    const std::string defaults = stripBlanks(defaultsAttribute ? defaultsAttribute : "");
    if (defaults.empty())
        return;

    TiXmlElement own(*element);
    element->Clear();

    size_t start = 0;
    while (start <= defaults.size()) {
        const size_t bar = defaults.find('|', start);
        const std::string entry =
            stripBlanks(defaults.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        start = bar == std::string::npos ? defaults.size() + 1 : bar + 1;

        const std::string path = resolveDefinitionPath(folder, entry);
        const std::string key = normalisedPath(path);
        if (std::find(mChain.begin(), mChain.end(), key) != mChain.end()) {
            logFormat("ERROR: defaults file \"%s\" is already being expanded while parsing \"%s\"; entry skipped.",
                      path.c_str(), file.c_str());
            continue;
        }
        if (mChain.size() >= kMaxDefaultsDepth) {
            logFormat("ERROR: defaults file \"%s\" nests more than %zu files deep while parsing \"%s\"; entry skipped.",
                      path.c_str(), kMaxDefaultsDepth, file.c_str());
            continue;
        }
        TiXmlDocument imported;
        std::string bytes;
        if (!readFileBytes(path, bytes) || !parseDefinitionBytes(imported, bytes)) {
            logFormat("Error loading defaults file \"%s\" while parsing \"%s\".", path.c_str(), file.c_str());
            continue;
        }
        TiXmlElement* layer = imported.RootElement();
        if (!layer || element->ValueStr() != layer->ValueStr()) {
            logFormat("Error: import file \"%s\" does not contain \"%s\" element while parsing \"%s\".", path.c_str(),
                      element->Value(), file.c_str());
            continue;
        }
        std::string line, body;
        if (!splitSignedFile(bytes, line, body) || !verifySignedText(body, signatureTextOfLine(line))) {
            logFormat("ERROR: Invalid Signature for: \"%s\"", path.c_str());
            continue;
        }
        mChain.push_back(key);
        expand(layer, folder, entry);
        mChain.pop_back();
        mergeDefinition(layer, element, folder, entry);
    }
    applyRemovals(&own, element);
    mergeDefinition(&own, element, folder, file);
}

}  // namespace

bool readFileBytes(const std::string& path, std::string& bytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

bool parseDefinitionBytes(TiXmlDocument& document, const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            text += bytes[i];
        }
    }
    if (nestingDepth(text) > kMaxNesting)
        return false;
    document.Clear();
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}

TiXmlElement* loadDefinition(TiXmlDocument& document, bool signatureRequired, const std::string& folder,
                             const std::string& file, const std::string& rootName)
{
    const std::string path = resolveDefinitionPath(folder, file);
    std::string bytes;
    if (!readFileBytes(path, bytes) || !parseDefinitionBytes(document, bytes)) {
        logFormat("ERROR: Failed to load/parse \"%s\"", path.c_str());
        return nullptr;
    }
    if (signatureRequired) {
        std::string line, body;
        if (!splitSignedFile(bytes, line, body) || !verifySignedText(body, signatureTextOfLine(line))) {
            logFormat("ERROR: Invalid Signature for: \"%s%s\"", folder.c_str(), file.c_str());
            return nullptr;
        }
    }
    TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != rootName)
        return nullptr;
    DefaultsExpander expander;
    expander.mChain.push_back(normalisedPath(path));
    expander.expand(root, folder, file);
    return root;
}

void expandDefaults(TiXmlElement* element, const std::string& folder, const std::string& file)
{
    DefaultsExpander expander;
    expander.mChain.push_back(normalisedPath(resolveDefinitionPath(folder, file)));
    expander.expand(element, folder, file);
}

std::string identityAttributeName(const TiXmlElement* element)
{
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        const std::string name = a->Name();
        if (name == "id" || name.compare(0, 3, "id_") == 0)
            return name;
    }
    return "";
}

void mergeDefinition(const TiXmlElement* source, TiXmlElement* destination, const std::string& folder,
                     const std::string& file)
{
    std::set<const TiXmlElement*> used;
    for (const TiXmlElement* k = source->FirstChildElement(); k; k = k->NextSiblingElement()) {
        const std::string idName = identityAttributeName(k);
        TiXmlElement* target = nullptr;
        if (idName.empty()) {
            for (TiXmlElement* c = destination->FirstChildElement(k->ValueStr()); c;
                 c = c->NextSiblingElement(k->ValueStr())) {
                if (used.count(c))
                    continue;
                if (!target)
                    target = c;
                else
                    logFormat("ERROR while parsing \"%s\": multiple potential sub-elements with name \"%s\" to update; "
                              "if you're not specifying an id there can be only one!",
                              resolveDefinitionPath(folder, file).c_str(), k->Value());
            }
        } else {
            const std::string idValue = k->Attribute(idName.c_str());
            for (TiXmlElement* c = destination->FirstChildElement(k->ValueStr()); c && !target;
                 c = c->NextSiblingElement(k->ValueStr())) {
                const char* value = c->Attribute(idName.c_str());
                if (!value || idValue != value)
                    continue;
                if (used.count(c))
                    logFormat("Warning parsing \"%s\": Multiple sibling elements with the same name \"%s\" and id "
                              "\"%s\" from the same file!",
                              resolveDefinitionPath(folder, file).c_str(), k->Value(), idValue.c_str());
                else
                    target = c;
            }
        }
        if (target) {
            for (const TiXmlAttribute* a = k->FirstAttribute(); a; a = a->Next())
                target->SetAttribute(a->Name(), a->Value());
            mergeDefinition(k, target, folder, file);
        } else {
            target = destination->InsertEndChild(*k)->ToElement();
        }
        used.insert(target);
    }
}

void applyRemovals(const TiXmlElement* ownContent, TiXmlElement* destination)
{
    for (const TiXmlElement* k = ownContent->FirstChildElement(); k; k = k->NextSiblingElement()) {
        const std::string idName = identityAttributeName(k);
        for (TiXmlElement* c = destination->FirstChildElement(k->ValueStr()); c;
             c = c->NextSiblingElement(k->ValueStr())) {
            const char* value = idName.empty() ? nullptr : c->Attribute(idName.c_str());
            if (idName.empty() || (value && std::string(value) == k->Attribute(idName.c_str()))) {
                applyRemovals(k, c);
                break;
            }
        }
    }
    for (const TiXmlElement* k = ownContent->FirstChildElement(kRemoveDirective); k;
         k = k->NextSiblingElement(kRemoveDirective)) {
        const char* typeAttribute = k->Attribute("type");
        if (!typeAttribute)
            continue;
        const char* idAttribute = k->Attribute("id");
        const std::string id = idAttribute ? idAttribute : "ALL";
        std::vector<TiXmlElement*> doomed;
        for (TiXmlElement* c = destination->FirstChildElement(typeAttribute); c;
             c = c->NextSiblingElement(typeAttribute)) {
            if (id == "ALL") {
                doomed.push_back(c);
                continue;
            }
            const std::string idName = identityAttributeName(c);
            const char* value = idName.empty() ? nullptr : c->Attribute(idName.c_str());
            if (value && id == value)
                doomed.push_back(c);
        }
        for (TiXmlElement* c : doomed)
            destination->RemoveChild(c);
    }
}

std::string readDefinitionPriority(const std::string& path)
{
    TiXmlDocument document;
    int priority = 9998;
    if (const TiXmlElement* root = firstRoot(document, path))
        readInt(root, "priority", priority);
    if (priority < 0)
        priority = 9998;
    else if (priority >= 10000)
        priority = 9999;
    char text[8];
    std::snprintf(text, sizeof text, "%04d", priority);
    return text;
}

std::string readDefinitionId(const std::string& path)
{
    TiXmlDocument document;
    std::string id;
    readString(firstRoot(document, path), "id", id);
    return id;
}

std::string readDefinitionDescription(const std::string& path)
{
    TiXmlDocument document;
    std::string description;
    if (const TiXmlElement* root = firstRoot(document, path))
        readString(root->FirstChildElement("description"), "value", description);
    return description;
}

std::string readFallbackFolder(const std::string& path)
{
    TiXmlDocument document;
    std::string folder;
    readString(firstRoot(document, path), "fallback_folder", folder);
    if (!folder.empty())
        expandPathPrefix(folder);
    return folder;
}

}  // namespace zemora
