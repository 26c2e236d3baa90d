/*
 * Renders the review document into the choice-results dialog's image and shows that dialog on top
 * of a dimmed background. The constructor connects the dialog's OK button to the callback it is
 * given.
 */
#include "ui/question/CeguiQuestionReview.h"

#include "platform/Log.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/document/DocumentTextures.h"
#include "ui/question/QuestionReviewDocument.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace zemora {

// The callback is moved into the click handler. If the button is missing, nothing is connected and
// no warning is logged.
CeguiQuestionReview::CeguiQuestionReview(DocumentText& text, std::function<void()> onOk) : mText(text)
{
    if (CEGUI::Window* ok = getWindow(paths::kChoiceResultsOkButton))
        mOkConnection = ok->subscribeEvent(CEGUI::PushButton::EventClicked,
                                           [onOk = std::move(onOk)](const CEGUI::EventArgs&) {
                                               onOk();
                                               return true;
                                           });
}

// Disconnects so that the stored callback cannot be called after destruction.
CeguiQuestionReview::~CeguiQuestionReview()
{
    if (mOkConnection.isValid())
        mOkConnection->disconnect();
}

void CeguiQuestionReview::show(const GoalDefinition& goal, float fraction, const std::vector<ChosenAnswer>& chosen)
{
    CEGUI::Window* dialog = getWindow(paths::kChoiceResults);
    CEGUI::Window* image = getWindow(paths::kChoiceResultsImage);
    if (!dialog || !image) {
        logMessage("Warning: the layout has no question review dialog; the review is not shown");
        return;
    }
    // The dialog width shapes the document, while the image size, at least 1×1 px, is the render
    // target.
    const int dialogWidth = int(dialog->getPixelSize().d_width);
    const int width = std::max(1, int(image->getPixelSize().d_width));
    const int height = std::max(1, int(image->getPixelSize().d_height));
    // The renderer runs only for this one render; it is started with the document text and stopped
    // right after.
    startDocumentRenderer(mText);
    showDocument(image, questionReviewDocument(goal, fraction, chosen, dialogWidth), "RocketImageMMChoiceResults",
                 width, height, "../../media/", false);
    stopDocumentRenderer();
    // Dimmed but not modal: the frame hides it again when its Ok event is handled, from the button or the handset.
    if (CEGUI::Window* fade = getWindow(paths::kFadeBackground)) {
        fade->setVisible(true);
        fade->moveToFront();
    }
    if (CEGUI::Window* dialogs = getWindow(paths::kDialogs)) {
        dialogs->setVisible(true);
        dialogs->moveToFront();
    }
    dialog->setVisible(true);
    dialog->moveToFront();
}

} // namespace zemora
