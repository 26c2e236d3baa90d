#pragma once
// The enlarged snapshot or X-ray above the lesson pop-over, with arrows to the neighbouring pictures.
namespace zemora {

class CeguiMenuDialogs;
class SavedPickers;

class CeguiImagePopOver {
public:
    CeguiImagePopOver(CeguiMenuDialogs& dialogs, const SavedPickers& pickers) : mDialogs(dialogs), mPickers(pickers) {}

    // Shows (or redraws) the picture the pickers' image mode selects.
    void show();
    void hide();

private:
    CeguiMenuDialogs& mDialogs;
    const SavedPickers& mPickers;
};

} // namespace zemora
