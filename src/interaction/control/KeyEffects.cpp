#include "interaction/control/KeyEffects.h"

#include "content/EventCodes.h"

#include <cstdint>
#include <string>

namespace zemora {
namespace {

KeyEffect effect(KeyEffectKind kind)
{
    KeyEffect e;
    e.kind = kind;
    return e;
}

KeyEffect post(int code, EventPayload payload = {})
{
    KeyEffect e = effect(KeyEffectKind::Post);
    e.event = makeEvent(code, kSourceUser, std::move(payload));
    return e;
}

// Escape and Enter belong to the menus: they act only outside a session.
KeyEffect menuEffect(KeyCommand command, const KeyContext& c)
{
    if (command == KeyCommand::Back)
        return effect(KeyEffectKind::MenuBack);
    if (command == KeyCommand::Confirm && c.popOverVisible)
        return effect(KeyEffectKind::ConfirmPopOver);
    return {};
}

} // namespace

KeyEffect keyPressEffect(KeyCommand command, const KeyContext& c)
{
    using K = KeyCommand;
    if (!c.sessionRunning)
        return menuEffect(command, c);

    if (const KeyMotion motion = keyMotion(command); motion.axis >= 0) {
        if (!c.scopeControlAllowed)
            return {};
        KeyEffect e = effect(KeyEffectKind::SetRate);
        e.motion = motion;
        return e;
    }
    switch (command) {
    case K::EngageMouse: return effect(KeyEffectKind::EngageMouse);
    case K::NextCameraMode: return effect(KeyEffectKind::NextCameraMode);
    case K::PreviousPoint:
    case K::NextPoint: {
        if (!c.orbitMode)
            return {};
        KeyEffect e = effect(KeyEffectKind::StepPoint);
        e.step = command == K::NextPoint ? 1 : -1;
        return e;
    }
    case K::TogglePanel: return post(event::kPanel, !c.panelShown);
    case K::FocusDown: return post(event::kFocus, c.focus - 0.1f);
    case K::FocusUp: return post(event::kFocus, c.focus + 0.1f);
    case K::WhiteBalanceDown: return post(event::kWhiteBalance, c.whiteBalance - 0.1f);
    case K::WhiteBalanceUp: return post(event::kWhiteBalance, c.whiteBalance + 0.1f);
    case K::BrightnessDown: return post(event::kBrightness, c.brightness - 0.1f);
    case K::BrightnessUp: return post(event::kBrightness, c.brightness + 0.1f);
    case K::ToggleOxygen: return post(event::kOxygen, !c.oxygenOn);
    case K::ToggleSuction: return post(event::kSuction, !c.suctionOn);
    case K::Lidocaine: return post(event::kLidocaine, std::string("LIDOCAINE:2%:2cc"));
    case K::ShowScoreTab: return post(event::kShowTab, std::int16_t(1));
    case K::ShowControlsTab: return post(event::kShowTab, std::int16_t(2));
    case K::ShowInfoTab: return post(event::kShowTab, std::int16_t(3));
    case K::Snapshot: return post(event::kSnapshot);
    default: return {};
    }
}

} // namespace zemora
