#pragma once
// The Goal Ghost's logic: a sphere (or a model's mesh) placed in the first model's own frame, saved beside the
// lesson's existing area spheres, stepped through, and copied as area spheres or a model placement.
#include "content/MathTypes.h"
#include "interaction/tools/ToolKeys.h"

#include <string>
#include <vector>

namespace zemora {

// A model a ghost can show instead of the sphere: one of the lesson's model placements, shown by its first mesh
// and copied as a placement of its definition file.
struct GhostMesh {
    std::string name;      // the model's name
    std::string file;      // its definition file ("airway.xml")
    std::string meshFile;  // the mesh shown
};

struct Ghost {
    std::string name;
    Vector3 position;  // in the model's frame
    float scale = 1.0f;  // the sphere's radius
    int mesh = -1;       // index into the meshes; -1: the standard sphere
    int yaw = 0, pitch = 0, roll = 0;  // degrees, for a mesh
};

// The main camera as the read-out shows it: its node and the camera itself, world positions and orientations.
struct GhostCameraView {
    Vector3 nodePosition;
    Quaternion nodeOrientation;
    Vector3 position;
    Quaternion orientation;
    float fovyDegrees = 0.0f;
};

class GoalGhostEditor {
public:
    static constexpr float kMoveStep = 10.0f;
    static constexpr float kFastMoveStep = 100.0f;
    static constexpr int kAngleStep = 5;
    static constexpr int kFastAngleStep = 45;

    enum class Action { None, Changed, SavedChanged, CopyAll, CopyCurrent };

    // A new ghost at `tip` (model frame) with the default size for a model of scale `modelScale`; the lesson's
    // area spheres are the old ghosts to start with.
    void begin(const Vector3& tip, float modelScale, std::vector<Ghost> oldGhosts, std::vector<GhostMesh> meshes);
    void end();

    // The keys of the help text; `tip` is where Home puts the ghost.
    Action key(const KeyChord& chord, const Vector3& tip);

    void setPosition(const Vector3& position) { mGhost.position = position; }
    // Saves the current ghost (a new one is added to the old ghosts, a loaded one written back).
    void saveCurrent();
    // Saves, then starts a new ghost "NewSphere_<n>" where the current one is.
    void newGhost();
    // Saves, then loads the old ghost `step` places on (wrapping at both ends).
    void stepGoal(int step);
    // Saves, then loads old ghost `index`.
    void swapTo(int index);

    // Without `currentOnly` every old ghost and then the current one (the old ghost being edited is the current
    // one, written once); with it only the current one.
    std::string fragment(bool currentOnly) const;
    std::string readout(const std::string& modelName, const GhostCameraView& camera) const;

    const Ghost& ghost() const { return mGhost; }
    const std::vector<Ghost>& oldGhosts() const { return mOld; }
    int goalIndex() const { return mIndex; }
    const std::vector<GhostMesh>& meshes() const { return mMeshes; }
    float modelScale() const { return mModelScale; }

private:
    std::string ghostLine(const Ghost& ghost) const;

    Ghost mGhost;
    std::vector<Ghost> mOld;
    std::vector<GhostMesh> mMeshes;
    int mIndex = -1;
    float mModelScale = 1.0f;
};

} // namespace zemora
