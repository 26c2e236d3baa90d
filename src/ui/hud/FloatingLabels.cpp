/*
 * Turns a lesson's label definitions into named plans, then drives one HUD window per plan each
 * frame. For each label, a frame measures the camera's distance to the label's area and decides
 * from it whether the label wants to show. It then fades the label's alpha towards that choice,
 * refreshes the anchor only now and then, and projects the anchor into window pixels. The result
 * goes to HudWindows::placeLabel, where no centre hides the label. The frame counter mFrames is
 * shared by all labels so that anchor refreshes are staggered across frames.
 */
#include "ui/hud/FloatingLabels.h"

#include "content/LessonDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zemora {

namespace {

// At 0.002 per millisecond, a full fade from 0 to 1 or back takes 500 ms.
constexpr float kFadePerMs = 0.002f;
// After a refresh, a label's anchor is asked of the scene again no sooner than 200 ms later.
constexpr std::int64_t kAnchorRefreshMs = 200;
// Each frame refreshes the anchors of every 16th label, so a long list costs no more per frame than a short one.
constexpr std::int64_t kRefreshStride = 16;

// Writes the colour as eight hex digits in alpha, red, green, blue order; each channel is clamped
// to [0, 1] and rounded, so 0.5 gives lround(127.5) = 128, written "80".
std::string argb(const Colour& c)
{
    const auto byte = [](float v) { return unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Sixteen bytes hold the eight digits and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", byte(c.a), byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// The window name is "LABEL" plus the running number; the text is the translated id, or the raw id
// when no translator is given.
FloatingLabelPlan planOf(const LabelDefinition& label, int number, bool shownNear, bool shownFar,
                         const TranslateFn& translate)
{
    FloatingLabelPlan plan;
    plan.name = "LABEL" + std::to_string(number);
    plan.text = translate ? translate(label.textId) : label.textId;
    plan.area = label.area;
    plan.shownNear = shownNear;
    plan.shownFar = shownFar;
    plan.font = label.font;
    plan.colour = argb(label.colour);
    plan.toggleDistance = label.visToggleDistance;
    plan.absMaxDistance = label.visAbsMaxDistance;
    return plan;
}

float distance(const Vector3& a, const Vector3& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

} // namespace

// The number runs across labels and sub-labels in output order: a found label with two found
// sub-labels gets LABEL1 to LABEL3, and the next found label gets LABEL4. Without an areaFound
// callback the result is empty. Sub-labels of a label whose area is missing are skipped with it.
std::vector<FloatingLabelPlan> floatingLabelPlans(const std::vector<LabelDefinition>& labels,
                                                  const std::function<bool(const std::string&)>& areaFound,
                                                  const TranslateFn& translate)
{
    std::vector<FloatingLabelPlan> plans;
    int count = 0;
    for (const LabelDefinition& label : labels) {
        if (!areaFound || !areaFound(label.area))
            continue;
        // A top-level entry that is itself marked as a sub-label gets shownFar false.
        plans.push_back(planOf(label, ++count, label.subLabels.empty(), !label.isSubLabel, translate));
        for (const LabelDefinition& sub : label.subLabels)
            if (areaFound(sub.area))
                plans.push_back(planOf(sub, ++count, true, false, translate));
    }
    return plans;
}

// Scope mode scales both distances by 0.1: a toggle distance of 50 makes the label near only at d
// ≤ 5. An absolute maximum of 0 or less sets no upper limit.
bool labelWanted(const FloatingLabelPlan& label, float d, bool scopeMode)
{
    const float s = scopeMode ? 0.1f : 1.0f;
    const bool near = d <= label.toggleDistance * s;
    const bool beyondMax = label.absMaxDistance * s > 0.0f && d > label.absMaxDistance * s;
    return (near ? label.shownNear : label.shownFar) && !beyondMax;
}

float fadedAlpha(float alpha, bool shown, std::int64_t elapsedMs)
{
    // A negative elapsed time counts as zero, so the alpha never moves backwards; e.g. alpha 0.4,
    // shown, 100 ms gives 0.6.
    const float step = kFadePerMs * float(std::max<std::int64_t>(elapsedMs, 0));
    return std::clamp(shown ? alpha + step : alpha - step, 0.0f, 1.0f);
}

std::optional<PixelPoint> labelCentre(float ndcX, float ndcY, bool inFront, const PixelRect& area)
{
    if (!inFront || !std::isfinite(ndcX) || !std::isfinite(ndcY))
        return std::nullopt;
    // NDC x from -1 to 1 maps left to right onto 0 to 1. Y is flipped because NDC y grows upwards
    // and pixels grow downwards. E.g. NDC (0.5, 0.5) in an 800×600 area at (0, 0) gives (600,
    // 150).
    const float x = (ndcX + 1.0f) / 2.0f;
    const float y = 0.5f - ndcY / 2.0f;
    if (x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f)
        return std::nullopt;
    return PixelPoint{float(area.left) + x * float(area.width()), float(area.top) + y * float(area.height())};
}

// clear() first destroys any earlier windows. New labels start with updated false, so their first
// update sets the alpha directly instead of fading it.
void FloatingLabels::create(const std::vector<FloatingLabelPlan>& plans)
{
    clear();
    for (const FloatingLabelPlan& plan : plans) {
        mWindows.createLabelWindow(plan.name, plan.text, plan.font, plan.colour);
        Label label;
        label.plan = plan;
        mLabels.push_back(std::move(label));
    }
}

void FloatingLabels::clear()
{
    // Windows are destroyed only when labels exist; the frame counter restarts at zero.
    if (!mLabels.empty())
        mWindows.destroyLabelWindows();
    mLabels.clear();
    mFrames = 0;
}

void FloatingLabels::update(const LabelScene& scene, std::int64_t nowMs, const PixelRect& viewport,
                            const PixelRect& shown)
{
    // Incremented before the loop, so the index that passes the stride test shifts by one each
    // frame.
    ++mFrames;
    for (std::size_t i = 0; i < mLabels.size(); ++i)
        updateLabel(mLabels[i], i, scene, nowMs, viewport, shown);
}

void FloatingLabels::updateLabel(Label& label, std::size_t index, const LabelScene& scene, std::int64_t nowMs,
                                 const PixelRect& viewport, const PixelRect& shown)
{
    const int mode = scene.cameraMode();
    // On a label's first update or a camera mode change, the alpha snaps to 0 or 1 without fading.
    const bool jump = !label.updated || mode != label.mode;
    label.mode = mode;
    const float d = distance(scene.cameraPosition(), scene.areaPosition(label.plan.area));
    const bool wanted = labelWanted(label.plan, d, mode == 0);
    label.alpha = jump ? (wanted ? 1.0f : 0.0f) : fadedAlpha(label.alpha, wanted, nowMs - label.updatedMs);
    label.updated = true;
    label.updatedMs = nowMs;

    // Label i passes once every 16 frames and must also be past its 200 ms deadline. A label with
    // no anchor asks the scene every frame until it gets one.
    const bool refresh = (std::int64_t(index) + mFrames) % kRefreshStride == 0;
    if (!label.anchor || (refresh && nowMs >= label.nextRefreshMs)) {
        label.anchor = scene.anchor(label.plan.area);
        label.nextRefreshMs = nowMs + kAnchorRefreshMs;
    }
    // No anchor, an anchor out of view, or faded out: the label is hidden.
    std::optional<PixelPoint> centre;
    if (label.anchor && label.alpha > 0.0f) {
        float x = 0.0f, y = 0.0f;
        const bool inFront = scene.project(*label.anchor, x, y);
        centre = labelCentre(x, y, inFront, viewport);
        // The bounds test uses the centre truncated to whole pixels.
        if (centre && !shown.contains(int(centre->x), int(centre->y)))
            centre.reset();
    }
    // Called every frame; no centre hides the label.
    mWindows.placeLabel(label.plan.name, centre, label.alpha);
}

} // namespace zemora
