#include "ui/hud/HudFrameListener.h"

#include "ui/hud/Hud.h"

namespace zemora {

HudFrameListener::HudFrameListener(Hud& hud, HudSources sources)
    : mHud(hud)
    , mSources(std::move(sources))
{
}

bool HudFrameListener::frameStarted(const Ogre::FrameEvent& frame)
{
    const auto elapsed = std::chrono::steady_clock::now() - mStart;
    update(frame.timeSinceLastFrame, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    return true;
}

void HudFrameListener::update(float frameSeconds, std::int64_t tickMs)
{
    if (!mHud.isLoaded()) {
        std::optional<HudPlan> plan = mSources.runningLesson ? mSources.runningLesson() : std::nullopt;
        if (!plan)
            return;
        mHud.onLessonLoaded(*plan);
    }
    mHud.updateHud(frameSeconds);
    if (mSources.oxygenSaturation)
        mHud.setOxygenSaturation(mSources.oxygenSaturation(), tickMs);
    if (mSources.pressure)
        mHud.setPressure(mSources.pressure(), false);
    // A resize, a slid panel or an opened question moves the free area; unchanged, this only compares.
    const PixelRect& area = mHud.layoutScopeView().freeArea;
    if (!(area == mFreeArea)) {
        mFreeArea = area;
        if (mSources.freeAreaChanged)
            mSources.freeAreaChanged(area);
    }
}

} // namespace zemora
