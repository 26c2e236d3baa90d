#pragma once
// The event codes of the simulator's action protocol: the one list every subsystem uses. They are recorded in
// session files, so their values never change. No dependencies, so the lowest layers can include it.
namespace zemora::event {

constexpr int kUnknownAction = 1001;
constexpr int kNoAction = 1002;
constexpr int kSnapshot = 1003;
constexpr int kDeepBreath = 1004;
constexpr int kOxygenAlarm = 1005;
constexpr int kChoiceResultsOk = 1006;
constexpr int kSuction = 2001;
constexpr int kOxygen = 2002;
constexpr int kLabels = 2004;
constexpr int kRetired2005 = 2005;  // of earlier versions: still let through in playback, never applied
constexpr int kMap = 2006;
constexpr int kInserted = 2007;
constexpr int kAntiFog = 2008;
constexpr int kPanel = 2009;
constexpr int kScopeInverted = 2010;
constexpr int kShowTab = 3001;
constexpr int kButtonDown = 3002;
constexpr int kButtonUp = 3003;
constexpr int kViewTab = 3004;
constexpr int kPoseSample = 4001;
constexpr int kAreaEntered = 4002;
constexpr int kAreaLeft = 4003;
constexpr int kGoalAchieved = 4004;
constexpr int kGoalFailed = 4005;
constexpr int kEntryPoint = 4006;
constexpr int kDeepBreathStart = 4007;
constexpr int kFocus = 5001;
constexpr int kWhiteBalance = 5002;
constexpr int kBrightness = 5003;
constexpr int kWipeLens = 5004;
constexpr int kLever = 5005;
constexpr int kPressure = 5006;
constexpr int kSaturation = 5007;
constexpr int kFog = 5008;
constexpr int kLidocaine = 7001;
constexpr int kBloodCollision = 8001;
constexpr int kFluidContact = 8002;
constexpr int kIdle = 10001;
constexpr int kScopeMotion = 10002;
constexpr int kHandsetLog = 10003;
constexpr int kChoiceAchieved = 10005;
constexpr int kChoiceFailed = 10006;
constexpr int kHandsetSignal = 10007;
constexpr int kQuestionAnswer = 10008;

} // namespace zemora::event
