#pragma once
// The pop-over over the session-data table that shows one trainee's scores over all their finished sessions of
// one lesson, read afresh from the user database and drawn as a picture.
#include "ui/sessiondata/SessionDataTable.h"

#include <CEGUI/Event.h>

#include <string>
#include <vector>

namespace CEGUI {
class Image;
}

namespace zemora {

class CeguiMenuDialogs;

class CeguiLearningCurve {
public:
    explicit CeguiLearningCurve(CeguiMenuDialogs& dialogs);
    ~CeguiLearningCurve();
    CeguiLearningCurve(const CeguiLearningCurve&) = delete;
    CeguiLearningCurve& operator=(const CeguiLearningCurve&) = delete;

    void show(const TableCurveButton& row);
    void hide();

private:
    CeguiMenuDialogs& mDialogs;
    CEGUI::Image* mPicture = nullptr;
    CEGUI::Event::Connection mClose;
};

} // namespace zemora
