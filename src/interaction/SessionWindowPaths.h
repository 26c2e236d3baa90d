#pragma once
// The in-session GUI windows that the frame listener's files reach by path, named once.
namespace zemora::window {

inline constexpr const char* kLabelsCheck = "Root/Main/Tabs/Controls/View/Main/LabelsCheck";
inline constexpr const char* kMapCheck = "Root/Main/Tabs/Controls/View/Main/MapCheck";
inline constexpr const char* kLabelsOverlay = "Root/FloatingLabelsOverlay";
inline constexpr const char* kMap = "Root/FullOSD/Map";
inline constexpr const char* kOxygenButton = "Root/FullOSD/StatBars/OxygenSaturation/OxygenButton";
inline constexpr const char* kEngagedText = "Root/FullOSD/ScopeViewEngagedText";
inline constexpr const char* kChoiceResults = "Root/Dialogs/MMChoiceResults";
inline constexpr const char* kFadeBackground = "Root/Dialogs/FadeBG";
inline constexpr const char* kReferenceBook = "Root/Book";
inline constexpr const char* kReferenceTab = "Root/TopBar/FakeTabReference";

} // namespace zemora::window
