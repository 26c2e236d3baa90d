// The point-of-interest list on a real CEGUI combo box (the library's null renderer, its own TaharezLook data):
// filling, showing the camera's point without reporting it as a choice, the trainee's choice reported by point
// number, and a lesson without points.
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>
#include <gtest/gtest.h>

#include <vector>

#include "interaction/camera/CeguiPointList.h"

namespace zemora {
namespace {

class PointListGui : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRenderer = &CEGUI::NullRenderer::bootstrapSystem();
        auto* resources =
            static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
        resources->setResourceGroupDirectory("schemes", CEGUI_DATA "/schemes/");
        resources->setResourceGroupDirectory("imagesets", CEGUI_DATA "/imagesets/");
        resources->setResourceGroupDirectory("looknfeels", CEGUI_DATA "/looknfeel/");
        resources->setResourceGroupDirectory("fonts", CEGUI_DATA "/fonts/");
        CEGUI::Scheme::setDefaultResourceGroup("schemes");
        CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
        CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeels");
        CEGUI::Font::setDefaultResourceGroup("fonts");
        CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLook.scheme");
    }
    static void TearDownTestSuite()
    {
        CEGUI::System::destroy();
        CEGUI::NullRenderer::destroy(*sRenderer);
    }

    void SetUp() override
    {
        CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
        root = windows.createWindow("DefaultWindow", "Root");
        CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(root);
        combo = static_cast<CEGUI::Combobox*>(windows.createWindow("TaharezLook/Combobox", "POICombo"));
        root->addChild(combo);
        list = std::make_unique<CeguiPointList>(combo, [this](int index) { chosen.push_back(index); });
    }
    void TearDown() override
    {
        list.reset();
        CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(nullptr);
        CEGUI::WindowManager::getSingleton().destroyWindow(root);
        CEGUI::WindowManager::getSingleton().cleanDeadPool();
    }

    std::string selectedText() const
    {
        const CEGUI::ListboxItem* item = combo->getSelectedItem();
        return item ? item->getText().c_str() : "(none)";
    }
    // What the combo box does when the trainee picks an entry from its drop list.
    void accept(int index)
    {
        combo->clearAllSelections();
        combo->setItemSelectState(size_t(index), true);
        CEGUI::WindowEventArgs args(combo);
        combo->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, args, CEGUI::Combobox::EventNamespace);
    }

    static CEGUI::NullRenderer* sRenderer;
    CEGUI::Window* root = nullptr;
    CEGUI::Combobox* combo = nullptr;
    std::unique_ptr<CeguiPointList> list;
    std::vector<int> chosen;
};

CEGUI::NullRenderer* PointListGui::sRenderer = nullptr;

TEST_F(PointListGui, FillsSelectsAndReportsTheTraineesChoice)
{
    list->fill({{"Tip", "Carina", "Right main bronchus"}, true});
    ASSERT_EQ(combo->getItemCount(), 3u);
    EXPECT_TRUE(!combo->isDisabled());
    EXPECT_EQ(selectedText(), "Tip");
    EXPECT_EQ(combo->getText(), "Tip");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(combo->getListboxItemFromIndex(i)->getID(), i);

    // The camera's selection shows without counting as a choice, also when it is already shown.
    for (int index : {2, 2, 0}) {
        list->select(index);
        EXPECT_EQ(combo->getText(), combo->getListboxItemFromIndex(size_t(index))->getText());
        EXPECT_TRUE(combo->getListboxItemFromIndex(size_t(index))->isSelected());
    }
    EXPECT_EQ(combo->getSelectedItem(), combo->getListboxItemFromIndex(0));
    // Entries that do not exist are ignored.
    list->select(-1);
    list->select(3);
    EXPECT_EQ(selectedText(), "Tip");
    EXPECT_TRUE(chosen.empty());

    accept(1);
    EXPECT_EQ(chosen, std::vector<int>{1});
}

TEST_F(PointListGui, WithoutPointsTheListSaysSoAndIsDisabled)
{
    list->fill({{"Tip", "Carina"}, true});
    list->fill({{}, false});
    EXPECT_EQ(combo->getItemCount(), 0u);
    EXPECT_FALSE(!combo->isDisabled());
    EXPECT_EQ(combo->getText(), kNoPointsText);
    list->select(0);
    EXPECT_EQ(combo->getText(), kNoPointsText);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PointListGui, AWindowThatIsNoComboBoxIsLeftAlone)
{
    CEGUI::Window* plain = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Plain");
    root->addChild(plain);
    CeguiPointList other(plain, [this](int index) { chosen.push_back(index); });
    other.fill({{"Tip"}, true});
    other.select(0);
    CeguiPointList none(nullptr, {});
    none.fill({{"Tip"}, true});
    none.select(0);
    EXPECT_EQ(plain->getText(), "");
    EXPECT_TRUE(chosen.empty());
}

} // namespace
} // namespace zemora
