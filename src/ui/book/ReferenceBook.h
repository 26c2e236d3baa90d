#pragma once
// The reference book's page on the real GUI for as long as the scene's display lives: its windows and its logic,
// listening to the pointer from the moment both exist.
#include "ui/book/CeguiBookWindows.h"
#include "ui/book/ReferenceLungMap.h"

namespace zemora::book {

class ReferenceBook {
public:
    ReferenceBook();
    ~ReferenceBook();
    ReferenceBook(const ReferenceBook&) = delete;
    ReferenceBook& operator=(const ReferenceBook&) = delete;

    ReferenceLungMap& map() { return mMap; }

private:
    CeguiBookWindows mWindows;
    ReferenceLungMap mMap;
};

} // namespace zemora::book
