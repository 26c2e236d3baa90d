#include "interaction/camera/PointList.h"

namespace zemora {

PointListContent pointListContent(const CameraSettings& settings)
{
    PointListContent content;
    if (!settings.views.orbit || settings.points.empty())
        return content;
    content.enabled = true;
    // The list shows the translated name the lesson reader keeps beside the identifying one.
    for (const PointOfInterest& point : settings.points)
        content.entries.push_back(point.displayName.empty() ? point.name : point.displayName);
    return content;
}

} // namespace zemora
