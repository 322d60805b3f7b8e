// The atlas sprite's choice of its record and the texture widget's fill.

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Widgets/KitAtlas.h"
#include "WidgetKit/Widgets/KitSprite.h"
#include "WidgetKit/Widgets/KitTexture.h"

#include <gtest/gtest.h>

namespace kit_sprite_tests
{
class KitSpriteTest : public kestrum::test::KitTextScene
{
protected:
    KitAtlas* NewAtlas(std::initializer_list<const char*> names)
    {
        KitAtlas* atlas = kestrum::test::AddAtlas(NewHost("Atlas"), NewTexturedMaterial("Atlas", 64, 64));
        for (const char* name : names)
        {
            KitSpriteData* record = KitSpriteData::New();
            record->name = corvane::String::New(name);
            record->width = 8;
            record->height = 8;
            atlas->spriteRecords->Add(record);
        }
        return atlas;
    }
};

TEST_F(KitSpriteTest, ASpriteTakesItsNamedRecordOrTheAtlasFirst)
{
    KitAtlas* atlas = NewAtlas({"first", "second"});
    KitSprite* sprite = NewHost("Sprite")->AddComponent<KitSprite>();
    EXPECT_EQ(sprite->GetSpriteData(), nullptr) << "no atlas, no record";
    sprite->set_sourceAtlas(atlas);
    EXPECT_EQ(sprite->get_shownSpriteName()->ToUtf8(), "first") << "an unnamed sprite takes the first name";
    sprite->set_shownSpriteName(corvane::String::New("second"));
    EXPECT_EQ(sprite->GetSpriteData(), atlas->spriteRecords->get_Item(1));
    sprite->set_shownSpriteName(corvane::String::New("gone"));
    EXPECT_EQ(sprite->GetSpriteData(), nullptr);
    EXPECT_EQ(sprite->get_material(), atlas->get_atlasMaterial());
    EXPECT_EQ(sprite->get_mainTexture(), atlas->get_atlasTexture());
}

TEST_F(KitSpriteTest, AnUnnamedFirstRecordIsAnError)
{
    KitAtlas* atlas = NewAtlas({""});
    KitSprite* sprite = NewHost("Sprite")->AddComponent<KitSprite>();
    sprite->set_sourceAtlas(atlas);
    const int before = LogCount();
    EXPECT_EQ(sprite->GetSpriteData(), nullptr);
    EXPECT_EQ(LogCount() - before, 1);
}

TEST_F(KitSpriteTest, ATextureWidgetDrawsItsUVRectangle)
{
    KitTexture* widget = NewHost("Texture")->AddComponent<KitTexture>();
    auto* positions = KitBasicSprite::Positions::New();
    auto* uvs = KitBasicSprite::UVs::New();
    auto* colours = KitBasicSprite::Colours::New();
    widget->FillGeometry(positions, uvs, colours);
    EXPECT_EQ(positions->count, 0) << "nothing without a texture";
    widget->set_mainTexture(NewTexture(4, 4));
    widget->uvRect = KestrumEngine::Rect(0.25f, 0.0f, 0.5f, 1.0f);
    widget->FillGeometry(positions, uvs, colours);
    ASSERT_EQ(positions->count, 4);
    EXPECT_EQ(uvs->GetAt(0), KestrumEngine::Vector2(0.25f, 0.0f));
    EXPECT_EQ(uvs->GetAt(2), KestrumEngine::Vector2(0.75f, 1.0f));
}
}
