/*
 * Fixed tab tables; viewTabOfView inverts viewOfViewTab by search, so views 2, 3 and any unmapped
 * value give -1.
 */
#include "ui/hud/ViewTabs.h"

namespace zemora {

int viewTabEventValue(int tab)
{
    switch (tab) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 5;
    default: return -1;
    }
}

int viewOfViewTab(int tab)
{
    switch (tab) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 4;
    default: return -1;
    }
}

int viewTabOfView(int view)
{
    for (int tab = 0; tab < kViewTabCount; ++tab)
        if (viewOfViewTab(tab) == view)
            return tab;
    return -1;
}

} // namespace zemora
