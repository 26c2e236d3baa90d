/*
 * Implements the HUD's window operations on CEGUI windows found by path through CeguiWindows. Tool
 * icons are created in the toolbar column, stacked by index, with click and hover handlers that
 * call the tool action and show or hide one shared tooltip box. Floating labels are created hidden
 * in the labels overlay and placed later by placeLabel. Each window, connection and image it
 * creates is recorded in a member, so the destroy, disconnect and unload methods and the
 * destructor through them can release it. Areas changed by shiftFromLayout are remembered until
 * restoreLayoutAreas puts them back.
 */
#include "ui/hud/CeguiHudWindows.h"

#include "interaction/CeguiWindows.h"
#include "platform/Log.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/WindowTranslation.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

namespace zemora {

namespace {

CEGUI::String guiString(const std::string& text)
{
    // The bytes are taken as UTF-8, so non-ASCII names and texts reach CEGUI intact.
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str()));
}

// An image the imagesets do not define would throw out of the property; the icon then shows none.
void setImageProperty(CEGUI::Window* window, const char* property, const std::string& image)
{
    if (CEGUI::ImageManager::getSingleton().isDefined(guiString(image)))
        window->setProperty(property, guiString(image));
    else
        logFormat("Warning: no GUI image \"%s\" for the tool icon \"%s\"", image.c_str(), window->getName().c_str());
}

} // namespace

CeguiHudWindows::CeguiHudWindows(std::function<void(const std::string&)> toolAction)
    : mToolAction(std::move(toolAction))
{
}

CeguiHudWindows::~CeguiHudWindows()
{
    // Releases everything this object made; the icons' handlers capture this, so they are
    // disconnected before the object goes.
    unloadMapImages();
    destroyLabelWindows();
    disconnectControls();
    destroyToolIcons();
}

void CeguiHudWindows::createToolIcon(const ToolEntry& entry, int index, const std::string& tooltip)
{
    CEGUI::Window* column = CeguiWindows::find(paths::kToolbarIcons);
    // Without the toolbar column no icon is made, and a second icon of the same name is refused
    // with a warning.
    if (!column)
        return;
    if (column->isChild(guiString(entry.name))) {
        logFormat("Warning: the toolbar already has an icon \"%s\"", entry.name.c_str());
        return;
    }
    CEGUI::Window* icon = CEGUI::WindowManager::getSingleton().createWindow("Velmor/mToolIcon", guiString(entry.name));
    // The icon at index i sits i icon sizes down the column, e.g. 2 × 32 = 64 pixels for a
    // 32-pixel size.
    icon->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, float(index * kToolIconSize))));
    icon->setSize(CEGUI::USize(CEGUI::UDim(0, float(kToolIconSize)), CEGUI::UDim(0, float(kToolIconSize))));
    setImageProperty(icon, "NormalImage", toolIconImage(entry, false));
    setImageProperty(icon, "DisabledImage", toolIconImage(entry, true));
    column->addChild(icon);
    mIcons.push_back(icon);

    // The name is copied into the handler so it stays valid after `entry` goes away.
    const std::string name = entry.name;
    mConnections.push_back(icon->subscribeEvent(CEGUI::PushButton::EventClicked, [this, name](const CEGUI::EventArgs&) {
        if (mToolAction)
            mToolAction(name);
        return true;
    }));
    mConnections.push_back(
        icon->subscribeEvent(CEGUI::Window::EventMouseEntersArea, [this, tooltip, index](const CEGUI::EventArgs&) {
            showTooltip(tooltip, index);
            return true;
        }));
    // The tooltip box is looked up when the mouse leaves, so the handler holds no window pointer.
    mConnections.push_back(icon->subscribeEvent(CEGUI::Window::EventMouseLeavesArea, [](const CEGUI::EventArgs&) {
        if (CEGUI::Window* box = CeguiWindows::find(paths::kToolbarTooltip))
            box->hide();
        return true;
    }));
}

void CeguiHudWindows::showTooltip(const std::string& text, int index)
{
    CEGUI::Window* box = CeguiWindows::find(paths::kToolbarTooltip);
    if (!box)
        return;
    setTextExempt(CeguiWindows::find(paths::kToolbarTooltipText), text);
    // Level with the icon, beside the toolbar.
    box->setYPosition(CEGUI::UDim(0, float(index * kToolIconSize)));
    box->show();
    // Brought to the front so the icons and other siblings do not cover it.
    box->moveToFront();
}

void CeguiHudWindows::destroyToolIcons()
{
    // Connections go first so no handler runs for a window being destroyed; the tooltip is hidden
    // since no icon remains to hide it.
    for (CEGUI::Event::Connection& connection : mConnections)
        connection->disconnect();
    mConnections.clear();
    for (CEGUI::Window* icon : mIcons) {
        if (CEGUI::Window* parent = icon->getParent())
            parent->removeChild(icon);
        CEGUI::WindowManager::getSingleton().destroyWindow(icon);
    }
    mIcons.clear();
    if (CEGUI::Window* box = CeguiWindows::find(paths::kToolbarTooltip))
        box->hide();
}

void CeguiHudWindows::fitTextWidth(const std::string& path, bool keepRightEdge)
{
    CEGUI::Window* label = CeguiWindows::find(path);
    if (!label)
        return;
    const CEGUI::Font* font = label->getFont();
    if (!font)
        return;
    // The width is the visual text's extent rounded up plus 2 pixels, e.g. 57.3 becomes 60.
    const float width = std::ceil(font->getTextExtent(label->getTextVisual())) + 2.0f;
    CEGUI::URect area = label->getArea();
    // The moved edge takes the kept edge's scale, so the label stays anchored to the kept edge
    // when the parent resizes.
    if (keepRightEdge)
        area.d_min.d_x = area.d_max.d_x - CEGUI::UDim(0, width);
    else
        area.d_max.d_x = area.d_min.d_x + CEGUI::UDim(0, width);
    label->setArea(area);
}

PixelRect CeguiHudWindows::screenRect(const std::string& path) const
{
    const CEGUI::Window* window = CeguiWindows::find(path);
    if (!window)
        return {};
    // The unclipped outer rect is in screen pixels; the corners are truncated to int.
    const CEGUI::Rectf r = window->getUnclippedOuterRect().get();
    return {int(r.left()), int(r.top()), int(r.right()), int(r.bottom())};
}

void CeguiHudWindows::setScreenRect(const std::string& path, const PixelRect& rect)
{
    CEGUI::Window* window = CeguiWindows::find(path);
    if (!window)
        return;
    // Screen pixels are made relative to the parent's inner rect, with scale zero: a parent at
    // (100, 50) and a left of 130 give an x offset of 30.
    float originX = 0.0f, originY = 0.0f;
    if (const CEGUI::Window* parent = window->getParent()) {
        const CEGUI::Rectf p = parent->getUnclippedInnerRect().get();
        originX = p.left();
        originY = p.top();
    }
    window->setArea(CEGUI::URect(CEGUI::UDim(0, float(rect.left) - originX), CEGUI::UDim(0, float(rect.top) - originY),
                                 CEGUI::UDim(0, float(rect.right) - originX),
                                 CEGUI::UDim(0, float(rect.bottom) - originY)));
}

void CeguiHudWindows::connectViewTabs(std::function<void(int)> clicked)
{
    const char* const tabs[] = {paths::kScopeTab, paths::kOrbitTab, paths::kReferenceTab};
    // The callback gets 0, 1 and 2 for the scope, orbit and reference tabs; a missing tab is
    // skipped and the others keep their indices.
    for (int i = 0; i < 3; ++i) {
        CEGUI::Window* tab = CeguiWindows::find(tabs[i]);
        if (!tab)
            continue;
        // The program selects the tabs muted, so only the trainee's toggles arrive here.
        mTabConnections.push_back(
            tab->subscribeEvent(CEGUI::ToggleButton::EventSelectStateChanged, [clicked, i](const CEGUI::EventArgs&) {
                if (clicked)
                    clicked(i);
                return true;
            }));
    }
}

void CeguiHudWindows::connectPullTabs(std::function<void(bool panel)> clicked)
{
    // `panel` is true for the main pull tab and false for the playback one.
    for (const bool panel : {true, false}) {
        CEGUI::Window* tab = CeguiWindows::find(panel ? paths::kMainPullTab : paths::kPlaybackPullTab);
        if (!tab)
            continue;
        mTabConnections.push_back(
            tab->subscribeEvent(CEGUI::PushButton::EventClicked, [clicked, panel](const CEGUI::EventArgs&) {
                if (clicked)
                    clicked(panel);
                return true;
            }));
    }
}

void CeguiHudWindows::disconnectControls()
{
    // Covers the connections of both the view tabs and the pull tabs.
    for (CEGUI::Event::Connection& connection : mTabConnections)
        connection->disconnect();
    mTabConnections.clear();
}

void CeguiHudWindows::shiftFromLayout(const std::string& path, int left, int top, int right, int bottom)
{
    CEGUI::Window* window = CeguiWindows::find(path);
    if (!window)
        return;
    // emplace keeps the first area recorded for a path, so shifts start from the layout's area and
    // do not add up: shifting by 10 twice leaves one 10-pixel shift.
    const CEGUI::URect& layout = mLayoutAreas.emplace(path, window->getArea()).first->second;
    CEGUI::URect area = layout;
    // Only the pixel offsets change; the layout's scales stay.
    area.d_min.d_x.d_offset += float(left);
    area.d_min.d_y.d_offset += float(top);
    area.d_max.d_x.d_offset += float(right);
    area.d_max.d_y.d_offset += float(bottom);
    window->setArea(area);
}

void CeguiHudWindows::restoreLayoutAreas()
{
    // Puts back each remembered area and forgets it, so the next shift records the area anew.
    for (const auto& [path, area] : mLayoutAreas)
        if (CEGUI::Window* window = CeguiWindows::find(path))
            window->setArea(area);
    mLayoutAreas.clear();
}

void CeguiHudWindows::createLabelWindow(const std::string& name, const std::string& text, const std::string& font,
                                        const std::string& colour)
{
    CEGUI::Window* overlay = CeguiWindows::find(paths::kLabelsOverlay);
    const CEGUI::String windowName = guiString("FloatingLabel_" + name);
    // Nothing is made without the overlay, or when the name already has a label or a window.
    if (!overlay || mLabels.count(name) || overlay->isChild(windowName))
        return;
    CEGUI::Window* label = CEGUI::WindowManager::getSingleton().createWindow("Velmor/OutlinedText", windowName);
    label->setProperty("HorzFormatting", "CentreAligned");
    label->setMousePassThroughEnabled(true);
    if (!font.empty()) {
        // An unknown font is logged and the label keeps its default font.
        if (CEGUI::FontManager::getSingleton().isDefined(guiString(font)))
            label->setFont(guiString(font));
        else
            logFormat("Warning: no GUI font \"%s\" for the label \"%s\"", font.c_str(), name.c_str());
    }
    label->setProperty("TextColours", guiString(colour));
    setTextExempt(label, text);
    overlay->addChild(label);
    // Sized to its text: the extent and the font height, each rounded up plus 2 pixels.
    if (const CEGUI::Font* shown = label->getFont())
        label->setSize(CEGUI::USize(CEGUI::UDim(0, std::ceil(shown->getTextExtent(label->getTextVisual())) + 2.0f),
                                    CEGUI::UDim(0, std::ceil(shown->getFontHeight()) + 2.0f)));
    // Behind the picture's frame, and the frame's back layer behind the labels.
    label->moveToBack();
    if (CEGUI::Window* back = CeguiWindows::find(paths::kScopeOverlayBack))
        back->moveToBack();
    // Created hidden; placeLabel shows it when it gets a centre.
    label->hide();
    mLabels[name] = label;
}

void CeguiHudWindows::destroyLabelWindows()
{
    for (const auto& [name, label] : mLabels) {
        if (CEGUI::Window* parent = label->getParent())
            parent->removeChild(label);
        CEGUI::WindowManager::getSingleton().destroyWindow(label);
    }
    mLabels.clear();
}

void CeguiHudWindows::placeLabel(const std::string& name, const std::optional<PixelPoint>& centre, float alpha)
{
    const auto it = mLabels.find(name);
    if (it == mLabels.end())
        return;
    CEGUI::Window* label = it->second;
    // No centre hides the label.
    if (!centre) {
        if (label->isVisible())
            label->hide();
        return;
    }
    // The label is centred on the point: centre (400, 300), size 60 × 20 and a parent at the
    // screen's corner give the top left (370, 290), rounded to whole pixels.
    const CEGUI::Sizef size = label->getPixelSize();
    float originX = 0.0f, originY = 0.0f;
    if (const CEGUI::Window* parent = label->getParent()) {
        const CEGUI::Rectf p = parent->getUnclippedInnerRect().get();
        originX = p.left();
        originY = p.top();
    }
    label->setPosition(CEGUI::UVector2(CEGUI::UDim(0, std::round(centre->x - size.d_width / 2.0f - originX)),
                                       CEGUI::UDim(0, std::round(centre->y - size.d_height / 2.0f - originY))));
    // Alpha and visibility are set only when they change.
    if (label->getAlpha() != alpha)
        label->setAlpha(alpha);
    if (!label->isVisible())
        label->show();
}

std::optional<std::array<int, 2>> CeguiHudWindows::loadMapImage(const std::string& imagePath, const std::string& file)
{
    CEGUI::Window* window = CeguiWindows::find(imagePath);
    // From the program's folder, as the lesson names it; a missing file is logged by the loader.
    CEGUI::Image* image = window ? loadImage("", file) : nullptr;
    if (!image)
        return std::nullopt;
    // Kept so unloadMapImages can release it; the window shows it by the image's name.
    mMapImages.push_back(image);
    window->setProperty("Image", image->getName());
    // The image's rendered size in pixels, width first.
    const CEGUI::Sizef size = image->getRenderedSize();
    return std::array<int, 2>{int(size.d_width), int(size.d_height)};
}

void CeguiHudWindows::unloadMapImages()
{
    for (CEGUI::Image*& image : mMapImages)
        unloadImage(image);
    mMapImages.clear();
}

int CeguiHudWindows::screenWidth() const
{
    const CEGUI::Window* root = CeguiWindows::find(paths::kRoot);
    // 0 when there is no root window.
    return root ? int(root->getPixelSize().d_width) : 0;
}

int CeguiHudWindows::screenHeight() const
{
    const CEGUI::Window* root = CeguiWindows::find(paths::kRoot);
    return root ? int(root->getPixelSize().d_height) : 0;
}

} // namespace zemora
