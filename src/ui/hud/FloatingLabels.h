#pragma once
// Names of anatomical regions floating over the picture beside the areas they name: which labels a lesson makes,
// when each wants to show (near or far from the camera), how it fades, and where its anchor lands on the screen.
// The scene (camera, areas, walls) and the windows are behind interfaces, so the rules run headless.
#include "content/MathTypes.h"
#include "ui/hud/HudPlan.h"
#include "ui/hud/HudWindows.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zemora {

struct LabelDefinition;

// One label per lesson label whose area the scene has, each followed by its sub-labels with such areas. A label
// with sub-labels hides when near (they show instead); a sub-label shows only when near.
std::vector<FloatingLabelPlan> floatingLabelPlans(const std::vector<LabelDefinition>& labels,
                                                  const std::function<bool(const std::string&)>& areaFound,
                                                  const TranslateFn& translate);

// The label wants to show at `distance` from the camera; the scope camera (mode 0) sees ten times closer.
bool labelWanted(const FloatingLabelPlan& label, float distance, bool scopeMode);
// The alpha `elapsedMs` later, moving towards 1 (shown) or 0 by 0.002 per millisecond.
float fadedAlpha(float alpha, bool shown, std::int64_t elapsedMs);
// The label's centre in window pixels: the anchor's normalized device coordinates mapped into the picture's
// area; none when the anchor lies behind the camera or outside the view.
std::optional<PixelPoint> labelCentre(float ndcX, float ndcY, bool inFront, const PixelRect& area);

// What the labels ask of the scene.
class LabelScene {
public:
    virtual ~LabelScene() = default;
    virtual int cameraMode() const = 0;
    virtual Vector3 cameraPosition() const = 0;
    virtual Vector3 areaPosition(const std::string& area) const = 0;
    // A point of the area that the camera sees; none while the walls are not ready or none is seen.
    virtual std::optional<Vector3> anchor(const std::string& area) const = 0;
    // The point's normalized device coordinates; false when it lies behind the camera.
    virtual bool project(const Vector3& point, float& ndcX, float& ndcY) const = 0;
};

class FloatingLabels {
public:
    explicit FloatingLabels(HudWindows& windows) : mWindows(windows) {}
    ~FloatingLabels() { clear(); }
    FloatingLabels(const FloatingLabels&) = delete;
    FloatingLabels& operator=(const FloatingLabels&) = delete;

    void create(const std::vector<FloatingLabelPlan>& plans);
    void clear();
    // One frame at `nowMs`: the camera's projection covers `viewport` (window pixels); labels show only inside
    // `shown`, the free area the picture lies in.
    void update(const LabelScene& scene, std::int64_t nowMs, const PixelRect& viewport, const PixelRect& shown);
    std::size_t size() const { return mLabels.size(); }

private:
    struct Label {
        FloatingLabelPlan plan;
        int mode = -1;
        bool updated = false;
        std::int64_t updatedMs = 0;
        float alpha = 0.0f;
        std::optional<Vector3> anchor;
        std::int64_t nextRefreshMs = 0;
    };
    void updateLabel(Label& label, std::size_t index, const LabelScene& scene, std::int64_t nowMs,
                     const PixelRect& viewport, const PixelRect& shown);

    HudWindows& mWindows;
    std::vector<Label> mLabels;
    std::int64_t mFrames = 0;
};

} // namespace zemora
