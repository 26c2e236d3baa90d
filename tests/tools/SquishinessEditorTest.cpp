// The Squishiness Editor: selection over every zone of every model, values in steps of 0.05 within [0, 5], the
// read-out, and a lesson without zones.
#include "interaction/tools/SquishinessEditor.h"

#include <gtest/gtest.h>

using namespace zemora;
using namespace zemora::toolkey;

namespace {

// A zone with the given value; the default colour is what the read-out shows as FFFFFFFF.
SquishZone zone(const char* name, float value, Colour colour = {})
{
    SquishZone z;
    z.name = name;
    z.value = value;
    z.colour = colour;
    return z;
}

// Two models with zones (one of them with an area without zones) and one without any squishiness.
std::vector<ModelPlacement> models()
{
    // The editor's selection runs over Soft, Firm and Cartilage in that order. Teeth has no zones
    // and Plain has no areas, so neither takes an index.
    std::vector<ModelPlacement> m(3);
    m[0].definition.name = "Airway";
    m[0].definition.squishAreas = {{"Pharynx", 0.0f, 1.0f, true, {zone("Soft", 0.0f, {1, 0, 0, 1}), zone("Firm", 1.0f)}},
                                   {"Teeth", 0.0f, 1.0f, true, {}}};
    m[1].definition.name = "Plain";
    m[2].definition.name = "Lung";
    m[2].definition.squishAreas = {{"Bronchi", 0.0f, 1.0f, true, {zone("Cartilage", 2.0f)}}};
    return m;
}

// The value of one zone, addressed by model, area and zone index.
float value(const std::vector<ModelPlacement>& m, int model, int area, int z)
{
    return m[size_t(model)].definition.squishAreas[size_t(area)].zones[size_t(z)].value;
}

// Each press must be handled. The models reach the editor only through refresh, so a changed value
// shows in them only after it.
void press(SquishinessEditor& editor, std::vector<ModelPlacement>& m, int code, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        EXPECT_TRUE(editor.key({code}));
        editor.refresh(m);
    }
}

} // namespace

// Steps are 0.05, so 100 presses take Soft from 0 to 5. D and A step like Right and Left, the
// value is clamped to [0, 5], and only the selected zone changes.
TEST(SquishinessEditor, ValuesStayWithinZeroAndFive)
{
    std::vector<ModelPlacement> m = models();
    SquishinessEditor editor;
    press(editor, m, kRight, 100);
    EXPECT_FLOAT_EQ(value(m, 0, 0, 0), 5.0f) << "100 steps of +1 from 0 give 5";
    press(editor, m, kD, 10);
    EXPECT_FLOAT_EQ(value(m, 0, 0, 0), 5.0f) << "never above 5";
    press(editor, m, kLeft, 4);
    EXPECT_NEAR(value(m, 0, 0, 0), 4.8f, 1e-4f) << "each step is 0.05";
    press(editor, m, kA, 200);
    EXPECT_FLOAT_EQ(value(m, 0, 0, 0), 0.0f) << "never below 0";
    EXPECT_FLOAT_EQ(value(m, 0, 0, 1), 1.0f) << "the other zones keep their values";
    EXPECT_FLOAT_EQ(value(m, 2, 0, 0), 2.0f);
}

// With three zones, Up from index 0 wraps to 2, two presses of Down go 2, 0, 1, and S moves down
// once more, to 2.
TEST(SquishinessEditor, SelectionRunsOverAllModelsAndWraps)
{
    std::vector<ModelPlacement> m = models();
    SquishinessEditor editor;
    press(editor, m, kUp);
    EXPECT_EQ(editor.selected(), 2) << "up from the first zone wraps to the last (the lung's)";
    press(editor, m, kRight);
    EXPECT_NEAR(value(m, 2, 0, 0), 2.05f, 1e-5f);
    press(editor, m, kDown, 2);
    EXPECT_EQ(editor.selected(), 1) << "down wraps past the end";
    press(editor, m, kS);
    EXPECT_EQ(editor.selected(), 2);
}

// The selected zone is wrapped in => and <= with a title font. Values have two decimals, and
// Soft's colour {1, 0, 0, 1} shows as FFFF0000, alpha first.
TEST(SquishinessEditor, ReadOutListsModelsMaterialsAndMarksTheSelectedZone)
{
    std::vector<ModelPlacement> m = models();
    SquishinessEditor editor;
    editor.key({kDown});
    const std::string text = editor.refresh(m);
    EXPECT_NE(text.find(" Model : Airway\n  Material : Pharynx\n   0.00 [colour='FFFF0000']"), std::string::npos)
        << text;
    EXPECT_NE(text.find("[font='titleFontB'] =>   1.00 [colour='FFFFFFFF']#### Firm[colour='FFFFFFFF']  <= "
                        "[font='bodyFontA']"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Teeth"), std::string::npos) << "an area without zones is left out";
    EXPECT_EQ(text.find("Plain"), std::string::npos) << "a model without squishiness is left out";
    EXPECT_NE(text.find(" Model : Lung\n  Material : Bronchi\n   2.00"), std::string::npos);
    // The read-out ends with the 26-character help line.
    EXPECT_EQ(text.substr(text.size() - 26), "ALT + LEFT/RIGHT to change");
}

// Without zones the read-out is empty and the selection stays at 0. Q is not a key of this editor,
// so key returns false.
TEST(SquishinessEditor, WithoutZonesShowsNothingAndChangesNothing)
{
    std::vector<ModelPlacement> none;
    std::vector<ModelPlacement> plain(1);
    plain[0].definition.squishAreas = {{"Teeth", 0.3f, 1.0f, true, {}}};
    SquishinessEditor editor;
    for (int code : {kUp, kDown, kLeft, kRight}) {
        editor.key({code});
        EXPECT_EQ(editor.refresh(none), "");
        EXPECT_EQ(editor.refresh(plain), "");
    }
    EXPECT_EQ(editor.selected(), 0);
    EXPECT_FALSE(editor.key({kQ})) << "keys the editor does not use are left alone";
}
