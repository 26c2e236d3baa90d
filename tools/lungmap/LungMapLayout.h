// The bronchial tree laid out on the reference book's drawing: the demo airway's centre lines seen from the
// front (the patient's right on the drawing's left), fitted to the frame so that every view point lies on the
// airway it names, and the camera poses of the view points' reference pictures.
#pragma once

#include "AirwayTree.h"

#include <Eigen/Core>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ui/book/ReferenceFrame.h"

namespace zemora::lungmap {

// Where a view point sits on the airway, and where its reference picture is taken from.
struct ViewPointSite {
    const char* branch = "";
    double fraction = 0.5;  // along the branch's centre line
    // Where on the page (in the frame) the drawing's fit aims it.
    double aimX = 0.0;
    double aimY = 0.0;
};
const std::array<ViewPointSite, book::kViewPointCount>& viewPointSites();

struct DrawnBranch {
    std::string name;
    Eigen::Vector2d start, end;  // in the frame's units
    double startWidth = 0.0, endWidth = 0.0;
    bool stub = false;
};

struct CameraPose {
    Eigen::Vector3d eye, target;  // in the airway model's millimetres
};

struct LungMapLayout {
    std::vector<DrawnBranch> branches;  // the trachea and everything below it
    // Each view point's site on the airway, mapped into the frame.
    std::array<Eigen::Vector2d, book::kViewPointCount> sites;
    // Each label's leader: from beside its text to its branch.
    std::vector<std::pair<Eigen::Vector2d, Eigen::Vector2d>> leaders;
    std::array<CameraPose, book::kViewPointCount> cameras;
    double frameUnitsPerMm = 0.0;
    // frame = scale * (x, -y) + shift for a point (x, y, z) of the airway: the drawing's own mapping.
    Eigen::Vector2d scale{1.0, 1.0};
    Eigen::Vector2d shift{0.0, 0.0};
};

// One panel of the in-session map: a part of the drawing, given in the frame, shown at a pixel size, with the
// airway's region where the lesson shows it (millimetres, the model's own axes).
struct MapPanelPart {
    const char* element;  // the lesson's `map` child
    const char* file;     // the picture's file name
    double frameLeft, frameTop, frameWidth;
    int width, height;
    const char* showWhen;  // the `show_when` attributes
};
const std::array<MapPanelPart, 3>& mapPanelParts();
// The lesson's `map` element for these panels, their pictures in `folder` (as the lesson names it).
std::string mapElement(const LungMapLayout& layout, const std::string& folder);

// False with the reason when the tree lacks a branch the book names.
bool layOutLungMap(const airway::AirwayTree& tree, LungMapLayout& layout, std::string& error);

// The airway's frontal projection mapped into the frame.
class FrameMapping {
public:
    // Fitted to take the points `from` as near to `to` as it can.
    FrameMapping(const std::vector<Eigen::Vector2d>& from, const std::vector<Eigen::Vector2d>& to);
    Eigen::Vector2d operator()(const Eigen::Vector2d& projected) const;
    // Frame units per millimetre of the airway, the two axes' mean.
    double meanScale() const { return std::sqrt(std::abs(mScale.x() * mScale.y())); }
    const Eigen::Vector2d& scale() const { return mScale; }
    const Eigen::Vector2d& shift() const { return mShift; }

private:
    Eigen::Vector2d mScale{1.0, 1.0};
    Eigen::Vector2d mShift{0.0, 0.0};
};

} // namespace zemora::lungmap
