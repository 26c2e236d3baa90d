/*
 * Shows one trainee's learning curve for one lesson in a pop-over. show reads the sessions afresh
 * and reduces them to a curve. It draws the curve to a temporary PNG, loads that file as the
 * picture's image, and fills the subtitle and footer from the row and the curve. The close
 * button's subscription and the loaded image belong to this object and are released in its
 * destructor.
 */
#include "ui/sessiondata/CeguiLearningCurve.h"

#include "assessment/LearningCurve.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "records/UserDatabase.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"
#include "ui/localization/Translate.h"
#include "ui/menus/CeguiMenuDialogs.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

CeguiLearningCurve::CeguiLearningCurve(CeguiMenuDialogs& dialogs) : mDialogs(dialogs)
{
    // When the layout has no close window, no handler is subscribed.
    if (CEGUI::Window* close = getWindow(paths::kLearningCurveClose))
        mClose = close->subscribeEvent(CEGUI::PushButton::EventClicked, [this](const CEGUI::EventArgs&) {
            // Closing only hides the pop-over; the loaded image stays until the next show or
            // destruction.
            hide();
            return true;
        });
}

CeguiLearningCurve::~CeguiLearningCurve()
{
    mClose->disconnect();
    unloadImage(mPicture);
}

void CeguiLearningCurve::show(const TableCurveButton& row)
{
    CEGUI::Window* popOver = getWindow(paths::kLearningCurvePopOver);
    CEGUI::Window* picture = getWindow(paths::kLearningCurvePicture);
    if (!popOver || !picture)
        return;
    std::vector<SessionRow> rows;
    // The user id and tutorial id are bound as the parameters ?1 and ?2 rather than pasted into
    // the condition.
    UserDatabase().selectSessions("WHERE userID = ?1 AND tutorialID = ?2", rows,
                                  {std::to_string(row.userId), row.tutorialId});
    std::vector<ScoredSession> sessions;
    for (const SessionRow& r : rows)
        sessions.push_back({r.id, r.timeStamp, r.score});
    const LearningCurve curve = learningCurveOf(std::move(sessions));

    // The picture is drawn anew each time; the image of the same name is dropped first so the new file is read.
    picture->setProperty("Image", "");
    unloadImage(mPicture);
    // The same file name is reused on every show, so each drawing overwrites the last.
    const std::string file = getTempFolder() + "learning_curve.png";
    if (drawLearningCurvePicture(curve, file))
        mPicture = loadImage("", file);
    // When nothing is loaded, the picture's image property is set to an empty name.
    picture->setProperty("Image", mPicture ? mPicture->getName() : CEGUI::String());

    setTextExempt(getWindow(paths::kLearningCurveSubtitle), row.userName + " - " + row.lessonName);
    setTextExempt(getWindow(paths::kLearningCurveFooter),
                  translate("Sessions") + ": " + std::to_string(curve.scores.size()) + "    " +
                      translate("Best score") + ": " + (curve.best < 0 ? "-" : std::to_string(curve.best) + "%"));
    logFormat("Info: the scores of user %d in \"%s\" over %zu sessions are shown", row.userId,
              row.tutorialId.c_str(), curve.scores.size());
    // The pop-over is shown only after its picture and texts are set.
    mDialogs.showPopOver(popOver);
}

void CeguiLearningCurve::hide()
{
    if (CEGUI::Window* popOver = getWindow(paths::kLearningCurvePopOver))
        mDialogs.hidePopOver(popOver);
}

} // namespace zemora
