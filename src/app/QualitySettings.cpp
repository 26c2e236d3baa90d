/*
 * Generates, reads and applies the render quality file, with setUpRenderQuality driving the order.
 * createDefaultQualityFile writes the file only when it is absent; before reading the options to
 * record, it swaps the default render system to the best rendering device. The file is then
 * loaded, and applyQualityFile sets every listed option through the catalog, settles the window
 * options and selects the file's default system. If that fails, or leaves a system the GUI cannot
 * draw on, chooseFallbackRenderSystem picks one. The device and video mode rules are plain
 * functions over option strings, working on copies taken from the catalog.
 */
#include "app/QualitySettings.h"

#include "app/VideoMode.h"
#include "app/WindowSettings.h"
#include "content/DefinitionLoader.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace zemora {
namespace {

// These three comment lines follow any option whose generated value did not come from a matching
// rule, marking it in the written file.
const char* const kWarningRule = "****************************************";
const char* const kWarningText = "ZEMORA WARNING: SUITABLE VALUE NOT FOUND!";

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Both sides are upper-cased byte by byte through unsigned char, so the match ignores ASCII case.
// An empty text matches every entry.
bool containsNoCase(const std::string& entry, const std::string& text)
{
    return upper(entry).find(upper(text)) != std::string::npos;
}

std::string firstContaining(const std::vector<std::string>& list, const std::string& text)
{
    const std::vector<std::string> found = filterByName(list, text);
    return found.empty() ? std::string() : found.front();
}

// These are linear searches by exact name that return a pointer into the given vector. The pointer
// stays valid only while that vector lives, and null means not present.
const ConfigOptionInfo* findOption(const RenderSystemInfo& system, const std::string& name)
{
    for (const ConfigOptionInfo& option : system.options)
        if (option.name == name)
            return &option;
    return nullptr;
}

const RenderSystemInfo* findSystem(const std::vector<RenderSystemInfo>& systems, const std::string& name)
{
    for (const RenderSystemInfo& system : systems)
        if (system.name == name)
            return &system;
    return nullptr;
}

void addComment(TiXmlElement& parent, const std::string& text)
{
    // Each possible value and each warning line becomes its own comment node, so the file lists
    // the choices under their option.
    TiXmlComment comment(text.c_str());
    parent.InsertEndChild(comment);
}

// Full Screen and VSync are forced on. The device comes from chooseBestRenderingDevice, falling
// back to the current value with warning set when no rule picks one. Video Mode copies its
// choice's warning flag. Any other option keeps the render system's current value. The caller must
// start warning as false.
std::string generatedValue(const ConfigOptionInfo& option, bool& warning)
{
    if (option.name == "Full Screen" || option.name == "VSync")
        return "Yes";
    if (option.name == "Rendering Device") {
        const std::string best = chooseBestRenderingDevice(option.possibleValues);
        if (!best.empty())
            return best;
        warning = true;
        return option.currentValue;
    }
    if (option.name == "Video Mode") {
        const VideoModeChoice choice = chooseVideoMode(option.possibleValues);
        warning = choice.warning;
        return choice.value;
    }
    return option.currentValue;
}

void applyRenderingDevice(RenderSystemCatalog& catalog, const std::string& system, const ConfigOptionInfo& option,
                          const std::string& value)
{
    // A file value that names exactly one listed device, by case-insensitive substring, is applied
    // in the device's exact spelling. With several matches or none, the part before the underscore
    // is tried instead: a value "Card_2" that is no longer listed settles for the first device
    // containing "Card".
    const std::vector<std::string> matches = filterByName(option.possibleValues, value);
    if (matches.size() == 1) {
        catalog.setOption(system, option.name, matches.front());
        return;
    }
    // Searching from position 1 means a leading underscore is not taken as the separator, so the
    // prefix below is never empty.
    const size_t underscore = value.find('_', 1);
    if (underscore == std::string::npos) {
        // The unmatched value is still set. If the render system raises for it, the catalog logs
        // the refusal and returns false.
        catalog.setOption(system, option.name, value);
        logFormat("ERROR: Could not find Rendering Device \"%s\" and no way to look for a different index.",
                  value.c_str());
        return;
    }
    const std::vector<std::string> similar = filterByName(option.possibleValues, value.substr(0, underscore));
    if (similar.empty()) {
        catalog.setOption(system, option.name, value);
        logFormat("ERROR: Could not find Rendering Device \"%s\" with the same or any different index.",
                  value.c_str());
        return;
    }
    catalog.setOption(system, option.name, similar.front());
    logFormat("Warning: Could not find Rendering Device \"%s\" so settling for \"%s\".", value.c_str(),
              similar.front().c_str());
}

void applyOption(RenderSystemCatalog& catalog, const RenderSystemInfo& system, const std::string& name,
                 const std::string& value)
{
    const ConfigOptionInfo* option = findOption(system, name);
    // A Rendering Device the render system does not list falls through to the plain set at the
    // end.
    if (name == "Rendering Device" && option) {
        applyRenderingDevice(catalog, system.name, *option, value);
    } else if (name == "Video Mode" && (!option || option->possibleValues.empty())) {
        logMessage("Warning: No valid video modes reported for this Rendering Device. The Windows desktop "
                   "resolution will be set to the resolution required.");
        setDesktopResolution();
        catalog.setOption(system.name, name, kFallbackVideoMode);
    } else {
        catalog.setOption(system.name, name, value);
    }
}

} // namespace

std::vector<std::string> filterByName(const std::vector<std::string>& list, const std::string& text, bool exclude)
{
    std::vector<std::string> result;
    for (const std::string& entry : list)
        if (containsNoCase(entry, text) != exclude)
            result.push_back(entry);
    return result;
}

std::string chooseBestRenderingDevice(const std::vector<std::string>& devices)
{
    // The rules run in order. When that GeForce is present, the Intel HD Graphics 4600 adapter
    // wins if listed. Otherwise the first NVIDIA device is chosen, then the first RADEON. Failing
    // those, the one device that is neither Intel nor Microsoft is taken when exactly one remains.
    // Last comes the first AMD device, or "" when none is found.
    if (!filterByName(devices, "NVIDIA GeForce GT 740M").empty()) {
        const std::string integrated = firstContaining(devices, "Intel(R) HD Graphics 4600");
        if (!integrated.empty())
            return integrated;
    }
    for (const char* maker : {"NVIDIA", "RADEON"}) {
        const std::string found = firstContaining(devices, maker);
        if (!found.empty())
            return found;
    }
    // For devices {"Intel A", "Microsoft B", "Other C"} only "Other C" remains and is returned.
    // Two remaining devices fall through to the AMD search.
    const std::vector<std::string> others = filterByName(filterByName(devices, "INTEL", true), "MICROSOFT", true);
    if (others.size() == 1)
        return others.front();
    return firstContaining(devices, "AMD");
}

VideoModeChoice chooseVideoMode(const std::vector<std::string>& modes)
{
    const std::string* best = nullptr;
    long bestDistance = 0;
    long bestDepthDifference = 0;
    for (const std::string& text : modes) {
        VideoMode mode;
        // Modes that fail to parse, are narrower than 1360 or are shorter than 768 are skipped.
        if (!parseVideoMode(text, mode) || mode.width <= 1359 || mode.height <= 767)
            continue;
        // The distance is the city-block difference from 1366 x 768: 1600 x 900 scores 234 + 132 =
        // 366, while 1360 x 768 scores 6 and wins. Colour depth only breaks ties, and the strict
        // comparisons let the earliest mode win a full tie.
        const long distance = std::labs(mode.width - 1366) + std::labs(mode.height - 768);
        const long depthDifference = std::labs(mode.depth - 32);
        if (!best || distance < bestDistance ||
            (distance == bestDistance && depthDifference < bestDepthDifference)) {
            best = &text;
            bestDistance = distance;
            bestDepthDifference = depthDifference;
        }
    }
    if (best)
        return {*best, bestDistance != 0 || bestDepthDifference != 0};
    // With no qualifying mode, the last listed mode is returned, or the fallback string when the
    // list is empty, and the warning is always set.
    return {modes.empty() ? std::string(kFallbackVideoMode) : modes.back(), true};
}

std::string qualityFolderForLetter(const char* letter)
{
    // Letters are compared as whole strings and are case-sensitive, so "l" gives "High", not
    // "Low".
    static const std::pair<const char*, const char*> kFolders[] = {
        {"L", "Low"}, {"M", "Medium"}, {"H", "High"}, {"U", "Ultra"}, {"F", "Future"}};
    if (letter)
        for (const auto& [code, folder] : kFolders)
            if (std::string(letter) == code)
                return folder;
    return "High";
}

std::string readQualityLevel(const TiXmlElement* root, const char* elementName)
{
    const TiXmlElement* element = root ? root->FirstChildElement(elementName) : nullptr;
    // A missing root, element or level attribute all end up as null, which qualityFolderForLetter
    // turns into "High".
    return qualityFolderForLetter(element ? element->Attribute("level") : nullptr);
}

bool isGuiRenderSystem(const std::string& name)
{
    return name == kDefaultRenderSystem;
}

void buildDefaultQualityDocument(TiXmlDocument& document, const std::vector<RenderSystemInfo>& renderSystems)
{
    // Clear discards anything the document held. The TinyXML insert calls copy the stack-built
    // elements, so each element is filled completely before it is inserted.
    document.Clear();
    document.InsertEndChild(TiXmlDeclaration("1.0", "", ""));
    TiXmlElement root("quality");
    root.SetAttribute("name", "Default");
    for (const char* level : {"meshes", "textures", "materials"}) {
        TiXmlElement element(level);
        element.SetAttribute("level", "H");
        root.InsertEndChild(element);
    }
    TiXmlElement settings("render_settings");
    // The default attribute always names kDefaultRenderSystem, even when it is not among
    // renderSystems. In that case applyQualityFile later reports it as not installed.
    settings.SetAttribute("default", kDefaultRenderSystem);
    for (const RenderSystemInfo& system : renderSystems) {
        TiXmlElement subsystem("subsystem");
        subsystem.SetAttribute("name", system.name.c_str());
        for (const ConfigOptionInfo& option : system.options) {
            bool warning = false;
            const std::string value = generatedValue(option, warning);
            TiXmlElement element("option");
            element.SetAttribute("name", option.name.c_str());
            element.SetAttribute("value", value.c_str());
            subsystem.InsertEndChild(element);
            // The warning comments come right after the option element and before its list of
            // possible values.
            if (warning) {
                addComment(subsystem, kWarningRule);
                addComment(subsystem, kWarningText);
                addComment(subsystem, kWarningRule);
            }
            for (const std::string& possible : option.possibleValues)
                addComment(subsystem, possible);
        }
        settings.InsertEndChild(subsystem);
    }
    root.InsertEndChild(settings);
    document.InsertEndChild(root);
}

bool swapToBestRenderingDevice(RenderSystemCatalog& catalog)
{
    const std::vector<RenderSystemInfo> systems = catalog.renderSystems();
    // Only the default render system is inspected. Its Rendering Device option must exist and the
    // rules must name a best device.
    const RenderSystemInfo* system = findSystem(systems, kDefaultRenderSystem);
    if (!system) {
        logFormat("Warning: trying to swap to best rendering device to check options and can't get %s!",
                  kDefaultRenderSystem);
        return false;
    }
    const ConfigOptionInfo* device = findOption(*system, "Rendering Device");
    const std::string best = device ? chooseBestRenderingDevice(device->possibleValues) : std::string();
    if (best.empty()) {
        logMessage("Warning: trying to swap to best rendering device to check options and can't determine best "
                   "rendering device name!");
        return false;
    }
    // device is non-null here, because best is empty whenever device is null.
    logFormat("Swapping Rendering Device from \"%s\"...", device->currentValue.c_str());
    catalog.setOption(system->name, device->name, best);
    // The results of setOption and select are not checked. The function returns true once a best
    // device has been named.
    catalog.select(system->name);
    logFormat("Swapped to Rendering Device \"%s\" to check options.", best.c_str());
    return true;
}

void logConfigOptions(const std::vector<RenderSystemInfo>& renderSystems)
{
    logMessage("------------------------------");
    logMessage("-------ConfigOptionsMaps------");
    for (const RenderSystemInfo& system : renderSystems) {
        logFormat("SUBSYSTEM: \"%s\"", system.name.c_str());
        for (const ConfigOptionInfo& option : system.options) {
            logFormat("  \"%s\" (default: \"%s\")", option.name.c_str(), option.currentValue.c_str());
            for (const std::string& possible : option.possibleValues)
                logFormat("    -\"%s\"", possible.c_str());
        }
    }
    logMessage("------------------------------");
}

bool createDefaultQualityFile(const std::string& settingsFolder, RenderSystemCatalog& catalog)
{
    const std::filesystem::path path = std::filesystem::path(settingsFolder) / kQualityFile;
    std::error_code ec;
    // If the check itself fails, exists returns false and a new file is written. An existing file
    // is never touched, so hand edits persist.
    if (std::filesystem::exists(path, ec))
        return true;
    // The swap runs before the options are read, so the file is built from a fresh read taken
    // after it. A failed swap is only logged.
    swapToBestRenderingDevice(catalog);
    const std::vector<RenderSystemInfo> systems = catalog.renderSystems();
    logConfigOptions(systems);
    TiXmlDocument document;
    buildDefaultQualityDocument(document, systems);
    if (!saveXmlFile(document, path.string())) {
        logFormat("Error: could not write the render quality file \"%s\"", path.string().c_str());
        return false;
    }
    return true;
}

bool applyQualityFile(const TiXmlElement* root, RenderSystemCatalog& catalog, QualityFolders& folders)
{
    // The folders are read before render_settings is checked, so a file with only level elements
    // still sets them before false is returned.
    folders.meshes = readQualityLevel(root, "meshes");
    folders.textures = readQualityLevel(root, "textures");
    folders.materials = readQualityLevel(root, "materials");
    const TiXmlElement* settings = root ? root->FirstChildElement("render_settings") : nullptr;
    if (!settings)
        return false;

    const std::vector<RenderSystemInfo> systems = catalog.renderSystems();
    for (const TiXmlElement* subsystem = settings->FirstChildElement("subsystem"); subsystem;
         subsystem = subsystem->NextSiblingElement("subsystem")) {
        const char* name = subsystem->Attribute("name");
        const RenderSystemInfo* system = name ? findSystem(systems, name) : nullptr;
        if (!system)
            continue;
        // Only the last Video Mode option of a subsystem counts. The pointer stays valid because
        // the document outlives this loop.
        const char* requestedMode = nullptr;
        for (const TiXmlElement* option = subsystem->FirstChildElement("option"); option;
             option = option->NextSiblingElement("option")) {
            const char* optionName = option->Attribute("name");
            const char* value = option->Attribute("value");
            // Option elements that lack a name or a value are skipped.
            if (optionName && value)
                applyOption(catalog, *system, optionName, value);
            if (optionName && value && std::string(optionName) == "Video Mode")
                requestedMode = value;
        }
        if (requestedMode)
            settleWindowOptions(catalog, system->name, requestedMode);
    }

    const char* chosen = settings->Attribute("default");
    if (!chosen || !findSystem(systems, chosen)) {
        logFormat("Warning: the render system \"%s\" named in %s is not installed", chosen ? chosen : "",
                  kQualityFile);
        return false;
    }
    // Only kDefaultRenderSystem passes, so any other installed default makes the caller fall back.
    if (!isGuiRenderSystem(chosen)) {
        logFormat("Warning: the GUI cannot draw on the render system \"%s\" named in %s", chosen, kQualityFile);
        return false;
    }
    if (!catalog.select(chosen))
        return false;
    logFormat("%s selected and configured", chosen);
    return true;
}

bool chooseFallbackRenderSystem(RenderSystemCatalog& catalog)
{
    const std::vector<RenderSystemInfo> systems = catalog.renderSystems();
    if (systems.empty()) {
        logMessage("Error: no render system is installed");
        return false;
    }
    const RenderSystemInfo* system = findSystem(systems, kDefaultRenderSystem);
    // When the default system is missing, the first installed one is used, even though
    // isGuiRenderSystem rejects it.
    if (!system)
        system = &systems.front();
    // The fallback runs windowed, at the system's last listed video mode, with FSAA 4. Whether
    // each setOption call succeeded is ignored.
    catalog.setOption(system->name, "Full Screen", "No");
    const ConfigOptionInfo* modes = findOption(*system, "Video Mode");
    if (modes && !modes->possibleValues.empty())
        catalog.setOption(system->name, "Video Mode", modes->possibleValues.back());
    catalog.setOption(system->name, "FSAA", "4");
    logFormat("Info: falling back to the render system \"%s\"", system->name.c_str());
    return catalog.select(system->name);
}

void setDesktopResolution()
{
    logMessage("info: the desktop resolution is left to the display server; wanted 1366x768 32bpp");
}

QualityFolders setUpRenderQuality(const std::string& settingsFolder, RenderSystemCatalog& catalog)
{
    // The result is ignored, and the steps below run either way.
    createDefaultQualityFile(settingsFolder, catalog);
    TiXmlDocument document;
    const TiXmlElement* root = loadDefinition(document, false, settingsFolder, kQualityFile, "quality");
    QualityFolders folders;
    if (root) {
        // When the file's settings fail, the default system is selected directly, and the log line
        // is written only if that selection succeeds.
        if (!applyQualityFile(root, catalog, folders) && catalog.select(kDefaultRenderSystem))
            logFormat("Warning: %s falls back to \"%s\"", kQualityFile, kDefaultRenderSystem);
    }
    // This also covers a file that did not load and left root null. An empty selection or one the
    // GUI cannot draw on goes to the fallback.
    if (catalog.selected().empty() || !isGuiRenderSystem(catalog.selected()))
        chooseFallbackRenderSystem(catalog);
    return folders;
}

} // namespace zemora
