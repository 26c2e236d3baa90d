#include "interaction/control/MenuActions.h"

#include "platform/Log.h"

namespace zemora {

void LoggedMenuActions::back()
{
    logMessage("Info: menu back requested; no menus are attached.");
}

void LoggedMenuActions::confirmPopOver()
{
    logMessage("Info: menu pop-over confirm requested; no menus are attached.");
}

} // namespace zemora
