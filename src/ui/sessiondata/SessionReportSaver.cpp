/*
 * Saves a session report as a CSV file. It picks the desktop or the single removable drive through
 * the injected ReportFolders callbacks, then creates the reports folder there. It then finds an
 * unused file name built from the given time and writes the rows. Every outcome is returned as a
 * ReportMessage of English title and text, and only success sets saved and path.
 */
#include "ui/sessiondata/SessionReportSaver.h"

#include "platform/DataFolders.h"
#include "platform/DesktopFolder.h"
#include "platform/Log.h"
#include "platform/RemovableDrives.h"
#include "records/SessionDataCsv.h"
#include "ui/sessiondata/SessionDataTexts.h"

#include <filesystem>

namespace zemora {
namespace {

ReportMessage message(const char* title, const char* text)
{
    return {title, text, false, ""};
}

// A second report in the same second gets "-2", "-3", ... rather than replacing the first.
std::string freeReportPath(const std::string& folder, std::time_t now)
{
    const std::string name = reportFileName(now);
    // Drops the four characters of ".csv" so that a counter can go before the extension.
    const std::string stem = name.substr(0, name.size() - 4);
    std::error_code ec;
    std::string path = folder + "/" + name;
    // An error from exists counts as no file, which ends the search.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder + "/" + stem + "-" + std::to_string(n) + ".csv";
    return path;
}

} // namespace

std::string reportSavedText(std::string text)
{
    const std::string quoted = std::string("\"") + sessiondata::kReportsFolder + "\"";
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, quoted);
    return text;
}

ReportFolders systemReportFolders()
{
    return {[] { return desktopFolder(); },
            [](std::vector<std::string>& drives) { return listRemovableDrives(drives); }};
}

std::string reportFileName(std::time_t now)
{
    std::tm local {};
    // localtime_r is the POSIX thread-safe form and writes into the local tm.
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "SessionData-%y%m%d-%H%M%S.csv", &local);
    return name;
}

ReportMessage saveSessionReport(const std::vector<SessionDataRow>& rows, bool perUser, bool withComponents,
                                ReportTarget target, const ReportFolders& folders, std::time_t now,
                                const TextTranslator& translate)
{
    using namespace sessiondata;
    std::string base;
    if (target == ReportTarget::Desktop) {
        // A missing callback is treated like having no desktop.
        base = folders.desktop ? folders.desktop() : std::string();
        if (base.empty())
            return message(kNotFoundTitle, kNoDesktopText);
    } else {
        std::vector<std::string> drives;
        if (folders.removableDrives)
            folders.removableDrives(drives);
        if (drives.empty())
            return message(kNotFoundTitle, kNoDriveText);
        // More than one drive is refused rather than choosing one of them.
        if (drives.size() > 1) {
            logFormat("Info: %zu USB drives are connected; the report is not saved", drives.size());
            return message(kTooManyDrivesTitle, kTooManyDrivesText);
        }
        base = drives.front();
    }
    // One trailing slash is dropped and a separator added except at the root. So "/media/usb/" and
    // "/media/usb" both give "/media/usb/Zemora Reports", and "/" gives "/Zemora Reports".
    const std::string folder = (base.size() > 1 && base.back() == '/' ? base.substr(0, base.size() - 1) : base) +
                               (base == "/" ? "" : "/") + kReportsFolder;
    if (!ensureFolder(folder)) {
        logFormat("Error: the report folder \"%s\" cannot be created", folder.c_str());
        return message(kSaveFailedTitle, kSaveFailedText);
    }
    const std::string path = freeReportPath(folder, now);
    if (!writeSessionDataCsv(rows, path, perUser, withComponents, translate))
        return message(kSaveFailedTitle, kSaveFailedText);
    logFormat("Info: session report saved as \"%s\"", path.c_str());
    ReportMessage saved = message(kSavedTitle, target == ReportTarget::Desktop ? kSavedDesktopText : kSavedUsbText);
    saved.saved = true;
    saved.path = path;
    return saved;
}

} // namespace zemora
