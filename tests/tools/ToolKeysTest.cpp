// The Alt-key table: which chord does what with which tool active, and the tool cycle.
#include "interaction/tools/ToolKeys.h"

#include <gtest/gtest.h>

using namespace zemora;
using namespace zemora::toolkey;

namespace {

// Short names for the five tool values the table is checked against, None included.
constexpr InternalTool kNone = InternalTool::None, kSquish = InternalTool::SquishinessEditor,
                       kDeform = InternalTool::DeformationViewer, kShot = InternalTool::BeautyShotSelector,
                       kGhost = InternalTool::GoalGhost;
const InternalTool kAllTools[] = {kNone, kSquish, kDeform, kShot, kGhost};

} // namespace

// kInternalToolCount presses from None visit each tool and end on None, whose name is empty.
TEST(ToolKeys, CyclingVisitsEveryToolOnceAndReturnsToNone)
{
    InternalTool tool = kNone;
    std::vector<std::string> names;
    for (int i = 0; i < kInternalToolCount; ++i) {
        tool = nextInternalTool(tool);
        names.push_back(internalToolName(tool));
    }
    EXPECT_EQ(tool, kNone) << "five presses come back to no tool";
    EXPECT_EQ(names, (std::vector<std::string>{"Squishiness Editor", "Deformation Viewer", "Beauty Shot Selector",
                                               "Goal Ghost", ""}));
}

// These chords give the same command whichever tool is active, including none.
TEST(ToolKeys, SharedKeysWorkWithEveryTool)
{
    // A KeyChord is the code, then Ctrl, then Shift, as the rule texts show.
    struct Row {
        const char* rule;
        KeyChord chord;
        DeveloperCommand command;
    };
    const Row rows[] = {
        {"Ctrl+Shift+I cycles", {kI, true, true}, DeveloperCommand::CycleTool},
        {"Ctrl+Shift+R lists the resources", {kR, true, true}, DeveloperCommand::WriteResourceUsage},
        {"F toggles the timings", {kF, false, false}, DeveloperCommand::ToggleTimings},
        {"Shift+F toggles the fly camera", {kF, false, true}, DeveloperCommand::ToggleFlyCamera},
        {"Ctrl+V toggles the debug view", {kV, true, false}, DeveloperCommand::ToggleDebugView},
    };
    for (const Row& row : rows)
        for (InternalTool tool : kAllTools)
            EXPECT_EQ(developerCommand(row.chord, tool), row.command) << row.rule << " with tool " << int(tool);
}

TEST(ToolKeys, KeysThatDependOnTheTool)
{
    struct Row {
        const char* rule;
        KeyChord chord;
        InternalTool tool;
        DeveloperCommand command;
    };
    const DeveloperCommand toolKey = DeveloperCommand::ToolKey;
    const Row rows[] = {
        {"H hides the GUI", {kH}, kNone, DeveloperCommand::ToggleGui},
        {"H hides the GUI in the ghost tool", {kH}, kGhost, DeveloperCommand::ToggleGui},
        {"H toggles the heroes in the deformation viewer", {kH}, kDeform, toolKey},
        {"A freezes the physiology without a tool", {kA}, kNone, DeveloperCommand::TogglePhysiology},
        {"A freezes the physiology in the deformation viewer", {kA}, kDeform, DeveloperCommand::TogglePhysiology},
        {"A changes the zone value in the squishiness editor", {kA}, kSquish, toolKey},
        {"A moves the beauty-shot camera", {kA}, kShot, toolKey},
        {"A moves the ghost", {kA}, kGhost, toolKey},
        {"Ctrl+C copies the point of interest without a tool", {kC, true}, kNone,
         DeveloperCommand::CopyPointOfInterest},
        {"Ctrl+C copies the point of interest in the squishiness editor", {kC, true}, kSquish,
         DeveloperCommand::CopyPointOfInterest},
        {"Ctrl+C copies the withdrawn start", {kC, true}, kShot, toolKey},
        {"Ctrl+C copies the ghosts", {kC, true}, kGhost, toolKey},
        {"Ctrl+C is the cloud toggle's C with Ctrl in the deformation viewer", {kC, true}, kDeform, toolKey},
        {"Ctrl+W toggles the wireframe", {kW, true}, kNone, DeveloperCommand::ToggleWireframe},
        {"Ctrl+W toggles the wireframe with the ghost", {kW, true}, kGhost, DeveloperCommand::ToggleWireframe},
        {"Ctrl+W moves the beauty-shot target", {kW, true}, kShot, toolKey},
        {"Ctrl+Shift+V is not the debug view", {kV, true, true}, kNone, toolKey},
        {"I without Ctrl+Shift does not cycle", {kI, true}, kNone, toolKey},
    };
    for (const Row& row : rows)
        EXPECT_EQ(developerCommand(row.chord, row.tool), row.command) << row.rule;
}

// Axes 0, 1 and 2 are x, y and z, and the direction is +1 or -1. Q and Home are not moves, so they
// give axis -1 and direction 0.
TEST(ToolKeys, MovementKeysNameAnAxis)
{
    const std::pair<int, KeyStep> rows[] = {
        {kD, {0, 1}},  {kRight, {0, 1}}, {kA, {0, -1}},     {kLeft, {0, -1}}, {kW, {1, 1}},    {kUp, {1, 1}},
        {kS, {1, -1}}, {kDown, {1, -1}}, {kEquals, {2, 1}}, {kMinus, {2, -1}}, {kQ, {-1, 0}}, {kHome, {-1, 0}},
    };
    for (const auto& [code, step] : rows) {
        EXPECT_EQ(movementKey(code).axis, step.axis) << code;
        EXPECT_EQ(movementKey(code).direction, step.direction) << code;
    }
}
