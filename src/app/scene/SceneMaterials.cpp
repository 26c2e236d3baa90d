#include "app/scene/SceneMaterials.h"

#include "app/scene/SceneNaming.h"
#include "app/scene/ScenePlan.h"
#include "platform/Log.h"

#include <OgreGpuProgramParams.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

namespace zemora {

namespace {

Ogre::MaterialPtr findMaterial(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
}

// Whether `params` has a named constant of this name and size; the constant then takes the value.
bool setNamedConstant(const Ogre::GpuProgramParametersSharedPtr& params, const ShaderConstant& value)
{
    if (!params)
        return false;
    const Ogre::GpuConstantDefinition* constant = params->_findNamedConstantDefinition(value.name);
    if (!constant)
        return false;
    if (value.size == 1 && constant->constType == Ogre::GCT_FLOAT1) {
        params->clearNamedAutoConstant(value.name);
        params->setNamedConstant(value.name, value.value[0]);
        return true;
    }
    if (value.size == 4 && constant->constType == Ogre::GCT_FLOAT4) {
        params->clearNamedAutoConstant(value.name);
        params->setNamedConstant(value.name,
                                 Ogre::Vector4(value.value[0], value.value[1], value.value[2], value.value[3]));
        return true;
    }
    return false;
}

bool setPassConstant(Ogre::Pass& pass, const ShaderConstant& value)
{
    bool taken = false;
    if (pass.hasVertexProgram())
        taken = setNamedConstant(pass.getVertexProgramParameters(), value) || taken;
    if (pass.hasFragmentProgram())
        taken = setNamedConstant(pass.getFragmentProgramParameters(), value) || taken;
    return taken;
}

bool textureExists(const std::string& name)
{
    return Ogre::TextureManager::getSingleton().resourceExists(name, Ogre::RGN_AUTODETECT) ||
           Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(name);
}

// Applies one binding to every pass; returns why nothing took it, or "" when some pass did.
std::string applyBinding(Ogre::Material& material, const PropertyBinding& binding)
{
    if (!binding.textureUnit.empty() && !textureExists(binding.texture))
        return "its texture \"" + binding.texture + "\" does not exist";
    bool constantsTaken = binding.constants.empty();
    bool unitTaken = binding.textureUnit.empty();
    for (Ogre::Technique* technique : material.getTechniques()) {
        for (Ogre::Pass* pass : technique->getPasses()) {
            for (const ShaderConstant& constant : binding.constants)
                constantsTaken = setPassConstant(*pass, constant) || constantsTaken;
            if (!binding.textureUnit.empty()) {
                // A parent material without the tissue shader may still show the texture in its own unit.
                if (Ogre::TextureUnitState* unit = pass->getTextureUnitState(binding.textureUnit)) {
                    unit->setTextureName(binding.texture, Ogre::TEX_TYPE_2D);
                    setPassConstant(*pass, {textureSwitchName(binding.textureUnit), 1, {1.0f, 0.0f, 0.0f, 0.0f}});
                    unitTaken = true;
                }
            }
            if (binding.setsBlending) {
                pass->setSceneBlending(binding.transparent ? Ogre::SBT_TRANSPARENT_ALPHA : Ogre::SBT_REPLACE);
                pass->setDepthWriteEnabled(!binding.transparent);
            }
        }
    }
    if (!unitTaken)
        return "it has no texture unit \"" + binding.textureUnit + "\"";
    if (!constantsTaken)
        return "its shader has no constant \"" + binding.constants.front().name + "\" of " +
               (binding.constants.front().size == 1 ? "one float" : "four floats");
    return {};
}

} // namespace

int applyMaterialProperties(Ogre::Material& material, const std::vector<MaterialProperty>& properties)
{
    int taken = 0;
    for (const MaterialProperty& property : properties) {
        const PropertyBinding binding = bindMaterialProperty(property);
        if (!binding.known || !binding.problem.empty())
            continue;
        if (binding.constants.empty() && binding.textureUnit.empty())
            continue;
        const std::string problem = applyBinding(material, binding);
        if (problem.empty())
            ++taken;
        else
            logFormat("Warning: material \"%s\" cannot take property \"%s\": %s", material.getName().c_str(),
                      property.name.c_str(), problem.c_str());
    }
    return taken;
}

std::string instantiateModelMaterial(const std::string& modelName, const MaterialDefinition& definition)
{
    const std::string name = modelMaterialName(modelName, definition.name);
    if (findMaterial(name))
        return name;
    for (const MaterialProperty& property : definition.properties) {
        const PropertyBinding binding = bindMaterialProperty(property);
        if (!binding.known)
            logFormat("Warning: Extra material property not handled \"%s\"", property.name.c_str());
        else if (!binding.problem.empty())
            logFormat("Warning: material \"%s\" cannot take property \"%s\": %s", name.c_str(),
                      property.name.c_str(), binding.problem.c_str());
    }

    Ogre::MaterialPtr material;
    for (const std::string& parentName : materialParentCandidates(modelName, definition.parent)) {
        if (Ogre::MaterialPtr parent = findMaterial(parentName)) {
            material = parent->clone(name);
            break;
        }
    }
    if (!material) {
        // Without the media's base material the model still shows, in the engine's plain white.
        logFormat("ERROR: no parent material for \"%s\" (parent \"%s\", base \"%s\")", name.c_str(),
                  definition.parent.c_str(), kTissueBaseMaterial);
        material = Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
    }
    applyMaterialProperties(*material, definition.properties);
    material->load();
    return name;
}

std::string viewVariantMaterial(const std::string& baseName, const std::string& suffix,
                                const MaterialDefinition& definition)
{
    const std::string name = baseName + suffix;
    if (findMaterial(name))
        return name;
    const Ogre::MaterialPtr base = findMaterial(baseName);
    if (!base)
        return baseName;
    Ogre::MaterialPtr variant = base->clone(name);
    if (suffix.find("/squish") != std::string::npos) {
        // The zone image itself, lit by the fixed pipeline, so the editor shows where each zone lies.
        const MaterialProperty* zone = findProperty(definition, "zone_squishiness");
        for (Ogre::Technique* technique : variant->getTechniques())
            for (Ogre::Pass* pass : technique->getPasses()) {
                pass->setVertexProgram("");
                pass->setFragmentProgram("");
                pass->setCullingMode(Ogre::CULL_NONE);
                pass->removeAllTextureUnitStates();
                if (zone)
                    pass->createTextureUnitState(zone->text)->setTextureAddressingMode(
                        Ogre::TextureUnitState::TAM_WRAP);
            }
    }
    if (suffix.find("/wireframe") != std::string::npos)
        for (Ogre::Technique* technique : variant->getTechniques())
            for (Ogre::Pass* pass : technique->getPasses())
                pass->setPolygonMode(Ogre::PM_WIREFRAME);
    variant->load();
    return name;
}

std::string getBasicMaterial(const Colour& colour)
{
    const std::string name = basicMaterialName(colour);
    if (findMaterial(name))
        return name;
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setDepthWriteEnabled(false);
    pass->setCullingMode(Ogre::CULL_NONE);
    const Ogre::ColourValue value(colour.r, colour.g, colour.b, colour.a);
    pass->setDiffuse(value);
    pass->setAmbient(value);
    pass->setSelfIllumination(value);
    // Unlit passes take the vertex colour from the diffuse colour only through the colour operation below.
    Ogre::TextureUnitState* unit = pass->createTextureUnitState();
    unit->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, value);
    unit->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, colour.a);
    material->load();
    return name;
}

} // namespace zemora
