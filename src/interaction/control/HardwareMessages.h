#pragma once
// Which of the three handset messages are shown, from the handset flags of this frame.
namespace zemora {

struct HandsetFlags {
    bool hardwareMode = true;
    bool connected = false;
    bool calibrated = false;
    bool unplugged = false;
    // Connected with the tuning firmware and its sensor setting still unknown: the tube must come out.
    bool needsTubeRemoved = false;
    // A handset is plugged in but this user may not open it.
    bool accessDenied = false;
    // Hardware mode is not switched off in the settings: a handset's trouble is worth telling.
    bool handsetWanted = true;
};

enum class MessageChange { Keep, Show, Hide }; // Show also brings the message to the front

struct HardwareMessageChanges {
    MessageChange notCalibrated = MessageChange::Keep;
    MessageChange unplugged = MessageChange::Keep;
    MessageChange removeScope = MessageChange::Keep;
    MessageChange permission = MessageChange::Keep;
};

HardwareMessageChanges hardwareMessageChanges(const HandsetFlags& flags, bool unpluggedVisible);

// While hardware mode is on and the handset is not calibrated (also while none is connected) the keyboard types
// the service code and nothing else sees mouse or keys.
inline bool isServiceCodeEntry(const HandsetFlags& flags)
{
    return flags.hardwareMode && !flags.calibrated;
}

} // namespace zemora

