/*
 * Pure mappings from a key chord and the active tool to a decision, with no side effects.
 * developerCommand picks a shared command first, and movementKey gives the axis and direction that
 * tools read from their own keys.
 */
#include "interaction/tools/ToolKeys.h"

namespace zemora {

InternalTool nextInternalTool(InternalTool tool)
{
    // Relies on the enum values running 0 to 4 in order with a count of 5: GoalGhost (4) + 1 = 5,
    // and 5 % 5 = 0, which is None.
    return static_cast<InternalTool>((static_cast<int>(tool) + 1) % kInternalToolCount);
}

const char* internalToolName(InternalTool tool)
{
    switch (tool) {
    case InternalTool::SquishinessEditor: return "Squishiness Editor";
    case InternalTool::DeformationViewer: return "Deformation Viewer";
    case InternalTool::BeautyShotSelector: return "Beauty Shot Selector";
    case InternalTool::GoalGhost: return "Goal Ghost";
    case InternalTool::None: break;
    }
    return "";
}

DeveloperCommand developerCommand(const KeyChord& k, InternalTool tool)
{
    using namespace toolkey;
    const bool beautyShot = tool == InternalTool::BeautyShotSelector;
    // The checks run in order and the first match wins; a chord that matches none falls through to
    // ToolKey for the active tool.
    if (k.code == kI && k.ctrl && k.shift)
        return DeveloperCommand::CycleTool;
    if (k.code == kR && k.ctrl && k.shift)
        return DeveloperCommand::WriteResourceUsage;
    // Plain F and Shift+F are shared, but Ctrl+F matches nothing here and so goes to the tool.
    if (k.code == kF && !k.ctrl)
        return k.shift ? DeveloperCommand::ToggleFlyCamera : DeveloperCommand::ToggleTimings;
    // While the Beauty Shot Selector is active, Ctrl+W is left to that tool.
    if (k.code == kW && k.ctrl && !beautyShot)
        return DeveloperCommand::ToggleWireframe;
    if (k.code == kV && k.ctrl && !k.shift)
        return DeveloperCommand::ToggleDebugView;
    if (k.code == kH && !k.ctrl && tool != InternalTool::DeformationViewer)
        return DeveloperCommand::ToggleGui;
    if (k.code == kA && !k.ctrl && (tool == InternalTool::None || tool == InternalTool::DeformationViewer))
        return DeveloperCommand::TogglePhysiology;
    if (k.code == kC && k.ctrl && (tool == InternalTool::None || tool == InternalTool::SquishinessEditor))
        return DeveloperCommand::CopyPointOfInterest;
    return DeveloperCommand::ToolKey;
}

KeyStep movementKey(int code)
{
    using namespace toolkey;
    switch (code) {
    case kD:
    case kRight: return {0, 1};
    case kA:
    case kLeft: return {0, -1};
    case kW:
    case kUp: return {1, 1};
    case kS:
    case kDown: return {1, -1};
    case kEquals: return {2, 1};
    case kMinus: return {2, -1};
    default: return {};
    }
}

} // namespace zemora
