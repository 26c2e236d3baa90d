/*
 * Collects, without duplicates, the texts a CEGUI layout and an installation's lessons put on
 * screen, each paired with the file it came from. Both public functions fill a vector through a
 * TextList, which drops texts without a letter and texts it has already seen, so the first origin
 * found is kept. Lesson texts come partly from the lesson loader itself: a RecordingTranslator is
 * installed as its translator, so each text the loader passes to translate is recorded. The
 * remaining fields are added from the loaded definition and the scope file. A file that cannot be
 * read adds a line to `problems` and the walk goes on.
 */
#include "TranslatableTexts.h"

#include <tinyxml.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "content/ContentServices.h"
#include "content/DefinitionLoader.h"
#include "content/LessonCatalogue.h"
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "ui/menus/CatalogueNames.h"

namespace zemora {

namespace fs = std::filesystem;

namespace {

// Read-outs such as "0:00" or "-" are placeholders the program overwrites; only texts with a letter are words.
bool hasLetter(const std::string& text)
{
    // Any byte of 0x80 or above counts as a letter, so UTF-8 text in any script passes while
    // "0:00" or "-" is dropped.
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0x80)
            return true;
    return false;
}

class TextList {
public:
    explicit TextList(std::vector<TranslatableText>& texts) : mTexts(texts) {}

    void add(const std::string& text, const std::string& origin)
    {
        // insert().second is true only for a new text. Each TextList keeps its own set, so a text
        // found by both layoutTexts and lessonTexts is listed once by each.
        if (hasLetter(text) && mSeen.insert(text).second)
            mTexts.push_back({text, origin});
    }

private:
    // Appends into the caller's vector, which must outlive this list.
    std::vector<TranslatableText>& mTexts;
    std::set<std::string> mSeen;
};

// Keeps what the lesson loader asks to translate.
class RecordingTranslator : public Translator {
public:
    RecordingTranslator(TextList& list, std::string origin) : mList(list), mOrigin(std::move(origin)) {}

    // Records the text under this recorder's origin and hands it back unchanged, so loading works
    // exactly as without translation. The const method may still add because mList is a reference.
    std::string translate(const std::string& text) const override
    {
        mList.add(text, mOrigin);
        return text;
    }

private:
    TextList& mList;
    std::string mOrigin;
};

bool isDeveloperText(const TiXmlElement* window)
{
    // The first "DeveloperText" user string decides, and only the exact value "true" marks the
    // window.
    for (const TiXmlElement* s = window->FirstChildElement("UserString"); s; s = s->NextSiblingElement("UserString"))
        if (s->Attribute("name") && std::string(s->Attribute("name")) == "DeveloperText")
            return s->Attribute("value") && std::string(s->Attribute("value")) == "true";
    return false;
}

void addWindowTexts(const TiXmlElement* window, TextList& list, const std::string& origin)
{
    // Skips only this window's own texts. Its children are still walked below and need their own
    // mark.
    if (!isDeveloperText(window)) {
        for (const TiXmlElement* p = window->FirstChildElement("Property"); p; p = p->NextSiblingElement("Property")) {
            const char* name = p->Attribute("name");
            if (!name || (std::string(name) != "Text" && std::string(name) != "Tooltip"))
                continue;
            // A value attribute takes priority over the element's text content.
            if (const char* value = p->Attribute("value"))
                list.add(value, origin);
            else if (const char* content = p->GetText())
                list.add(content, origin);
        }
    }
    // Only Window and AutoWindow children are descended into. Other child elements are ignored.
    for (const TiXmlElement* child = window->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string tag = child->ValueStr();
        if (tag == "Window" || tag == "AutoWindow")
            addWindowTexts(child, list, origin);
    }
}

// Returns an empty string when the file, the root element or the attribute is missing, and
// TextList::add then drops it.
std::string rootAttribute(const std::string& folder, const char* file, const char* root, const char* attribute)
{
    TiXmlDocument document;
    const TiXmlElement* element = loadDefinition(document, true, folder, file, root);
    const char* value = element ? element->Attribute(attribute) : nullptr;
    return value ? value : "";
}

// Walks labels depth first, adding each label before its sub-labels.
void addLabels(const std::vector<LabelDefinition>& labels, TextList& list, const std::string& origin)
{
    for (const LabelDefinition& label : labels) {
        list.add(label.textId, origin);
        addLabels(label.subLabels, list, origin);
    }
}

void addAttributions(const std::string& folder, TextList& list)
{
    // A lesson without attribution.dat simply has no attributions and reports no problem.
    if (!fs::exists(fs::path(folder) / "attribution.dat"))
        return;
    TiXmlDocument document;
    const TiXmlElement* root = loadDefinition(document, true, folder, "attribution.dat", "attribution");
    const std::string origin = (fs::path(folder) / "attribution.dat").string();
    for (const TiXmlElement* e = root ? root->FirstChildElement("attribution") : nullptr; e;
         e = e->NextSiblingElement("attribution"))
        if (const char* text = e->Attribute("text"))
            list.add(text, origin);
}

// Adds the lesson's folder display name first, so it is kept even when the definition fails to
// load.
void addLesson(const fs::path& folder, const fs::path& media, TextList& list, std::vector<std::string>& problems)
{
    const std::string origin = (folder / "tutorial.dat").string();
    // The menus show a lesson by its folder's name without the ordering number.
    list.add(catalogueDisplayName(folder.string()), origin);
    // The loader reaches the recorder through services, so the recorder must stay alive until
    // loading ends.
    RecordingTranslator recorder(list, origin);
    ContentServices services;
    services.translator = &recorder;
    LessonDefinition lesson;
    // The models path is given with a trailing slash.
    if (!loadLessonDefinition(lesson, {folder.string(), (media / "models").string() + "/"}, services)) {
        problems.push_back(origin + ": the lesson could not be read");
        return;
    }
    list.add(lesson.description, origin);
    list.add(lesson.blindTestInstructions, origin);
    addLabels(lesson.labels, list, origin);
    for (const EntryPoint& entry : lesson.scene.entryPoints)
        list.add(entry.name, origin);
    addAttributions(folder.string(), list);
    if (lesson.hasScope()) {
        ScopeDefinition scope;
        // Scope texts carry the lesson's origin, not the scope file's, and an unreadable scope
        // becomes a problem line.
        if (loadScopeDefinition(scope, (media / "scopes").string() + "/", lesson.scopeName, lesson.scopeView)) {
            list.add(scope.name, origin);
            list.add(scope.description, origin);
        } else {
            problems.push_back(origin + ": its scope \"" + lesson.scopeName + "\" could not be read");
        }
    }
}

}  // namespace

std::vector<TranslatableText> layoutTexts(const std::string& layoutPath, std::vector<std::string>& problems)
{
    std::vector<TranslatableText> texts;
    TiXmlDocument document;
    if (!document.LoadFile(layoutPath.c_str()) || !document.RootElement()) {
        problems.push_back(layoutPath + ": the layout could not be read");
        return texts;
    }
    TextList list(texts);
    for (const TiXmlElement* w = document.RootElement()->FirstChildElement("Window"); w;
         w = w->NextSiblingElement("Window"))
        addWindowTexts(w, list, layoutPath);
    return texts;
}

std::vector<TranslatableText> lessonTexts(const std::string& installationRoot, std::vector<std::string>& problems)
{
    std::vector<TranslatableText> texts;
    TextList list(texts);
    const fs::path root(installationRoot);
    // Lab courses are walked before freestyle ones, which sets which origin a shared text keeps.
    for (const char* kind : {"lab", "freestyle"}) {
        for (const CatalogueEntry& course : listCourses((root / "tutorials" / kind).string())) {
            const fs::path folder(course.folder);
            const std::string origin = (folder / "set.dat").string();
            list.add(catalogueDisplayName(course.folder), origin);
            list.add(rootAttribute(course.folder, "set.dat", "set", "name"), origin);
            list.add(readDefinitionDescription(origin), origin);
            for (const CatalogueEntry& lesson : listLessons(course.folder))
                addLesson(lesson.folder, root / "media", list, problems);
        }
    }
    return texts;
}

}  // namespace zemora
