/*
 * Links the page's logic to its windows: the windows hand pointer events to the map only while the
 * book exists.
 */
#include "ui/book/ReferenceBook.h"

#include "ui/localization/Translate.h"

namespace zemora::book {

ReferenceBook::ReferenceBook()
    : mMap(mWindows, [](const std::string& text) { return translate(text); })
{
    mWindows.listen(&mMap);
}

ReferenceBook::~ReferenceBook()
{
    // The map is destroyed before the windows, so events are cut off first to keep late ones from
    // reaching a dying map.
    mWindows.listen(nullptr);
}

} // namespace zemora::book
