#pragma once
// Saving a staff report: finds the target folder (the desktop, or the one USB drive), makes "Zemora Reports" in
// it, writes "SessionData-YYMMDD-HHMMSS.csv" there and says how it went as the message the "Ok" dialog shows.
#include "records/SessionDataFormat.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace zemora {

// The dialog's title and text in English; a saved report's text holds "%s" for the folder name (reportSavedText).
struct ReportMessage {
    std::string title;
    std::string text;
    bool saved = false;
    std::string path; // the written file when saved
};

enum class ReportTarget { Desktop, UsbDrive };

// Where reports can go; the default finds the real desktop and drives, tests give fixture trees.
struct ReportFolders {
    std::function<std::string()> desktop;                           // "" when there is none
    std::function<bool(std::vector<std::string>&)> removableDrives; // their mount points
};
ReportFolders systemReportFolders();

// "SessionData-" + local time as YYMMDD-HHMMSS + ".csv".
std::string reportFileName(std::time_t now);

// The saved message's text, already translated, with "%s" replaced by the folder name in double quotes.
std::string reportSavedText(std::string translatedText);

ReportMessage saveSessionReport(const std::vector<SessionDataRow>& rows, bool perUser, bool withComponents,
                                ReportTarget target, const ReportFolders& folders, std::time_t now,
                                const TextTranslator& translate = {});

} // namespace zemora
