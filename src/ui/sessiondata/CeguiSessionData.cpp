/*
 * Drives the administrator's session-data pop-over. The constructor wires each box and button to a
 * member. kindToggled, groupingToggled and dateChanged keep the boxes consistent through rule
 * functions. report reads every box into options and builds rows from the user database and the
 * session catalogue. It then either lays the rows out as cells in a scrollable pane or saves them
 * as a report. The table's buttons play a recording through the menu host or open the
 * learning-curve pop-over. mTable holds the table those buttons index into, and the box and button
 * subscriptions live in mConnections until the destructor drops them.
 */
#include "ui/sessiondata/CeguiSessionData.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "records/SessionDataRows.h"
#include "records/UserDatabase.h"
#include "content/LessonCatalogue.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"
#include "ui/localization/Translate.h"
#include "ui/menus/CeguiMenuDialogs.h"
#include "ui/menus/MenuHost.h"
#include "ui/sessiondata/RecordingPlayback.h"
#include "ui/sessiondata/SessionCatalogueReader.h"
#include "ui/sessiondata/SessionDataOptionRules.h"
#include "ui/sessiondata/SessionDataTexts.h"

#include <CEGUI/CEGUI.h>

#include <ctime>

namespace zemora {
namespace {

constexpr const char* kTableFont = "bodyFontC";

CEGUI::ToggleButton* box(const char* path)
{
    // A missing window and one that is not a toggle button both give null, so selected reads it as
    // unticked and select leaves it alone.
    return dynamic_cast<CEGUI::ToggleButton*>(getWindow(path));
}

bool selected(const char* path)
{
    const CEGUI::ToggleButton* b = box(path);
    return b && b->isSelected();
}

void select(const char* path, bool on)
{
    if (CEGUI::ToggleButton* b = box(path))
        b->setSelected(on);
}

CEGUI::UDim px(float pixels)
{
    // An absolute size in pixels, with no share of the parent's size.
    return CEGUI::UDim(0.0f, pixels);
}

// A cell of the table: the texts are stored values, so neither translated again nor read as GUI markup.
CEGUI::Window* addCell(CEGUI::Window* pane, float x, float y, float width, float height, const std::string& text,
                       const char* vertical)
{
    CEGUI::Window* cell = createWindow("Square/BasicText");
    if (!cell)
        return nullptr;
    cell->setFont(kTableFont);
    cell->setProperty("Colour", "FF000000");
    cell->setProperty("HorzFormatting", "LeftAligned");
    cell->setProperty("VertFormatting", vertical);
    cell->setTextParsingEnabled(false);
    // The very large maximum lets a body cell, which holds every row of its column, take the full
    // height set below.
    cell->setMaxSize(CEGUI::USize(px(1000), px(1000000)));
    cell->setPosition(CEGUI::UVector2(px(x), px(y)));
    cell->setSize(CEGUI::USize(px(width), px(height)));
    // Pass-through lets clicks over a cell reach the play and scores buttons placed on top of it.
    cell->setMousePassThroughEnabled(true);
    setTextExempt(cell, text);
    pane->addChild(cell);
    return cell;
}

// A small button of the table showing a scheme image in `colour`, lit blue under the pointer.
CEGUI::Window* addImageButton(const char* image, const char* colour)
{
    CEGUI::Window* button = createWindow("Square/ImageButton");
    if (!button)
        return nullptr;
    button->setProperty("Image", schemeImageProperty(image));
    button->setProperty("NormalColour", colour);
    // Only the normal colour varies per button; hover and pushed use the same two colours for all
    // of them.
    button->setProperty("HoverColour", "FF03AEF5");
    button->setProperty("PushedColour", "FF0281B6");
    button->setProperty("HorzImageFormatting", "CentreAligned");
    button->setProperty("VertImageFormatting", "CentreAligned");
    return button;
}

void addShade(CEGUI::Window* pane, float x, float y, float width, float height)
{
    CEGUI::Window* shade = createWindow("Velmor/ColouredArea");
    if (!shade)
        return;
    // The flat area's fill is its "Colour".
    shade->setProperty("Colour", "20000000");
    shade->setPosition(CEGUI::UVector2(px(x), px(y)));
    shade->setSize(CEGUI::USize(px(width), px(height)));
    // The shade lies under the cells and buttons and never takes the pointer.
    shade->setMousePassThroughEnabled(true);
    pane->addChild(shade);
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

} // namespace

CeguiSessionData::CeguiSessionData(MenuHost& host, CeguiMenuDialogs& dialogs, ReportFolders folders)
    : mHost(host), mDialogs(dialogs), mFolders(std::move(folders)), mCurve(dialogs)
{
    const CEGUI::String& clicked = CEGUI::PushButton::EventClicked;
    const CEGUI::String& toggled = CEGUI::ToggleButton::EventSelectStateChanged;
    // The administrator menu's button, when the layout has that menu.
    if (getWindow(paths::kAdminViewExportSessions))
        connect(paths::kAdminViewExportSessions, clicked, [this] { openSessionData(); });
    connect(paths::kSessionDataCross, clicked, [this] { closeSessionData(); });
    connect(paths::kViewDataClose, clicked, [this] { closeDataView(); });
    connect(paths::kChkLab, toggled, [this] { kindToggled(); });
    connect(paths::kChkFreestyle, toggled, [this] { kindToggled(); });
    connect(paths::kChkUser, toggled, [this] { groupingToggled(paths::kChkUser, paths::kChkTutorial); });
    connect(paths::kChkTutorial, toggled, [this] { groupingToggled(paths::kChkTutorial, paths::kChkUser); });
    connect(paths::kDateSince, CEGUI::Window::EventTextChanged, [this] { dateChanged(); });
    connect(paths::kBtnScreen, clicked, [this] { report(Output::Screen); });
    connect(paths::kBtnDesktop, clicked, [this] { report(Output::Desktop); });
    connect(paths::kBtnUSB, clicked, [this] { report(Output::UsbDrive); });
    // Run once at construction so the kind boxes' enabled states and the date hint match the
    // layout's initial contents before any event.
    kindToggled();
    dateChanged();
}

CeguiSessionData::~CeguiSessionData()
{
    // Each box subscription is cut so no event can reach a destroyed object. The table buttons'
    // subscriptions are not in mConnections; clearing the pane removes those windows instead.
    for (CEGUI::Event::Connection& c : mConnections)
        c->disconnect();
    // The play buttons call back into this object: they go with it.
    clearContainer(getWindow(paths::kViewDataScrollable));
}

void CeguiSessionData::connect(const char* path, const CEGUI::String& event, std::function<void()> action)
{
    CEGUI::Window* window = getWindow(path);
    if (!window) {
        logFormat("Warning: no session-data window \"%s\"; it does nothing", path);
        return;
    }
    // The action is moved into the handler, which reports every event as handled.
    mConnections.push_back(window->subscribeEvent(event, [action = std::move(action)](const CEGUI::EventArgs&) {
        action();
        return true;
    }));
}

void CeguiSessionData::openSessionData()
{
    // The administrator menu is hidden before the session-data pop-over opens, and
    // closeSessionData reverses the two.
    if (CEGUI::Window* admin = getWindow(paths::kAdminMenu))
        mDialogs.hidePopOver(admin);
    mDialogs.showPopOver(getWindow(paths::kSessionDataPopOver));
    // The date box follows the label in whatever language it is shown.
    CEGUI::Window* since = getWindow(paths::kChkSince);
    CEGUI::Window* date = getWindow(paths::kDateSince);
    if (since && date) {
        const TextSize size = measureText(since, nullptr, since->getText().c_str());
        // The label is its text's width plus 40 pixels, and the date box starts where the label
        // ends; for example, a 120-pixel text gives a 160-pixel label with the box 160 pixels
        // further right.
        const float width = float(size.width + 40);
        since->setWidth(px(width));
        date->setXPosition(since->getXPosition() + px(width));
    }
}

void CeguiSessionData::returnToTable()
{
    // Reopens the pop-over and reruns the screen report, so the table is rebuilt from the database
    // using the boxes as they stand now.
    openSessionData();
    report(Output::Screen);
}

void CeguiSessionData::closeSessionData()
{
    mDialogs.hidePopOver(getWindow(paths::kSessionDataPopOver));
    mDialogs.showPopOver(getWindow(paths::kAdminMenu));
}

void CeguiSessionData::closeDataView()
{
    mDialogs.hidePopOver(getWindow(paths::kViewDataPopOver));
    mDialogs.showPopOver(getWindow(paths::kSessionDataPopOver));
}

void CeguiSessionData::kindToggled()
{
    // kindBoxesFor decides, from both ticks, which of the two boxes stay enabled; no tick is
    // changed here.
    const KindBoxes enabled = kindBoxesFor(selected(paths::kChkLab), selected(paths::kChkFreestyle));
    if (CEGUI::Window* lab = getWindow(paths::kChkLab))
        lab->setEnabled(enabled.labEnabled);
    if (CEGUI::Window* freestyle = getWindow(paths::kChkFreestyle))
        freestyle->setEnabled(enabled.freestyleEnabled);
}

void CeguiSessionData::groupingToggled(const char* toggled, const char* other)
{
    // Selecting the other box fires its own toggle event, which calls back here with the roles
    // swapped. The flag ignores that inner call, so the two boxes cannot bounce each other.
    if (mAdjusting)
        return;
    mAdjusting = true;
    select(other, otherGroupingBox(selected(toggled), selected(other)));
    mAdjusting = false;
}

void CeguiSessionData::dateChanged()
{
    CEGUI::Window* date = getWindow(paths::kDateSince);
    if (!date)
        return;
    // Every text change re-evaluates the hint, the text colour and the Since tick, so typing a
    // date ticks or unticks the box.
    const DateBoxState state = dateBoxState(date->getText().c_str());
    if (CEGUI::Window* hint = getWindow(paths::kDateSinceHint))
        hint->setVisible(state.hintVisible);
    // With no colour from the rule, the box keeps the colour it has.
    if (state.textColour)
        date->setProperty("NormalTextColour", state.textColour);
    select(paths::kChkSince, state.sinceSelected);
}

void CeguiSessionData::showMessage(const std::string& title, const std::string& text)
{
    mDialogs.showDialog("Ok", 0, title, text, 0, 0, 0);
}

void CeguiSessionData::report(Output output)
{
    SessionDataBoxes boxes;
    boxes.lab = selected(paths::kChkLab);
    boxes.freestyle = selected(paths::kChkFreestyle);
    boxes.recordings = selected(paths::kChkRecordings);
    boxes.topScore = selected(paths::kChkTopScore);
    boxes.since = selected(paths::kChkSince);
    boxes.incomplete = selected(paths::kChkIncomplete);
    boxes.deleted = selected(paths::kChkDeleted);
    boxes.components = selected(paths::kChkComponents);
    boxes.user = selected(paths::kChkUser);
    // "ChkGeneral" and "ChkTutorial" are read for completeness: grouping by lesson is the default order.
    if (const CEGUI::Window* date = getWindow(paths::kDateSince))
        boxes.dateText = date->getText().c_str();
    const SessionDataOptions options = optionsFromBoxes(boxes);

    std::vector<SessionDataRow> rows;
    {
        UserDatabase database;
        const SessionCatalogue catalogue = readSessionCatalogue(catalogueRoot(1), catalogueRoot(0));
        buildSessionDataRows(database, catalogue, options, rows);
    }
    // With no rows, only the message is shown; the table on screen and any files are left as they
    // were.
    if (rows.empty()) {
        showMessage(sessiondata::kNotFoundTitle, sessiondata::kNoRowsText);
        return;
    }
    if (output == Output::Screen) {
        showSessionDataTable(rows, options.perUser, options.withComponents);
        return;
    }
    const ReportMessage result =
        saveSessionReport(rows, options.perUser, options.withComponents,
                          output == Output::Desktop ? ReportTarget::Desktop : ReportTarget::UsbDrive, mFolders,
                          std::time(nullptr), [](const std::string& text) { return translate(text); });
    // A saved report's translated text goes through reportSavedText; a failure's text is shown as
    // the saver returned it.
    showMessage(result.title, result.saved ? reportSavedText(translate(result.text)) : result.text);
}

void CeguiSessionData::showSessionDataTable(const std::vector<SessionDataRow>& rows, bool perUser,
                                            bool withComponents)
{
    CEGUI::Window* view = getWindow(paths::kViewDataPopOver);
    auto* scrollable = dynamic_cast<CEGUI::ScrollablePane*>(getWindow(paths::kViewDataScrollable));
    if (!view || !scrollable) {
        logMessage("Error: the session-data table window is missing; the table is not shown");
        return;
    }
    mDialogs.showPopOver(view);
    scrollable->setVerticalScrollPosition(0.0f);
    scrollable->setHorizontalScrollPosition(0.0f);
    // Scrolling is reset to the top left and the old cells and buttons are removed before
    // building, so a new report never stacks on the last one.
    clearContainer(scrollable);
    // Children added to a scrollable pane go into its content pane.
    CEGUI::Window* pane = scrollable;

    // mTable is replaced before any button subscribes, because the buttons' handlers look entries
    // up in it by index.
    mTable = buildSessionDataTable(rows, perUser, withComponents, [](const std::string& t) { return translate(t); });
    const CEGUI::Font* font = CEGUI::FontManager::getSingleton().isDefined(kTableFont)
                                  ? &CEGUI::FontManager::getSingleton().get(kTableFont)
                                  : nullptr;
    // Without the font, lines are 20 pixels high. The header is two lines high, and the body has
    // one line per row.
    const float line = font ? font->getLineSpacing() : 20.0f;
    const float header = 2 * line;
    const float body = float(rows.size()) * line;
    // One shade spans the header, 25 pixels wider than the table. A 40-pixel strip runs down the
    // left of the body, 25 pixels taller than it.
    addShade(pane, 0, 0, float(mTable.width + 25), header);
    addShade(pane, 0, header, 40, body + 25);
    for (const TableColumn& column : mTable.columns) {
        // Each column is two cells: its heading bottom-aligned in the header and all its lines in
        // one top-aligned cell. Line n of every column therefore sits at header plus n lines.
        addCell(pane, float(column.x), 0, float(column.cellWidth), header, column.heading, "BottomAligned");
        addCell(pane, float(column.x), header, float(column.cellWidth), body, joinLines(column.lines), "TopAligned");
    }
    const TableColumn& recording = mTable.columns[std::size_t(mTable.recordingColumn)];
    for (std::size_t i = 0; i < mTable.playButtons.size(); ++i) {
        CEGUI::Window* button = addImageButton("PlayArrowSmall", "FF51B371");
        if (!button)
            continue;
        button->setPosition(
            CEGUI::UVector2(px(float(recording.x)), px(header + float(mTable.playButtons[i].line) * line + 1)));
        button->setSize(CEGUI::USize(px(40), px(line - 2)));
        // The path is kept on the window as well, but a click plays by index i from mTable.
        button->setUserString("RecordingPath", mTable.playButtons[i].recording);
        button->subscribeEvent(CEGUI::PushButton::EventClicked, [this, i](const CEGUI::EventArgs&) {
            play(i);
            return true;
        });
        pane->addChild(button);
    }
    // A small button at the right of each score opens that trainee's scores over their sessions of the lesson.
    const TableColumn& score = mTable.columns[std::size_t(mTable.scoreColumn)];
    for (std::size_t i = 0; i < mTable.curveButtons.size(); ++i) {
        CEGUI::Window* button = addImageButton("ScoresSmall", "FF5A7FA8");
        if (!button)
            continue;
        button->setTooltipText(translate("Scores over sessions"));
        button->setUserString("ScoresLine", std::to_string(mTable.curveButtons[i].line));
        // The scores button is 26 pixels wide and starts 30 pixels in from the score column's
        // right edge.
        button->setPosition(CEGUI::UVector2(px(float(score.x + score.width - 30)),
                                            px(header + float(mTable.curveButtons[i].line) * line + 1)));
        button->setSize(CEGUI::USize(px(26), px(line - 2)));
        button->subscribeEvent(CEGUI::PushButton::EventClicked, [this, i](const CEGUI::EventArgs&) {
            // The handler holds only an index, so it is checked against the table as it is now
            // before the row is used.
            if (i < mTable.curveButtons.size())
                mCurve.show(mTable.curveButtons[i]);
            return true;
        });
        pane->addChild(button);
    }
}

void CeguiSessionData::play(std::size_t index)
{
    // An index past the current table's play buttons does nothing.
    if (index >= mTable.playButtons.size())
        return;
    PlaybackRequest request;
    // The request is built from the button's entry by searching both the users and the archived
    // users folders. When that fails, a message is shown and no lesson loads.
    if (!playbackRequestFor(mTable.playButtons[index], getUsersFolder(), getArchivedUsersFolder(), request)) {
        showMessage(sessiondata::kNotFoundTitle, sessiondata::kNoRecordingText);
        return;
    }
    logFormat("Info: playing back \"%s\" from the session data", request.recordingPath.c_str());
    // The lesson, the goals, the recording path and the session-data flag are all set on the host
    // before the load is requested.
    mHost.setLesson(request.lessonKind, request.coursePath, request.lessonPath);
    mHost.setGoalsDisabled(false);
    mHost.setRecordingPath(request.recordingPath);
    mHost.setFromSessionData(true);
    mHost.requestLessonLoad();
}

} // namespace zemora
