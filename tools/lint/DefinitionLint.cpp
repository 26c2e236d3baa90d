/*
 * Lints definition files by loading them through the simulator's own loaders and then checking
 * what was loaded. lintPath takes one file or walks a folder tree, and lintFile dispatches on each
 * file's XML root element. Each lint function wraps its loader call in a CapturedProblems scope,
 * so every log line the loader writes becomes a report entry under that file. After a successful
 * load, further checks look for references to unknown areas, area sets and actions, duplicate
 * names, and numbers outside fixed ranges. Scopes and lesson models are looked up in the media
 * folder of the installation found above the path.
 */
#include "DefinitionLint.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "content/DefinitionLoader.h"
#include "content/DefinitionPath.h"
#include "content/GlobalConfig.h"
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "interaction/ActionTable.h"
#include "platform/LogCapture.h"

namespace zemora {

namespace fs = std::filesystem;

namespace {

// Area names that a reference may use without the scene defining them; the empty name stands for
// no area.
const std::set<std::string> kSpecialAreas = {"", "SCOPE_REMOVED", "OXYGEN_ALARM", "CORRECT_ID_ORDER",
                                             "INCORRECT_ID_ORDER"};

// The installation a path lies in: the nearest folder above it that holds "media".
struct Installation {
    // These relative defaults stay in use when no folder above the path holds media.
    std::string modelFolder = "../../media/models/";
    std::string scopeFolder = "../../media/scopes/";

    explicit Installation(const fs::path& path)
    {
        std::error_code error;
        // Walks upwards from the absolute path and stops at the root, where parent_path returns
        // the path itself. If absolute fails, the path is empty and the defaults stay.
        for (fs::path p = fs::absolute(path, error); !p.empty() && p != p.parent_path(); p = p.parent_path()) {
            if (fs::is_directory(p / "media", error)) {
                modelFolder = (p / "media" / "models").string() + "/";
                scopeFolder = (p / "media" / "scopes").string() + "/";
                return;
            }
        }
    }
};

// Forwards the log lines written while it lives to the report, under the given file.
class CapturedProblems {
public:
    CapturedProblems(LintReport& report, std::string file) : mReport(report), mFile(std::move(file)) {}
    // Lines are handed over in the destructor, so the capture covers exactly this object's
    // lifetime. Callers open a block around the load so the loader's lines are added before their
    // own value checks.
    ~CapturedProblems()
    {
        for (const std::string& line : mCapture.lines())
            mReport.add(mFile, line);
    }

private:
    LintReport& mReport;
    std::string mFile;
    LogCapture mCapture;
};

void checkRange(LintReport& report, const std::string& file, const std::string& what, double value, double low,
                double high)
{
    // The bounds are inclusive. A NaN fails both comparisons and is reported as well.
    if (value >= low && value <= high)
        return;
    char text[128];
    // For example, value 200 with range 0 to 180 reports "max_bend up is 200, outside [0, 180]".
    std::snprintf(text, sizeof text, " is %g, outside [%g, %g]", value, low, high);
    report.add(file, what + text);
}

void checkScopeValues(const ScopeDefinition& s, LintReport& report, const std::string& file)
{
    checkRange(report, file, "max_bend up", s.maxBendUp, 0, 180);
    checkRange(report, file, "max_bend down", s.maxBendDown, 0, 180);
    checkRange(report, file, "camera overlay ratio", s.aspectRatio, 0.1, 10);
    if (s.neckLength + s.tipLength > s.fullTubeLength)
        report.add(file, "neck and tip together are longer than the whole tube");
}

void lintScope(const std::string& folder, const std::string& name, const ScopeViewSettings& view, LintReport& report)
{
    const std::string file = resolveDefinitionPath(folder, name);
    ScopeDefinition scope;
    {
        CapturedProblems problems(report, file);
        // Returning inside the block still destroys problems first, so the loader's messages for a
        // failed load are still reported. Value checks run only after a successful load.
        if (!loadScopeDefinition(scope, folder, name, view))
            return;
    }
    checkScopeValues(scope, report, file);
}

void lintModelFile(const fs::path& path, LintReport& report)
{
    const std::string file = path.string();
    SceneDefinition scene;
    // Builds a scene with one model entry naming this file, so loadModelDefinition can load model
    // index 0 from the file's folder.
    scene.models.emplace_back();
    scene.models[0].file = path.filename().string();
    {
        CapturedProblems problems(report, file);
        // The load result is not checked; the checks below run on whatever the loader filled in.
        loadModelDefinition(scene, 0, defaultChannels(), path.parent_path().string());
    }
    for (const auto& [name, area] : scene.areas)
        for (const Sphere& s : area.spheres)
            if (!(s.radius > 0.0f))
                report.add(file, "area \"" + name + "\" has a sphere without a positive radius");
    std::set<std::string> entryNames;
    for (const EntryPoint& e : scene.entryPoints)
        if (!entryNames.insert(e.name).second)
            report.add(file, "entry point \"" + e.name + "\" is defined more than once");
}

void lintConfig(const fs::path& path, LintReport& report)
{
    GlobalConfig config;
    {
        CapturedProblems problems(report, path.string());
        if (!loadGlobalConfig(config, path.parent_path().string()))
            return;
    }
    const std::string file = path.string();
    // Negated so NaN values fail as well. For example, near 0.1 with far 0.05 is reported.
    if (!(config.nearClip > 0.0f && config.nearClip < config.farClip))
        report.add(file, "clipping planes must satisfy 0 < near < far");
    checkRange(report, file, "gui_opacity", config.guiOpacity, 0, 1);
}

void lintAttribution(const fs::path& folder, LintReport& report)
{
    const std::string file = (folder / "attribution.dat").string();
    std::error_code error;
    // A missing attribution file is not a problem; only an existing one is loaded.
    if (!fs::exists(file, error))
        return;
    CapturedProblems problems(report, file);
    TiXmlDocument document;
    // The parsed document is discarded; only the loader's log lines become problems.
    loadDefinition(document, true, folder.string(), "attribution.dat", "attribution");
}

void checkArea(const LessonDefinition& lesson, LintReport& report, const std::string& file, const std::string& what,
               const std::string& area)
{
    // Reported only when the name is neither special nor an area of the lesson's scene.
    if (!kSpecialAreas.count(area) && !lesson.scene.areas.count(area))
        report.add(file, what + " names the unknown area \"" + area + "\"");
}

void checkGoals(const GoalDefinition& goal, const LessonDefinition& lesson, LintReport& report, const std::string& file)
{
    for (const auto& child : goal.children) {
        const std::string what = "goal " + std::to_string(child->id);
        checkArea(lesson, report, file, what, child->area);
        if (!child->randomAreaSet.empty() && !lesson.randomAreaSets.count(child->randomAreaSet))
            report.add(file, what + " names the unknown area set \"" + child->randomAreaSet + "\"");
        // kUnknownAction is distinct from kNoAction, which the question check below treats as no
        // action at all.
        if (child->requiredAction == event::kUnknownAction)
            report.add(file, what + " requires the unknown action \"" + child->requiredActionName +
                                 "\", so it is never achieved");
        if (child->isQuestion() && child->answers.empty())
            report.add(file, what + " asks a question without answers");
        // A question is put when its goal's area is entered; with neither an area nor an action the goal is
        // never asked nor achieved, and a lesson that finishes when all goals are achieved never finishes.
        if (child->isQuestion() && child->area.empty() && child->randomAreaSet.empty() &&
            child->requiredAction == event::kNoAction)
            report.add(file, what + " asks a question but has no area or action, so it is never asked");
        // Recurses so goals at every depth are checked.
        checkGoals(*child, lesson, report, file);
    }
}

void lintLesson(const fs::path& folder, LintReport& report)
{
    const std::string file = (folder / "tutorial.dat").string();
    const Installation installation(folder);
    LessonDefinition lesson;
    {
        CapturedProblems problems(report, file);
        // services keeps a pointer to actions, so both share this block's lifetime around the
        // load.
        const ActionNameTable actions;
        ContentServices services;
        services.actions = &actions;
        // Lesson files come from the folder itself; models come from the installation's models
        // folder.
        if (!loadLessonDefinition(lesson, {folder.string(), installation.modelFolder}, services))
            return;
    }
    checkGoals(*lesson.goalRoot, lesson, report, file);
    for (const auto& [set, choices] : lesson.randomAreaSets)
        for (const RandomAreaChoice& c : choices)
            checkArea(lesson, report, file, "area set \"" + set + "\"", c.area);
    for (const LabelDefinition& label : lesson.labels)
        if (!label.onMesh)
            checkArea(lesson, report, file, "label \"" + label.textId + "\"", label.area);
    for (const PointOfInterest& poi : lesson.orbitView.pointsOfInterest)
        checkArea(lesson, report, file, "point of interest \"" + poi.name + "\"", poi.area);
    // Segment coverage entries are checked only when the lesson defines coverage.
    if (lesson.coverage.present)
        for (const std::string& segment : lesson.coverage.order)
            checkArea(lesson, report, file, "segment_coverage segment \"" + segment + "\"", segment);
    for (const ScoringComponent& c : lesson.scoringComponents) {
        if (c.metric.empty() || c.value.empty())
            report.add(file, "scoring component \"" + c.name + "\" names no metric or value");
        checkRange(report, file, "weight of scoring component \"" + c.name + "\"", c.weight, 0, 1e6);
    }
    checkRange(report, file, "oxygen low_alarm", lesson.oxygen.lowAlarm, 0, 100);
    checkRange(report, file, "oxygen best_sat", lesson.oxygen.bestSaturation, 0, 100);
    checkRange(report, file, "oxygen delay", lesson.oxygen.delay, 0.1, 3600);
    checkRange(report, file, "fog total_min_fast", lesson.fogMinutesFast, 0, 1e6);
    checkRange(report, file, "fog total_min_slow", lesson.fogMinutesSlow, 0, 1e6);
    checkRange(report, file, "splatters per_min", lesson.splattersPerMinute, 0, 1e6);
    // The lesson's scope is linted from the installation's scopes folder, and its problems are
    // filed under the scope file rather than tutorial.dat.
    if (lesson.hasScope())
        lintScope(installation.scopeFolder, lesson.scopeName, lesson.scopeView, report);
    lintAttribution(folder, report);
}

// The root element name of an XML file, without signature check or layering; "" when it does not parse.
std::string rootName(const fs::path& path)
{
    TiXmlDocument document;
    std::string bytes;
    // A read or parse failure, or a document without a root, yields an empty name, which lintFile
    // treats as not a definition.
    if (!readFileBytes(path.string(), bytes) || !parseDefinitionBytes(document, bytes) || !document.RootElement())
        return "";
    return document.RootElement()->ValueStr();
}

// Lints one file by its root element; false when the root names no definition format.
bool lintFile(const fs::path& path, LintReport& report)
{
    const std::string root = rootName(path);
    // A lesson is linted by its folder, so a tutorial root in any file name lints that folder's
    // tutorial.dat.
    if (root == "tutorial")
        lintLesson(path.parent_path(), report);
    else if (root == "scope")
        lintScope(path.parent_path().string(), path.filename().string(), ScopeViewSettings(), report);
    else if (root == "model")
        lintModelFile(path, report);
    else if (root == "config")
        lintConfig(path, report);
    else if (root == "attribution")
        lintAttribution(path.parent_path(), report);
    else
        return false;
    return true;
}

}  // namespace

void lintPath(const std::string& pathText, LintReport& report)
{
    const fs::path path(pathText);
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        std::string bytes;
        // The file is read once up front only to tell an unreadable file from a non-definition
        // one; rootName reads it again.
        if (!readFileBytes(pathText, bytes)) {
            report.add(pathText, "cannot be read");
            report.unreadablePath = true;
        } else if (!lintFile(path, report)) {
            report.add(pathText, "not a definition file (no lesson, scope, model, configuration or attribution root)");
        }
        return;
    }
    if (!fs::is_directory(path, error)) {
        report.add(pathText, "cannot be read");
        report.unreadablePath = true;
        return;
    }
    bool found = false;
    // Folders denied by permission are skipped; any other walk error ends the loop and is reported
    // below.
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error)) {
        // attribution.dat is skipped in a walk because lintLesson checks the one beside each
        // tutorial. A lone attribution file is still linted when named directly.
        if (!it->is_regular_file(error) || it->path().filename() == "attribution.dat")
            continue;
        // Files that are not definitions are ignored in a walk; only the absence of any definition
        // is reported.
        found |= lintFile(it->path(), report);
    }
    // A walk error marks the path unreadable, which makes the exit status 2.
    if (error) {
        report.add(pathText, "cannot be read: " + error.message());
        report.unreadablePath = true;
    } else if (!found) {
        // A readable folder without definitions counts as an ordinary problem, giving exit status
        // 1.
        report.add(pathText, "holds no definition file");
    }
}

int lintExitStatus(const LintReport& report)
{
    // An unreadable path takes precedence, so the status is 2 even when other problems were found.
    if (report.unreadablePath)
        return 2;
    return report.problems.empty() ? 0 : 1;
}

}  // namespace zemora
