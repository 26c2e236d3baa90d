/*
 * Turns a lesson file into a LessonDefinition. loadLessonDefinition resets the lesson and loads
 * the tutorial root from the lesson folder. readLessonDefinition marks the lesson loaded and runs
 * a LessonReader over that root. The reader fills sections in a fixed order and uses
 * ContentServices to translate text, map action names to codes and preload sounds. Goals form a
 * tree below the lesson's start-point goal and are indexed by id. Labels start from their section
 * defaults. The free functions parse gravity and scoring components and choose entry points from
 * the scene and the allowed list.
 */
#include "content/LessonDefinition.h"

#include <tinyxml.h>

#include <cmath>
#include <limits>

#include "content/DefinitionLoader.h"
#include "content/ValueReaders.h"
#include "content/Version.h"
#include "platform/Log.h"

namespace zemora {

namespace {

// Each goal's sound name is appended to this folder before the sound is preloaded.
const char kGoalSoundFolder[] = "../../media/sounds/";

const TiXmlElement* child(const TiXmlElement* e, const char* name) { return e ? e->FirstChildElement(name) : nullptr; }

void readChildFloat(const TiXmlElement* parent, const char* name, float& dest)
{
    readFloat(child(parent, name), "value", dest);
}

// An empty or unknown show text falls back on the colour: alpha 0 gives Never, and any other alpha
// gives WhenUserAsks.
GoalShowMode parseShowMode(const std::string& text, const Colour& colour)
{
    const std::pair<const char*, GoalShowMode> modes[] = {
        {"WHEN_USER_ASKS", GoalShowMode::WhenUserAsks}, {"NEVER", GoalShowMode::Never},
        {"ALWAYS", GoalShowMode::Always},               {"WHEN_ACTIVE", GoalShowMode::WhenActive},
        {"WHEN_COMPLETE", GoalShowMode::WhenComplete},  {"WHEN_NOT_COMPLETE", GoalShowMode::WhenNotComplete},
    };
    for (const auto& [name, mode] : modes)
        if (text == name)
            return mode;
    return colour.a == 0.0f ? GoalShowMode::Never : GoalShowMode::WhenUserAsks;
}

// Reads `worst`, `best` or `average`: "METRIC_DEFAULT" is NaN (the metric's own default).
int readAnchor(const TiXmlElement* e, const char* name, float& dest)
{
    // e is dereferenced directly, so callers must pass a real element. The sentinel is matched
    // before numeric reading and reports kRead, so the caller treats the NaN as a value that was
    // read.
    const char* text = e->Attribute(name);
    if (text && std::string(text) == "METRIC_DEFAULT") {
        dest = std::numeric_limits<float>::quiet_NaN();
        return kRead;
    }
    return readFloat(e, name, dest);
}

// Holds references to the lesson being filled, its paths and the services for a single read pass.
// It owns none of them, so it must not outlive the call that creates it.
class LessonReader {
public:
    LessonReader(LessonDefinition& lesson, const LessonPaths& paths, const ContentServices& services)
        : mLesson(lesson), mPaths(paths), mServices(services)
    {
    }

    void read(const TiXmlElement* root);

private:
    void readOxygen(const TiXmlElement* e);
    void readLighting(const TiXmlElement* e);
    void readUserOptions(const TiXmlElement* e);
    void readViewSetup(const TiXmlElement* e);
    void readScopeView(const TiXmlElement* e);
    void readGoals(const TiXmlElement* e);
    void readGoal(const TiXmlElement* e, GoalDefinition& parent);
    void readLabels(const TiXmlElement* e);
    void fillLabel(const TiXmlElement* e, LabelDefinition& label);

    LessonDefinition& mLesson;
    const LessonPaths& mPaths;
    const ContentServices& mServices;
};

void LessonReader::read(const TiXmlElement* root)
{
    readString(child(root, "description"), "value", mLesson.description);
    readString(child(root, "blind_test_instructions"), "value", mLesson.blindTestInstructions);
    readString(child(root, "scope"), "value", mLesson.scopeName);
    readFloat(child(root, "fog"), "total_min_fast", mLesson.fogMinutesFast);
    readFloat(child(root, "fog"), "total_min_slow", mLesson.fogMinutesSlow);
    readFloat(child(root, "splatters"), "per_min", mLesson.splattersPerMinute);
    readChildFloat(root, "direction_change_delta", mLesson.directionChangeDelta);
    readOxygen(child(root, "oxygen_saturation"));
    // Channels are loaded before the scene because loadSceneDefinition receives them.
    mLesson.channels = loadChannels(child(root, "animation"));
    if (const TiXmlElement* scene = child(root, "scene")) {
        std::string gravity;
        // Gravity changes only when the attribute was read; otherwise the lesson keeps its
        // default.
        if (readString(scene, "gravity", gravity) == kRead)
            mLesson.gravity = parseGravity(gravity);
        loadSceneDefinition(mLesson.scene, scene, mLesson.channels, mPaths.modelFolder);
    }
    readLighting(child(root, "lighting"));
    // The map element is deep-copied into shared storage so that it outlives the TiXmlDocument
    // that holds root.
    if (const TiXmlElement* map = child(root, "map"))
        mLesson.map = std::make_shared<const TiXmlElement>(*map);
    readUserOptions(child(root, "user_options"));
    // The view setup must come after the scene, because readScopeView resolves entry-point names
    // against scene.entryPoints.
    readViewSetup(child(root, "view_setup"));

    // Clearing first keeps a second read over the same lesson from appending duplicate components.
    mLesson.scoringComponents.clear();
    for (const TiXmlElement* c = child(child(root, "scoring"), "component"); c; c = c->NextSiblingElement("component"))
        mLesson.scoringComponents.push_back(readScoringComponent(c, mServices));
    mLesson.coverage = readCoverageDefinition(child(root, "segment_coverage"));

    readGoals(child(root, "goals"));
    readLabels(child(root, "labels"));
}

void LessonReader::readOxygen(const TiXmlElement* e)
{
    OxygenSettings& o = mLesson.oxygen;
    readChildFloat(e, "delay", o.delay);
    readChildFloat(e, "ramp_up_time", o.rampUpTime);
    readChildFloat(e, "best_sat", o.bestSaturation);
    readChildFloat(e, "consumption", o.consumption);
    readChildFloat(e, "best_breathing", o.bestBreathing);
    readChildFloat(e, "tube_restriction", o.tubeRestriction);
    readChildFloat(e, "supplied", o.supplied);
    // low_alarm is read as an integer, unlike the other oxygen values.
    readInt(child(e, "low_alarm"), "value", o.lowAlarm);
}

void LessonReader::readLighting(const TiXmlElement* e)
{
    // Without a lighting section the lesson has no spotlights; this is logged but not treated as
    // an error.
    if (!e) {
        logMessage("No lighting information found! It's going to be dark!");
        return;
    }
    for (const TiXmlElement* s = e->FirstChildElement("spotlight"); s; s = s->NextSiblingElement("spotlight")) {
        // Each spotlight starts from SpotlightDefinition defaults, so any child element that is
        // missing leaves its field at the default.
        SpotlightDefinition light;
        readString(s, "id_name", light.name);
        readVector3(child(s, "position"), light.position);
        readVector3(child(s, "target"), light.target);
        readFloat(child(s, "spot_inner_angle"), "radians", light.innerAngle);
        readFloat(child(s, "spot_outer_angle"), "radians", light.outerAngle);
        const TiXmlElement* shadow = child(s, "shadow");
        readFloat(shadow, "near_clip", light.shadowNearClip);
        readFloat(shadow, "far_clip", light.shadowFarClip);
        readFloat(shadow, "far_distance", light.shadowFarDistance);
        const TiXmlElement* attenuation = child(s, "attenuation");
        readFloat(attenuation, "range", light.attenuationRange);
        readFloat(attenuation, "constant", light.attenuationConstant);
        readFloat(attenuation, "linear", light.attenuationLinear);
        readFloat(attenuation, "quadratic", light.attenuationQuadratic);
        readColour(child(s, "diffuse_color"), light.diffuse);
        readColour(child(s, "specular_color"), light.specular);
        readFloat(child(s, "tuning"), "cut_off_begin", light.cutOffBegin);
        readFloat(child(s, "tuning"), "cut_off_end", light.cutOffEnd);
        mLesson.spotlights.push_back(light);
    }
}

void LessonReader::readUserOptions(const TiXmlElement* e)
{
    UserOptions& u = mLesson.userOptions;
    // Each entry pairs an element name with its option. The default attribute sets initial and the
    // enabled attribute sets enabled.
    const std::pair<const char*, UserOption*> options[] = {
        {"show_labels", &u.showLabels},
        {"show_areas", &u.showAreas},
        {"show_task_list", &u.showTaskList},
        {"show_goals_reached", &u.showGoalsReached},
        {"show_map", &u.showMap},
        {"reference_tab", &u.referenceTab},
        {"oxygen_functionality", &u.oxygenFunctionality},
        {"pressure_display", &u.pressureDisplay},
    };
    for (const auto& [name, option] : options) {
        readBool(child(e, name), "default", option->initial);
        readBool(child(e, name), "enabled", option->enabled);
    }
    readString(child(e, "pressure_display"), "source", u.pressureDisplaySource);
}

void LessonReader::readViewSetup(const TiXmlElement* e)
{
    std::string view;
    // An unknown view name leaves defaultView unchanged.
    if (readString(e, "default", view) == kRead) {
        if (view == "fly")
            mLesson.defaultView = DefaultView::Fly;
        else if (view == "orbit")
            mLesson.defaultView = DefaultView::Orbit;
        else if (view == "scope")
            mLesson.defaultView = DefaultView::Scope;
    }
    readScopeView(child(e, "scope"));

    if (const TiXmlElement* orbit = child(e, "orbit")) {
        OrbitViewSettings& o = mLesson.orbitView;
        o.present = true;
        readYawPitchRoll(child(orbit, "view_orientation"), o.orientation);
        for (const TiXmlElement* p = child(child(orbit, "points_of_interest"), "poi"); p; p = p->NextSiblingElement("poi")) {
            PointOfInterest poi;
            readString(p, "id_name", poi.name);
            poi.displayName = mServices.translate(poi.name);
            readString(p, "area", poi.area);
            readFloat(p, "pitch", poi.pitch);
            readFloat(p, "rotation", poi.rotation);
            readFloat(p, "distance", poi.distance);
            o.pointsOfInterest.push_back(poi);
        }
    }
}

void LessonReader::readScopeView(const TiXmlElement* e)
{
    ScopeViewSettings& s = mLesson.scopeView;
    const int entryPointCount = static_cast<int>(mLesson.scene.entryPoints.size());
    const TiXmlElement* allowed = child(e, "allowed_entry_points");
    // With no list element, for example in a scene with 3 entry points, the allowed list becomes
    // {0, 1, 2}. This also happens when the scope element itself is missing, because the child
    // lookup then gives null.
    if (!allowed) {
        // Without a list every entry point the scene defines may be used.
        for (int i = 0; i < entryPointCount; ++i)
            s.allowedEntryPoints.push_back(i);
    } else {
        for (const TiXmlElement* p = allowed->FirstChildElement("entry_point"); p;
             p = p->NextSiblingElement("entry_point")) {
            std::string name;
            readString(p, "id_name", name);
            // A negative index marks a name the scene does not define; such names are logged and
            // skipped, so the list can end up shorter than the file's.
            const int index = mLesson.scene.findEntryPoint(name);
            if (index < 0)
                logMessage("ERROR: undefined entry point name in tutorial: " + name);
            else
                s.allowedEntryPoints.push_back(index);
        }
    }
    // An empty list at this point means the scene has no entry points or that every listed name
    // was unknown.
    if (s.allowedEntryPoints.empty() && mLesson.hasScope())
        logFormat("ERROR: tutorial uses scope \"%s\" but allows no entry point; the scope cannot be placed.",
                  mLesson.scopeName.c_str());
    // This return comes after the entry-point step on purpose, so that a lesson without a scope
    // element still gets the full list.
    if (!e)
        return;
    s.present = true;
    readFloat(child(e, "white_balance"), "value", s.whiteBalance);
    readFloat(child(e, "white_balance"), "random", s.whiteBalanceRandom);
    readFloat(child(e, "focus"), "value", s.focus);
    readFloat(child(e, "focus"), "random", s.focusRandom);
    if (const TiXmlElement* withdrawn = child(e, "withdrawn")) {
        s.withdrawn = true;
        readVector3(child(withdrawn, "camera"), s.cameraPosition);
        readFloat(child(withdrawn, "camera"), "roll", s.cameraRoll);
        readVector3(child(withdrawn, "target"), s.target);
    }
}

void LessonReader::readGoals(const TiXmlElement* e)
{
    if (!e)
        return;
    std::string activation;
    // Any other activation text leaves scopeRemovedActivation unchanged.
    if (readString(e, "activate_scope_removed_goal", activation) == kRead) {
        if (activation == "ALL_ACHIEVED")
            mLesson.scopeRemovedActivation = ScopeRemovedActivation::AllAchieved;
        else if (activation == "ONE_ACHIEVED")
            mLesson.scopeRemovedActivation = ScopeRemovedActivation::OneAchieved;
    }
    for (const TiXmlElement* set = e->FirstChildElement("area_set"); set; set = set->NextSiblingElement("area_set")) {
        std::string name;
        readString(set, "id_name", name);
        // operator[] creates the set if it is new. Clearing makes a repeated id_name replace the
        // earlier choices instead of appending to them.
        std::vector<RandomAreaChoice>& choices = mLesson.randomAreaSets[name];
        choices.clear();
        for (const TiXmlElement* a = set->FirstChildElement("area"); a; a = a->NextSiblingElement("area")) {
            RandomAreaChoice choice;
            readString(a, "id_name", choice.area);
            readHexColour(a, "color", choice.colour, 0.25f);
            choices.push_back(choice);
        }
    }
    // Top-level goals become children of goalRoot, the start-point goal with id 0.
    for (const TiXmlElement* g = e->FirstChildElement("goal"); g; g = g->NextSiblingElement("goal"))
        readGoal(g, *mLesson.goalRoot);
}

void LessonReader::readGoal(const TiXmlElement* e, GoalDefinition& parent)
{
    int id = 0;
    readInt(e, "id", id);
    // A missing or non-positive id drops the goal together with its whole subtree, because its
    // children are read only further down this call. Id 0 is reserved for the root.
    if (id <= 0)
        return;
    auto goal = std::make_unique<GoalDefinition>();
    GoalDefinition& g = *goal;
    g.id = id;
    g.parent = &parent;
    readString(e, "name", g.name);
    readString(e, "description", g.description);
    readString(e, "caption", g.caption);
    readString(e, "area", g.area);
    readString(e, "random_area_set", g.randomAreaSet);
    readString(e, "require_action", g.requiredActionName);
    g.requiredAction = mServices.actionCode(g.requiredActionName);
    // The unknown-action warning is given only when an action table is present.
    if (mServices.actions && g.requiredAction == event::kUnknownAction)
        logFormat("Warning: goal %d requires the unknown action \"%s\".", id, g.requiredActionName.c_str());
    readInt(e, "score", g.score);
    readBool(e, "optional", g.optional);
    readHexColour(e, "color", g.colour, 0.25f);
    readBool(e, "announce", g.announce);
    readString(e, "sound", g.sound);
    // The sound is preloaded only when a sound service is present; the goal still keeps the name.
    if (!g.sound.empty() && mServices.sounds)
        mServices.sounds->loadSound(kGoalSoundFolder + g.sound);
    readBool(e, "pause_scope_inputs", g.pauseScopeInputs);
    std::string show;
    readString(e, "show", show);
    // The show mode is parsed after the colour, because the fallback depends on the colour's
    // alpha.
    g.showMode = parseShowMode(show, g.colour);
    if (const TiXmlElement* m = child(e, "multichoice")) {
        readString(m, "title", g.questionTitle);
        readString(m, "question", g.questionText);
        readBool(m, "multianswer", g.multipleAnswers);
        readBool(m, "keep_answers_in_order", g.keepAnswersInOrder);
        // Question texts are read first and translated afterwards, so the file holds the
        // untranslated keys.
        g.questionTitle = mServices.translate(g.questionTitle);
        g.questionText = mServices.translate(g.questionText);
        for (const TiXmlElement* a = m->FirstChildElement("answer"); a; a = a->NextSiblingElement("answer")) {
            AnswerDefinition answer;
            readInt(a, "id", answer.id);
            readString(a, "text", answer.text);
            readBool(a, "correct", answer.correct);
            readString(a, "note", answer.note);
            readBool(a, "keep_answer_first", answer.keepAnswerFirst);
            readBool(a, "keep_answer_last", answer.keepAnswerLast);
            answer.text = mServices.translate(answer.text);
            answer.note = mServices.translate(answer.note);
            g.answers.push_back(answer);
        }
    }
    g.name = mServices.translate(g.name);
    g.description = mServices.translate(g.description);
    // With duplicate ids both goals stay in the tree, but only the later one can be found by id.
    if (mLesson.goalsById.count(id))
        logFormat("Warning: goal id %d is used more than once in the tutorial; the later goal is indexed.", id);
    // The pointer stays valid after the unique_ptr moves into children, because the goal itself
    // stays at the same heap address.
    mLesson.goalsById[id] = &g;
    parent.children.push_back(std::move(goal));
    // Children are read after their parent is attached, so the tree is built depth-first in
    // document order.
    for (const TiXmlElement* c = e->FirstChildElement("goal"); c; c = c->NextSiblingElement("goal"))
        readGoal(c, g);
}

void LessonReader::fillLabel(const TiXmlElement* e, LabelDefinition& label)
{
    readString(e, "id_text", label.textId);
    readString(e, "area", label.area);
    // A trailing '*' in the area turns onMesh on by default, so "liver*" gives true. An explicit
    // on_mesh attribute, read next, overrides this.
    label.onMesh = !label.area.empty() && label.area.back() == '*';
    readBool(e, "on_mesh", label.onMesh);
    readString(child(e, "font"), "value", label.font);
    // The hex color attribute is read first and the color child element second, so the child is
    // applied last.
    readHexColour(e, "color", label.colour, 1.0f);
    readColour(child(e, "color"), label.colour);
    readChildFloat(e, "vis_toggle_dist", label.visToggleDistance);
    readChildFloat(e, "vis_abs_max_dist", label.visAbsMaxDistance);
    readInt(child(e, "fade_speed"), "value", label.fadeSpeed);
}

void LessonReader::readLabels(const TiXmlElement* e)
{
    if (!e)
        return;
    LabelDefinition& main = mLesson.labelDefaults;
    LabelDefinition& sub = mLesson.subLabelDefaults;
    if (const TiXmlElement* d = child(e, "defaults")) {
        readString(child(d, "label_font"), "value", main.font);
        readString(child(d, "sub_label_font"), "value", sub.font);
        readColour(child(d, "label_color"), main.colour);
        readColour(child(d, "sub_label_color"), sub.colour);
        // The two defaults share the distance and fade settings; only font and colour differ
        // between them.
        for (LabelDefinition* l : {&main, &sub}) {
            readChildFloat(d, "vis_toggle_dist", l->visToggleDistance);
            readChildFloat(d, "vis_abs_max_dist", l->visAbsMaxDistance);
            readInt(child(d, "fade_speed"), "value", l->fadeSpeed);
        }
    }
    for (const TiXmlElement* l = e->FirstChildElement("label"); l; l = l->NextSiblingElement("label")) {
        // Each label starts as a copy of the main defaults and is then overridden by its own
        // attributes.
        LabelDefinition label = main;
        fillLabel(l, label);
        for (const TiXmlElement* s = l->FirstChildElement("sub_label"); s; s = s->NextSiblingElement("sub_label")) {
            LabelDefinition subLabel = sub;
            subLabel.isSubLabel = true;
            // A nested sub-label inherits its parent's toggle distance, which is already filled in
            // at this point, unless its own vis_toggle_dist overrides it.
            subLabel.visToggleDistance = label.visToggleDistance;
            fillLabel(s, subLabel);
            label.subLabels.push_back(subLabel);
        }
        mLesson.labels.push_back(label);
    }
    // Sub-labels placed directly under labels become standalone entries. They are flagged as
    // sub-labels but inherit no parent distance.
    for (const TiXmlElement* s = e->FirstChildElement("sub_label"); s; s = s->NextSiblingElement("sub_label")) {
        LabelDefinition subLabel = sub;
        subLabel.isSubLabel = true;
        fillLabel(s, subLabel);
        mLesson.labels.push_back(subLabel);
    }
}

}  // namespace

// The root goal is indexed under id 0, which is why readGoal rejects ids at or below 0.
LessonDefinition::LessonDefinition() : channels(defaultChannels()), goalRoot(std::make_unique<GoalDefinition>())
{
    subLabelDefaults.isSubLabel = true;
    goalRoot->name = "Start Point";
    goalRoot->area = "SCOPE_REMOVED";
    goalRoot->announce = false;
    goalRoot->startPoint = true;
    goalsById[0] = goalRoot.get();
}

Vector3 parseGravity(const std::string& text)
{
    // Only exactly a sign followed by an axis letter is accepted. For example, "-y" gives (0, -1,
    // 0), while "y" or "+w" gives a default-constructed vector.
    if (text.size() != 2 || (text[0] != '+' && text[0] != '-'))
        return {};
    const float sign = text[0] == '-' ? -1.0f : 1.0f;
    switch (text[1]) {
    case 'x': case 'X': return {sign, 0.0f, 0.0f};
    case 'y': case 'Y': return {0.0f, sign, 0.0f};
    case 'z': case 'Z': return {0.0f, 0.0f, sign};
    default: return {};
    }
}

ScoringComponent readScoringComponent(const TiXmlElement* e, const ContentServices& services)
{
    ScoringComponent c;
    readString(e, "id_name", c.name);
    c.name = services.translate(c.name);
    readString(e, "metric", c.metric);
    readString(e, "value", c.value);
    readAnchor(e, "worst", c.worst);
    readAnchor(e, "best", c.best);
    // Without an explicit average, it lies 70% of the way from worst to best; for example, worst 0
    // and best 10 give 7. If either end is METRIC_DEFAULT (NaN), the average is NaN as well.
    if (readAnchor(e, "average", c.average) != kRead)
        c.average = (std::isnan(c.worst) || std::isnan(c.best)) ? std::numeric_limits<float>::quiet_NaN()
                                                                 : c.worst + 0.7f * (c.best - c.worst);
    readFloat(e, "weight", c.weight);
    readBool(e, "hide_if_zero", c.hideIfZero);
    readBool(e, "single_star", c.singleStar);
    std::string version;
    // Version bounds are parsed only when present; otherwise the component's defaults stay.
    if (readString(e, "max_rv", version) == kRead)
        c.maxReleaseVersion = parseVersion(version);
    if (readString(e, "min_rv", version) == kRead)
        c.minReleaseVersion = parseVersion(version);
    return c;
}

bool loadLessonDefinition(LessonDefinition& lesson, const LessonPaths& paths, const ContentServices& services)
{
    // Resetting drops goals, labels and lights from any earlier lesson before the new file is
    // read.
    lesson = LessonDefinition();
    TiXmlDocument document;
    const TiXmlElement* root = loadDefinition(document, true, paths.lessonFolder, "tutorial.dat", "tutorial");
    if (!root) {
        logMessage("No lighting information found! It's going to be dark!");
        return false;
    }
    readLessonDefinition(lesson, root, paths, services);
    return true;
}

void readLessonDefinition(LessonDefinition& lesson, const TiXmlElement* root, const LessonPaths& paths,
                          const ContentServices& services)
{
    // loaded is set before reading, so it stays true even when most sections are missing.
    lesson.loaded = true;
    LessonReader(lesson, paths, services).read(root);
}

std::map<std::string, std::string> loadAttributions(const std::string& lessonFolder)
{
    std::map<std::string, std::string> attributions;
    TiXmlDocument document;
    const TiXmlElement* root = loadDefinition(document, true, lessonFolder, "attribution.dat", "attribution");
    // When the lesson folder has no attribution file, the fallback folder named in tutorial.dat is
    // tried. If both fail, root stays null and the loop below yields an empty map.
    if (!root) {
        const std::string fallback = readFallbackFolder(lessonFolder + "/tutorial.dat");
        if (!fallback.empty())
            root = loadDefinition(document, true, fallback, "attribution.dat", "attribution");
    }
    for (const TiXmlElement* a = child(root, "attribution"); a; a = a->NextSiblingElement("attribution")) {
        std::string id, text;
        // Entries need both id and text; for a repeated id, the later text wins.
        if (readString(a, "id", id) == kRead && readString(a, "text", text) == kRead)
            attributions[id] = text;
    }
    return attributions;
}

std::vector<int> allowedEntryPoints(const LessonDefinition& lesson)
{
    const int count = static_cast<int>(lesson.scene.entryPoints.size());
    std::vector<int> allowed;
    // Keeps only indices that are valid for the current scene, in list order.
    for (int index : lesson.scopeView.allowedEntryPoints)
        if (index >= 0 && index < count)
            allowed.push_back(index);
    return allowed;
}

const EntryPoint* startEntryPoint(const LessonDefinition& lesson)
{
    const std::vector<int>& allowed = lesson.scopeView.allowedEntryPoints;
    // An empty list falls back to index 0. The result is null when the scene has no entry points
    // or the first allowed index is out of range.
    const int index = allowed.empty() ? 0 : allowed.front();
    const std::vector<EntryPoint>& entries = lesson.scene.entryPoints;
    return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[index] : nullptr;
}

}  // namespace zemora
