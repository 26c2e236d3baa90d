#pragma once
// The administrator's session-data pop-over and the report table: reads the check boxes into options, keeps the
// boxes' rules, and hands the rows to the table, the desktop or the USB drive. The rules, the rows, the file and
// the folder search are plain classes; this view only reads and writes windows.
#include "records/SessionDataRow.h"
#include "ui/sessiondata/CeguiLearningCurve.h"
#include "ui/sessiondata/SessionDataTable.h"
#include "ui/sessiondata/SessionReportSaver.h"

#include <CEGUI/Event.h>

#include <functional>
#include <string>
#include <vector>

namespace zemora {

class CeguiMenuDialogs;
class MenuHost;

class CeguiSessionData {
public:
    CeguiSessionData(MenuHost& host, CeguiMenuDialogs& dialogs, ReportFolders folders = systemReportFolders());
    ~CeguiSessionData();
    CeguiSessionData(const CeguiSessionData&) = delete;
    CeguiSessionData& operator=(const CeguiSessionData&) = delete;

    void openSessionData();
    // Back from a recording played from the table: the pop-over and the table as the boxes still choose it.
    void returnToTable();
    void closeSessionData();
    void closeDataView();
    void showSessionDataTable(const std::vector<SessionDataRow>& rows, bool perUser, bool withComponents);

    // The table on screen, as last shown.
    const SessionDataTable& table() const { return mTable; }

private:
    enum class Output { Screen, Desktop, UsbDrive };
    void connect(const char* path, const CEGUI::String& event, std::function<void()> action);
    void kindToggled();
    void groupingToggled(const char* toggled, const char* other);
    void dateChanged();
    void report(Output output);
    void play(std::size_t button);
    void showMessage(const std::string& title, const std::string& text);

    MenuHost& mHost;
    CeguiMenuDialogs& mDialogs;
    ReportFolders mFolders;
    CeguiLearningCurve mCurve;
    SessionDataTable mTable;
    bool mAdjusting = false;
    std::vector<CEGUI::Event::Connection> mConnections;
};

} // namespace zemora
