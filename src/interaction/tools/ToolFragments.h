#pragma once
// The pieces of the lesson and model formats the internal tools copy to the clipboard, ready to paste: a point of
// interest (a lesson's orbit view), a withdrawn start (a lesson's scope view), an area sphere and a model
// placement (a model's or a lesson's areas).
#include "content/MathTypes.h"

#include <string>

namespace zemora {

// Names and texts are written as XML attribute values; quotes, ampersands and angle brackets are escaped.
std::string xmlAttributeText(const std::string& text);

std::string poiFragment(const std::string& name, const std::string& area, double pitch, double yaw, double distance);

// Every value truncated to an integer.
std::string withdrawnFragment(const Vector3& camera, float roll, const Vector3& target);

// One line ending in a newline.
std::string sphereLine(const std::string& name, const Vector3& centre, float radius);

// One line ending in a newline; `file` is the mesh's model file.
std::string modelLine(const std::string& file, const Vector3& position, float yaw, float pitch, float roll,
                      float scale);

} // namespace zemora
