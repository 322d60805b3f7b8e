#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "Tests/Support/UI/KitTestFont.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Widgets/KitImageButton.h"
#include "WidgetKit/Widgets/KitSprite.h"

#include <gtest/gtest.h>

#include <string>

namespace kit_image_button_tests
{
using KestrumEngine::GameObject;

// A button object with a child sprite of an atlas holding the four state sprites.
class KitImageButtonTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        m_Atlas = kestrum::test::AddAtlas(NewHost("Atlas"), m_Material);
        int32_t size = 10;
        for (const char* name : {"idle", "hover", "pressed", "off"})
        {
            KitSpriteData* sprite = KitSpriteData::New();
            sprite->name = corvane::String::New(name);
            sprite->width = sprite->height = size;
            size += 10;
            m_Atlas->spriteRecords->Add(sprite);
        }
        KitPanel* panel = NewPanel("Panel");
        m_Object = NewHost("Button");
        m_Object->get_transform()->set_parent(panel->get_transform());
        GameObject* picture = NewHost("Picture");
        picture->get_transform()->set_parent(m_Object->get_transform());
        m_Sprite = picture->AddComponent<KitSprite>();
        m_Sprite->set_sourceAtlas(m_Atlas);
        m_Sprite->set_shownSpriteName(corvane::String::New("idle"));
    }
    KitImageButton* AddButton(bool withCollider)
    {
        if (withCollider)
            m_Object->AddComponent<KestrumEngine::BoxCollider>();
        m_Object->SetActive(false);
        auto* button = m_Object->AddComponent<KitImageButton>();
        button->idleSpriteName = corvane::String::New("idle");
        button->hoverSpriteName = corvane::String::New("hover");
        button->pressedSpriteName = corvane::String::New("pressed");
        button->disabledSpriteName = corvane::String::New("off");
        m_Object->SetActive(true);
        return button;
    }
    std::string Shown() { return m_Sprite->get_shownSpriteName()->ToUtf8(); }

    KitAtlas* m_Atlas = nullptr;
    GameObject* m_Object = nullptr;
    KitSprite* m_Sprite = nullptr;
};

TEST_F(KitImageButtonTest, WithoutAColliderTheButtonIsDisabledAndShowsSo)
{
    KitImageButton* button = AddButton(false);
    EXPECT_EQ(button->targetSprite, m_Sprite) << "found among the children";
    EXPECT_FALSE(button->get_buttonEnabled());
    EXPECT_EQ(Shown(), "off");
    button->OnPointerHover(true);
    EXPECT_EQ(Shown(), "off") << "a disabled button does not hover";
}

TEST_F(KitImageButtonTest, TheStatesShowTheirSpritesAndAReleaseOverTheButtonShowsHover)
{
    KitImageButton* button = AddButton(true);
    EXPECT_EQ(Shown(), "idle");
    const struct
    {
        const char* name;
        void (*act)(KitImageButton*);
        bool pointerOver;
        const char* shown;
    } cases[] = {
        {"hovered", [](KitImageButton* b) { b->OnPointerHover(true); }, true, "hover"},
        {"pressed", [](KitImageButton* b) { b->OnPointerPress(true); }, true, "pressed"},
        {"released over it", [](KitImageButton* b) { b->OnPointerPress(false); }, true, "hover"},
        {"pressed again", [](KitImageButton* b) { b->OnPointerPress(true); }, false, "pressed"},
        {"released off it", [](KitImageButton* b) { b->OnPointerPress(false); }, false, "idle"},
        {"switched off", [](KitImageButton* b) { b->set_buttonEnabled(false); }, false, "off"},
        {"switched on", [](KitImageButton* b) { b->set_buttonEnabled(true); }, false, "idle"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        UICamera::activeScheme = InputScheme::MouseScheme;
        UICamera::rayTarget = row.pointerOver ? m_Object : nullptr;
        row.act(button);
        EXPECT_EQ(Shown(), row.shown);
    }
    UICamera::rayTarget = nullptr;
}

TEST_F(KitImageButtonTest, ASpriteNameTheAtlasLacksKeepsTheSprite)
{
    KitImageButton* button = AddButton(true);
    button->hoverSpriteName = corvane::String::New("missing");
    button->OnPointerHover(true);
    EXPECT_EQ(Shown(), "idle");
    button->ShowSprite(nullptr);
    EXPECT_EQ(Shown(), "idle");
}
}
