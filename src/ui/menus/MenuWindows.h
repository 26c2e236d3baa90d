/*
 * Collects the paths of the layout's windows in one place, as slash-separated names from the root
 * window down, so views look windows up through these constants rather than repeated literals. The
 * entries follow the screens: title bar, home panels, course chooser, lesson pop-over, image
 * pop-over, dialogs and the session's top bar.
 */
#pragma once
// The menu windows reached by path, named once.
namespace zemora::menu {

// Every path down to the image pop-over begins with this one, so renaming a window in the layout
// means changing each path that passes through it.
inline constexpr const char* kMenu = "Root/Menu3";
inline constexpr const char* kHome = "Root/Menu3/TitleBar/Home";
inline constexpr const char* kExit = "Root/Menu3/TitleBar/Exit";
inline constexpr const char* kBodyHome = "Root/Menu3/BodyHome";
inline constexpr const char* kFreestyleStart = "Root/Menu3/BodyHome/Panel0/Start";
inline constexpr const char* kLabStart = "Root/Menu3/BodyHome/Panel1/Start";
inline constexpr const char* kCourses = "Root/Menu3/BodyCourses";
inline constexpr const char* kCoursesTitle = "Root/Menu3/BodyCourses/Describe/Title";
inline constexpr const char* kCoursesDescription = "Root/Menu3/BodyCourses/Describe/Description";
inline constexpr const char* kCoursesBack = "Root/Menu3/BodyCourses/Describe/Back";
inline constexpr const char* kChoose = "Root/Menu3/BodyCourses/Choose";
inline constexpr const char* kPane = "Root/Menu3/BodyCourses/Choose/Pane";
inline constexpr const char* kLeftFade = "Root/Menu3/BodyCourses/Choose/LeftFade";
inline constexpr const char* kRightFade = "Root/Menu3/BodyCourses/Choose/RightFade";
inline constexpr const char* kPopOverBody = "Root/Menu3/BodyPopOver";
inline constexpr const char* kPopOverTitle = "Root/Menu3/BodyPopOver/PopOver/Title";
inline constexpr const char* kDisableGoals = "Root/Menu3/BodyPopOver/PopOver/DisableGoals";
inline constexpr const char* kPopOverStart = "Root/Menu3/BodyPopOver/PopOver/Start";
inline constexpr const char* kPopOverClose = "Root/Menu3/BodyPopOver/PopOver/Close";
// PaneA and PaneB each hold a scrollable pane. The image and attribution paths pass through its
// __auto_container__ child, a window that the CEGUI scrollable pane creates itself rather than one
// named in the layout.
inline constexpr const char* kPaneA = "Root/Menu3/BodyPopOver/PopOver/PaneA/Scrollable";
inline constexpr const char* kPaneB = "Root/Menu3/BodyPopOver/PopOver/PaneB/Scrollable";
inline constexpr const char* kNotesImageA = "Root/Menu3/BodyPopOver/PopOver/PaneA/Scrollable/__auto_container__/RocketImage";
inline constexpr const char* kNotesImageB = "Root/Menu3/BodyPopOver/PopOver/PaneB/Scrollable/__auto_container__/RocketImage";
inline constexpr const char* kAttribution = "Root/Menu3/BodyPopOver/PopOver/PaneB/Scrollable/__auto_container__/Attribution";
inline constexpr const char* kImagePopOver = "Root/Menu3/ImagePopOver";
inline constexpr const char* kSessionDataPopOver = "Root/Menu3/SessionDataPopOver";
inline constexpr const char* kImagePopOverClose = "Root/Menu3/ImagePopOver/PopOver/Close";
// Dialogs sit under Root/Dialogs, and the top bar and playback bar sit directly under Root, so
// none of these windows are inside the menu window.
inline constexpr const char* kDialogs = "Root/Dialogs";
inline constexpr const char* kFadeBackground = "Root/Dialogs/FadeBG";
inline constexpr const char* kSessionResults = "Root/Dialogs/SessionResults";
inline constexpr const char* kChoiceResults = "Root/Dialogs/MMChoiceResults";
inline constexpr const char* kPlaybackBar = "Root/PlaybackBar";
inline constexpr const char* kEndButton = "Root/TopBar/EndButton";
inline constexpr const char* kStartButton = "Root/TopBar/StartButton";
inline constexpr const char* kOpenMenu = "Root/TopBar/OpenMenu";
inline constexpr const char* kResultsImage = "Root/Dialogs/SessionResults/RocketImage";
inline constexpr const char* kResultsClose = "Root/Dialogs/SessionResults/Close";

} // namespace zemora::menu
