// The ready-made controls: the tree each one builds, its sizes and colours, the wiring between
// its parts, the layers its objects take from their parents, and the sprite record that cannot
// cross to native code.

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/RecordMarshalling.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/ScrollRect.h"
#include "UISystem/Controls/Scrollbar.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/Dropdown/Dropdown.h"
#include "UISystem/Factory/DefaultControlFactory.h"
#include "UISystem/Images/Image.h"
#include "UISystem/InputField/InputField.h"
#include "UISystem/Masking/Mask.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using Factory = DefaultControlFactory;

namespace
{
using Build = GameObject* (*)(Factory::Resources);

// Every object below the root as "parent/child" paths, depth first.
void CollectPaths(KestrumEngine::Transform* transform, const std::string& prefix, std::vector<std::string>& paths)
{
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        KestrumEngine::Transform* child = transform->GetChild(i);
        const std::string path = prefix + child->get_gameObject()->get_name()->ToUtf8();
        paths.push_back(path);
        CollectPaths(child, path + "/", paths);
    }
}

std::vector<std::string> PathsOf(GameObject* root)
{
    std::vector<std::string> paths = {root->get_name()->ToUtf8()};
    CollectPaths(root->get_transform(), "", paths);
    return paths;
}

// Every object on the layer, and every graphic with the canvas renderer it draws through.
void ExpectLayer(GameObject* gameObject, int32_t layer)
{
    EXPECT_EQ(gameObject->get_layer(), layer) << gameObject->get_name()->ToUtf8();
    if (gameObject->GetComponent<Graphic>() != nullptr)
    {
        EXPECT_NE(gameObject->GetComponent<KestrumEngine::CanvasRenderer>(), nullptr)
            << gameObject->get_name()->ToUtf8();
    }
    KestrumEngine::Transform* transform = gameObject->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        ExpectLayer(transform->GetChild(i)->get_gameObject(), layer);
}

// The rect transform at the "child/grandchild" path below the root.
RectTransform* Part(GameObject* root, const std::string& path)
{
    KestrumEngine::Transform* at = root->get_transform();
    size_t start = 0;
    while (at != nullptr && start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        KestrumEngine::Transform* next = nullptr;
        for (int32_t i = 0; i < at->get_childCount() && next == nullptr; ++i)
            if (at->GetChild(i)->get_gameObject()->get_name()->ToUtf8() == name)
                next = at->GetChild(i);
        at = next;
        start = end + 1;
    }
    EXPECT_NE(at, nullptr) << path;
    return static_cast<RectTransform*>(at);
}

class DefaultControlFactoryTest : public graphic_test::GraphicTest
{
};

struct ShapeCase
{
    const char* control;
    Build build;
    Vector2 size;
    std::vector<std::string> paths;
};

TEST_F(DefaultControlFactoryTest, EachControlBuildsItsTreeAtItsSize)
{
    const ShapeCase cases[] = {
        {"panel", &Factory::CreatePanel, Vector2(0, 0), {"Panel"}},
        {"button", &Factory::CreateButton, Vector2(160, 30), {"Button", "Text"}},
        {"text", &Factory::CreateText, Vector2(160, 30), {"Text"}},
        {"image", &Factory::CreateImage, Vector2(100, 100), {"Image"}},
        {"raw image", &Factory::CreateRawImage, Vector2(100, 100), {"RawImage"}},
        {"slider",
         &Factory::CreateSlider,
         Vector2(160, 20),
         {"Slider", "Background", "Fill Area", "Fill Area/Fill", "Handle Slide Area", "Handle Slide Area/Handle"}},
        {"scrollbar",
         &Factory::CreateScrollbar,
         Vector2(160, 20),
         {"Scrollbar", "Sliding Area", "Sliding Area/Handle"}},
        {"toggle", &Factory::CreateToggle, Vector2(160, 20), {"Toggle", "Background", "Background/Checkmark", "Label"}},
        {"input field", &Factory::CreateInputField, Vector2(160, 30), {"InputField", "Placeholder", "Text"}},
        {"dropdown",
         &Factory::CreateDropdown,
         Vector2(160, 30),
         {"Dropdown", "Label", "Arrow", "Template", "Template/Viewport", "Template/Viewport/Content",
          "Template/Viewport/Content/Item", "Template/Viewport/Content/Item/Item Background",
          "Template/Viewport/Content/Item/Item Checkmark", "Template/Viewport/Content/Item/Item Label",
          "Template/Scrollbar", "Template/Scrollbar/Sliding Area", "Template/Scrollbar/Sliding Area/Handle"}},
        {"scroll view",
         &Factory::CreateScrollView,
         Vector2(200, 200),
         {"Scroll View", "Viewport", "Viewport/Content", "Scrollbar Horizontal", "Scrollbar Horizontal/Sliding Area",
          "Scrollbar Horizontal/Sliding Area/Handle", "Scrollbar Vertical", "Scrollbar Vertical/Sliding Area",
          "Scrollbar Vertical/Sliding Area/Handle"}},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.control);
        GameObject* root = c.build(Factory::Resources{});
        EXPECT_EQ(PathsOf(root), c.paths);
        const Vector2 size = root->GetComponent<RectTransform>()->get_sizeDelta();
        EXPECT_EQ(size.x, c.size.x);
        EXPECT_EQ(size.y, c.size.y);
        // A control built at the scene root keeps every object on the root's layer.
        ExpectLayer(root, root->get_layer());
    }
}

TEST_F(DefaultControlFactoryTest, AttachedObjectsTakeTheirParentsLayerWithEverythingBelow)
{
    GameObject* parent = NewRect("Parent", nullptr, Vector2(10, 10));
    parent->set_layer(5);
    GameObject* toggle = Factory::CreateToggle(Factory::Resources{});
    Factory::SetParentAndAlign(toggle, parent);
    ExpectLayer(parent, 5);
    GameObject* child = Factory::CreateUIObject(corvane::String::New("Child"), parent);
    EXPECT_EQ(child->get_layer(), 5);
    EXPECT_EQ(child->get_transform()->get_parent(), parent->get_transform());
    // Without a parent nothing moves.
    GameObject* loose = Factory::CreateUIElementRoot(corvane::String::New("Loose"), Vector2(1, 1));
    loose->set_layer(3);
    Factory::SetParentAndAlign(loose, nullptr);
    EXPECT_EQ(loose->get_transform()->get_parent(), nullptr);
    EXPECT_EQ(loose->get_layer(), 3);
}

TEST_F(DefaultControlFactoryTest, ColoursSpritesAndWiring)
{
    KestrumEngine::Sprite* checkmark = NewSprite(8, 8);
    Factory::Resources resources{};
    resources.checkmark = checkmark;

    GameObject* panel = Factory::CreatePanel(resources);
    EXPECT_FLOAT_EQ(panel->GetComponent<KestrumEngine::UI::Image>()->get_color().a, 0.392f);

    GameObject* toggleRoot = Factory::CreateToggle(resources);
    auto* toggle = toggleRoot->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->get_switchedOn());
    auto* mark = Part(toggleRoot, "Background/Checkmark")->GetComponent<KestrumEngine::UI::Image>();
    EXPECT_EQ(toggle->m_Checkmark, mark);
    EXPECT_EQ(mark->get_sprite(), checkmark);
    EXPECT_EQ(toggle->get_targetGraphic(), Part(toggleRoot, "Background")->GetComponent<KestrumEngine::UI::Image>());
    Text* toggleLabel = Part(toggleRoot, "Label")->GetComponent<Text>();
    EXPECT_FLOAT_EQ(toggleLabel->get_color().r, 0.19607843f);
    EXPECT_EQ(Part(toggleRoot, "Label")->get_lowerOffset().x, 23.0f);
    EXPECT_EQ(Part(toggleRoot, "Label")->get_upperOffset().y, -2.0f);

    GameObject* fieldRoot = Factory::CreateInputField(resources);
    auto* field = fieldRoot->GetComponent<InputField>();
    Text* text = Part(fieldRoot, "Text")->GetComponent<Text>();
    Text* hint = Part(fieldRoot, "Placeholder")->GetComponent<Text>();
    EXPECT_EQ(field->get_textComponent(), text);
    EXPECT_EQ(field->get_placeholder(), hint);
    EXPECT_FALSE(text->get_supportRichText());
    EXPECT_FLOAT_EQ(text->get_color().g, 0.19607843f);
    EXPECT_FLOAT_EQ(hint->get_color().a, 0.5f);
    EXPECT_FLOAT_EQ(hint->get_color().b, 0.19607843f);
    EXPECT_EQ(hint->get_fontStyle(), 2);
    EXPECT_EQ(Part(fieldRoot, "Text")->get_lowerOffset().y, 6.0f);

    GameObject* sliderRoot = Factory::CreateSlider(resources);
    auto* slider = sliderRoot->GetComponent<Slider>();
    EXPECT_EQ(slider->get_fillPart(), Part(sliderRoot, "Fill Area/Fill"));
    EXPECT_EQ(slider->get_handle(), Part(sliderRoot, "Handle Slide Area/Handle"));

    GameObject* viewRoot = Factory::CreateScrollView(resources);
    auto* scroll = viewRoot->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->get_contentRect(), Part(viewRoot, "Viewport/Content"));
    EXPECT_EQ(scroll->get_viewportRect(), Part(viewRoot, "Viewport"));
    auto* vertical = Part(viewRoot, "Scrollbar Vertical")->GetComponent<Scrollbar>();
    EXPECT_EQ(scroll->get_verticalBar(), vertical);
    EXPECT_EQ(vertical->get_direction(), 2);
    EXPECT_EQ(Part(viewRoot, "Scrollbar Vertical")->get_pivot().y, 1.0f);
    EXPECT_FALSE(Part(viewRoot, "Viewport")->GetComponent<Mask>()->get_drawMaskGraphic());
}

TEST_F(DefaultControlFactoryTest, ADropdownShowsItsFirstOptionWithItsTemplateInactive)
{
    GameObject* root = Factory::CreateDropdown(Factory::Resources{});
    auto* dropdown = root->GetComponent<Dropdown>();
    EXPECT_EQ(dropdown->get_options()->get_Count(), 3);
    EXPECT_EQ(dropdown->get_value(), 0);
    EXPECT_EQ(dropdown->get_captionText()->get_text()->ToUtf8(),
              dropdown->get_options()->get_Item(0)->get_text()->ToUtf8());
    EXPECT_FALSE(Part(root, "Template")->get_gameObject()->get_activeSelf());
    EXPECT_EQ(dropdown->get_template(), Part(root, "Template"));
    EXPECT_EQ(dropdown->get_itemText(), Part(root, "Template/Viewport/Content/Item/Item Label")->GetComponent<Text>());
    auto* item = Part(root, "Template/Viewport/Content/Item")->GetComponent<Toggle>();
    EXPECT_TRUE(item->get_switchedOn());
    auto* scroll = Part(root, "Template")->GetComponent<ScrollRect>();
    EXPECT_FALSE(scroll->scrollsHorizontally);
    EXPECT_EQ(scroll->boundsMode, ScrollBoundsMode::HardStop);
    EXPECT_EQ(scroll->get_verticalBar(), Part(root, "Template/Scrollbar")->GetComponent<Scrollbar>());
}

TEST_F(DefaultControlFactoryTest, TheSpriteRecordCannotCrossToNativeCode)
{
    std::vector<char> record(sizeof(Factory::Resources), 0), native(64, 0);
    try
    {
        corvane::MarshalRecordToNative(corvane::ClassOf<Factory::Resources>(), record.data(), native.data());
        ADD_FAILURE() << "the record crossed";
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        EXPECT_EQ(thrown.GetException()->get_Message()->ToUtf8(),
                  "Cannot marshal field 'standard' of type 'Resources': Reference type field marshaling is not "
                  "supported.");
    }
}
}
