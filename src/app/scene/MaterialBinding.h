#pragma once
// The material property table as the tissue shader takes it, without the engine: each property of a model
// material becomes named shader constants, a texture in the texture unit of its name, or pass blending, or a
// reason why the shader cannot take it in the form it was written.
#include "content/SceneDefinition.h"

#include <array>
#include <string>
#include <vector>

namespace zemora {

// One named constant of the tissue shader: a float (size 1) or four floats (size 4).
struct ShaderConstant {
    std::string name;
    int size = 1;
    std::array<float, 4> value{0.0f, 0.0f, 0.0f, 0.0f};
};

// What one material property does to a pass of the tissue shader. A texture is shown by the pass's texture unit
// named after the property, and the shader samples it only once its switch constant ("<unit>MapOn") is 1.
struct PropertyBinding {
    bool known = true;  // false: a name the material system does not handle
    std::vector<ShaderConstant> constants;
    std::string textureUnit;
    std::string texture;
    bool setsBlending = false;  // transparency: blended and without depth writes below 1, opaque otherwise
    bool transparent = false;
    std::string problem;  // why the shader cannot take the property in this form; empty when it can
};

// The binding of a property by the material property table; names are compared exactly.
PropertyBinding bindMaterialProperty(const MaterialProperty& property);

// False when the material turns shadow casting off: an `ambient_occlusion` weight of 0 written as a plain float
// (a mesh painted with its occlusion baked in would otherwise darken itself twice).
bool castsShadows(const MaterialDefinition& material);

// The switch constant that makes the shader sample the texture unit `unit`.
std::string textureSwitchName(const std::string& unit);

} // namespace zemora
