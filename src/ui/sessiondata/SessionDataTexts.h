/*
 * Holds the dialog texts and the reports folder name as inline constexpr C strings, so every file
 * that includes this header shares one definition of each.
 */
#pragma once
// The session-data view's messages, in English; they are translated when shown.
namespace zemora::sessiondata {

inline constexpr const char* kNotFoundTitle = "Not Found";
inline constexpr const char* kNoRowsText = "No session results matched the options you selected.";
inline constexpr const char* kNoDesktopText = "Unable to save report to the desktop.";
inline constexpr const char* kNoDriveText = "No USB drives could be found connected to your computer.";
inline constexpr const char* kTooManyDrivesTitle = "Too Many Drives";
inline constexpr const char* kTooManyDrivesText =
    "There is more than one USB drive connected to the computer. Please connect only one.";
inline constexpr const char* kSavedTitle = "Report Saved!";
// The %s in both saved texts is replaced by the quoted reports folder name through
// reportSavedText.
inline constexpr const char* kSavedDesktopText = "Your session report has been saved to the %s folder on your Desktop.";
inline constexpr const char* kSavedUsbText = "Your session report has been saved to the %s folder on your USB Drive.";
inline constexpr const char* kSaveFailedTitle = "Save Failed";
inline constexpr const char* kSaveFailedText = "There was an error writing to the drive.";
inline constexpr const char* kNoRecordingText = "The session recording could not be found.";
// Also the name of the folder created on the desktop or on the USB drive to hold the reports.
inline constexpr const char* kReportsFolder = "Zemora Reports";

} // namespace zemora::sessiondata
