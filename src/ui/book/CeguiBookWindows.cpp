/*
 * Implements BookWindows on CEGUI. The constructor hooks the page's click and the show-names
 * checkbox, and registers one snapshot image per view point. loadDrawings centres the drawing, and
 * createMarker and createLabel add windows that the object tracks. GUI events reach a
 * ReferenceLungMap only after listen() has supplied one. Each subscription is kept in
 * mConnections, so destroyAll, which the destructor also runs, can disconnect them before it
 * destroys the tracked windows, empties the layout's images and unloads the two drawings.
 */
#include "ui/book/CeguiBookWindows.h"

#include "interaction/CeguiWindows.h"
#include "platform/Log.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"
#include "ui/book/ReferenceLungMap.h"

#include <CEGUI/CEGUI.h>

#include <string>

namespace zemora::book {

namespace {

CEGUI::String guiString(const std::string& text)
{
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str()));
}

constexpr const char* kMarkerImage = "RefLungMapMarker";
constexpr const char* kDrawingFile = "ReferenceLungMap601.png";
constexpr const char* kNamesFile = "ReferenceLungMapNames601.png";
// Plain names stand on the page's paper in dark ink.
constexpr const char* kPlainTextColour = "FF1E2A33";

// Maps a Placement onto CEGUI's unified coordinates: each axis becomes a UDim of scale and pixel
// offset, matching resolvedX and resolvedY.
CEGUI::UVector2 position(const Placement& p)
{
    return CEGUI::UVector2(CEGUI::UDim(p.scaleX, p.offsetX), CEGUI::UDim(p.scaleY, p.offsetY));
}

} // namespace

CeguiBookWindows::CeguiBookWindows()
{
    // The handlers test mMap on every event, because events can arrive before listen() is called
    // or after destroyAll has cleared it.
    if (CEGUI::Window* page = CeguiWindows::find(paths::kBookLungMap))
        mConnections.push_back(page->subscribeEvent(CEGUI::Window::EventMouseClick, [this](const CEGUI::EventArgs&) {
            if (mMap)
                mMap->pageClicked();
            return true;
        }));
    // Every page starts with the names shown, whatever the page of an earlier scene was left with.
    if (CEGUI::Window* overlay = CeguiWindows::find(paths::kBookNames))
        overlay->setVisible(true);
    // The box is selected before the subscription is made, so this first selection calls no
    // handler; the map hears only later toggles.
    if (auto* names = dynamic_cast<CEGUI::ToggleButton*>(CeguiWindows::find(paths::kBookShowNames))) {
        names->setSelected(true);
        mConnections.push_back(
            names->subscribeEvent(CEGUI::ToggleButton::EventSelectStateChanged, [this, names](const CEGUI::EventArgs&) {
                if (mMap)
                    mMap->setNamesVisible(names->isSelected());
                return true;
            }));
    }
    loadSnapshots();
}

CeguiBookWindows::~CeguiBookWindows()
{
    // Runs the same teardown as destroyAll, so the object leaves no handlers or created windows
    // behind.
    destroyAll();
}

void CeguiBookWindows::listen(ReferenceLungMap* map)
{
    mMap = map;
}

void CeguiBookWindows::loadSnapshots()
{
    // One picture per view point, each its own image "ReferenceLungMapSnapshots/<number>"; a missing picture
    // leaves that view point without one.
    for (const ViewPoint& point : viewPoints()) {
        const std::string name = snapshotImageName(point.number);
        // An image already defined under this name is kept, so a later construction does not
        // create it a second time.
        if (CEGUI::ImageManager::getSingleton().isDefined(guiString(name)))
            continue;
        // For view point number 7 the file is kSnapshotImageset followed by "/7.png".
        const std::string file = std::string(kSnapshotImageset) + "/" + std::to_string(point.number) + ".png";
        CEGUI::Image* loaded = loadImage("gui", file);
        if (!loaded)
            continue;
        // Named as the book asks for it; the texture keeps the name loadImage gave it.
        auto& image = static_cast<CEGUI::BasicImage&>(CEGUI::ImageManager::getSingleton().create("BasicImage",
                                                                                                 guiString(name)));
        CEGUI::Renderer* renderer = CEGUI::System::getSingleton().getRenderer();
        if (!renderer->isTextureDefined(loaded->getName()))
            continue;
        image.setTexture(&renderer->getTexture(loaded->getName()));
        // The area spans the whole loaded picture from its top-left corner, so the new image shows
        // the same pixels; with auto-scaling disabled it draws at that pixel size.
        image.setArea(CEGUI::Rectf(CEGUI::Vector2f(0, 0), loaded->getRenderedSize()));
        image.setAutoScaled(CEGUI::ASM_Disabled);
    }
}

std::optional<PixelSize> CeguiBookWindows::loadDrawings()
{
    mMapImage = loadImage("gui", kDrawingFile);
    mNamesImage = loadImage("gui", kNamesFile);
    CEGUI::Window* drawing = CeguiWindows::find(paths::kBookDrawing);
    CEGUI::Window* names = CeguiWindows::find(paths::kBookNames);
    CEGUI::Window* layer = CeguiWindows::find(paths::kBookViewPoints);
    // If any image or window is missing, the method returns before any window is resized or given
    // an image; images already loaded stay in the members for destroyAll to unload.
    if (!mMapImage || !mNamesImage || !drawing || !names || !layer) {
        logMessage("Warning: the reference book shows no drawing: its images or windows are missing");
        return std::nullopt;
    }
    const PixelSize size{int(mMapImage->getRenderedSize().d_width), int(mMapImage->getRenderedSize().d_height)};
    // Halving uses integer division so the width stays exact: a 501 x 301 drawing spans -250 to
    // 251 and -150 to 151 around the container's centre.
    const float w = float(size.width), h = float(size.height);
    // Centred in the page's container.
    drawing->setArea(CEGUI::URect(CEGUI::UDim(0.5f, -float(size.width / 2)), CEGUI::UDim(0.5f, -float(size.height / 2)),
                                  CEGUI::UDim(0.5f, w - float(size.width / 2)), CEGUI::UDim(0.5f, h - float(size.height / 2))));
    // Both layers get the drawing's pixel size at its top-left corner, so placements in the
    // view-point layer line up with the drawing's pixels.
    for (CEGUI::Window* layerWindow : {names, layer})
        layerWindow->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, w), CEGUI::UDim(0, h)));
    drawing->setProperty("Image", mMapImage->getName());
    names->setProperty("Image", mNamesImage->getName());
    return size;
}

int CeguiBookWindows::markerImageWidth() const
{
    const CEGUI::Image* marker = schemeImage(kMarkerImage);
    return marker ? int(marker->getRenderedSize().d_width) : 0;
}

void CeguiBookWindows::createMarker(const std::string& name, const Placement& topLeft, int size)
{
    CEGUI::Window* layer = CeguiWindows::find(paths::kBookViewPoints);
    // A name already used in the layer makes the call do nothing, so a repeated name adds no
    // second window and no second set of handlers.
    if (!layer || layer->isChild(guiString(name)))
        return;
    CEGUI::Window* marker = CEGUI::WindowManager::getSingleton().createWindow("Velmor/StaticImage", guiString(name));
    if (schemeImage(kMarkerImage))
        marker->setProperty("Image", guiString(schemeImageProperty(kMarkerImage)));
    marker->setProperty("FrameEnabled", "False");
    marker->setProperty("BackgroundEnabled", "False");
    // Clicked markers stay where they are among their siblings, and do not raise the drawing they lie on.
    marker->setRiseOnClickEnabled(false);
    marker->setPosition(position(topLeft));
    marker->setSize(CEGUI::USize(CEGUI::UDim(0, float(size)), CEGUI::UDim(0, float(size))));
    // The index is the marker's position in mMarkers and is also set as its window ID; the
    // handlers capture it by value. Since destroyAll clears mMarkers, numbering starts again at 0.
    const std::size_t index = mMarkers.size();
    marker->setID(CEGUI::uint(index));
    layer->addChild(marker);
    mMarkers.push_back(marker);
    mConnections.push_back(marker->subscribeEvent(CEGUI::Window::EventMouseEntersArea, [this, index](const CEGUI::EventArgs&) {
        if (mMap)
            mMap->pointerEntered(index);
        return true;
    }));
    mConnections.push_back(marker->subscribeEvent(CEGUI::Window::EventMouseLeavesArea, [this, index](const CEGUI::EventArgs&) {
        if (mMap)
            mMap->pointerLeft(index);
        return true;
    }));
    // Handled here, so the page's own click (which clears the choice) does not follow.
    mConnections.push_back(marker->subscribeEvent(CEGUI::Window::EventMouseClick, [this, index](const CEGUI::EventArgs&) {
        if (mMap)
            mMap->clicked(index);
        return true;
    }));
}

void CeguiBookWindows::createLabel(const std::string& name, const std::string& text, LabelStyle style,
                                   LabelAlign align, const Placement& topLeft)
{
    CEGUI::Window* page = CeguiWindows::find(paths::kBookLungMap);
    // As with markers, a name already present in the page's container makes the call do nothing.
    if (!page || page->isChild(guiString(name)))
        return;
    // Bold labels use the outlined-text window as it comes; only plain labels have their frame and
    // background switched off and take the dark ink.
    const bool bold = style == LabelStyle::Bold;
    CEGUI::Window* label =
        CEGUI::WindowManager::getSingleton().createWindow(bold ? "Velmor/OutlinedText" : "Velmor/StaticText", guiString(name));
    label->setFont(bold ? "bodyFontC_bold" : "bodyFontA");
    if (!bold) {
        label->setProperty("FrameEnabled", "False");
        label->setProperty("BackgroundEnabled", "False");
        label->setProperty("TextColours", kPlainTextColour);
    }
    label->setProperty("HorzFormatting", align == LabelAlign::Left    ? "WordWrapLeftAligned"
                                         : align == LabelAlign::Right ? "WordWrapRightAligned"
                                                                      : "WordWrapCentreAligned");
    label->setProperty("VertFormatting", "CentreAligned");
    // Labels may extend past the page and let the mouse through, so hover and clicks over a label
    // reach the marker or page beneath it.
    label->setClippedByParent(false);
    label->setMousePassThroughEnabled(true);
    label->setPosition(position(topLeft));
    label->setSize(CEGUI::USize(CEGUI::UDim(0, 1000), CEGUI::UDim(0, 100)));
    // The book's own text: translated once here, not again with the rest of the tree.
    label->setText(guiString(text));
    label->setUserString("Exempt", "true");
    page->addChild(label);
    mLabels.push_back(label);
}

void CeguiBookWindows::setTitle(const std::string& text)
{
    if (CEGUI::Window* title = CeguiWindows::find(paths::kBookTitle)) {
        // Marked exempt, so a later translateAll leaves the title exactly as given.
        title->setUserString("Exempt", "true");
        title->setText(guiString(text));
    }
}

void CeguiBookWindows::setSnapshot(const std::string& image)
{
    CEGUI::Window* snapshot = CeguiWindows::find(paths::kBookSnapshot);
    if (!snapshot)
        return;
    // An empty name goes straight through and clears the picture; a name that is not a defined
    // image is logged and also clears it.
    if (!image.empty() && !CEGUI::ImageManager::getSingleton().isDefined(guiString(image))) {
        logFormat("Warning: the reference book has no picture \"%s\"", image.c_str());
        snapshot->setProperty("Image", "");
        return;
    }
    snapshot->setProperty("Image", guiString(image));
}

void CeguiBookWindows::setMarkerAlpha(const std::string& name, float alpha)
{
    // Markers are matched by window name; a name no marker has changes nothing.
    for (CEGUI::Window* marker : mMarkers)
        if (marker->getName() == guiString(name))
            marker->setAlpha(alpha);
}

void CeguiBookWindows::setNamesVisible(bool visible)
{
    if (CEGUI::Window* names = CeguiWindows::find(paths::kBookNames))
        names->setVisible(visible);
    for (CEGUI::Window* label : mLabels)
        label->setVisible(visible);
}

void CeguiBookWindows::destroyAll()
{
    // Handlers are disconnected and the listener dropped before any window is destroyed, so no
    // handler can call into the map once teardown starts.
    for (CEGUI::Event::Connection& connection : mConnections)
        connection->disconnect();
    mConnections.clear();
    mMap = nullptr;
    for (std::vector<CEGUI::Window*>* windows : {&mMarkers, &mLabels})
        for (CEGUI::Window*& window : *windows)
            destroyWindow(window);
    mMarkers.clear();
    mLabels.clear();
    // The layout's own windows remain; only their Image property is emptied, so the drawings
    // unloaded next are no longer referenced by them.
    for (const char* path : {paths::kBookDrawing, paths::kBookNames, paths::kBookSnapshot})
        if (CEGUI::Window* window = CeguiWindows::find(path))
            window->setProperty("Image", "");
    unloadImage(mMapImage);
    unloadImage(mNamesImage);
}

} // namespace zemora::book
