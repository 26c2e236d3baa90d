/*
 * Builds each clipboard fragment as one formatted string. Every name or file that goes into an
 * attribute passes through xmlAttributeText first. Numbers are printed with one decimal, except in
 * the withdrawn fragment.
 */
#include "interaction/tools/ToolFragments.h"

#include "device/Format.h"

namespace zemora {

std::string xmlAttributeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Only these four characters are replaced and everything else is copied byte for byte; for
    // example A&"B becomes A&amp;&quot;B.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The yaw goes into the attribute named rotation.
std::string poiFragment(const std::string& name, const std::string& area, double pitch, double yaw, double distance)
{
    // The lesson reads a point's name from `id_name`.
    return formatText("<poi id_name=\"%s\" area=\"%s\" pitch=\"%.1f\" rotation=\"%.1f\" distance=\"%.1f\"/>",
                  xmlAttributeText(name).c_str(), xmlAttributeText(area).c_str(), pitch, yaw, distance);
}

std::string withdrawnFragment(const Vector3& camera, float roll, const Vector3& target)
{
    // int() truncates toward zero, so 12.9 becomes 12 and -12.9 becomes -12.
    return formatText("<withdrawn>\n\t<camera x=\"%d\" y=\"%d\" z=\"%d\" roll=\"%d\"/>\n\t<target x=\"%d\" y=\"%d\" "
                  "z=\"%d\"/>\n</withdrawn>",
                  int(camera.x), int(camera.y), int(camera.z), int(roll), int(target.x), int(target.y),
                  int(target.z));
}

std::string sphereLine(const std::string& name, const Vector3& centre, float radius)
{
    return formatText("<sphere id_name=\"%s\"\t\tx=\"%.1f\" y=\"%.1f\" z=\"%.1f\" radius=\"%.1f\"/>\n",
                  xmlAttributeText(name).c_str(), centre.x, centre.y, centre.z, radius);
}

std::string modelLine(const std::string& file, const Vector3& position, float yaw, float pitch, float roll,
                      float scale)
{
    return formatText("<model file=\"%s\" x=\"%.1f\" y=\"%.1f\" z=\"%.1f\" yaw=\"%.1f\" pitch=\"%.1f\" roll=\"%.1f\" "
                  "scale=\"%.1f\"/>\n",
                  xmlAttributeText(file).c_str(), position.x, position.y, position.z, yaw, pitch, roll, scale);
}

} // namespace zemora
