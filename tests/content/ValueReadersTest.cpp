#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

#include "content/DefinitionPath.h"
#include "content/ValueReaders.h"
#include "content/Version.h"

using namespace zemora;

namespace {

TiXmlElement element(const char* xml)
{
    TiXmlDocument document;
    document.Parse(xml);
    return *document.RootElement();
}

}  // namespace

TEST(DefinitionPath, PrefixesAndJoining)
{
    const struct {
        const char* folder;
        const char* file;
        const char* expected;
    } cases[] = {
        {"anything", "lab:/a/b.dat", "../../tutorials/lab/a/b.dat"},
        {"", "tutorials:/Course/x.dat", "../../tutorials/Course/x.dat"},
        {"", "freestyle:x", "../../tutorials/freestylex"},
        {"", "plain.dat", "plain.dat"},
        {"folder", "", "folder"},
        {"folder", "f.dat", "folder/f.dat"},
        {"lab:/c", "f.dat", "../../tutorials/lab/c/f.dat"},
        {"", "Lab:/x", "Lab:/x"},  // prefixes are case-sensitive
        {"", "x/lab:/y", "x/lab:/y"},  // only at the start
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveDefinitionPath(c.folder, c.file), c.expected) << c.folder << " + " << c.file;

    EXPECT_EQ(rebaseDefinitionPath("lab:/course", "lesson/tutorial.dat"),
              (std::pair<std::string, std::string>{"../../tutorials/lab/course/lesson", "tutorial.dat"}));
    EXPECT_EQ(rebaseDefinitionPath("", "plain.dat"), (std::pair<std::string, std::string>{"", "plain.dat"}));
}

TEST(ValueReaders, NumbersAndBooleans)
{
    const TiXmlElement e = element(R"(<e f="1.5" big="1e300" g="2x" h=" 3 " i="42" j="4.5" t="true" T="TRUE"
                                       n="nan" neg="-7"/>)");
    const struct {
        const char* name;
        int status;
        float value;
    } floats[] = {{"f", kRead, 1.5f},      {"g", kMalformed, -1.0f}, {"h", kRead, 3.0f},      {"missing", kMissing, -1.0f},
                  {"n", kMalformed, -1.0f}, {"big", kMalformed, -1.0f}, {"neg", kRead, -7.0f}};
    for (const auto& c : floats) {
        float v = -1.0f;
        EXPECT_EQ(readFloat(&e, c.name, v), c.status) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    const struct {
        const char* name;
        int status;
        int value;
    } ints[] = {{"i", kRead, 42}, {"j", kMalformed, -1}, {"neg", kRead, -7}, {"missing", kMissing, -1}};
    for (const auto& c : ints) {
        int v = -1;
        EXPECT_EQ(readInt(&e, c.name, v), c.status) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    bool b = false;
    EXPECT_EQ(readBool(&e, "t", b), kRead);
    EXPECT_TRUE(b);
    b = false;
    EXPECT_EQ(readBool(&e, "T", b), kMalformed);  // case-sensitive: the default stays
    EXPECT_FALSE(b);
    float untouched = 9.0f;
    EXPECT_EQ(readFloat(nullptr, "f", untouched), kMissing);
    EXPECT_EQ(untouched, 9.0f);
}

TEST(ValueReaders, HexColours)
{
    const TiXmlElement e = element(R"(<e six="#00FF00" eight="#00FF008" nine="#00FF0080" short="#0F0" nohash="00FF00"
                                       bad="#00GG00"/>)");
    const struct {
        const char* name;
        int status;
        Colour value;
    } cases[] = {
        {"six", kRead, {0.0f, 1.0f, 0.0f, 0.25f}},
        {"eight", kRead, {0.0f, 1.0f, 0.0f, 0.25f}},  // eight characters: the alpha digits are not read
        {"nine", kRead, {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
        {"short", kMalformed, {9, 9, 9, 9}},
        {"nohash", kMalformed, {9, 9, 9, 9}},
        {"bad", kMalformed, {9, 9, 9, 9}},
        {"missing", kMissing, {9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        Colour colour{9, 9, 9, 9};
        EXPECT_EQ(readHexColour(&e, c.name, colour, 0.25f), c.status) << c.name;
        EXPECT_EQ(colour, c.value) << c.name;
    }
}

TEST(ValueReaders, ColourForms)
{
    const struct {
        const char* xml;
        int status;
        Colour value;
    } cases[] = {
        {R"(<c red="0.5" green="0.25" blue="0"/>)", kRead, {0.5f, 0.25f, 0.0f, 1.0f}},
        {R"(<c red="0.5" green="0.25" blue="0" alpha="0.5"/>)", kRead, {0.5f, 0.25f, 0.0f, 0.5f}},
        {R"(<c red="0.5" green="x" blue="0" color="#FF0000"/>)", kRead, {1.0f, 0.0f, 0.0f, 1.0f}},
        {R"(<c value="#0000FF"/>)", kRead, {0.0f, 0.0f, 1.0f, 1.0f}},
        {R"(<c value="blue"/>)", kMalformed, {9, 9, 9, 9}},
        {R"(<c/>)", kMissing, {9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        const TiXmlElement e = element(c.xml);
        Colour colour{9, 9, 9, 9};
        EXPECT_EQ(readColour(&e, colour), c.status) << c.xml;
        EXPECT_EQ(colour, c.value) << c.xml;
    }
}

TEST(ValueReaders, VectorsAndOrientations)
{
    const struct {
        const char* xml;
        int status;
        Vector3 value;
    } vectors[] = {
        {R"(<v x="1" y="2" z="3"/>)", kRead, {1, 2, 3}},
        {R"(<v x="1" y="2"/>)", kMissing, {9, 9, 9}},
        {R"(<v x="1" y="b" z="3"/>)", kMalformed, {9, 9, 9}},
    };
    for (const auto& c : vectors) {
        const TiXmlElement e = element(c.xml);
        Vector3 v{9, 9, 9};
        EXPECT_EQ(readVector3(&e, v), c.status) << c.xml;
        EXPECT_EQ(v, c.value) << c.xml;
    }
    const struct {
        const char* text;
        int status;
        Vector3 value;
    } texts[] = {
        {"1,2,3", kRead, {1, 2, 3}}, {" 1 , -2.5, 3e1", kRead, {1, -2.5f, 30}}, {"1,2", kMalformed, {9, 9, 9}},
        {"1,2,3,4", kMalformed, {9, 9, 9}}, {"1,,3", kMalformed, {9, 9, 9}},
    };
    for (const auto& c : texts) {
        TiXmlElement e("v");
        e.SetAttribute("p", c.text);
        Vector3 v{9, 9, 9};
        EXPECT_EQ(readVector3Text(&e, "p", v), c.status) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }

    const TiXmlElement q = element(R"(<q x="0" y="0" z="1"/>)");
    Quaternion quaternion{0.5f, 9, 9, 9};
    EXPECT_EQ(readQuaternionXyzw(&q, quaternion), kRead);
    EXPECT_EQ(quaternion.w, 0.5f);  // w keeps the destination's value

    // Yaw 90 turns +X to -Z; pitch 90 turns +Y to +Z; roll 90 turns +X to +Y.
    auto rotate = [](const Quaternion& r, Vector3 v) {
        const float tx = 2 * (r.y * v.z - r.z * v.y), ty = 2 * (r.z * v.x - r.x * v.z), tz = 2 * (r.x * v.y - r.y * v.x);
        return Vector3{v.x + r.w * tx + (r.y * tz - r.z * ty), v.y + r.w * ty + (r.z * tx - r.x * tz),
                       v.z + r.w * tz + (r.x * ty - r.y * tx)};
    };
    const struct {
        float yaw, pitch, roll;
        Vector3 in, out;
    } turns[] = {
        {90, 0, 0, {1, 0, 0}, {0, 0, -1}},
        {0, 90, 0, {0, 1, 0}, {0, 0, 1}},
        {0, 0, 90, {1, 0, 0}, {0, 1, 0}},
        {90, 90, 0, {0, 1, 0}, {1, 0, 0}},  // pitch first, then yaw: Ry * Rx * Rz
    };
    for (const auto& t : turns) {
        const Vector3 v = rotate(quaternionFromYawPitchRoll(t.yaw, t.pitch, t.roll), t.in);
        EXPECT_NEAR(v.x, t.out.x, 1e-5);
        EXPECT_NEAR(v.y, t.out.y, 1e-5);
        EXPECT_NEAR(v.z, t.out.z, 1e-5);
    }
    const TiXmlElement partial = element(R"(<o yaw="90" pitch="0"/>)");
    Quaternion unchanged;
    EXPECT_EQ(readYawPitchRoll(&partial, unchanged), kMissing);
    EXPECT_EQ(unchanged.w, 1.0f);

    const TiXmlElement axis = element(R"(<a axis_3D="Y" long="XY"/>)");
    char letter = '?';
    EXPECT_EQ(readAxis(&axis, letter), kRead);
    EXPECT_EQ(letter, 'Y');
}

TEST(Version, PartsAndSuffix)
{
    const struct {
        const char* text;
        int major, minor, patch, build;
        const char* suffix;
    } cases[] = {
        {"2.1.2.220923", 2, 1, 2, 220923, ""},
        {"2.1.2.7beta", 2, 1, 2, 7, "beta"},
        {"3.4", 3, 4, 0, 0, ""},
        {"", 0, 0, 0, 0, ""},
        {"1.x.3.4", 1, 0, 3, 4, ""},
    };
    for (const auto& c : cases) {
        const Version v = parseVersion(c.text);
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        EXPECT_EQ(v.patch, c.patch) << c.text;
        EXPECT_EQ(v.build, c.build) << c.text;
        EXPECT_EQ(v.suffix, c.suffix) << c.text;
    }
}
