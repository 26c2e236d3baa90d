#include "interaction/tools/GoalGhostEditor.h"

#include "device/Format.h"
#include "interaction/tools/ToolFragments.h"

#include <atomic>
#include <cmath>

namespace zemora {
namespace {

// New ghosts are numbered over the whole run, so names stay unique across lessons.
std::atomic<int> gNextSphere{1};

std::string newSphereName()
{
    return formatText("NewSphere_%d", gNextSphere++);
}

constexpr const char* kHelp =
    "\nLeft-click = Position ghost on plane"
    "\nMouse-wheel = Move plane in/out"
    "\nInsert/Delete = Change size, Shift=faster, Ctrl=slower"
    "\nWASD-+ = Move ghost; Shift=faster"
    "\nHome = Move ghost to scope tip"
    "\nEnter = Save ghost and create a new one"
    "\nRight-click on Goal = Save current goal and swap to this goal"
    "\nQE<> = Move to next/previous existing goal (saving current one first)"
    "\nCtrl-C = Copy all goals xml to clipboard, Shift=only current goal"
    "\nM = Pick different mesh for ghost (instead of sphere)"
    "\n123456 = Change yaw/pitch/roll (for non-sphere ghosts)";

} // namespace

void GoalGhostEditor::begin(const Vector3& tip, float modelScale, std::vector<Ghost> oldGhosts,
                            std::vector<GhostMesh> meshes)
{
    mModelScale = std::isfinite(modelScale) && modelScale > 0.0f ? modelScale : 1.0f;
    mOld = std::move(oldGhosts);
    mMeshes = std::move(meshes);
    mIndex = -1;
    mGhost = Ghost{};
    mGhost.name = newSphereName();
    mGhost.position = tip;
    mGhost.scale = 5.0f / mModelScale;
}

void GoalGhostEditor::end()
{
    mOld.clear();
    mMeshes.clear();
    mIndex = -1;
}

GoalGhostEditor::Action GoalGhostEditor::key(const KeyChord& chord, const Vector3& tip)
{
    using namespace toolkey;
    if (const KeyStep move = movementKey(chord.code); move.axis >= 0 && !chord.ctrl) {
        const float step = (chord.shift ? kFastMoveStep : kMoveStep) / mModelScale;
        float* axes[3] = {&mGhost.position.x, &mGhost.position.y, &mGhost.position.z};
        *axes[move.axis] += step * float(move.direction);
        return Action::Changed;
    }
    const int angle = chord.shift ? kFastAngleStep : kAngleStep;
    switch (chord.code) {
    case kEnter:
    case kNumpadEnter: newGhost(); return Action::SavedChanged;
    case kQ:
    case kComma: stepGoal(-1); return Action::SavedChanged;
    case kE:
    case kPeriod: stepGoal(1); return Action::SavedChanged;
    case kHome: mGhost.position = tip; return Action::Changed;
    case kC:
        if (!chord.ctrl)
            return Action::None;
        return chord.shift ? Action::CopyCurrent : Action::CopyAll;
    case kInsert:
    case kDelete: {
        const float factor = chord.shift ? 1.5f : chord.ctrl ? 1.02f : 1.1f;
        mGhost.scale = chord.code == kInsert ? mGhost.scale * factor : mGhost.scale / factor;
        return Action::Changed;
    }
    case kM:
        // Through the meshes and back to the sphere.
        mGhost.mesh = mGhost.mesh + 1 < int(mMeshes.size()) ? mGhost.mesh + 1 : -1;
        return Action::Changed;
    case k1: mGhost.yaw -= angle; return Action::Changed;
    case k2: mGhost.yaw += angle; return Action::Changed;
    case k3: mGhost.pitch -= angle; return Action::Changed;
    case k4: mGhost.pitch += angle; return Action::Changed;
    case k5: mGhost.roll -= angle; return Action::Changed;
    case k6: mGhost.roll += angle; return Action::Changed;
    default: return Action::None;
    }
}

void GoalGhostEditor::saveCurrent()
{
    if (mIndex >= 0 && mIndex < int(mOld.size())) {
        mOld[size_t(mIndex)] = mGhost;
        return;
    }
    mOld.push_back(mGhost);
    mIndex = int(mOld.size()) - 1;
}

void GoalGhostEditor::newGhost()
{
    saveCurrent();
    const Ghost previous = mGhost;
    mGhost = Ghost{};
    mGhost.name = newSphereName();
    mGhost.position = previous.position;
    mGhost.scale = previous.scale;
    mIndex = -1;
}

void GoalGhostEditor::stepGoal(int step)
{
    saveCurrent();
    const int count = int(mOld.size());
    swapTo(((mIndex + step) % count + count) % count);
}

void GoalGhostEditor::swapTo(int index)
{
    if (index < 0 || index >= int(mOld.size()))
        return;
    saveCurrent();
    mIndex = index;
    mGhost = mOld[size_t(index)];
}

std::string GoalGhostEditor::ghostLine(const Ghost& ghost) const
{
    if (ghost.mesh >= 0 && ghost.mesh < int(mMeshes.size()))
        return modelLine(mMeshes[size_t(ghost.mesh)].file, ghost.position, float(ghost.yaw), float(ghost.pitch),
                         float(ghost.roll), ghost.scale);
    return sphereLine(ghost.name, ghost.position, ghost.scale);
}

std::string GoalGhostEditor::fragment(bool currentOnly) const
{
    std::string text;
    if (!currentOnly)
        for (int i = 0; i < int(mOld.size()); ++i)
            if (i != mIndex)
                text += ghostLine(mOld[size_t(i)]);
    return text + ghostLine(mGhost);
}

std::string GoalGhostEditor::readout(const std::string& modelName, const GhostCameraView& c) const
{
    const Ghost& g = mGhost;
    std::string text = formatText("Name:            %s\n", g.name.c_str());
    if (g.mesh >= 0 && g.mesh < int(mMeshes.size()))
        text += formatText("%s x:%.1f, y:%.1f, z:%.1f scale:%.1f Ya:%d Pi:%d Ro:%d model:%d(%s)\n", modelName.c_str(),
                           g.position.x, g.position.y, g.position.z, g.scale, g.yaw, g.pitch, g.roll, g.mesh,
                           mMeshes[size_t(g.mesh)].name.c_str());
    else
        text += formatText("%s x:%.1f, y:%.1f, z:%.1f scale:%.1f (standard sphere)\n", modelName.c_str(),
                           g.position.x, g.position.y, g.position.z, g.scale);
    text += formatText("Camera Node: x:%.1f, y:%.1f, z:%.1f Orient: %.1f, %.1f, %.1f, %.1f\n", c.nodePosition.x,
                       c.nodePosition.y, c.nodePosition.z, c.nodeOrientation.w, c.nodeOrientation.x,
                       c.nodeOrientation.y, c.nodeOrientation.z);
    text += formatText("Camera:         x:%.1f, y:%.1f, z:%.1f Orient: %.1f, %.1f, %.1f, %.1f FOVy: %.1f\n",
                       c.position.x, c.position.y, c.position.z, c.orientation.w, c.orientation.x,
                       c.orientation.y, c.orientation.z, c.fovyDegrees);
    return text + kHelp;
}

} // namespace zemora
