// The material property table as the tissue shader takes it, engine-free: which constant, texture unit or
// blending each property form sets, and the forms the shader cannot take, each with its reason.
#include "app/scene/MaterialBinding.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// Fills the vector with 0.1 to 0.4 for every form, so Vector-form cases can compare against the
// same four numbers; with the defaults, a Texture form gets an empty texture name.
MaterialProperty property(const char* name, MaterialPropertyType type, float value = 0.0f, const char* text = "")
{
    MaterialProperty p;
    p.name = name;
    p.type = type;
    p.value = value;
    p.vector[0] = 0.1f;
    p.vector[1] = 0.2f;
    p.vector[2] = 0.3f;
    p.vector[3] = 0.4f;
    p.text = text;
    return p;
}

using T = MaterialPropertyType;

// Each case names the constant it expects (an empty name means none) and the texture unit it
// expects (empty means none); every case must be known and carry no problem.
TEST(MaterialBinding, EveryPropertyOfTheTableReachesAConstantOrATextureUnit)
{
    const std::array<float, 4> v{0.1f, 0.2f, 0.3f, 0.4f};
    const struct {
        MaterialProperty property;
        // A Float specular is widened to four floats, {0.7, 0.7, 0.7, 1}, while the other float
        // rows set a single float.
        ShaderConstant constant;  // name "" when the property sets no constant
        const char* unit;
    } cases[] = {
        {property("color", T::Vector), {"color", 4, v}, ""},
        {property("color", T::Texture, 0, "wall.png"), {}, "color"},
        {property("color", T::ImageMap, 0, "wall.png"), {}, "color"},
        {property("specular", T::Float, 0.7f), {"specular", 4, {0.7f, 0.7f, 0.7f, 1.0f}}, ""},
        {property("specular", T::Vector), {"specular", 4, v}, ""},
        {property("specular", T::Texture, 0, "gloss.png"), {}, "specular"},
        {property("normal", T::Texture, 0, "bumps.png"), {}, "normal"},
        {property("normal", T::VertexData, 0, "bumps.png"), {}, "normal"},
        {property("fluid", T::Texture, 0, "wet.png"), {}, "fluid"},
        {property("ambient_occlusion", T::Texture, 0, "ao.png"), {}, "ambient_occlusion"},
        {property("ambient_occlusion", T::Float, 0.5f), {"ambient_occlusion", 1, {0.5f, 0, 0, 0}}, ""},
        {property("roughness", T::Float, 0.3f), {"roughness", 1, {0.3f, 0, 0, 0}}, ""},
        {property("fresnel", T::Float, 0.02f), {"fresnel", 1, {0.02f, 0, 0, 0}}, ""},
        {property("specularIntensity", T::Float, 2.0f), {"specularIntensity", 1, {2.0f, 0, 0, 0}}, ""},
        {property("fakeAmbientSSS", T::Float, 0.4f), {"fakeAmbientSSS", 1, {0.4f, 0, 0, 0}}, ""},
        {property("salivaFilmAmount", T::Float, 0.9f), {"salivaFilmAmount", 1, {0.9f, 0, 0, 0}}, ""},
        {property("metal", T::Float, 0.5f), {"metal", 1, {0.5f, 0, 0, 0}}, ""},
        // The float rows read 0 from any other form.
        {property("roughness", T::Vector), {"roughness", 1, {0.0f, 0, 0, 0}}, ""},
        {property("metal", T::Texture, 0, "x.png"), {"metal", 1, {0.0f, 0, 0, 0}}, ""},
    };
    for (const auto& c : cases) {
        const PropertyBinding b = bindMaterialProperty(c.property);
        // Labels any failure with the property name and its form as a number.
        SCOPED_TRACE(c.property.name + " form " + std::to_string(int(c.property.type)));
        EXPECT_TRUE(b.known);
        EXPECT_EQ(b.problem, "");
        EXPECT_EQ(b.textureUnit, c.unit);
        // The texture name is expected to be the property's text only when a texture unit is set,
        // and empty otherwise.
        EXPECT_EQ(b.texture, b.textureUnit.empty() ? "" : c.property.text);
        if (c.constant.name.empty()) {
            EXPECT_TRUE(b.constants.empty());
            continue;
        }
        // A failed ASSERT returns from the whole test, so later cases do not run; it guards the
        // constants[0] reads below.
        ASSERT_EQ(b.constants.size(), 1u);
        EXPECT_EQ(b.constants[0].name, c.constant.name);
        EXPECT_EQ(b.constants[0].size, c.constant.size);
        // Only the first `size` values are compared, so the padding zeros of one-float
        // expectations are never checked.
        for (int i = 0; i < c.constant.size; ++i)
            EXPECT_FLOAT_EQ(b.constants[0].value[i], c.constant.value[i]) << i;
    }
}

// Transparency always sets blending; values below 1, including 0, are transparent and values from
// 1 up are opaque. The value reaches the constant unchanged, so 1.5 is not clamped.
TEST(MaterialBinding, TransparencyBlendsBelowOneAndIsOpaqueFromOne)
{
    const struct {
        float value;
        bool transparent;
    } cases[] = {{0.0f, true}, {0.5f, true}, {1.0f, false}, {1.5f, false}};
    for (const auto& c : cases) {
        const PropertyBinding b = bindMaterialProperty(property("transparency", T::Float, c.value));
        EXPECT_TRUE(b.setsBlending) << c.value;
        EXPECT_EQ(b.transparent, c.transparent) << c.value;
        ASSERT_EQ(b.constants.size(), 1u);
        EXPECT_FLOAT_EQ(b.constants[0].value[0], c.value);
    }
    // A property other than transparency leaves blending alone.
    EXPECT_FALSE(bindMaterialProperty(property("roughness", T::Float, 0.5f)).setsBlending);
}

// Each form here is a known name but gets a non-empty reason, and it sets no constant and no
// texture unit.
TEST(MaterialBinding, FormsTheShaderCannotTakeCarryAReasonAndSetNothing)
{
    // ImageMap is rejected for ambient_occlusion, although the color cases above accept it.
    const MaterialProperty cases[] = {
        property("color", T::Float, 0.5f),        // a float colour names no texture
        property("color", T::Texture),            // a texture form without a name
        property("normal", T::Float, 1.0f),       // only a texture names a map
        property("normal", T::Vector),
        property("fluid", T::Float, 1.0f),
        property("ambient_occlusion", T::Vector), // neither texture nor weight
        property("ambient_occlusion", T::ImageMap, 0, "ao.png"),
    };
    for (const MaterialProperty& p : cases) {
        const PropertyBinding b = bindMaterialProperty(p);
        SCOPED_TRACE(p.name + " form " + std::to_string(int(p.type)));
        EXPECT_TRUE(b.known);
        EXPECT_NE(b.problem, "");
        EXPECT_TRUE(b.constants.empty());
        EXPECT_EQ(b.textureUnit, "");
    }
}

// Case, spelling and suffix variants, and the empty name, are all unknown and set nothing.
TEST(MaterialBinding, NamesAreComparedExactlyAndTheZoneImageIsForTheSoftTissue)
{
    for (const char* name : {"Roughness", "colour", "normalMap", ""}) {
        const PropertyBinding b = bindMaterialProperty(property(name, T::Float, 1.0f));
        EXPECT_FALSE(b.known) << name;
        EXPECT_TRUE(b.constants.empty()) << name;
    }
    // The zone image is known and raises no problem, yet it sets neither a constant nor a texture
    // unit.
    const PropertyBinding zone = bindMaterialProperty(property("zone_squishiness", T::Texture, 0, "zones.png"));
    EXPECT_TRUE(zone.known);
    EXPECT_EQ(zone.problem, "");
    EXPECT_TRUE(zone.constants.empty());
    EXPECT_EQ(zone.textureUnit, "");
}

// The switch constant's name is the property name with "MapOn" appended.
TEST(MaterialBinding, TextureSwitchNames)
{
    EXPECT_EQ(textureSwitchName("color"), "colorMapOn");
    EXPECT_EQ(textureSwitchName("ambient_occlusion"), "ambient_occlusionMapOn");
}

} // namespace
} // namespace zemora
