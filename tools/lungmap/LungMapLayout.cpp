#include "LungMapLayout.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zemora::lungmap {

namespace {

// How far beside its text (in frame units) a name's airway is aimed for.
constexpr double kNameGap = 150.0;

// Seen from the front: the patient's left (+x) on the drawing's right, the head (+y) up.
Eigen::Vector2d projected(const Eigen::Vector3d& p)
{
    return {p.x(), -p.y()};
}

Eigen::Vector2d framePoint(float x, float y)
{
    return {double(x), double(y)};
}

bool isSegmentName(const std::string& name)
{
    return name.size() > 2 && (name[0] == 'R' || name[0] == 'L') && name[1] == 'B';
}

} // namespace

const std::array<ViewPointSite, book::kViewPointCount>& viewPointSites()
{
    // In the order of the book's view points, each with the place on the page the drawing is fitted to put it.
    static const std::array<ViewPointSite, book::kViewPointCount> sites = {{
        {"Trachea", 0.7, 1760, 1159},
        {"RightMainBronchus", 0.5, 1570, 2008},
        {"RightUpperLobeBronchus", 0.5, 1248, 1930},
        {"BronchusIntermedius", 0.5, 1397, 2345},
        {"MiddleLobeBronchus", 0.5, 1062, 2582},
        {"RightLowerLobeBronchus", 0.5, 1154, 2753},
        {"RB8", 1.0, 1100, 2916},
        {"RB9", 1.0, 1082, 3048},
        {"LeftMainBronchus", 0.5, 2100, 2200},
        {"LeftUpperDivision", 0.5, 2765, 2223},
        {"LingularBronchus", 0.5, 2878, 2411},
        {"LeftLowerLobeBronchus", 0.5, 2794, 2732},
        {"LB8", 1.0, 2885, 2906},
        {"LB9", 1.0, 2950, 3050},
    }};
    return sites;
}

FrameMapping::FrameMapping(const std::vector<Eigen::Vector2d>& from, const std::vector<Eigen::Vector2d>& to)
{
    // A least-squares scale and shift per axis: the drawing stays an upright, unsheared view of the airway.
    const int n = int(from.size());
    for (int axis = 0; axis < 2; ++axis) {
        Eigen::MatrixXd a(n, 2);
        Eigen::VectorXd b(n);
        for (int i = 0; i < n; ++i) {
            a.row(i) << from[std::size_t(i)][axis], 1.0;
            b(i) = to[std::size_t(i)][axis];
        }
        const Eigen::Vector2d solution = a.colPivHouseholderQr().solve(b);
        mScale[axis] = solution(0);
        mShift[axis] = solution(1);
    }
}

Eigen::Vector2d FrameMapping::operator()(const Eigen::Vector2d& p) const
{
    return mScale.cwiseProduct(p) + mShift;
}

// The point of a label's branch its name points at: a segment's tip, a larger bronchus's middle.
Eigen::Vector3d namedPoint(const airway::Branch& branch)
{
    return isSegmentName(branch.mName) ? branch.mEnd : branch.pointAt(0.5);
}

bool layOutLungMap(const airway::AirwayTree& tree, LungMapLayout& layout, std::string& error)
{
    layout = LungMapLayout();
    for (const ViewPointSite& site : viewPointSites())
        if (!tree.find(site.branch)) {
            error = std::string("the airway has no branch ") + site.branch;
            return false;
        }
    for (const book::Label& label : book::labels())
        if (!tree.find(label.branch)) {
            error = std::string("the airway has no branch ") + label.branch;
            return false;
        }

    // The fit aims every view point's site at its place in the book's tables and every named airway a little
    // beside its name, on the side the name's text leaves free.
    std::vector<Eigen::Vector2d> from, to;
    for (std::size_t i = 0; i < book::kViewPointCount; ++i) {
        const ViewPointSite& site = viewPointSites()[i];
        from.push_back(projected(tree.find(site.branch)->pointAt(site.fraction)));
        to.push_back(framePoint(site.aimX, site.aimY));
    }
    std::vector<Eigen::Vector2d> nameSides;
    for (const book::Label& label : book::labels()) {
        Eigen::Vector2d side = framePoint(label.x, label.y);
        if (label.align == book::LabelAlign::Right)
            side.x() += kNameGap;
        else if (label.align == book::LabelAlign::Left)
            side.x() -= kNameGap;
        else
            side.y() += kNameGap;
        nameSides.push_back(side);
        from.push_back(projected(namedPoint(*tree.find(label.branch))));
        to.push_back(side);
    }
    const FrameMapping mapping(from, to);
    layout.frameUnitsPerMm = mapping.meanScale();
    layout.scale = mapping.scale();
    layout.shift = mapping.shift();
    for (std::size_t i = 0; i < book::kViewPointCount; ++i)
        layout.sites[i] = mapping(from[i]);

    // The trachea and the bronchial tree below it; the upper airway stays off the drawing.
    for (const airway::Branch& branch : tree.mBranches) {
        if (branch.mRegion == airway::Region::Upper)
            continue;
        DrawnBranch drawn;
        drawn.name = branch.mName;
        drawn.start = mapping(projected(branch.mStart));
        drawn.end = mapping(projected(branch.mEnd));
        drawn.startWidth = 2.0 * branch.mStartRadius * layout.frameUnitsPerMm;
        drawn.endWidth = 2.0 * branch.mEndRadius * layout.frameUnitsPerMm;
        drawn.stub = branch.mStub;
        layout.branches.push_back(drawn);
    }

    // Each name's leader runs from the edge of its text nearest the airway to the named point.
    for (std::size_t i = 0; i < book::kLabelCount; ++i) {
        const book::Label& label = book::labels()[i];
        Eigen::Vector2d edge = framePoint(label.x, label.y);
        if (label.align == book::LabelAlign::Right)
            edge.x() += 25.0;
        else if (label.align == book::LabelAlign::Centre)
            edge.y() += 90.0;
        layout.leaders.emplace_back(edge, mapping(projected(namedPoint(*tree.find(label.branch)))));
    }

    for (std::size_t i = 0; i < book::kViewPointCount; ++i) {
        const airway::Branch& branch = *tree.find(viewPointSites()[i].branch);
        CameraPose& camera = layout.cameras[i];
        // Down the bronchus from near its start, towards the division at its end. The trachea is seen from its
        // lower part, so the main carina fills the picture.
        const double eyeAt = branch.mName == "Trachea" ? 0.8 : 0.1;
        camera.eye = branch.pointAt(eyeAt);
        camera.target = branch.mEnd;
        // The ninth and tenth segments are one view: both orifices from the end of their lobe's bronchus.
        const std::string tenth = branch.mName == "RB9" ? "RB10" : branch.mName == "LB9" ? "LB10" : "";
        if (const airway::Branch* other = tenth.empty() ? nullptr : tree.find(tenth); other && branch.mParent >= 0) {
            camera.eye = tree.mBranches[std::size_t(branch.mParent)].pointAt(0.75);
            camera.target = (branch.pointAt(0.4) + other->pointAt(0.4)) * 0.5;
        }
    }
    return true;
}

const std::array<MapPanelPart, 3>& mapPanelParts()
{
    // The trachea and the main carina while the tip is in the lower trachea or a main bronchus; each lung's
    // bronchi while the tip is past its main bronchus.
    static const std::array<MapPanelPart, 3> parts = {{
        {"center", "LungMapPanelCentre.png", 1000, 700, 1400, 180, 190,
         R"(axis_3D_Y_lt="-80" axis_3D_Y_gt="-132" axis_3D_X_gt="-14" axis_3D_X_lt="22")"},
        {"left_panel_right_lung", "LungMapPanelRight.png", 250, 1550, 1800, 180, 190,
         R"(axis_3D_X_lt="-6" axis_3D_Y_lt="-122")"},
        {"right_panel_left_lung", "LungMapPanelLeft.png", 1650, 1450, 1900, 180, 190,
         R"(axis_3D_X_gt="22" axis_3D_Y_lt="-128")"},
    }};
    return parts;
}

std::string mapElement(const LungMapLayout& layout, const std::string& folder)
{
    // A panel pixel of a point: (frame - panel corner) * pixels per frame unit, the frame from the airway's x
    // and -y; so x drives the marker's x and y its y, with the y scale turned over.
    std::string xml = "<map>\n";
    char line[512];
    for (const MapPanelPart& part : mapPanelParts()) {
        const double perUnit = part.width / part.frameWidth;
        std::snprintf(line, sizeof line,
                      "    <%s file=\"%s/%s\">Airway/Airway\n"
                      "      <axis_2D_X scale=\"%.4f\" offset_pixels=\"%d\">X</axis_2D_X>\n"
                      "      <axis_2D_Y scale=\"%.4f\" offset_pixels=\"%d\">Y</axis_2D_Y>\n"
                      "      <show_when %s/>\n"
                      "    </%s>\n",
                      part.element, folder.c_str(), part.file, layout.scale.x() * perUnit,
                      int(std::lround((layout.shift.x() - part.frameLeft) * perUnit)), -layout.scale.y() * perUnit,
                      int(std::lround((layout.shift.y() - part.frameTop) * perUnit)), part.showWhen, part.element);
        xml += line;
    }
    return xml + "  </map>\n";
}

} // namespace zemora::lungmap
