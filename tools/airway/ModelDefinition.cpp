/*
 * Writes the airway's XML model definition as one string. It covers the mesh and its three
 * sub-mesh materials from a fixed table, material properties with optional vessel-map and
 * per-material squishiness textures, area spheres, squish zones, the centre-line segments and the
 * entry points. Numbers are printed with three decimals, and attribute text is escaped. Each entry
 * point gets a tip 5 mm inside its opening, a yaw and pitch, and the centre-line depth to the
 * trachea. That depth is read from mStartDepth along the branch path, with a detour for entries
 * whose passage joins the tracheal path from the side.
 */
#include "ModelDefinition.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace zemora::airway {

namespace {

std::string number(double v)
{
    char text[32];
    // Magnitudes under 5e-4 print as 0.000, so −0.0002 does not come out as "-0.000".
    std::snprintf(text, sizeof text, "%.3f", std::abs(v) < 5e-4 ? 0.0 : v);
    return text;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string hexColour(unsigned colour)
{
    char text[8];
    // Only the low 24 bits are kept, so 0x12FF8800 prints as "#FF8800".
    std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFF);
    return text;
}

std::string point(const Eigen::Vector3d& p)
{
    return number(p.x()) + "," + number(p.y()) + "," + number(p.z());
}

// An entry's position in the table is also its sub-mesh index in the mesh element.
struct MaterialLook {
    const char* mName;
    double mRed, mGreen, mBlue, mSpecular, mRoughness, mSaliva;
};

// Mucosa colours: the pharynx redder, the trachea paler with its rings, the bronchi pink.
constexpr MaterialLook kLooks[] = {
    {"Pharynx", 0.78, 0.36, 0.34, 0.55, 0.30, 0.7},
    {"Trachea", 0.86, 0.55, 0.50, 0.60, 0.25, 0.5},
    {"Bronchi", 0.85, 0.52, 0.48, 0.65, 0.22, 0.6},
};

}  // namespace

double depthToTrachea(const AirwayTree& tree, const EntryPoint& entry)
{
    const Branch* trachea = tree.find("Trachea");
    // Without a trachea, the depth is 0.
    if (!trachea)
        return 0.0;
    const std::vector<int> path = tree.pathTo(trachea->mId);
    // When the entry's branch is the root of the trachea's path, the trachea's start depth is
    // already measured from this entry.
    if (!path.empty() && path.front() == entry.mBranch)
        return trachea->mStartDepth;
    // The entry's own passage runs into another one (the nose into the pharynx): follow it to its end, then
    // continue from the nearest point of the passage that leads to the trachea.
    const Branch* last = &tree.mBranches[entry.mBranch];
    // Each pass steps to the first child found, ending at a branch with no children.
    for (bool descended = true; descended;) {
        descended = false;
        for (const Branch& b : tree.mBranches)
            if (b.mParent == last->mId) {
                last = &b;
                descended = true;
                break;
            }
    }
    const double entryDepth = last->mStartDepth + last->length();
    double best = 1e30, joinDepth = 0.0;
    // The tracheal path is searched for the point nearest to the passage's end. For example, a
    // nasal passage ending at depth 110 that meets the pharynx at depth 30, with the trachea
    // starting at 150, gives 110 + 120 = 230.
    for (int id : path) {
        const Branch& b = tree.mBranches[id];
        const double t = b.parameterOf(last->mEnd);
        const double gap = (b.pointAt(t) - last->mEnd).norm();
        if (gap < best) {
            best = gap;
            joinDepth = b.mStartDepth + b.length() * t;
        }
    }
    // The clamp keeps a join lying past the trachea's start from shortening the depth.
    return entryDepth + std::max(0.0, trachea->mStartDepth - joinDepth);
}

std::vector<SphereSpec> airwayAreas(const AirwayTree& tree)
{
    std::vector<SphereSpec> areas;
    for (const Branch& b : tree.mBranches) {
        if (b.mArea.empty())
            continue;
        SphereSpec s;
        s.mArea = b.mArea;
        s.mBranch = b.mName;
        // Just inside the orifice, as wide as the lumen there: the tip is "at" the segment once it enters.
        const double into = std::min(3.0, b.length() * 0.3);
        s.mFraction = into / b.length();
        s.mCentre = b.pointAt(s.mFraction);
        s.mRadius = b.radiusAt(s.mFraction);
        areas.push_back(s);
    }
    // The parameter-file spheres follow, with the centres set when the tree was built.
    areas.insert(areas.end(), tree.mSpheres.begin(), tree.mSpheres.end());
    return areas;
}

Eigen::Vector2d yawPitchOf(const Eigen::Vector3d& d)
{
    const Eigen::Vector3d n = d.normalized();
    // Yaw comes from atan2(−x, −z), so looking down −z gives yaw 0 and along −x gives 90°. Pitch
    // is the asin of the height component.
    return Eigen::Vector2d(std::atan2(-n.x(), -n.z()) * 180.0 / M_PI, std::asin(n.y()) * 180.0 / M_PI);
}

std::string modelDefinitionXml(const AirwayTree& tree, const ModelFiles& files, const std::vector<TissueZones>& zones)
{
    std::ostringstream x;
    x << "<model name=\"" << escaped(files.mModelName) << "\">\n";
    x << "  <meshes>\n";
    x << "    <mesh id_name=\"" << escaped(files.mModelName) << "\" file=\"" << escaped(files.mVisualMesh)
      << "\" physics=\"" << escaped(files.mCollisionMesh) << "\" flags=\"BLOOD,SALIVA\" supported_anim=\"HBS\">\n";
    // Each sub_mesh index follows the kLooks order: Pharynx, Trachea, Bronchi.
    for (std::size_t i = 0; i < std::size(kLooks); ++i)
        x << "      <sub_mesh id_index=\"" << i << "\" assign_name=\"" << kLooks[i].mName << "\" material=\""
          << kLooks[i].mName << "\" material_external=\"" << kLooks[i].mName << "\"/>\n";
    x << "    </mesh>\n  </meshes>\n";

    x << "  <materials>\n";
    for (const MaterialLook& look : kLooks) {
        x << "    <material id_name=\"" << look.mName << "\" parent=\"Zemora/Mucosa\">\n";
        x << "      <property id_name=\"color\" red=\"" << number(look.mRed) << "\" green=\"" << number(look.mGreen)
          << "\" blue=\"" << number(look.mBlue) << "\"/>\n";
        x << "      <property id_name=\"specular\" float=\"" << number(look.mSpecular) << "\"/>\n";
        x << "      <property id_name=\"roughness\" float=\"" << number(look.mRoughness) << "\"/>\n";
        x << "      <property id_name=\"salivaFilmAmount\" float=\"" << number(look.mSaliva) << "\"/>\n";
        // The colour property a second time, as a texture: the vessel map multiplied into the colour above.
        if (!files.mVesselMap.empty())
            x << "      <property id_name=\"color\" texture=\"" << escaped(files.mVesselMap) << "\"/>\n";
        // A zone image is attached only to the material whose name it carries.
        for (const TissueZones& z : zones)
            if (z.mMaterial == look.mName)
                x << "      <property id_name=\"zone_squishiness\" texture=\"" << escaped(z.mImage) << "\"/>\n";
        x << "    </material>\n";
    }
    x << "  </materials>\n";

    x << "  <areas>\n";
    for (const SphereSpec& s : airwayAreas(tree))
        x << "    <area id_name=\"" << escaped(s.mArea) << "\"><sphere x=\"" << number(s.mCentre.x()) << "\" y=\""
          << number(s.mCentre.y()) << "\" z=\"" << number(s.mCentre.z()) << "\" radius=\"" << number(s.mRadius)
          << "\"/></area>\n";
    x << "  </areas>\n";

    x << "  <squishiness>\n";
    for (const TissueZones& z : zones) {
        x << "    <squish_area id_material=\"" << escaped(z.mMaterial) << "\" default_value=\""
          << number(z.mDefaultValue) << "\" default_collision_factor=\"1.0\" collidable=\"true\">\n";
        for (const SquishZone& zone : z.mZones)
            x << "      <squish_zone id_color=\"" << hexColour(zone.mColour) << "\" value=\"" << number(zone.mValue)
              << "\" collision_factor=\"" << number(zone.mCollisionFactor) << "\" name=\"" << escaped(zone.mName)
              << "\" internal_cavity=\"false\" solver=\"DEFAULT\"/>\n";
        x << "    </squish_area>\n";
    }
    x << "  </squishiness>\n";

    x << "  <velmor_path>\n";
    for (const Branch& b : tree.mBranches) {
        // Ids are one-based. A child's start is written as its parent's id and fraction, while a
        // root's start is written as a point.
        x << "    <segment id=\"" << b.mId + 1 << "\" name=\"" << escaped(b.mName) << "\" start=\"";
        if (b.mParent < 0)
            x << point(b.mStart);
        else
            x << b.mParent + 1 << ":" << number(b.mParentFraction);
        x << "\" end=\"" << point(b.mEnd) << "\"/>\n";
    }
    x << "  </velmor_path>\n";

    x << "  <entry_points>\n";
    for (const EntryPoint& e : tree.mEntries) {
        // The tip is placed 5 mm inward along the entry direction.
        const Eigen::Vector3d tip = e.mOpening + e.mInward * 5.0;
        const Eigen::Vector2d yawPitch = yawPitchOf(e.mInward);
        const double restrictAfter = depthToTrachea(tree, e);
        x << "    <entry_point id_name=\"" << escaped(e.mName) << "\">\n";
        x << "      <tip_position x=\"" << number(tip.x()) << "\" y=\"" << number(tip.y()) << "\" z=\""
          << number(tip.z()) << "\"/>\n";
        x << "      <orientation yaw=\"" << number(yawPitch.x()) << "\" pitch=\"" << number(yawPitch.y())
          << "\" roll=\"0\"/>\n";
        // These values are fixed for every entry point; only the oxygen restriction depth varies.
        x << "      <random_offset value=\"1.0\"/>\n      <fog none_before=\"20\"/>\n"
          << "      <splatters none_before=\"60\"/>\n      <oxygen restrict_after=\"" << number(restrictAfter)
          << "\"/>\n";
        x << "    </entry_point>\n";
    }
    x << "  </entry_points>\n";
    x << "</model>\n";
    return x.str();
}

}  // namespace zemora::airway
