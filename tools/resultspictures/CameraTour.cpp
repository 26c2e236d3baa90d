/*
 * Drives a synthetic scope along the airway centre lines and hands one ScopeFrameState per 1/60 s
 * step to the Frame callback, advancing now() by that step at each emit. mEye, mView, mDepth and
 * mChain carry the camera's pose and branch path from one call to the next. The tour is used as
 * enter, then inspect for each segment in order, then withdraw. moveTo interpolates position and
 * depth linearly at the pace's speed.
 */
#include "CameraTour.h"

#include "assessment/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

CameraTour::CameraTour(const CentreLines& lines, PathPace pace, Frame frame)
    : mLines(lines), mPace(pace), mFrame(std::move(frame))
{
    const int trachea = lines.find("Trachea");
    mChain = {trachea};
    mEye = lines.branches()[size_t(trachea)].start;
    mView = normalised(lines.branches()[size_t(trachea)].end - mEye);
}

// Follows parent links upward until the trachea or a negative parent, then reverses the list so
// index 0 is the topmost branch.
std::vector<int> CameraTour::chain(int branch) const
{
    std::vector<int> c;
    for (int b = branch; b >= 0; b = mLines.branches()[size_t(b)].parent) {
        c.push_back(b);
        if (mLines.branches()[size_t(b)].name == "Trachea")
            break;
    }
    std::reverse(c.begin(), c.end());
    return c;
}

void CameraTour::emit(const Vector3& eye, const Vector3& view, float depth)
{
    mNow += kFrame;
    ScopeFrameState s;
    s.tipPosition = eye;
    s.cameraPosition = eye;
    s.viewDirection = view;
    s.insertion = depth;
    s.largestTouchAngle = mTouch;
    mFrame(mNow, s);
}

void CameraTour::moveTo(const Vector3& target, float depth, const Vector3& view)
{
    const float length = distance(mEye, target);
    // A move of 10 units at speed 25 takes ceil(10 / (25 / 60)) = 24 frames; a zero-length move
    // still emits one frame.
    const int steps = std::max(1, int(std::ceil(length / (mPace.speed * kFrame))));
    const Vector3 from = mEye;
    const float fromDepth = mDepth;
    for (int i = 1; i <= steps; ++i) {
        const float f = float(i) / float(steps);
        emit(from + (target - from) * f, view, fromDepth + (depth - fromDepth) * f);
    }
    mEye = target;
    mDepth = depth;
    mView = view;
}

void CameraTour::enter()
{
    // Truncates, so an upper airway of 145 at speed 25 gives 348 frames.
    const int steps = int(mPace.upperAirway / (mPace.speed * kFrame));
    for (int i = 1; i <= steps; ++i)
        emit(mEye, mView, mPace.upperAirway * float(i) / float(steps));
    mDepth = mPace.upperAirway;
}

void CameraTour::inspect(const std::string& segment)
{
    const int target = mLines.find(segment);
    if (target < 0)
        return;
    const std::vector<int> to = chain(target);
    size_t common = 0;
    // common is the length of the shared prefix of the old and new chains, which is how far up the
    // camera must back.
    while (common < to.size() && common < mChain.size() && to[common] == mChain[common])
        ++common;
    auto startOf = [&](int b) { return mLines.branches()[size_t(b)].start; };
    // The depth at the start of a chain's i-th branch: the way along the chain from the trachea's start.
    auto depthAt = [&](const std::vector<int>& c, size_t i) {
        float d = mPace.upperAirway;
        for (size_t k = 1; k <= i; ++k)
            d += distance(startOf(c[k - 1]), startOf(c[k]));
        return d;
    };
    auto headingTo = [&](const Vector3& p) {
        const Vector3 d = normalised(p - mEye);
        return length(d) > 0.0f ? d : mView;
    };
    // Back up to where the next branch leaves (looking ahead of the withdrawal), then down branch by branch.
    for (size_t i = mChain.size(); i-- > common;) {
        const Vector3 p = startOf(mChain[i]);
        moveTo(p, depthAt(mChain, i), length(normalised(mEye - p)) > 0.0f ? normalised(mEye - p) : mView);
    }
    // On the last stretch the camera already turns towards the segment, as a bronchoscopist aims at the orifice.
    const Vector3 segmentEnd = mLines.branches()[size_t(target)].end;
    // Index 0 is the trachea, whose start the camera already occupies, so the descent begins no
    // higher than index 1.
    for (size_t i = std::max<size_t>(common, 1); i < to.size(); ++i)
        moveTo(startOf(to[i]), depthAt(to, i),
               i + 1 == to.size() ? headingTo(segmentEnd) : headingTo(startOf(to[i])));
    mChain = to;
    const CentreLineBranch& b = mLines.branches()[size_t(target)];
    const Vector3 axis = normalised(b.end - b.start);
    // Wall touch is held at zero while looking, then restored, so only movement carries contact.
    const float touch = mTouch;
    mTouch = 0.0f;
    // A lookSeconds of 0.8 gives about 48 frames.
    for (double t = 0; t < mPace.lookSeconds; t += kFrame)
        emit(mEye, axis, mDepth);
    mTouch = touch;
}

void CameraTour::withdraw()
{
    // Depth falls by the straight distance to each branch start on the way up.
    for (size_t i = mChain.size(); i-- > 1;) {
        const Vector3 p = mLines.branches()[size_t(mChain[i])].start;
        moveTo(p, mDepth - distance(mEye, p), normalised(mEye - p));
    }
    mChain.resize(1);
    const int steps = int(mDepth / (mPace.speed * kFrame));
    const float from = mDepth;
    for (int i = 1; i <= steps; ++i)
        emit(mEye, mView, from * (1.0f - float(i) / float(steps)));
    // This final frame brings the depth to exactly 0 even when the step count above truncates to
    // zero.
    emit(mEye, mView, 0.0f);
    mDepth = 0.0f;
}

}  // namespace zemora
