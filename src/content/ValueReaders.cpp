/*
 * Turns XML attribute text into typed values for the content loaders. Every read function returns
 * kMissing for an absent element or attribute, kMalformed for text that does not parse, and kRead
 * otherwise. Each writes dest only on kRead, so callers can pre-fill defaults and ignore the
 * status. The compound readers for colours, vectors and quaternions build the result in a local
 * and need all required parts. Numbers go through the strict parseDouble and parseInteger.
 */
#include "content/ValueReaders.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace zemora {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool onlyBlanks(const char* p)
{
    while (*p && isBlank(*p))
        ++p;
    return *p == '\0';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the hexadecimal pair at text[at], divided by 255; false on a non-hex character.
bool hexPair(const std::string& text, size_t at, float& out)
{
    // Reads text[at] and text[at + 1], so the caller must have checked the length; "80" gives
    // 128/255 ≈ 0.502.
    const int hi = hexValue(text[at]);
    const int lo = hexValue(text[at + 1]);
    if (hi < 0 || lo < 0)
        return false;
    out = static_cast<float>(hi * 16 + lo) / 255.0f;
    return true;
}

}  // namespace

bool parseDouble(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod skips leading whitespace, but trailing text other than blanks is rejected: "1.5 " is
    // accepted, while "1.5x" and "" are not. "inf" and "nan" parse in strtod and are turned away
    // by the isfinite check.
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !onlyBlanks(end) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool parseInteger(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    // Base 10 only, so "0x10" stops after the 0 and fails on its trailing text. The int range
    // check matters where long is wider than int.
    const long v = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || !onlyBlanks(end) || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

int readFloat(const TiXmlElement* element, const char* name, float& dest)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return kMissing;
    double v = 0.0;
    // Values beyond about 3.4e38 do not fit a float, so "1e39" is malformed rather than becoming
    // infinity.
    if (!parseDouble(text, v) || std::fabs(v) > 3.4e38)
        return kMalformed;
    dest = static_cast<float>(v);
    return kRead;
}

int readInt(const TiXmlElement* element, const char* name, int& dest)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return kMissing;
    int v = 0;
    if (!parseInteger(text, v))
        return kMalformed;
    dest = v;
    return kRead;
}

int readString(const TiXmlElement* element, const char* name, std::string& dest)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return kMissing;
    dest = text;
    return kRead;
}

int readBool(const TiXmlElement* element, const char* name, bool& dest)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return kMissing;
    const std::string s = text;
    // Only the exact lowercase words count; "1", "True" or " true" are malformed.
    if (s == "true")
        dest = true;
    else if (s == "false")
        dest = false;
    else
        return kMalformed;
    return kRead;
}

int readAxis(const TiXmlElement* element, char& dest)
{
    const char* text = element ? element->Attribute("axis_3D") : nullptr;
    if (!text)
        return kMissing;
    // The attribute name is fixed. Exactly one character is accepted: "y" reads, while "" or "xy"
    // is malformed.
    if (std::string(text).size() != 1)
        return kMalformed;
    dest = text[0];
    return kRead;
}

int readHexColour(const TiXmlElement* element, const char* name, Colour& dest, float defaultAlpha)
{
    const char* raw = element ? element->Attribute(name) : nullptr;
    if (!raw)
        return kMissing;
    const std::string text = raw;
    // "#RRGGBB" takes defaultAlpha and "#RRGGBBAA" reads alpha too: "#FF8000" gives r 1, g ≈
    // 0.502, b 0.
    if (text.size() < 7 || text.size() > 9 || text[0] != '#')
        return kMalformed;
    Colour c;
    c.a = defaultAlpha;
    if (!hexPair(text, 1, c.r) || !hexPair(text, 3, c.g) || !hexPair(text, 5, c.b))
        return kMalformed;
    if (text.size() > 8 && !hexPair(text, 7, c.a))
        return kMalformed;
    dest = c;
    return kRead;
}

int readColour(const TiXmlElement* element, Colour& dest)
{
    if (!element)
        return kMissing;
    Colour c{1.0f, 1.0f, 1.0f, 1.0f};
    // The three float channels are tried first and must all read; alpha is optional and defaults
    // to 1. Otherwise the hex "color" and then "value" attributes are tried, and the status of
    // "value" is returned.
    if (readFloat(element, "red", c.r) == kRead && readFloat(element, "green", c.g) == kRead &&
        readFloat(element, "blue", c.b) == kRead) {
        readFloat(element, "alpha", c.a);
        dest = c;
        return kRead;
    }
    if (readHexColour(element, "color", dest, 1.0f) == kRead)
        return kRead;
    return readHexColour(element, "value", dest, 1.0f);
}

int readVector3(const TiXmlElement* element, Vector3& dest)
{
    if (!element)
        return kMissing;
    Vector3 v;
    // The first failing coordinate's status is returned and dest is untouched, so x and y without
    // z gives kMissing.
    int status = readFloat(element, "x", v.x);
    if (status == kRead)
        status = readFloat(element, "y", v.y);
    if (status == kRead)
        status = readFloat(element, "z", v.z);
    if (status == kRead)
        dest = v;
    return status;
}

int readVector3Text(const TiXmlElement* element, const char* name, Vector3& dest)
{
    const char* raw = element ? element->Attribute(name) : nullptr;
    if (!raw)
        return kMissing;
    const std::string text = raw;
    float parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',', start);
        // The first two parts must end at a comma and the last must not: "1,2,3" reads, "1,2"
        // fails at the second part and "1,2,3,4" at the third. Blanks around numbers are allowed.
        if ((i < 2) != (comma != std::string::npos))
            return kMalformed;
        const std::string part = text.substr(start, i < 2 ? comma - start : std::string::npos);
        double v = 0.0;
        if (!parseDouble(part, v))
            return kMalformed;
        parts[i] = static_cast<float>(v);
        start = comma + 1;
    }
    dest = {parts[0], parts[1], parts[2]};
    return kRead;
}

int readQuaternionXyzw(const TiXmlElement* element, Quaternion& dest)
{
    if (!element)
        return kMissing;
    // Starting from dest lets w keep its previous value when the attribute is absent; x, y and z
    // are required.
    Quaternion q = dest;
    int status = readFloat(element, "x", q.x);
    if (status == kRead)
        status = readFloat(element, "y", q.y);
    if (status == kRead)
        status = readFloat(element, "z", q.z);
    if (status != kRead)
        return status;
    readFloat(element, "w", q.w);
    dest = q;
    return kRead;
}

Quaternion quaternionFromYawPitchRoll(float yawDegrees, float pitchDegrees, float rollDegrees)
{
    // Degrees times π/360 give half angles in radians, since each axis quaternion uses the cosine
    // and sine of half its angle: 180° gives π/2.
    const double toHalfRadians = M_PI / 360.0;
    const double hy = yawDegrees * toHalfRadians, hp = pitchDegrees * toHalfRadians, hr = rollDegrees * toHalfRadians;
    // The matrix Ry * Rx * Rz equals the product of the three axis quaternions in the same order.
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cp = std::cos(hp), sp = std::sin(hp);
    const double cr = std::cos(hr), sr = std::sin(hr);
    // qy * qx, with qy = (cy, 0, sy, 0) and qx = (cp, sp, 0, 0).
    const double w1 = cy * cp, x1 = cy * sp, y1 = sy * cp, z1 = -sy * sp;
    // (qy * qx) * qz, with qz = (cr, 0, 0, sr).
    Quaternion q;
    // Yaw 90 alone gives cy = sy ≈ 0.707, cp = cr = 1 and sp = sr = 0, so w ≈ 0.707, y ≈ 0.707 and
    // x = z = 0, a 90° turn about the y axis.
    q.w = static_cast<float>(w1 * cr - z1 * sr);
    q.x = static_cast<float>(x1 * cr + y1 * sr);
    q.y = static_cast<float>(y1 * cr - x1 * sr);
    q.z = static_cast<float>(z1 * cr + w1 * sr);
    return q;
}

int readYawPitchRoll(const TiXmlElement* element, Quaternion& dest)
{
    if (!element)
        return kMissing;
    // All three angles are required; a missing one returns its status and dest keeps its value.
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    int status = readFloat(element, "yaw", yaw);
    if (status == kRead)
        status = readFloat(element, "pitch", pitch);
    if (status == kRead)
        status = readFloat(element, "roll", roll);
    if (status == kRead)
        dest = quaternionFromYawPitchRoll(yaw, pitch, roll);
    return status;
}

}  // namespace zemora
