// Typed readers of definition values. Each returns kRead, kMissing or kMalformed and writes its destination only
// on kRead, so whatever the caller stored beforehand is the default.
#pragma once

#include <string>

#include "content/MathTypes.h"

class TiXmlElement;

namespace zemora {

enum ReadStatus { kRead = 0, kMissing = 1, kMalformed = 2 };

int readFloat(const TiXmlElement* element, const char* name, float& dest);
int readInt(const TiXmlElement* element, const char* name, int& dest);
int readString(const TiXmlElement* element, const char* name, std::string& dest);
int readBool(const TiXmlElement* element, const char* name, bool& dest);  // exactly "true" or "false"
int readAxis(const TiXmlElement* element, char& dest);                    // attribute `axis_3D`, one character

// "#rrggbb" or "#rrggbbaa"; alpha is defaultAlpha unless the text carries it.
int readHexColour(const TiXmlElement* element, const char* name, Colour& dest, float defaultAlpha);
// `red`/`green`/`blue` (+ `alpha`) floats, else a hexadecimal `color`, else a hexadecimal `value`.
int readColour(const TiXmlElement* element, Colour& dest);

int readVector3(const TiXmlElement* element, Vector3& dest);                         // `x`, `y`, `z`
int readVector3Text(const TiXmlElement* element, const char* name, Vector3& dest);  // "x,y,z"
int readQuaternionXyzw(const TiXmlElement* element, Quaternion& dest);               // `w` optional
int readYawPitchRoll(const TiXmlElement* element, Quaternion& dest);                 // degrees

// Rotation of yaw about Y, then pitch about X, then roll about Z (degrees).
Quaternion quaternionFromYawPitchRoll(float yawDegrees, float pitchDegrees, float rollDegrees);

// Strict number parsing shared by the readers: the whole text (surrounding blanks allowed) must be a finite number.
bool parseDouble(const std::string& text, double& value);
bool parseInteger(const std::string& text, int& value);

}  // namespace zemora
