#pragma once
// The materials of a lesson's models on the engine: one material per model material, cloned from its parent
// (or the tissue base material) with the property table applied as named shader constants and texture units,
// the developer views' "/squish" and "/wireframe" clones, and the cached unlit colours of area markers.
// Materials stay loaded across lessons; an existing one is reused as it is.
#include "app/scene/MaterialBinding.h"
#include "content/MathTypes.h"

#include <string>
#include <vector>

namespace Ogre {
class Material;
}

namespace zemora {

// Creates "model/material" unless it exists; returns its name. Unknown properties are logged.
std::string instantiateModelMaterial(const std::string& modelName, const MaterialDefinition& definition);

// Applies the properties' bindings to every pass. A property that no pass can take (no constant of its name
// and size, no texture unit of its name, a texture that does not exist) is logged with the reason; returns how
// many were taken.
int applyMaterialProperties(Ogre::Material& material, const std::vector<MaterialProperty>& properties);

// The clone of `baseName` that a developer view shows ("/squish", "/wireframe" or both); made on first use.
std::string viewVariantMaterial(const std::string& baseName, const std::string& suffix,
                                const MaterialDefinition& definition);

// A cached unlit, alpha-blended colour material named by basicMaterialName.
std::string getBasicMaterial(const Colour& colour);

} // namespace zemora
