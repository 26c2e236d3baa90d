// The lesson file "tutorial.dat": settings, the scene, views, goals, scoring, labels and lights of one lesson.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentServices.h"
#include "content/CoverageDefinition.h"
#include "content/GoalDefinition.h"
#include "content/MathTypes.h"
#include "content/PhysiologyChannels.h"
#include "content/SceneDefinition.h"
#include "content/ScoringComponent.h"

class TiXmlElement;

namespace zemora {

enum class DefaultView { Scope = 0, Orbit = 1, Fly = 2 };
enum class ScopeRemovedActivation { AllAchieved = 0, OneAchieved = 1 };

struct UserOption {
    bool initial = true;  // `default`
    bool enabled = true;  // whether the trainee may change it
};

struct UserOptions {
    UserOption showLabels;
    UserOption showAreas;
    UserOption showTaskList;
    UserOption showGoalsReached;
    UserOption showMap;
    UserOption referenceTab;
    UserOption oxygenFunctionality;
    UserOption pressureDisplay;
    std::string pressureDisplaySource = "COL_SEV_NOBACK_SA";
};

struct OxygenSettings {
    float delay = 10.0f;
    float rampUpTime = 20.0f;
    float bestSaturation = 96.3f;
    float consumption = 3.0f;
    float bestBreathing = 4.0f;
    float tubeRestriction = 1.2f;
    float supplied = 5.0f;
    int lowAlarm = 85;
};

struct ScopeViewSettings {
    bool present = false;
    float whiteBalance = 0.0f;
    float whiteBalanceRandom = 0.0f;
    float focus = 0.0f;
    float focusRandom = 0.0f;
    std::vector<int> allowedEntryPoints;  // indices into the scene's entry points
    bool withdrawn = false;
    Vector3 cameraPosition;
    float cameraRoll = 0.0f;
    Vector3 target;
};

struct PointOfInterest {
    std::string name;            // `id_name`
    std::string displayName;     // translated name
    std::string area;
    float pitch = 0.0f;
    float rotation = 0.0f;
    float distance = 0.0f;
};

struct OrbitViewSettings {
    bool present = false;
    Quaternion orientation;
    std::vector<PointOfInterest> pointsOfInterest;
};

struct RandomAreaChoice {
    std::string area;
    Colour colour{1.0f, 1.0f, 1.0f, 0.25f};
};

struct LabelDefinition {
    std::string textId;
    std::string area;
    bool isSubLabel = false;
    bool onMesh = false;
    std::string font;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    float visToggleDistance = 80.0f;
    float visAbsMaxDistance = 0.0f;
    int fadeSpeed = 750;
    std::vector<LabelDefinition> subLabels;
};

struct SpotlightDefinition {
    std::string name;
    Vector3 position{0.0f, 0.0f, 10.0f};
    Vector3 target;
    float innerAngle = 1.0f;
    float outerAngle = 2.0f;
    float shadowNearClip = 5.0f;
    float shadowFarClip = 500.0f;
    float shadowFarDistance = 500.0f;
    float attenuationRange = 500.0f;
    float attenuationConstant = 0.0f;
    float attenuationLinear = 0.0f;
    float attenuationQuadratic = 0.0f;
    Colour diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Colour specular{1.0f, 1.0f, 1.0f, 1.0f};
    float cutOffBegin = 0.0f;
    float cutOffEnd = 0.0f;
};

struct LessonDefinition {
    LessonDefinition();

    bool loaded = false;  // "tutorial.dat" was read; otherwise everything holds its default
    std::string description;
    std::string blindTestInstructions;
    std::string scopeName;
    float fogMinutesFast = 0.0f;
    float fogMinutesSlow = 0.0f;
    float splattersPerMinute = 0.0f;
    float directionChangeDelta = 5.0f;
    OxygenSettings oxygen;
    PhysiologyChannels channels;
    Vector3 gravity;
    SceneDefinition scene;
    std::vector<SpotlightDefinition> spotlights;
    std::shared_ptr<const TiXmlElement> map;  // the `map` element for the in-session map; null when absent
    UserOptions userOptions;
    DefaultView defaultView = DefaultView::Fly;
    ScopeViewSettings scopeView;
    OrbitViewSettings orbitView;
    std::vector<ScoringComponent> scoringComponents;
    CoverageDefinition coverage;
    ScopeRemovedActivation scopeRemovedActivation = ScopeRemovedActivation::AllAchieved;
    std::map<std::string, std::vector<RandomAreaChoice>> randomAreaSets;
    std::unique_ptr<GoalDefinition> goalRoot;   // id 0, "Start Point"
    std::map<int, GoalDefinition*> goalsById;   // every goal, the root included
    LabelDefinition labelDefaults;
    LabelDefinition subLabelDefaults;
    std::vector<LabelDefinition> labels;

    bool hasScope() const { return !scopeName.empty(); }
};

// Where a lesson's files are found: its folder and the installation's model folder.
struct LessonPaths {
    std::string lessonFolder;
    std::string modelFolder = "../../media/models/";
};

// Resets the lesson to its defaults and reads "tutorial.dat" (signed) into it; false when the file could not be
// loaded (the lesson then keeps the defaults and an empty goal tree).
bool loadLessonDefinition(LessonDefinition& lesson, const LessonPaths& paths, const ContentServices& services);

// Reads an already loaded `tutorial` element over a freshly reset lesson.
void readLessonDefinition(LessonDefinition& lesson, const TiXmlElement* root, const LessonPaths& paths,
                          const ContentServices& services);

// Reads the lesson's ScoringComponent from one `component` element (exposed for tools and tests).
ScoringComponent readScoringComponent(const TiXmlElement* element, const ContentServices& services);

// Where the scope starts: the lesson's first allowed entry point, else the scene's first; null without one.
const EntryPoint* startEntryPoint(const LessonDefinition& lesson);
// The scene's entry points the lesson allows (indices into the scene's list), in the lesson's order; indices
// outside the scene's list are left out.
std::vector<int> allowedEntryPoints(const LessonDefinition& lesson);

// Gravity from the scene's `gravity` text: a sign and an axis letter ("-Y"); anything else gives (0, 0, 0).
Vector3 parseGravity(const std::string& text);

// "attribution.dat" of the lesson folder (or of its fallback folder): id -> text.
std::map<std::string, std::string> loadAttributions(const std::string& lessonFolder);

}  // namespace zemora
