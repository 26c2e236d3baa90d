/*
 * Shows and hides pop-overs and modal windows for the menus, and runs one message dialog at a
 * time. Every modal change goes through safeSetModalState, which reads the current application
 * mode from the callback and applies the change only if modalChangeAllowed accepts it. showDialog
 * first closes any open dialog, remembers the modal window in force, then fills, grows and stores
 * the new dialog and its button handler. A click on one of that dialog's buttons reaches
 * buttonClicked, which closes the dialog through closeDialog and only then calls the handler.
 */
#include "ui/menus/CeguiMenuDialogs.h"

#include "platform/Log.h"
#include "ui/GuiShell.h"
#include "ui/WindowTranslation.h"
#include "ui/menus/MenuFlow.h"
#include "ui/WindowPaths.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {

// Checks isChild first, so a missing child gives nullptr instead of going to the library's lookup
// of an unknown name.
CEGUI::Window* childOrNull(CEGUI::Window* parent, const char* name)
{
    return parent && parent->isChild(name) ? parent->getChild(name) : nullptr;
}

// Grows the window by the given pixels and moves it back by half of each, so it grows evenly
// around its centre. For example, height 40 moves the top up 20 and the bottom down 20. Negative
// values shrink it back the same way, which closeDialog relies on.
void addSize(CEGUI::Window* window, int height, int width)
{
    if (!window || (height == 0 && width == 0))
        return;
    CEGUI::USize size = window->getSize();
    size.d_width.d_offset += float(width);
    size.d_height.d_offset += float(height);
    CEGUI::UVector2 position = window->getPosition();
    position.d_x.d_offset -= float(width) / 2.0f;
    position.d_y.d_offset -= float(height) / 2.0f;
    window->setSize(size);
    window->setPosition(position);
}

const char* const kDialogTypes[] = {"Ok", "OkCancel", "YesNoCancel"};

} // namespace

CeguiMenuDialogs::CeguiMenuDialogs(std::function<int()> appMode) : mAppMode(std::move(appMode))
{
    // Each dialog's buttons are connected once: a connection dropped while its own click is being handled
    // would pull the slot from under the GUI library.
    for (const char* type : kDialogTypes) {
        // A dialog type with no window, or with no "BUTTONS" child, gets no subscriptions, and its
        // buttons never reach buttonClicked.
        CEGUI::Window* buttons = childOrNull(getWindow(std::string(paths::kDialogs) + "/" + type), "BUTTONS");
        for (size_t i = 0; buttons && i < buttons->getChildCount(); ++i)
            mDialogSubscriptions.push_back(buttons->getChildAtIdx(i)->subscribeEvent(
                CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&CeguiMenuDialogs::buttonClicked, this)));
    }
}

CeguiMenuDialogs::~CeguiMenuDialogs()
{
    for (CEGUI::Event::Connection& c : mDialogSubscriptions)
        c->disconnect();
}

void CeguiMenuDialogs::safeSetModalState(int expectedMode, bool modal, CEGUI::Window* window)
{
    if (!window)
        return;
    const int appMode = mAppMode();
    // The application mode is read on every call, so the check always uses the mode current at
    // that moment.
    if (!modalChangeAllowed(expectedMode, appMode)) {
        logFormat("Warning: attempting to safeSetModalState on '%s' when appMode is %d but expecting validAppMode "
                  "%d. Ignoring request.",
                  window->getName().c_str(), appMode, expectedMode);
        return;
    }
    window->setModalState(modal);
}

void CeguiMenuDialogs::showPopOver(CEGUI::Window* window)
{
    if (!window)
        return;
    window->setVisible(true);
    window->moveToFront();
    safeSetModalState(0, true, window);
}

void CeguiMenuDialogs::hidePopOver(CEGUI::Window* window)
{
    if (!window)
        return;
    // The order is the reverse of showPopOver: the modal state is released before the window is
    // sent back and hidden.
    safeSetModalState(0, false, window);
    window->moveToBack();
    window->setVisible(false);
}

void CeguiMenuDialogs::showModal(CEGUI::Window* window, int expectedMode, bool dim, bool activate)
{
    if (!window)
        return;
    // The fade is raised first and the dialogs container after it, so the dialogs end up above the
    // dimmed background.
    if (dim)
        if (CEGUI::Window* fade = getWindow(paths::kFadeBackground)) {
            fade->setVisible(true);
            fade->moveToFront();
        }
    if (CEGUI::Window* dialogs = getWindow(paths::kDialogs)) {
        dialogs->setVisible(true);
        dialogs->moveToFront();
    }
    safeSetModalState(expectedMode, true, window);
    window->setVisible(true);
    if (activate)
        window->activate();
    window->moveToFront();
}

void CeguiMenuDialogs::hideModal(CEGUI::Window* window, int expectedMode)
{
    // The fade is hidden even when no window is given.
    if (CEGUI::Window* fade = getWindow(paths::kFadeBackground)) {
        fade->setVisible(false);
        fade->moveToBack();
    }
    if (!window)
        return;
    safeSetModalState(expectedMode, false, window);
    window->setVisible(false);
}

void CeguiMenuDialogs::showDialog(const std::string& type, int dialogId, const std::string& title,
                                  const std::string& text, int expectedMode, int extraHeight, int extraWidth,
                                  ButtonHandler onButton)
{
    // Replacing an open dialog closes it without calling its handler; the handler is then
    // overwritten below.
    closeDialog();
    CEGUI::Window* dialog = getWindow(std::string(paths::kDialogs) + "/" + type);
    if (!dialog) {
        logFormat("Error: no dialog window of type \"%s\"; \"%s\" is not shown", type.c_str(), title.c_str());
        return;
    }
    // Read before showModal makes the new dialog modal, so the window remembered is the one that
    // was modal before this dialog.
    mPreviousModal = CEGUI::System::getSingleton().getDefaultGUIContext().getModalWindow();
    mOpenDialog = dialog;
    mOnButton = std::move(onButton);
    showModal(dialog, expectedMode, true, true);
    CEGUI::Window* titleWindow = childOrNull(dialog, "TITLE");
    setTextTranslated(titleWindow ? titleWindow : dialog, title);
    setTextTranslated(childOrNull(dialog, "TEXT"), text);
    // The id is stored on the window itself and is what closeDialog later returns.
    dialog->setID(CEGUI::uint(dialogId));
    // The extra size is kept so closeDialog can shrink the dialog back by exactly the same
    // amounts.
    mDialogExtraHeight = extraHeight;
    mDialogExtraWidth = extraWidth;
    addSize(dialog, extraHeight, extraWidth);
}

int CeguiMenuDialogs::closeDialog()
{
    if (!mOpenDialog)
        return -1;
    CEGUI::Window* dialog = mOpenDialog;
    // Cleared before anything else, so a second call while this one runs returns -1.
    mOpenDialog = nullptr;
    // Mode 2 lets the close go through in either application mode.
    hideModal(dialog, 2);
    CEGUI::Window* titleWindow = childOrNull(dialog, "TITLE");
    setTextTranslated(titleWindow ? titleWindow : dialog, "");
    setTextTranslated(childOrNull(dialog, "TEXT"), "");
    addSize(dialog, -mDialogExtraHeight, -mDialogExtraWidth);
    mDialogExtraHeight = mDialogExtraWidth = 0;
    // The earlier modal window gets its state back only if it is still shown; this bypasses the
    // mode check.
    if (mPreviousModal && mPreviousModal->isEffectiveVisible())
        mPreviousModal->setModalState(true);
    mPreviousModal = nullptr;
    return int(dialog->getID());
}

bool CeguiMenuDialogs::buttonClicked(const CEGUI::EventArgs& args)
{
    const auto& windowArgs = static_cast<const CEGUI::WindowEventArgs&>(args);
    // Clicks from a dialog that is not the open one are consumed and do nothing.
    if (!mOpenDialog || !static_cast<const CEGUI::Element*>(windowArgs.window)->isAncestor(mOpenDialog))
        return true;
    const std::string button = windowArgs.window->getName().c_str();
    // Moved out before closing, so a handler that opens another dialog through showDialog stores
    // that dialog's handler without overwriting the one running.
    ButtonHandler handler = std::move(mOnButton);
    const int id = closeDialog();
    if (handler)
        handler(id, button);
    return true;
}

} // namespace zemora
