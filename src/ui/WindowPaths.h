/*
 * Holds the full path, from the root window down, of each window the code looks up, with segments
 * joined by "/". A parent renamed or moved in the layout therefore changes every path below it
 * here, and all of them must be edited together. The groups follow the layout's tree: the menu and
 * its pop-overs under Root/Menu3, dialogs under Root/Dialogs, the in-session display under
 * Root/FullOSD, and the side tabs under Root/Main/Tabs.
 */
#pragma once
// The GUI windows that code reaches by path, in one table: a layout change is made here and in the layout only.
namespace zemora::paths {
// Every other path here starts with this name, the name of the top window.
inline constexpr const char* kRoot = "Root";
// The language selector shares the menu's footer with kVersionText and kAdminButton.
inline constexpr const char* kLanguageSelector = "Root/Menu3/BodyFooter/Language";
inline constexpr const char* kAdminButton = "Root/Menu3/BodyFooter/AdminButton";
// A direct child of the root, so it sits outside the menu and the dialogs.
inline constexpr const char* kTaskListOverlay = "Root/TaskListOverlay";
inline constexpr const char* kScoreGoalsPane = "Root/Main/Tabs/Score/GoalsReached/Middle/Scrollable";
// The filler is a child of the scrollable pane itself, not of the pane's auto container, unlike
// the children reached through "__auto_container__" below.
inline constexpr const char* kScoreGoalsFiller = "Root/Main/Tabs/Score/GoalsReached/Middle/Scrollable/PaddingBL";
// The mask lies inside kScopeViewOverlay, the front overlay, which also holds the four border
// windows further down.
inline constexpr const char* kScopeOverlayMask = "Root/ScopeViewOverlayFront/Mask";
inline constexpr const char* kMenu = "Root/Menu3";
// Home and Exit, like kUserSelect, are children of the menu's title bar.
inline constexpr const char* kHome = "Root/Menu3/TitleBar/Home";
inline constexpr const char* kExit = "Root/Menu3/TitleBar/Exit";
// The home body holds two panels, each with its own Start button: Panel0 for kFreestyleStart and
// Panel1 for kLabStart.
inline constexpr const char* kBodyHome = "Root/Menu3/BodyHome";
inline constexpr const char* kFreestyleStart = "Root/Menu3/BodyHome/Panel0/Start";
inline constexpr const char* kLabStart = "Root/Menu3/BodyHome/Panel1/Start";
// The courses body has a Describe part with title, description and back button, and a Choose part
// holding the pane and its left and right fades.
inline constexpr const char* kCourses = "Root/Menu3/BodyCourses";
inline constexpr const char* kCoursesTitle = "Root/Menu3/BodyCourses/Describe/Title";
inline constexpr const char* kCoursesDescription = "Root/Menu3/BodyCourses/Describe/Description";
inline constexpr const char* kCoursesBack = "Root/Menu3/BodyCourses/Describe/Back";
inline constexpr const char* kChoose = "Root/Menu3/BodyCourses/Choose";
inline constexpr const char* kPane = "Root/Menu3/BodyCourses/Choose/Pane";
inline constexpr const char* kLeftFade = "Root/Menu3/BodyCourses/Choose/LeftFade";
inline constexpr const char* kRightFade = "Root/Menu3/BodyCourses/Choose/RightFade";
// The lesson pop-over puts its title, the goals switch, its start and close buttons, its two
// scrollable panes and the saved picker all under one PopOver window.
inline constexpr const char* kPopOverBody = "Root/Menu3/BodyPopOver";
inline constexpr const char* kPopOverTitle = "Root/Menu3/BodyPopOver/PopOver/Title";
inline constexpr const char* kDisableGoals = "Root/Menu3/BodyPopOver/PopOver/DisableGoals";
inline constexpr const char* kPopOverStart = "Root/Menu3/BodyPopOver/PopOver/Start";
inline constexpr const char* kPopOverClose = "Root/Menu3/BodyPopOver/PopOver/Close";
// "__auto_container__" is the content window that a CEGUI ScrollablePane creates for itself, so
// windows placed in these panes are reached through it, as kNotesImageA, kNotesImageB and
// kAttribution are.
inline constexpr const char* kPaneA = "Root/Menu3/BodyPopOver/PopOver/PaneA/Scrollable";
inline constexpr const char* kPaneB = "Root/Menu3/BodyPopOver/PopOver/PaneB/Scrollable";
inline constexpr const char* kNotesImageA = "Root/Menu3/BodyPopOver/PopOver/PaneA/Scrollable/__auto_container__/RocketImage";
inline constexpr const char* kNotesImageB = "Root/Menu3/BodyPopOver/PopOver/PaneB/Scrollable/__auto_container__/RocketImage";
// The attribution lies only in pane B's content, beside that pane's image.
inline constexpr const char* kAttribution = "Root/Menu3/BodyPopOver/PopOver/PaneB/Scrollable/__auto_container__/Attribution";
// This pop-over's close button, image, title, footer and two arrows are listed further down, from
// kImagePopOverClose onward.
inline constexpr const char* kImagePopOver = "Root/Menu3/ImagePopOver";
// In the session data pop-over the check boxes and the date field sit in Window/Pane, the three
// output buttons in Window/Buttons, and the close cross directly in Window.
inline constexpr const char* kSessionDataPopOver = "Root/Menu3/SessionDataPopOver";
inline constexpr const char* kSessionDataCross = "Root/Menu3/SessionDataPopOver/Window/Cross";
inline constexpr const char* kChkLab = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkLab";
inline constexpr const char* kChkFreestyle = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkFreestyle";
inline constexpr const char* kChkRecordings = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkRecordings";
inline constexpr const char* kChkTopScore = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkTopScore";
inline constexpr const char* kChkSince = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkSince";
inline constexpr const char* kDateSince = "Root/Menu3/SessionDataPopOver/Window/Pane/DateSince";
inline constexpr const char* kDateSinceHint = "Root/Menu3/SessionDataPopOver/Window/Pane/DateSince/Hint";
inline constexpr const char* kChkIncomplete = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkIncomplete";
inline constexpr const char* kChkDeleted = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkDeleted";
inline constexpr const char* kChkGeneral = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkGeneral";
inline constexpr const char* kChkComponents = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkComponents";
inline constexpr const char* kChkTutorial = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkTutorial";
inline constexpr const char* kChkUser = "Root/Menu3/SessionDataPopOver/Window/Pane/ChkUser";
inline constexpr const char* kBtnScreen = "Root/Menu3/SessionDataPopOver/Window/Buttons/BtnScreen";
inline constexpr const char* kBtnDesktop = "Root/Menu3/SessionDataPopOver/Window/Buttons/BtnDesktop";
inline constexpr const char* kBtnUSB = "Root/Menu3/SessionDataPopOver/Window/Buttons/BtnUSB";
// The view-data, learning-curve and image pop-overs put their controls under a window named
// PopOver, while the session-data, admin, user-deletion, disclaimer and change-password windows
// use one named Window.
inline constexpr const char* kViewDataPopOver = "Root/Menu3/ViewDataPopOver";
inline constexpr const char* kViewDataClose = "Root/Menu3/ViewDataPopOver/PopOver/Close";
inline constexpr const char* kViewDataScrollable = "Root/Menu3/ViewDataPopOver/PopOver/Pane/Scrollable";
inline constexpr const char* kLearningCurvePopOver = "Root/Menu3/LearningCurvePopOver";
inline constexpr const char* kLearningCurveClose = "Root/Menu3/LearningCurvePopOver/PopOver/Close";
inline constexpr const char* kLearningCurveSubtitle = "Root/Menu3/LearningCurvePopOver/PopOver/Subtitle";
inline constexpr const char* kLearningCurvePicture = "Root/Menu3/LearningCurvePopOver/PopOver/Picture";
inline constexpr const char* kLearningCurveFooter = "Root/Menu3/LearningCurvePopOver/PopOver/Footer";
inline constexpr const char* kImagePopOverClose = "Root/Menu3/ImagePopOver/PopOver/Close";
inline constexpr const char* kImagePopOverImage = "Root/Menu3/ImagePopOver/PopOver/Image";
inline constexpr const char* kImagePopOverTitle = "Root/Menu3/ImagePopOver/PopOver/Title";
inline constexpr const char* kImagePopOverFooter = "Root/Menu3/ImagePopOver/PopOver/Footer";
inline constexpr const char* kImagePopOverLeft = "Root/Menu3/ImagePopOver/PopOver/LeftArrow";
inline constexpr const char* kImagePopOverRight = "Root/Menu3/ImagePopOver/PopOver/RightArrow";
// The lesson pop-over's pickers; each has the children "PickPrev" and "PickNext".
inline constexpr const char* kSavedPicker = "Root/Menu3/BodyPopOver/PopOver/SavedPicker";
// The XRays, Recordings and Snapshots pickers are children of kSavedPicker, so they are placed
// relative to it.
inline constexpr const char* kXRaysPicker = "Root/Menu3/BodyPopOver/PopOver/SavedPicker/XRays";
inline constexpr const char* kRecordingsPicker = "Root/Menu3/BodyPopOver/PopOver/SavedPicker/Recordings";
inline constexpr const char* kSnapshotsPicker = "Root/Menu3/BodyPopOver/PopOver/SavedPicker/Snapshots";
// A Thumb child exists under XRays and Snapshots; Recordings has a film strip and an info window
// instead, and Snapshots also has an Empty window.
inline constexpr const char* kXRaysThumb = "Root/Menu3/BodyPopOver/PopOver/SavedPicker/XRays/Thumb";
inline constexpr const char* kSnapshotsThumb = "Root/Menu3/BodyPopOver/PopOver/SavedPicker/Snapshots/Thumb";
inline constexpr const char* kSnapshotsEmpty = "Root/Menu3/BodyPopOver/PopOver/SavedPicker/Snapshots/Empty";
inline constexpr const char* kFilmStrip = "Root/Menu3/BodyPopOver/PopOver/SavedPicker/Recordings/FilmStrip";
inline constexpr const char* kRecordingInfo = "Root/Menu3/BodyPopOver/PopOver/SavedPicker/Recordings/RecordingInfo";
// Root/Dialogs holds the fade background, the session results, the question results and the
// new-user dialog.
inline constexpr const char* kDialogs = "Root/Dialogs";
inline constexpr const char* kFadeBackground = "Root/Dialogs/FadeBG";
inline constexpr const char* kSessionResults = "Root/Dialogs/SessionResults";
inline constexpr const char* kChoiceResults = "Root/Dialogs/MMChoiceResults";
// The bar's save and results buttons and its pull tab are listed further down as kPlaybackSave,
// kPlaybackResults and kPlaybackPullTab.
inline constexpr const char* kPlaybackBar = "Root/PlaybackBar";
// The end, start and menu buttons sit in the top bar, as do the tutorial name and the fake tabs
// for reference, scope and orbit.
inline constexpr const char* kEndButton = "Root/TopBar/EndButton";
inline constexpr const char* kStartButton = "Root/TopBar/StartButton";
inline constexpr const char* kOpenMenu = "Root/TopBar/OpenMenu";
// Both result dialogs and the lesson's two notes panes have a child named RocketImage; each path
// stays distinct only through its parents.
inline constexpr const char* kResultsImage = "Root/Dialogs/SessionResults/RocketImage";
inline constexpr const char* kResultsClose = "Root/Dialogs/SessionResults/Close";
// Both check boxes are in the Controls tab's view panel, beside kPoiCombo.
inline constexpr const char* kLabelsCheck = "Root/Main/Tabs/Controls/View/Main/LabelsCheck";
inline constexpr const char* kMapCheck = "Root/Main/Tabs/Controls/View/Main/MapCheck";
inline constexpr const char* kLabelsOverlay = "Root/FloatingLabelsOverlay";
// The map's panels, images and markers in the three arrays below all lie under this window.
inline constexpr const char* kMap = "Root/FullOSD/Map";
// The map's panels, in the order of MapPanelKind: the panel, its picture and the tip's marker on it.
inline constexpr const char* kMapPanels[3] = {"Root/FullOSD/Map/Right", "Root/FullOSD/Map/Right/Center",
                                              "Root/FullOSD/Map/Right/Center/Left"};
// Each image is a child of the panel at the same index, and each marker a child of the image at
// its index; the panels nest too, index 1 inside index 0 and index 2 inside index 1.
inline constexpr const char* kMapImages[3] = {"Root/FullOSD/Map/Right/Image", "Root/FullOSD/Map/Right/Center/Image",
                                              "Root/FullOSD/Map/Right/Center/Left/Image"};
inline constexpr const char* kMapMarkers[3] = {"Root/FullOSD/Map/Right/Image/Marker",
                                               "Root/FullOSD/Map/Right/Center/Image/Marker",
                                               "Root/FullOSD/Map/Right/Center/Left/Image/Marker"};
// The oxygen button and kOxygenText both sit inside kOxygenReadout.
inline constexpr const char* kOxygenButton = "Root/FullOSD/StatBars/OxygenSaturation/OxygenButton";
inline constexpr const char* kEngagedText = "Root/FullOSD/ScopeViewEngagedText";
// The book is a direct child of the root; its drawing, names, view points, title, snapshot and
// names checkbox are all under Main/BG/Paper/LungMap.
inline constexpr const char* kReferenceBook = "Root/Book";
inline constexpr const char* kReferenceTab = "Root/TopBar/FakeTabReference";
// The reference book's page.
inline constexpr const char* kBookLungMap = "Root/Book/Main/BG/Paper/LungMap";
// The names overlay and the view-point layer are children of the drawing, so they move with it,
// and the book's code sizes both to the drawing's pixels.
inline constexpr const char* kBookDrawing = "Root/Book/Main/BG/Paper/LungMap/Image";
inline constexpr const char* kBookNames = "Root/Book/Main/BG/Paper/LungMap/Image/Names";
inline constexpr const char* kBookViewPoints = "Root/Book/Main/BG/Paper/LungMap/Image/ViewPoints";
inline constexpr const char* kBookTitle = "Root/Book/Main/BG/Paper/LungMap/Title";
inline constexpr const char* kBookSnapshot = "Root/Book/Main/BG/Paper/LungMap/Snapshot";
inline constexpr const char* kBookShowNames = "Root/Book/Main/BG/Paper/LungMap/ShowNamesCheckbox";
// The scope-inverted, volume, entry and deep-breath icons share the parent kToolbarIcons.
inline constexpr const char* kScopeInvertedIcon = "Root/Toolbar/Icons/ScopeInverted";
inline constexpr const char* kMainTabs = "Root/Main/Tabs";
inline constexpr const char* kFpsText = "Root/FullOSD/FPSText";
inline constexpr const char* kDebugText = "Root/FullOSD/DebugText";
// The version text sits in the menu's footer with the language selector.
inline constexpr const char* kVersionText = "Root/Menu3/BodyFooter/Version";
inline constexpr const char* kToolbar = "Root/Toolbar";
inline constexpr const char* kTopBar = "Root/TopBar";
inline constexpr const char* kMain = "Root/Main";
// CameraOSD and FullOSD are separate root children; the in-session readouts, the map, the question
// box and the status texts are all under FullOSD.
inline constexpr const char* kCameraOsd = "Root/CameraOSD";
inline constexpr const char* kFullOsd = "Root/FullOSD";
inline constexpr const char* kMainPullTab = "Root/Main/PullTab";
inline constexpr const char* kTutorialName = "Root/TopBar/TutorialName";
inline constexpr const char* kVolumeIcon = "Root/Toolbar/Icons/Volume";
inline constexpr const char* kEntryIcon = "Root/Toolbar/Icons/Entry";
inline constexpr const char* kDeepBreathIcon = "Root/Toolbar/Icons/DeepBreath";
// The four hardware and scope messages are direct root children, outside the menu and the dialogs.
inline constexpr const char* kNotCalibratedMessage = "Root/HardwareNotCalibratedMessage";
inline constexpr const char* kUnpluggedMessage = "Root/HardwareUnpluggedMessage";
inline constexpr const char* kRemoveScopeMessage = "Root/RemoveBronchoscopeMessage";
inline constexpr const char* kPermissionMessage = "Root/HardwarePermissionMessage";
inline constexpr const char* kPoiTitleText = "Root/FullOSD/POITitleText";
inline constexpr const char* kInternalToolText = "Root/FullOSD/InternalToolText";
// The scope and orbit tabs, like kReferenceTab, are fake tabs placed in the top bar rather than in
// kMainTabs.
inline constexpr const char* kScopeTab = "Root/TopBar/FakeTabScope";
inline constexpr const char* kOrbitTab = "Root/TopBar/FakeTabOrbit";
inline constexpr const char* kPoiCombo = "Root/Main/Tabs/Controls/View/Main/POICombo";
inline constexpr const char* kScopeViewOverlay = "Root/ScopeViewOverlayFront";
inline constexpr const char* kLidocaine = "Root/Lidocaine";
// The user selector is in the menu's title bar, while the new-user dialog it leads to lies under
// Root/Dialogs.
inline constexpr const char* kUserSelect = "Root/Menu3/TitleBar/UserSelect";
inline constexpr const char* kNewUser = "Root/Dialogs/NewUser";
inline constexpr const char* kNewUserEditBox = "Root/Dialogs/NewUser/Window/EditBox";
inline constexpr const char* kNewUserOk = "Root/Dialogs/NewUser/Window/Buttons/Ok";
inline constexpr const char* kNewUserCancel = "Root/Dialogs/NewUser/Window/Buttons/Cancel";
// The admin password window and the change-password pop-over each have a warning message and Ok
// and Cancel buttons under Window/Buttons.
inline constexpr const char* kAdminPassword = "Root/Menu3/AdminPassword";
inline constexpr const char* kAdminPasswordEditBox = "Root/Menu3/AdminPassword/Window/EditBox";
inline constexpr const char* kAdminPasswordWarning = "Root/Menu3/AdminPassword/Window/WarningMessage";
inline constexpr const char* kAdminPasswordOk = "Root/Menu3/AdminPassword/Window/Buttons/Ok";
inline constexpr const char* kAdminPasswordCancel = "Root/Menu3/AdminPassword/Window/Buttons/Cancel";
// The admin menu has both a Cross and a Close button, as the disclaimer pop-over does.
inline constexpr const char* kAdminMenu = "Root/Menu3/AdminMenu";
inline constexpr const char* kAdminMenuCross = "Root/Menu3/AdminMenu/Window/Cross";
inline constexpr const char* kAdminMenuClose = "Root/Menu3/AdminMenu/Window/Close";
inline constexpr const char* kAdminDeleteUsers = "Root/Menu3/AdminMenu/Window/BtnDeleteUsers";
inline constexpr const char* kAdminViewExportSessions = "Root/Menu3/AdminMenu/Window/BtnViewExportSessions";
inline constexpr const char* kAdminChangePassword = "Root/Menu3/AdminMenu/Window/BtnChangePassword";
inline constexpr const char* kAdminDisclaimer = "Root/Menu3/AdminMenu/Window/BtnDisclaimer";
inline constexpr const char* kDeleteUsersPopOver = "Root/Menu3/DeleteUsersPopOver";
// The user list is reached at its Scrollable window, which lies inside UserListPane.
inline constexpr const char* kDeleteUsersList = "Root/Menu3/DeleteUsersPopOver/Window/UserListPane/Scrollable";
inline constexpr const char* kDeleteUsersOk = "Root/Menu3/DeleteUsersPopOver/Window/Buttons/Ok";
inline constexpr const char* kDeleteUsersCancel = "Root/Menu3/DeleteUsersPopOver/Window/Buttons/Cancel";
inline constexpr const char* kDeleteUsersCross = "Root/Menu3/DeleteUsersPopOver/Window/Cross";
inline constexpr const char* kDisclaimerPopOver = "Root/Menu3/DisclaimerPopOver";
inline constexpr const char* kDisclaimerClose = "Root/Menu3/DisclaimerPopOver/Window/Close";
inline constexpr const char* kDisclaimerCross = "Root/Menu3/DisclaimerPopOver/Window/Cross";
inline constexpr const char* kChangePasswordPopOver = "Root/Menu3/ChangePasswordPopOver";
inline constexpr const char* kChangePasswordNew = "Root/Menu3/ChangePasswordPopOver/Window/NewPassword";
inline constexpr const char* kChangePasswordRepeat = "Root/Menu3/ChangePasswordPopOver/Window/RepeatPassword";
inline constexpr const char* kChangePasswordWarning = "Root/Menu3/ChangePasswordPopOver/Window/WarningMessage";
inline constexpr const char* kChangePasswordOk = "Root/Menu3/ChangePasswordPopOver/Window/Buttons/Ok";
inline constexpr const char* kChangePasswordCancel = "Root/Menu3/ChangePasswordPopOver/Window/Buttons/Cancel";
inline constexpr const char* kPlaybackSave = "Root/PlaybackBar/ControlArea/Save";
inline constexpr const char* kPlaybackResults = "Root/PlaybackBar/ControlArea/Results";
// The oxygen and pressure readouts are the two children of kStatBars named here.
inline constexpr const char* kStatBars = "Root/FullOSD/StatBars";
inline constexpr const char* kOxygenReadout = "Root/FullOSD/StatBars/OxygenSaturation";
inline constexpr const char* kPressureReadout = "Root/FullOSD/StatBars/ScopePressure";
// The multiple-choice box keeps its title, question, answers, arrow and buttons under ContentArea,
// and its two instruction texts under Instructions.
inline constexpr const char* kQuestionContainer = "Root/FullOSD/MMChoiceContainer";
inline constexpr const char* kQuestionContent = "Root/FullOSD/MMChoiceContainer/MMChoice/ContentArea";
inline constexpr const char* kQuestionTitle = "Root/FullOSD/MMChoiceContainer/MMChoice/ContentArea/Title";
inline constexpr const char* kQuestionText = "Root/FullOSD/MMChoiceContainer/MMChoice/ContentArea/Question";
inline constexpr const char* kQuestionAnswers = "Root/FullOSD/MMChoiceContainer/MMChoice/ContentArea/Answers";
inline constexpr const char* kQuestionButtons = "Root/FullOSD/MMChoiceContainer/MMChoice/ContentArea/Buttons";
inline constexpr const char* kQuestionOk = "Root/FullOSD/MMChoiceContainer/MMChoice/ContentArea/Buttons/OK";
inline constexpr const char* kQuestionArrow = "Root/FullOSD/MMChoiceContainer/MMChoice/ContentArea/Arrow";
inline constexpr const char* kQuestionPauseText = "Root/FullOSD/MMChoiceContainer/MMChoice/Instructions/Pause";
inline constexpr const char* kQuestionNoPauseText = "Root/FullOSD/MMChoiceContainer/MMChoice/Instructions/NoPause";
// The question results dialog has its own RocketImage and an Ok button, while the session results
// dialog closes through kResultsClose.
inline constexpr const char* kChoiceResultsImage = "Root/Dialogs/MMChoiceResults/RocketImage";
inline constexpr const char* kChoiceResultsOkButton = "Root/Dialogs/MMChoiceResults/Ok";
// The in-session display.
inline constexpr const char* kToolbarIcons = "Root/Toolbar/Icons";
// The tooltip is reached through a TooltipOffset window, so its text's path passes through both
// levels.
inline constexpr const char* kToolbarTooltip = "Root/Toolbar/TooltipOffset/Tooltip";
inline constexpr const char* kToolbarTooltipText = "Root/Toolbar/TooltipOffset/Tooltip/Text";
inline constexpr const char* kOxygenText = "Root/FullOSD/StatBars/OxygenSaturation/Text";
// The pressure bar is built from left, centre and right pieces, each a child of the bar.
inline constexpr const char* kPressureBar = "Root/FullOSD/StatBars/ScopePressure/Bar";
inline constexpr const char* kPressureBarLeft = "Root/FullOSD/StatBars/ScopePressure/Bar/BarLeft";
inline constexpr const char* kPressureBarCenter = "Root/FullOSD/StatBars/ScopePressure/Bar/BarCenter";
inline constexpr const char* kPressureBarRight = "Root/FullOSD/StatBars/ScopePressure/Bar/BarRight";
// The blind-test message and its instructions sit in the goals area's Middle, beside the
// scrollable goals pane; the reached and penalty values sit in Bottom.
inline constexpr const char* kBlindTestMessage = "Root/Main/Tabs/Score/GoalsReached/Middle/BlindTestMsg";
inline constexpr const char* kBlindTestInstructions =
    "Root/Main/Tabs/Score/GoalsReached/Middle/BlindTestMsg/Instructions";
inline constexpr const char* kGoalsReachedValue = "Root/Main/Tabs/Score/GoalsReached/Bottom/Reached/Value";
inline constexpr const char* kGoalsPenaltyValue = "Root/Main/Tabs/Score/GoalsReached/Bottom/Penalty/Value";
inline constexpr const char* kPlaybackPullTab = "Root/PlaybackBar/PullTab";
// The four borders are children of the front overlay, named T, B, L and R for top, bottom, left
// and right.
inline constexpr const char* kBorderTop = "Root/ScopeViewOverlayFront/BorderT";
inline constexpr const char* kBorderBottom = "Root/ScopeViewOverlayFront/BorderB";
inline constexpr const char* kBorderLeft = "Root/ScopeViewOverlayFront/BorderL";
inline constexpr const char* kBorderRight = "Root/ScopeViewOverlayFront/BorderR";
// Index i holds Name(i+1): index 0 is Name1 and index 4 is Name5, all on the Info tab's scope
// picture.
inline constexpr const char* kInfoScopeNames[5] = {
    "Root/Main/Tabs/Info/Scope/Main/Picture/Name1", "Root/Main/Tabs/Info/Scope/Main/Picture/Name2",
    "Root/Main/Tabs/Info/Scope/Main/Picture/Name3", "Root/Main/Tabs/Info/Scope/Main/Picture/Name4",
    "Root/Main/Tabs/Info/Scope/Main/Picture/Name5"};
inline constexpr const char* kSessionTimeText = "Root/FullOSD/TimeText";
// The back and front scope overlays are separate root children; the mask and the borders belong to
// the front one.
inline constexpr const char* kScopeOverlayBack = "Root/ScopeViewOverlayBack";
// The Score page's performance values, in the order Dist1, Dist2, Rot1, Rot2, DirChange, MaxSpeed, Collisions.
inline constexpr const char* kPerformanceValues[7] = {
    "Root/Main/Tabs/Score/YourPerf/Middle/Values/Dist1",     "Root/Main/Tabs/Score/YourPerf/Middle/Values/Dist2",
    "Root/Main/Tabs/Score/YourPerf/Middle/Values/Rot1",      "Root/Main/Tabs/Score/YourPerf/Middle/Values/Rot2",
    "Root/Main/Tabs/Score/YourPerf/Middle/Values/DirChange", "Root/Main/Tabs/Score/YourPerf/Middle/Values/MaxSpeed",
    "Root/Main/Tabs/Score/YourPerf/Middle/Values/Collisions"};
} // namespace zemora::paths
