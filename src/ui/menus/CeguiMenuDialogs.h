#pragma once
// Modal windows and the three message dialogs ("Ok", "OkCancel", "YesNoCancel" under "Root/Dialogs"): only one
// dialog is open at a time; closing it gives back the modal window that was in force before.
#include <CEGUI/Event.h>

#include <functional>
#include <string>
#include <vector>

namespace CEGUI {
class Window;
}

namespace zemora {

class CeguiMenuDialogs {
public:
    // `appMode` gives the application mode the modal rules check against.
    explicit CeguiMenuDialogs(std::function<int()> appMode);
    ~CeguiMenuDialogs();
    CeguiMenuDialogs(const CeguiMenuDialogs&) = delete;
    CeguiMenuDialogs& operator=(const CeguiMenuDialogs&) = delete;

    // Applies the modal state only in the expected application mode (2: either), else logs and ignores it.
    void safeSetModalState(int expectedMode, bool modal, CEGUI::Window* window);
    void showPopOver(CEGUI::Window* window);
    void hidePopOver(CEGUI::Window* window);
    void showModal(CEGUI::Window* window, int expectedMode, bool dim, bool activate);
    void hideModal(CEGUI::Window* window, int expectedMode);

    // The clicked button's name (after the last "/") and the dialog's id, after the dialog closed.
    using ButtonHandler = std::function<void(int dialogId, const std::string& button)>;
    void showDialog(const std::string& type, int dialogId, const std::string& title, const std::string& text,
                    int expectedMode, int extraHeight, int extraWidth, ButtonHandler onButton = {});
    // Returns the closed dialog's id, -1 when none was open.
    int closeDialog();
    CEGUI::Window* openDialog() const { return mOpenDialog; }

private:
    bool buttonClicked(const CEGUI::EventArgs& args);

    std::function<int()> mAppMode;
    CEGUI::Window* mOpenDialog = nullptr;
    CEGUI::Window* mPreviousModal = nullptr;
    int mDialogExtraHeight = 0;
    int mDialogExtraWidth = 0;
    std::vector<CEGUI::Event::Connection> mDialogSubscriptions;
    ButtonHandler mOnButton;
};

} // namespace zemora
