#include "content/CoverageDefinition.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "content/ValueReaders.h"
#include "platform/Log.h"

namespace zemora {

const std::vector<std::string>& standardSegmentOrder()
{
    static const std::vector<std::string> order = {"RB1",   "RB2", "RB3", "RB4", "RB5", "RB6", "RB7", "RB8", "RB9",
                                                   "RB10",  "LB1+2", "LB3", "LB4", "LB5", "LB6", "LB8", "LB9", "LB10"};
    return order;
}

namespace {

void readPositive(const TiXmlElement* e, const char* name, float& dest)
{
    float value = dest;
    const int status = readFloat(e, name, value);
    if (status == kMalformed || (status == kRead && !(value > 0.0f && std::isfinite(value)))) {
        logFormat("Warning: segment_coverage %s is not a positive number; %g is used.", name, double(dest));
        return;
    }
    dest = value;
}

}  // namespace

CoverageDefinition readCoverageDefinition(const TiXmlElement* element)
{
    CoverageDefinition d;
    if (element) {
        d.present = true;
        readPositive(element, "view_angle", d.viewAngle);
        readPositive(element, "view_distance", d.viewDistance);
        readPositive(element, "minimum_seconds", d.minimumSeconds);
        readPositive(element, "into_angle", d.intoAngle);
        readPositive(element, "mid_lumen_distance", d.midLumenDistance);
        d.intoAngle = std::min(d.intoAngle, 90.0f);
        d.viewAngle = std::min(d.viewAngle, 90.0f);
        std::vector<std::string> order;
        for (const TiXmlElement* s = element->FirstChildElement("segment"); s; s = s->NextSiblingElement("segment")) {
            std::string area;
            if (readString(s, "area", area) != kRead || area.empty()) {
                logMessage("Warning: a segment_coverage segment names no area; it is left out.");
                continue;
            }
            if (std::find(order.begin(), order.end(), area) != order.end()) {
                logFormat("Warning: segment_coverage names \"%s\" twice; the second is left out.", area.c_str());
                continue;
            }
            if (int(order.size()) == kMaxCoverageSegments) {
                logFormat("Warning: segment_coverage holds more than %d segments; \"%s\" is left out.",
                          kMaxCoverageSegments, area.c_str());
                continue;
            }
            order.push_back(area);
        }
        if (!order.empty())
            d.order = std::move(order);
    }
    return d;
}

}  // namespace zemora
