#pragma once
// BookWindows on the real window tree: the page's windows under "Root/Book/Main/BG/Paper/LungMap", the drawings
// and reference pictures from the GUI media, and the pointer's events on markers, page and check box handed to
// the page's logic.
#include "ui/book/BookWindows.h"

#include <CEGUI/Event.h>

#include <vector>

namespace CEGUI {
class Image;
class Window;
} // namespace CEGUI

namespace zemora::book {

class ReferenceLungMap;

class CeguiBookWindows : public BookWindows {
public:
    CeguiBookWindows();
    ~CeguiBookWindows() override;
    CeguiBookWindows(const CeguiBookWindows&) = delete;
    CeguiBookWindows& operator=(const CeguiBookWindows&) = delete;

    // The page's events go to `map` from now on (null: nowhere).
    void listen(ReferenceLungMap* map);

    std::optional<PixelSize> loadDrawings() override;
    int markerImageWidth() const override;
    void createMarker(const std::string& name, const Placement& topLeft, int size) override;
    void createLabel(const std::string& name, const std::string& text, LabelStyle style, LabelAlign align,
                     const Placement& topLeft) override;
    void setTitle(const std::string& text) override;
    void setSnapshot(const std::string& image) override;
    void setMarkerAlpha(const std::string& name, float alpha) override;
    void setNamesVisible(bool visible) override;
    void destroyAll() override;

private:
    void loadSnapshots();

    ReferenceLungMap* mMap = nullptr;
    CEGUI::Image* mMapImage = nullptr;
    CEGUI::Image* mNamesImage = nullptr;
    std::vector<CEGUI::Window*> mMarkers;
    std::vector<CEGUI::Window*> mLabels;
    std::vector<CEGUI::Event::Connection> mConnections;
};

} // namespace zemora::book
