/*
 * Connects the render loop to the HUD. Each frameStarted computes milliseconds since mStart on a
 * steady clock and calls update. update loads the HUD lazily from the running lesson, then calls
 * each per-frame HUD method whose source callback is set, skipping absent sources. It ends by
 * reporting any change of the free area. The constructor passes the posting and map tip callbacks
 * to the HUD.
 */
#include "ui/hud/HudFrameListener.h"

#include "ui/hud/Hud.h"

namespace zemora {

HudFrameListener::HudFrameListener(Hud& hud, HudSources sources)
    : mHud(hud)
    , mSources(std::move(sources))
{
    mHud.setViewTabPost(mSources.postViewTab);
    mHud.setPanelPost(mSources.postPanel);
    mHud.setMapTip(mSources.mapTip);
}

bool HudFrameListener::frameStarted(const Ogre::FrameEvent& frame)
{
    update(frame.timeSinceLastFrame, tickMs());
    // Returning true lets Ogre go on rendering.
    return true;
}

std::int64_t HudFrameListener::tickMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart).count();
}

void HudFrameListener::update(float frameSeconds, std::int64_t tickMs)
{
    if (!mHud.isLoaded()) {
        // A load is retried every frame until runningLesson yields a plan.
        std::optional<HudPlan> plan = mSources.runningLesson ? mSources.runningLesson() : std::nullopt;
        if (!plan)
            return;
        mHud.onLessonLoaded(*plan);
    }
    mHud.updateHud(frameSeconds, tickMs);
    mHud.updateMap(frameSeconds);
    if (mSources.currentView)
        mHud.showView(mSources.currentView());
    if (mSources.oxygenSaturation)
        mHud.setOxygenSaturation(mSources.oxygenSaturation(), tickMs);
    if (mSources.pressure)
        mHud.setPressure(mSources.pressure(), false);
    if (mSources.sessionReadings)
        if (const std::optional<SessionReadings> readings = mSources.sessionReadings())
            mHud.updateSessionReadouts(*readings);
    if (mSources.labelScene)
        if (const LabelScene* scene = mSources.labelScene())
            mHud.updateFloatingLabels(*scene, tickMs);
    // A resize, a slid panel or an opened question moves the free area; unchanged, this only compares.
    const PixelRect& area = mHud.layoutScopeView().freeArea;
    // The last free area is kept, so freeAreaChanged fires only on change.
    if (!(area == mFreeArea)) {
        mFreeArea = area;
        if (mSources.freeAreaChanged)
            mSources.freeAreaChanged(area);
    }
}

} // namespace zemora
