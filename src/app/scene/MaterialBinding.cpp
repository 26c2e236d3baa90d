#include "app/scene/MaterialBinding.h"

namespace zemora {

namespace {

// The float rows of the table take the property's float whatever form it was written in, 0 when not a float.
float floatOf(const MaterialProperty& property)
{
    return property.type == MaterialPropertyType::Float ? property.value : 0.0f;
}

bool namesTexture(const MaterialProperty& property)
{
    return property.type != MaterialPropertyType::Float && property.type != MaterialPropertyType::Vector;
}

ShaderConstant floatConstant(const std::string& name, float value)
{
    return {name, 1, {value, 0.0f, 0.0f, 0.0f}};
}

ShaderConstant vectorConstant(const std::string& name, const float (&v)[4])
{
    return {name, 4, {v[0], v[1], v[2], v[3]}};
}

// A property whose texture form shows an image in the texture unit of its name.
void bindTexture(const MaterialProperty& property, PropertyBinding& binding)
{
    if (property.text.empty()) {
        binding.problem = "it names no texture";
        return;
    }
    binding.textureUnit = property.name;
    binding.texture = property.text;
}

bool isFloatRow(const std::string& name)
{
    static const char* const kFloatRows[] = {"roughness",        "fresnel",      "specularIntensity", "fakeAmbientSSS",
                                             "salivaFilmAmount", "transparency", "metal"};
    for (const char* row : kFloatRows)
        if (name == row)
            return true;
    return false;
}

} // namespace

std::string textureSwitchName(const std::string& unit)
{
    return unit + "MapOn";
}

PropertyBinding bindMaterialProperty(const MaterialProperty& property)
{
    PropertyBinding binding;
    const std::string& name = property.name;
    if (name == "color") {
        if (property.type == MaterialPropertyType::Vector)
            binding.constants.push_back(vectorConstant(name, property.vector));
        else if (namesTexture(property))
            bindTexture(property, binding);
        else
            binding.problem = "a colour written as a float names no texture";
    } else if (name == "specular") {
        if (property.type == MaterialPropertyType::Float)
            binding.constants.push_back({name, 4, {property.value, property.value, property.value, 1.0f}});
        else if (property.type == MaterialPropertyType::Vector)
            binding.constants.push_back(vectorConstant(name, property.vector));
        else
            bindTexture(property, binding);
    } else if (name == "normal" || name == "fluid") {
        if (namesTexture(property))
            bindTexture(property, binding);
        else
            binding.problem = "only a texture form names a map";
    } else if (name == "ambient_occlusion") {
        if (property.type == MaterialPropertyType::Texture)
            bindTexture(property, binding);
        else if (property.type == MaterialPropertyType::Float)
            binding.constants.push_back(floatConstant(name, property.value));
        else
            binding.problem = "only a texture or a float weight has an effect";
    } else if (isFloatRow(name)) {
        binding.constants.push_back(floatConstant(name, floatOf(property)));
        if (name == "transparency") {
            binding.setsBlending = true;
            binding.transparent = floatOf(property) < 1.0f;
        }
    } else if (name != "zone_squishiness") {
        // The soft tissue reads the zone image; everything else is not part of the table.
        binding.known = false;
    }
    return binding;
}

bool castsShadows(const MaterialDefinition& material)
{
    for (const MaterialProperty& p : material.properties)
        if (p.name == "ambient_occlusion" && p.type == MaterialPropertyType::Float && p.text.empty() && p.value == 0.0f)
            return false;
    return true;
}

} // namespace zemora
