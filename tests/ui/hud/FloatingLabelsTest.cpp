// Floating labels: which a lesson makes, when each wants to show, the fade, and where the anchor lands.
#include "content/LessonDefinition.h"
#include "ui/hud/FloatingLabels.h"

#include "support/FakeHudWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace zemora {
namespace {

LabelDefinition labelOf(const std::string& text, const std::string& area, bool sub = false)
{
    LabelDefinition label;
    label.textId = text;
    label.area = area;
    label.isSubLabel = sub;
    return label;
}

TEST(FloatingLabels, LabelsWithKnownAreasAndTheirSubLabelsInOrder)
{
    std::vector<LabelDefinition> labels = {labelOf("Vocal cords", "VocalCords"), labelOf("Nowhere", "Missing"),
                                           labelOf("Right upper lobe", "RUL")};
    labels[0].colour = {1.0f, 1.0f, 0.8f, 1.0f};
    labels[2].subLabels = {labelOf("RB1", "RB1", true), labelOf("RB9", "Missing", true), labelOf("RB2", "RB2", true)};
    const std::set<std::string> areas = {"VocalCords", "RUL", "RB1", "RB2"};
    const auto plans = floatingLabelPlans(
        labels, [&areas](const std::string& a) { return areas.count(a) > 0; },
        [](const std::string& text) { return "<" + text + ">"; });

    struct Expected {
        const char* name;
        const char* text;
        bool near, far;
    };
    const Expected expected[] = {
        {"LABEL1", "<Vocal cords>", true, true},       // no sub-labels: shown near and far
        {"LABEL2", "<Right upper lobe>", false, true},  // its sub-labels show instead when near
        {"LABEL3", "<RB1>", true, false},
        {"LABEL4", "<RB2>", true, false},  // the missing area's sub-label takes no number
    };
    ASSERT_EQ(plans.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(plans[i].name, expected[i].name);
        EXPECT_EQ(plans[i].text, expected[i].text);
        EXPECT_EQ(plans[i].shownNear, expected[i].near);
        EXPECT_EQ(plans[i].shownFar, expected[i].far);
    }
    EXPECT_EQ(plans[0].colour, "FFFFFFCC") << "alpha, red, green, blue";
}

TEST(FloatingLabels, NearFarAndTheLimit)
{
    FloatingLabelPlan main;   // toggle 80, no limit
    main.shownNear = false;   // has sub-labels
    FloatingLabelPlan sub;
    sub.shownFar = false;
    FloatingLabelPlan limited;
    limited.absMaxDistance = 200.0f;
    struct Case {
        const char* rule;
        const FloatingLabelPlan* label;
        float distance;
        bool scope;
        bool wanted;
    };
    const Case cases[] = {
        {"a main label far away shows", &main, 500.0f, false, true},
        {"a main label near hides for its sub-labels", &main, 80.0f, false, false},
        {"a sub-label near shows", &sub, 79.0f, false, true},
        {"a sub-label far hides", &sub, 81.0f, false, false},
        {"the scope camera sees ten times closer: 9 is far", &sub, 9.0f, true, false},
        {"the scope camera: 8 is near", &sub, 8.0f, true, true},
        {"beyond the limit nothing shows", &limited, 201.0f, false, false},
        {"within the limit", &limited, 199.0f, false, true},
        {"the limit scales with the scope camera too", &limited, 21.0f, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelWanted(*c.label, c.distance, c.scope), c.wanted) << c.rule;
}

TEST(FloatingLabels, FadeAndPlacement)
{
    EXPECT_FLOAT_EQ(fadedAlpha(0.0f, true, 250), 0.5f) << "0.002 per ms";
    EXPECT_FLOAT_EQ(fadedAlpha(0.9f, true, 250), 1.0f);
    EXPECT_FLOAT_EQ(fadedAlpha(0.3f, false, 250), 0.0f);
    EXPECT_FLOAT_EQ(fadedAlpha(0.6f, false, -50), 0.6f) << "a clock that went back fades nothing";

    const PixelRect area{100, 40, 900, 640};
    struct Case {
        float x, y;
        bool inFront;
        bool placed;
        float px, py;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true, true, 500.0f, 340.0f},   // the centre
        {-1.0f, 1.0f, true, true, 100.0f, 40.0f},   // top left: y grows downward on the screen
        {1.0f, -1.0f, true, true, 900.0f, 640.0f},  // bottom right
        {1.01f, 0.0f, true, false, 0, 0},           // beside the view
        {0.0f, 0.0f, false, false, 0, 0},           // behind the camera
        {std::nanf(""), 0.0f, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<PixelPoint> p = labelCentre(c.x, c.y, c.inFront, area);
        ASSERT_EQ(p.has_value(), c.placed) << c.x << " " << c.y;
        if (p) {
            EXPECT_FLOAT_EQ(p->x, c.px);
            EXPECT_FLOAT_EQ(p->y, c.py);
        }
    }
}

// A camera looking down -z from the origin with a plain perspective: ndc = (x / -z, y / -z).
class FakeScene : public LabelScene {
public:
    int mode = 1;
    Vector3 camera;
    std::map<std::string, Vector3> areas;
    std::set<std::string> hidden;  // areas behind a wall
    mutable int anchorCalls = 0;

    int cameraMode() const override { return mode; }
    Vector3 cameraPosition() const override { return camera; }
    Vector3 areaPosition(const std::string& a) const override { return areas.at(a); }
    std::optional<Vector3> anchor(const std::string& a) const override
    {
        ++anchorCalls;
        if (hidden.count(a))
            return std::nullopt;
        return areas.at(a);
    }
    bool project(const Vector3& p, float& x, float& y) const override
    {
        if (p.z >= 0.0f)
            return false;
        x = p.x / -p.z;
        y = p.y / -p.z;
        return true;
    }
};

TEST(FloatingLabels, UpdateShowsFadesAndHidesLabels)
{
    test::FakeHudWindows windows;
    FakeScene scene;
    scene.areas = {{"Near", {0.0f, 0.0f, -50.0f}}, {"Far", {45.0f, 0.0f, -100.0f}}, {"Behind", {0.0f, 0.0f, 90.0f}}};
    FloatingLabelPlan near, far, behind;
    near.name = "LABEL1", near.area = "Near";
    far.name = "LABEL2", far.area = "Far", far.shownFar = false;  // a sub-label: only near
    behind.name = "LABEL3", behind.area = "Behind";
    const PixelRect viewport{0, 0, 1000, 800};
    const PixelRect shown{0, 0, 700, 800};
    {
        FloatingLabels labels(windows);
        labels.create({near, far, behind});
        ASSERT_EQ(windows.labels.size(), 3u);
        labels.update(scene, 1000, viewport, shown);
        EXPECT_FLOAT_EQ(windows.labels["LABEL1"].alpha, 1.0f) << "the first update shows at once";
        ASSERT_TRUE(windows.labels["LABEL1"].centre);
        EXPECT_FLOAT_EQ(windows.labels["LABEL1"].centre->x, 500.0f);
        EXPECT_FLOAT_EQ(windows.labels["LABEL2"].alpha, 0.0f) << "a sub-label 110 units away hides";
        EXPECT_FALSE(windows.labels["LABEL2"].centre);
        EXPECT_FALSE(windows.labels["LABEL3"].centre) << "behind the camera";

        // The camera moves within 80 of the sub-label's area (75 away): it fades in at 0.002 per ms.
        scene.camera = {0.0f, 0.0f, -40.0f};
        labels.update(scene, 1250, viewport, shown);
        EXPECT_FLOAT_EQ(windows.labels["LABEL2"].alpha, 0.5f);
        // The area projects to ndc x = 0.45, 725 pixels across the viewport: beyond the free area's 700.
        EXPECT_FALSE(windows.labels["LABEL2"].centre) << "outside the picture's area";

        // A change of camera mode jumps: the scope camera sees the near label 10 units away as far.
        scene.mode = 0;
        labels.update(scene, 1260, viewport, shown);
        EXPECT_FLOAT_EQ(windows.labels["LABEL2"].alpha, 0.0f);

        // Behind a wall: the anchor is looked for again and not found, so the label hides.
        scene.mode = 1;
        scene.hidden.insert("Near");
        scene.anchorCalls = 0;
        for (std::int64_t t = 1300; t < 1800; t += 16)
            labels.update(scene, t, viewport, shown);
        EXPECT_GT(scene.anchorCalls, 0);
        EXPECT_LT(scene.anchorCalls, 31 * 3) << "anchors are refreshed now and then, not every frame";
        EXPECT_FALSE(windows.labels["LABEL1"].centre);
    }
    EXPECT_TRUE(windows.labels.empty()) << "the labels' windows go with them";
}

} // namespace
} // namespace zemora
