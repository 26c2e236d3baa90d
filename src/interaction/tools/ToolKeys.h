#pragma once
// The developer keys: every key an author presses with Alt held, and what it does with the active internal tool.
// Key codes are the input library's (keyboard scan codes); no key without Alt ever reaches this table.
namespace zemora {

namespace toolkey {
constexpr int k1 = 2, k2 = 3, k3 = 4, k4 = 5, k5 = 6, k6 = 7;
constexpr int kMinus = 12, kEquals = 13, kQ = 16, kW = 17, kE = 18, kR = 19, kI = 23, kEnter = 28;
constexpr int kA = 30, kS = 31, kD = 32, kF = 33, kH = 35, kC = 46, kV = 47, kM = 50, kComma = 51, kPeriod = 52;
constexpr int kSubtract = 74, kAdd = 78, kNumpadEnter = 156;
constexpr int kHome = 199, kUp = 200, kLeft = 203, kRight = 205, kDown = 208, kInsert = 210, kDelete = 211;
} // namespace toolkey

// The internal tools in cycling order; None shows nothing.
enum class InternalTool { None = 0, SquishinessEditor = 1, DeformationViewer = 2, BeautyShotSelector = 3, GoalGhost = 4 };
constexpr int kInternalToolCount = 5;

// The tool after `tool`; after the last one comes None again.
InternalTool nextInternalTool(InternalTool tool);
// The name shown while the tool is active; "" for None.
const char* internalToolName(InternalTool tool);

struct KeyChord {
    int code = 0;
    bool ctrl = false;
    bool shift = false;
};

enum class DeveloperCommand {
    ToolKey,  // the active tool's own key (or nothing)
    CycleTool,
    ToggleTimings,
    ToggleFlyCamera,
    ToggleWireframe,
    ToggleDebugView,
    WriteResourceUsage,
    ToggleGui,
    TogglePhysiology,
    CopyPointOfInterest,
};

// What an Alt key does with `tool` active. The keys every tool shares come first, except where the active tool
// claims the same chord for itself (Ctrl+W moves the beauty-shot target; H, A and Ctrl+C belong to some tools).
DeveloperCommand developerCommand(const KeyChord& chord, InternalTool tool);

// Movement keys shared by the tools: W/Up, S/Down, A/Left, D/Right, minus, equals as an axis and a direction
// (axis 0 x, 1 y, 2 z); axis -1 for any other key.
struct KeyStep {
    int axis = -1;
    int direction = 0;
};
KeyStep movementKey(int code);

} // namespace zemora
