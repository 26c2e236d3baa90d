/*
 * Fills the title bar's user combo box from the database and the shared user list, turns a picked
 * row into the application's user through the host, and runs the new-user dialog. Each row carries
 * its item id and the user id, and onUserSelected hands both to chooseUserItem, which decides
 * whether to keep the current user, open the new-user dialog or switch users. The name box is
 * checked on each text change to enable OK. createUser stores the name, makes it current, rebuilds
 * the list and closes the dialog. Ctrl+C, Ctrl+X and Ctrl+V in the name box are handled here so
 * that pasted text obeys the length limit.
 */
#include "ui/menus/CeguiUserSelector.h"

#include "platform/Log.h"
#include "records/UserDatabase.h"
#include "records/UserNames.h"
#include "ui/GuiShell.h"
#include "ui/VelmorListboxTextItem.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"
#include "ui/localization/Translate.h"
#include "ui/menus/CeguiMenuDialogs.h"
#include "ui/menus/MenuHost.h"
#include "ui/menus/NameEdit.h"
#include "ui/menus/UserSelector.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {

// Rows get this brush only when the image manager defines it; otherwise they keep their default
// selection brush.
const char* const kSelectionBrush = "TaharezLook/MultiListSelectionBrush";

// Looks the window up by path on each call and gives null when the lookup finds no window of the
// cast type.
CEGUI::Combobox* selector()
{
    return dynamic_cast<CEGUI::Combobox*>(getWindow(paths::kUserSelect));
}

CEGUI::Editbox* nameBox()
{
    return dynamic_cast<CEGUI::Editbox*>(getWindow(paths::kNewUserEditBox));
}

std::string utf8(const CEGUI::String& text)
{
    return text.c_str();
}

// Copies the text one code point at a time, so the name rules count characters rather than UTF-8
// bytes.
std::u32string codePoints(const CEGUI::String& text)
{
    std::u32string out;
    for (CEGUI::String::size_type i = 0; i < text.length(); ++i)
        out += char32_t(text[i]);
    return out;
}

// Reverses codePoints, so a name edited as code points goes back into the box unchanged.
CEGUI::String guiString(const std::u32string& text)
{
    CEGUI::String out;
    for (char32_t c : text)
        out += CEGUI::utf32(c);
    return out;
}

// The combo box's own edit line shows the text without translating it again later.
void showInSelector(CEGUI::Combobox* combo, const std::string& text)
{
    // Only the guest's stored name is translated for display; every other user's name is shown
    // exactly as stored.
    setTextExempt(combo, text == kGuestUserName ? translate(text) : text);
}

} // namespace

// OK and Enter in the name box both lead to createUser, which checks again that OK is enabled and
// the box is visible. The key-down handler returns a bool so that it can mark a key as handled.
CeguiUserSelector::CeguiUserSelector(MenuHost& host, CeguiMenuDialogs& dialogs, std::function<void()> userChanged)
    : mHost(host), mDialogs(dialogs), mUserChanged(std::move(userChanged))
{
    const CEGUI::String& clicked = CEGUI::PushButton::EventClicked;
    mConnections.connect(paths::kUserSelect, CEGUI::Combobox::EventListSelectionAccepted, [this] { onUserSelected(); });
    mConnections.connect(paths::kNewUserOk, clicked, [this] { createUser(); });
    mConnections.connect(paths::kNewUserEditBox, CEGUI::Editbox::EventTextAccepted, [this] { createUser(); });
    mConnections.connect(paths::kNewUserCancel, clicked, [this] { cancelNewUser(); });
    mConnections.connect(paths::kNewUserEditBox, CEGUI::Window::EventTextChanged, [this] { validateNewUserName(); });
    mConnections.connectArgs(paths::kNewUserEditBox, CEGUI::Window::EventKeyDown,
                             [this](const CEGUI::EventArgs& args) { return onEditKey(args); });
    // The box's own limit stops typing past kMaxUserNameLength, but pastes are handled in
    // onEditKey.
    if (CEGUI::Editbox* box = nameBox())
        box->setMaxTextLength(kMaxUserNameLength);
}

void CeguiUserSelector::populateUserList()
{
    {
        // The database lives only in this scope, so its connection is closed before the list is
        // built. When it cannot be opened or migrated, the list is built from gUsers as it already
        // stands.
        UserDatabase db;
        if (db.isOpen() && db.migrate())
            db.ensureGuestUser();
        else
            logMessage("Error: the user database cannot be read; the user list shows the users known so far");
    }
    CEGUI::Combobox* combo = selector();
    if (!combo) {
        logFormat("Warning: the layout has no user selector \"%s\"", paths::kUserSelect);
        return;
    }
    combo->resetList();
    const bool brush = CEGUI::ImageManager::getSingleton().isDefined(kSelectionBrush);
    const std::string current = mHost.userName();
    VelmorListboxTextItem* chosen = nullptr;
    // Rows below kFirstUserItem are the selector's own entries; they get true as the item's third
    // argument and keep markup parsing.
    for (const SelectorItem& entry : userSelectorItems(gUsers)) {
        const bool isUser = entry.itemId >= kFirstUserItem;
        auto* item = new VelmorListboxTextItem(entry.text, entry.itemId, !isUser);
        // The user id is stored in the row's user-data pointer by way of intptr_t, and it is read
        // back the same way below and in onUserSelected.
        item->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(entry.userId)));
        item->setDisabled(!entry.selectable);
        // A name is shown as typed: "[" in it starts no GUI markup.
        item->setTextParsingEnabled(!isUser);
        if (brush)
            item->setSelectionBrushImage(kSelectionBrush);
        combo->addItem(item);
        // The row is matched by its text against the host's current name; if two rows carry the
        // same text, the later one is kept.
        if (isUser && entry.text == current)
            chosen = item;
    }
    combo->setShowHorzScrollbar(false);
    combo->clearAllSelections();
    if (!chosen) {
        // A user being created has no row yet.
        showInSelector(combo, " ");
        return;
    }
    combo->setItemSelectState(chosen, true);
    showInSelector(combo, chosen->originalText());
    // Setting the same user again would re-apply the language and re-translate every window for nothing.
    const int id = int(reinterpret_cast<intptr_t>(chosen->getUserData()));
    // Example: the host is already on id 4 named Ana and the chosen row is 4 "Ana", so setUser is
    // skipped. This is also the case right after createUser, which sets the user before the list
    // is rebuilt.
    if (id != mHost.getUserId() || chosen->originalText() != current)
        mHost.setUser(id, chosen->originalText());
}

void CeguiUserSelector::onUserSelected()
{
    CEGUI::Combobox* combo = selector();
    auto* item = combo ? static_cast<VelmorListboxTextItem*>(combo->getSelectedItem()) : nullptr;
    // With no combo box or no selected row, a default UserChoice goes into the switch.
    const UserChoice choice = item ? chooseUserItem(int(item->getID()),
                                                    int(reinterpret_cast<intptr_t>(item->getUserData())),
                                                    item->originalText())
                                   : UserChoice{};
    switch (choice.kind) {
    case UserChoiceKind::KeepCurrent: showInSelector(combo, mHost.userName()); return;
    // While the dialog is open the host holds id -1 and an empty name, so a rebuilt list finds no
    // matching row and shows a blank.
    case UserChoiceKind::NewUser:
        mHost.setUser(-1, "");
        showInSelector(combo, " ");
        showNewUserDialog();
        return;
    case UserChoiceKind::SelectUser:
        mHost.setUser(choice.user.id, choice.user.name);
        showInSelector(combo, choice.user.name);
        logFormat("Info: user \"%s\" selected", choice.user.name.c_str());
        // Only a real switch runs mUserChanged; keeping the current user or opening the dialog
        // does not.
        mUserChanged();
        return;
    }
}

void CeguiUserSelector::showNewUserDialog()
{
    CEGUI::Editbox* box = nameBox();
    // The box is cleared and validated before the dialog is shown, so OK starts out disabled for
    // the empty name. The box is activated after showModal so that typing goes to it.
    if (box)
        box->setText("");
    validateNewUserName();
    mDialogs.showModal(getWindow(paths::kNewUser), 0, true, true);
    if (box)
        box->activate();
}

void CeguiUserSelector::hideNewUserDialog()
{
    // After the dialog is hidden, the menu window becomes modal again.
    mDialogs.hideModal(getWindow(paths::kNewUser), 0);
    if (CEGUI::Editbox* box = nameBox())
        box->setText("");
    mDialogs.safeSetModalState(0, true, getWindow(paths::kMenu));
}

void CeguiUserSelector::validateNewUserName()
{
    CEGUI::Window* ok = getWindow(paths::kNewUserOk);
    const CEGUI::Editbox* box = nameBox();
    // OK is enabled only when the box exists and its raw text passes userNameAvailable; createUser
    // trims the name and checks it again.
    if (ok)
        ok->setEnabled(box && userNameAvailable(utf8(box->getText()), gUsers));
}

void CeguiUserSelector::createUser()
{
    const CEGUI::Window* ok = getWindow(paths::kNewUserOk);
    const CEGUI::Editbox* box = nameBox();
    // Enter in the box also ends up here, so a disabled OK or a hidden dialog stops the creation.
    if (!box || !ok || ok->isDisabled() || !box->isEffectiveVisible())
        return;
    const std::string name = trimUserName(utf8(box->getText()));
    if (!userNameAvailable(name, gUsers))
        return;
    // The insert opens its own database. An id of zero or less means the user was not stored, and
    // nothing else changes.
    const int id = UserDatabase().addUser(name);
    if (id <= 0) {
        logFormat("Error: the user \"%s\" could not be stored; the dialog stays open", name.c_str());
        return;
    }
    logFormat("Info: user \"%s\" created", name.c_str());
    // The user is set before the list is rebuilt, so populateUserList finds and selects the new
    // row without calling setUser again.
    mHost.setUser(id, name);
    populateUserList();
    // userFolder is called for the user's folder and for its snapshots and sessions subfolders;
    // the returned paths are not used.
    for (const char* sub : {"", "snapshots", "sessions"})
        UserDatabase::userFolder(name, sub);
    hideNewUserDialog();
    mUserChanged();
}

void CeguiUserSelector::cancelNewUser()
{
    // Cancelling returns to the guest, and the rebuilt list then selects the guest row.
    hideNewUserDialog();
    mHost.setUser(-1, kGuestUserName);
    populateUserList();
    mUserChanged();
}

bool CeguiUserSelector::onEditKey(const CEGUI::EventArgs& args)
{
    const auto& key = static_cast<const CEGUI::KeyEventArgs&>(args);
    CEGUI::Editbox* box = nameBox();
    CEGUI::Clipboard* clipboard = CEGUI::System::getSingleton().getClipboard();
    // Only Ctrl combinations are handled, and a false return lets every other key reach the box.
    if (!box || !clipboard || (key.sysKeys & CEGUI::Control) == 0)
        return false;
    switch (key.scancode) {
    case CEGUI::Key::C: return box->performCopy(*clipboard);
    case CEGUI::Key::X: return box->performCut(*clipboard);
    case CEGUI::Key::V: {
        // The box's own paste would let a long text past the limit; the name rules cut it to fit.
        const EditedText edited = pasteIntoLine(codePoints(box->getText()), box->getSelectionStartIndex(),
                                                box->getSelectionLength(), codePoints(clipboard->getText()),
                                                kMaxUserNameLength);
        // The box's text is replaced as a whole, and the caret is placed where pasteIntoLine put
        // it after the inserted text.
        box->setText(guiString(edited.text));
        box->setCaretIndex(edited.caret);
        return true;
    }
    default: return false;
    }
}

} // namespace zemora
