#pragma once
// The GUI windows that code reaches by path, in one table: a layout change is made here and in the layout only.
namespace zemora::paths {

inline constexpr const char* kRoot = "Root";
inline constexpr const char* kLanguageSelector = "Root/Menu3/BodyFooter/Language";
inline constexpr const char* kAdminButton = "Root/Menu3/BodyFooter/AdminButton";
inline constexpr const char* kTaskListOverlay = "Root/TaskListOverlay";
inline constexpr const char* kScoreGoalsPane = "Root/Main/Tabs/Score/GoalsReached/Middle/Scrollable";
inline constexpr const char* kScoreGoalsFiller = "Root/Main/Tabs/Score/GoalsReached/Middle/Scrollable/PaddingBL";
inline constexpr const char* kScopeOverlayMask = "Root/ScopeViewOverlayFront/Mask";

} // namespace zemora::paths
