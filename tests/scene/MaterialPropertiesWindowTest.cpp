// The material property table on real Ogre materials cloned from the staged tissue base material: every
// property reaches the shader's constant or texture unit, the maps change the rendered picture as they should
// (diffuse map tints, a flat normal map changes nothing, a tilted one darkens a wall facing the light),
// transparency blends, and forms or textures the shader cannot take are logged instead of dropped. The shader adds
// light in linear terms and writes it through a tone curve and the display gamma: the checks on amounts of light
// undo that curve, and a bright light keeps the tissue's hue instead of clipping it to white.
#include <gtest/gtest.h>

#include "app/VelmorApplication.h"
#include "app/scene/SceneMaterials.h"
#include "platform/LogCapture.h"

#include "../app/StagedRun.h"

#include <Ogre.h>

#include <algorithm>
#include <cmath>

namespace zemora {
namespace {

constexpr int kSize = 32;

MaterialProperty floatProperty(const char* name, float value)
{
    MaterialProperty p;
    p.name = name;
    p.type = MaterialPropertyType::Float;
    p.value = value;
    return p;
}

MaterialProperty textureProperty(const char* name, const char* texture)
{
    MaterialProperty p;
    p.name = name;
    p.type = MaterialPropertyType::Texture;
    p.text = texture;
    return p;
}

MaterialProperty colourProperty(float r, float g, float b)
{
    MaterialProperty p;
    p.name = "color";
    p.type = MaterialPropertyType::Vector;
    p.vector[0] = r;
    p.vector[1] = g;
    p.vector[2] = b;
    p.vector[3] = 1.0f;
    return p;
}

// A 2 x 2 texture of one colour.
void makeSolidTexture(const std::string& name, Ogre::uint8 r, Ogre::uint8 g, Ogre::uint8 b)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 2, 2, 0, Ogre::PF_BYTE_RGBA);
    const Ogre::uint8 texels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
    texture->getBuffer()->blitFromMemory(
        Ogre::PixelBox(2, 2, 1, Ogre::PF_BYTE_RGBA, const_cast<Ogre::uint8*>(texels)));
}

std::array<float, 4> constantOf(const std::string& material, const std::string& name)
{
    std::array<float, 4> value{-1, -1, -1, -1};
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material);
    if (!m)
        return value;
    Ogre::GpuProgramParametersSharedPtr params = m->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
    const Ogre::GpuConstantDefinition* def = params->_findNamedConstantDefinition(name);
    if (!def)
        return value;
    const float* at = params->getFloatPointer(def->physicalIndex);
    for (size_t i = 0; i < def->elementSize && i < 4; ++i)
        value[i] = at[i];
    return value;
}

struct Rgb {
    int r, g, b;
};

// The tissue shader's output curve: linear light through a toe (x^2 / (x + 0.03), deep shadows darker), a shoulder
// that passes light up to 0.6 and bends what is above toward 1, and the display gamma 2.2; as an 8-bit channel.
constexpr double kGamma = 2.2, kKnee = 0.6, kToe = 0.03;

double displayed(double light)
{
    const double toe = light * light / (light + kToe);
    const double curve = toe <= kKnee ? toe : kKnee + (1.0 - kKnee) * (1.0 - std::exp(-(toe - kKnee) / (1.0 - kKnee)));
    return 255.0 * std::pow(curve, 1.0 / kGamma);
}

// The same curve undone: the linear light behind one channel of the picture.
double linearLight(int channel)
{
    const double shown = std::pow(channel / 255.0, kGamma);
    const double toe = shown <= kKnee
                           ? shown
                           : kKnee - (1.0 - kKnee) * std::log(std::max(1e-6, 1.0 - (shown - kKnee) / (1.0 - kKnee)));
    return 0.5 * (toe + std::sqrt(toe * toe + 4.0 * kToe * toe));
}

class MaterialPropertiesWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(mStaged.enter()); }

    // A wall facing +Z at the origin, a camera and a white point light 5 units in front of it, no ambient light,
    // rendered into a small texture.
    void buildStage(Ogre::SceneManager& sceneManager)
    {
        mSceneManager = &sceneManager;
        Ogre::MeshManager::getSingleton().createPlane("PropsTest/Plane", Ogre::RGN_DEFAULT,
                                                      Ogre::Plane(Ogre::Vector3::UNIT_Z, 0.0f), 4.0f, 4.0f, 1, 1,
                                                      true, 1, 1.0f, 1.0f, Ogre::Vector3::UNIT_Y);
        mWall = sceneManager.createEntity("PropsTest/Wall", "PropsTest/Plane");
        mNode = sceneManager.getRootSceneNode()->createChildSceneNode();
        mNode->attachObject(mWall);
        // Both on one node 5 units along +Z; a node's camera looks down -Z, at the wall.
        mEye = sceneManager.getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0.0f, 0.0f, 5.0f));
        mCamera = sceneManager.createCamera("PropsTest/Camera");
        mCamera->setNearClipDistance(0.1f);
        mEye->attachObject(mCamera);
        mLight = sceneManager.createLight("PropsTest/Light");
        mLight->setType(Ogre::Light::LT_POINT);
        mEye->attachObject(mLight);
        mLight->setDiffuseColour(Ogre::ColourValue::White);
        mLight->setAttenuation(100.0f, 1.0f, 0.0f, 0.0f);
        mTarget = Ogre::TextureManager::getSingleton().createManual(
            "PropsTest/Target", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kSize, kSize, 0, Ogre::PF_BYTE_RGBA,
            Ogre::TU_RENDERTARGET);
        Ogre::Viewport* viewport = mTarget->getBuffer()->getRenderTarget()->addViewport(mCamera);
        viewport->setBackgroundColour(Ogre::ColourValue::Black);
        viewport->setOverlaysEnabled(false);
    }

    void tearDownStage()
    {
        mTarget->getBuffer()->getRenderTarget()->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(mTarget);
        mTarget.reset();
        mSceneManager->destroyEntity(mWall);
        mSceneManager->destroySceneNode(mNode);
        mSceneManager->destroyCamera(mCamera);
        mSceneManager->destroyLight(mLight);
        mSceneManager->destroySceneNode(mEye);
        Ogre::MeshManager::getSingleton().remove("PropsTest/Plane", Ogre::RGN_DEFAULT);
    }

    // The centre pixel of the wall drawn with `material`, lit with `power` times white.
    Rgb render(const std::string& material, float power = 1.0f)
    {
        mWall->setMaterialName(material);
        mLight->setDiffuseColour(Ogre::ColourValue(power, power, power));
        mSceneManager->setAmbientLight(Ogre::ColourValue::Black);
        mTarget->getBuffer()->getRenderTarget()->update();
        std::vector<Ogre::uint8> pixels(kSize * kSize * 4);
        mTarget->getBuffer()->blitToMemory(Ogre::PixelBox(kSize, kSize, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
        const size_t centre = (size_t(kSize / 2) * kSize + kSize / 2) * 4;
        return {pixels[centre], pixels[centre + 1], pixels[centre + 2]};
    }

    test::StagedRun mStaged;
    Ogre::SceneManager* mSceneManager = nullptr;
    Ogre::Entity* mWall = nullptr;
    Ogre::SceneNode* mNode = nullptr;
    Ogre::SceneNode* mEye = nullptr;
    Ogre::Camera* mCamera = nullptr;
    Ogre::Light* mLight = nullptr;
    Ogre::TexturePtr mTarget;
};

TEST_F(MaterialPropertiesWindow, EveryPropertyReachesTheTissueShaderAndShowsInThePicture)
{
    VelmorApplication app;
    app.createScene();
    makeSolidTexture("PropsTest/Green.png", 0, 255, 0);
    makeSolidTexture("PropsTest/Flat.png", 128, 128, 255);
    makeSolidTexture("PropsTest/Tilted.png", 218, 128, 218);  // a normal 45 degrees off the surface's
    makeSolidTexture("PropsTest/Half.png", 128, 0, 0);

    // White, matt, dry: the picture shows the diffuse light alone.
    const std::vector<MaterialProperty> matt = {colourProperty(1.0f, 1.0f, 1.0f), floatProperty("specular", 0.0f),
                                                floatProperty("salivaFilmAmount", 0.0f)};
    const std::vector<MaterialProperty> salmon = {colourProperty(0.86f, 0.55f, 0.5f), floatProperty("specular", 0.0f),
                                                  floatProperty("salivaFilmAmount", 0.0f)};
    const auto with = [&matt](std::vector<MaterialProperty> more) {
        more.insert(more.begin(), matt.begin(), matt.end());
        return more;
    };
    LogCapture log;
    const struct {
        const char* name;
        std::vector<MaterialProperty> properties;
    } materials[] = {
        {"Plain", matt},
        {"Salmon", salmon},
        {"Textured", with({textureProperty("color", "PropsTest/Green.png")})},
        {"Flat", with({textureProperty("normal", "PropsTest/Flat.png")})},
        {"Tilted", with({textureProperty("normal", "PropsTest/Tilted.png")})},
        {"Occluded", with({textureProperty("ambient_occlusion", "PropsTest/Half.png")})},
        {"Metal", with({floatProperty("metal", 0.5f)})},
        {"Glass", with({floatProperty("transparency", 0.25f)})},
        {"Everything",
         {floatProperty("roughness", 0.6f), floatProperty("fresnel", 0.04f), floatProperty("specularIntensity", 2.0f),
          floatProperty("fakeAmbientSSS", 0.3f), floatProperty("salivaFilmAmount", 0.8f),
          floatProperty("ambient_occlusion", 0.25f), textureProperty("specular", "PropsTest/Half.png"),
          textureProperty("fluid", "PropsTest/Half.png")}},
    };
    for (const auto& m : materials)
        EXPECT_EQ(instantiateModelMaterial("PropsTest", {m.name, "", m.properties}), std::string("PropsTest/") + m.name);
    EXPECT_FALSE(log.contains("cannot take")) << "every property of the table has its place in the shader";

    // Constants and texture units of the clone, the base's defaults where a property is absent.
    EXPECT_EQ(constantOf("PropsTest/Plain", "specular"), (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(constantOf("PropsTest/Plain", "roughness")[0], 0.2f);
    EXPECT_EQ(constantOf("PropsTest/Plain", "colorMapOn")[0], 0.0f);
    const struct {
        const char* constant;
        float value;
    } everything[] = {{"roughness", 0.6f},        {"fresnel", 0.04f},          {"specularIntensity", 2.0f},
                      {"fakeAmbientSSS", 0.3f},   {"salivaFilmAmount", 0.8f},  {"ambient_occlusion", 0.25f},
                      {"specularMapOn", 1.0f},    {"fluidMapOn", 1.0f},        {"normalMapOn", 0.0f}};
    EXPECT_FLOAT_EQ(constantOf("PropsTest/Metal", "metal")[0], 0.5f);
    for (const auto& c : everything)
        EXPECT_FLOAT_EQ(constantOf("PropsTest/Everything", c.constant)[0], c.value) << c.constant;
    Ogre::Pass* textured = Ogre::MaterialManager::getSingleton().getByName("PropsTest/Textured")->getTechnique(0)->getPass(0);
    EXPECT_EQ(textured->getTextureUnitState("color")->getTextureName(), "PropsTest/Green.png");
    EXPECT_EQ(constantOf("PropsTest/Textured", "colorMapOn")[0], 1.0f);
    EXPECT_EQ(constantOf("PropsTest/Tilted", "normalMapOn")[0], 1.0f);
    Ogre::Pass* glass = Ogre::MaterialManager::getSingleton().getByName("PropsTest/Glass")->getTechnique(0)->getPass(0);
    EXPECT_TRUE(glass->isTransparent());
    EXPECT_FALSE(glass->getDepthWriteEnabled());
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().getByName("PropsTest/Plain")->getTechnique(0)->getPass(0)->isTransparent());

    // The pictures: the shader compiles on the software renderer and each map does what it says.
    buildStage(*app.sceneManager());
    const Rgb plain = render("PropsTest/Plain");
    const Rgb green = render("PropsTest/Textured");
    const Rgb flat = render("PropsTest/Flat");
    const Rgb tilted = render("PropsTest/Tilted");
    const Rgb occluded = render("PropsTest/Occluded");
    const Rgb salmonLit = render("PropsTest/Salmon");
    const Rgb salmonBright = render("PropsTest/Salmon", 2.0f);
    tearDownStage();
    EXPECT_GT(plain.r, 200);
    EXPECT_GT(plain.g, 150);
    EXPECT_NEAR(linearLight(plain.r), 1.0, 0.05) << "white lit head-on by white light reflects all of it";
    EXPECT_LT(green.r, 20);
    EXPECT_GT(green.g, 150);
    EXPECT_NEAR(flat.r, plain.r, 4);
    EXPECT_NEAR(flat.g, plain.g, 4);
    const double plainLight = linearLight(plain.r);
    EXPECT_LT(linearLight(tilted.r), plainLight * 0.85) << "a normal 45 degrees off the light gets about 0.7 of it";
    EXPECT_GT(linearLight(tilted.r), plainLight * 0.55);
    EXPECT_NEAR(linearLight(occluded.r), plainLight * 0.5, 0.05) << "the occlusion map's red channel at weight 1";
    // The colour as written shows on screen, through the curve, under a light of the colour white; twice that light
    // brightens it and keeps it salmon instead of clipping every channel to white.
    EXPECT_NEAR(salmonLit.r, displayed(std::pow(0.86, kGamma)), 3);
    EXPECT_NEAR(salmonLit.g, displayed(std::pow(0.55, kGamma)), 3);
    EXPECT_NEAR(salmonLit.b, displayed(std::pow(0.5, kGamma)), 3);
    EXPECT_NEAR(salmonLit.g, 0.55 * 255, 10) << "close to the colour as written";
    EXPECT_GT(salmonBright.g, salmonLit.g);
    EXPECT_LT(salmonBright.r, 255);
    EXPECT_LT(salmonBright.g, salmonBright.r * 0.85);
    EXPECT_LT(salmonBright.b, salmonBright.g);

    for (const auto& m : materials)
        Ogre::MaterialManager::getSingleton().remove(std::string("PropsTest/") + m.name, Ogre::RGN_DEFAULT);
    for (const char* t : {"PropsTest/Green.png", "PropsTest/Flat.png", "PropsTest/Tilted.png", "PropsTest/Half.png"})
        Ogre::TextureManager::getSingleton().remove(t, Ogre::RGN_DEFAULT);
    app.destroyScene();
}

TEST_F(MaterialPropertiesWindow, PropertiesTheShaderCannotTakeAreLoggedWithTheirReason)
{
    VelmorApplication app;
    app.createScene();
    LogCapture log;
    MaterialProperty floatNormal = floatProperty("normal", 1.0f);
    instantiateModelMaterial("PropsBad", {"Wall", "", {floatNormal, textureProperty("color", "NoSuchTexture.png"),
                                                       floatProperty("Roughness", 0.5f), floatProperty("roughness", 0.7f)}});
    EXPECT_TRUE(log.contains("Warning: material \"PropsBad/Wall\" cannot take property \"normal\": only a texture "
                             "form names a map"));
    EXPECT_TRUE(log.contains("Warning: material \"PropsBad/Wall\" cannot take property \"color\": its texture "
                             "\"NoSuchTexture.png\" does not exist"));
    EXPECT_TRUE(log.contains("Warning: Extra material property not handled \"Roughness\""));
    EXPECT_EQ(constantOf("PropsBad/Wall", "colorMapOn")[0], 0.0f) << "the missing texture is not sampled";
    EXPECT_FLOAT_EQ(constantOf("PropsBad/Wall", "roughness")[0], 0.7f) << "the rest of the material is built";

    // A parent without the tissue shader takes neither constants nor maps; each property says so.
    Ogre::MaterialPtr bare = Ogre::MaterialManager::getSingleton().create("PropsBad/Bare", Ogre::RGN_DEFAULT);
    makeSolidTexture("PropsBad/Green.png", 0, 255, 0);
    log.clear();
    EXPECT_EQ(applyMaterialProperties(*bare, {floatProperty("roughness", 0.5f), colourProperty(1, 0, 0),
                                              textureProperty("normal", "PropsBad/Green.png")}),
              0);
    EXPECT_TRUE(log.contains("cannot take property \"roughness\": its shader has no constant \"roughness\" of one float"));
    EXPECT_TRUE(log.contains("cannot take property \"color\": its shader has no constant \"color\" of four floats"));
    EXPECT_TRUE(log.contains("cannot take property \"normal\": it has no texture unit \"normal\""));

    for (const char* name : {"PropsBad/Wall", "PropsBad/Bare"})
        Ogre::MaterialManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
    Ogre::TextureManager::getSingleton().remove("PropsBad/Green.png", Ogre::RGN_DEFAULT);
    app.destroyScene();
}

} // namespace
} // namespace zemora
