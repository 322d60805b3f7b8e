// The sprite atlas: forwarding to the end of a chain, loops broken or cut, the pixel scale, the
// name index, legacy records and the names listing.

#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Widgets/KitSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_atlas_tests
{
class KitAtlasTest : public kestrum::test::KitTextScene
{
protected:
    KitAtlas* NewAtlas(const char* name, KestrumEngine::Material* material = nullptr)
    {
        return kestrum::test::AddAtlas(NewHost(name), material);
    }
    // Appends straight to the atlas's own record list without telling the atlas, so a lookup has
    // to notice new records by itself. The size is the same throughout; x is what tells two
    // records of one name apart.
    static KitSpriteData* AddSprite(KitAtlas* atlas, const char* name, int32_t x = 0)
    {
        KitSpriteData* sprite = KitSpriteData::New();
        sprite->name = corvane::String::New(name);
        sprite->x = x;
        sprite->width = 10;
        sprite->height = 10;
        atlas->spriteRecords->Add(sprite);
        return sprite;
    }
    static std::vector<std::string> Names(KitGrowableList<corvane::String*>* list)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list->count; ++i)
            names.push_back(list->GetAt(i)->ToUtf8());
        return names;
    }
};

corvane::String* S(const char* text)
{
    return corvane::String::New(text);
}

TEST_F(KitAtlasTest, AForwardingAtlasAnswersFromTheEndOfItsChain)
{
    KitAtlas* end = NewAtlas("End", NewTexturedMaterial("End", 64, 64));
    KitSpriteData* button = AddSprite(end, "button");
    end->pixelScale = 2.0f;
    // The middle atlas has neither sprites nor a material, so a right answer from the first one
    // must have crossed both links.
    KitAtlas* middle = NewAtlas("Middle");
    KitAtlas* first = NewAtlas("First", NewTexturedMaterial("First", 8, 8));
    middle->set_forwardAtlas(end);
    first->set_forwardAtlas(middle);
    EXPECT_EQ(first->atlasMaterial, nullptr) << "forwarding drops the atlas's own material";
    EXPECT_EQ(first->FindSprite(S("button")), button);
    EXPECT_EQ(first->GetSprite(S("button")), button);
    EXPECT_EQ(first->get_spriteRecords(), end->spriteRecords);
    EXPECT_EQ(first->get_atlasMaterial(), end->atlasMaterial);
    EXPECT_EQ(first->get_SpriteMaterial(), end->atlasMaterial);
    EXPECT_EQ(first->get_atlasTexture(), end->get_atlasTexture());
    EXPECT_EQ(first->get_pixelScale(), 2.0f);
    EXPECT_TRUE(KitAtlas::AtlasesRelated(end, first));
    EXPECT_FALSE(KitAtlas::AtlasesRelated(end, NewAtlas("Other")));
}

TEST_F(KitAtlasTest, ForwardingToAnAtlasThatForwardsBackBreaksTheLoop)
{
    KitAtlas* a = NewAtlas("A");
    KitAtlas* b = NewAtlas("B");
    b->set_forwardAtlas(a);
    // Now a would lead to b and b back to a. The newer link is kept and b's older one is cleared.
    a->set_forwardAtlas(b);
    EXPECT_EQ(a->get_forwardAtlas(), b);
    EXPECT_EQ(b->get_forwardAtlas(), nullptr);
    b->set_forwardAtlas(b);
    EXPECT_EQ(b->get_forwardAtlas(), nullptr) << "forwarding to itself clears the reference";
}

TEST_F(KitAtlasTest, ALongerLoopIsCutAtTheChainLimitWithOneLogLine)
{
    KitAtlas* a = NewAtlas("A");
    KitAtlas* b = NewAtlas("B");
    KitAtlas* c = NewAtlas("C");
    AddSprite(c, "kept");
    a->set_forwardAtlas(b);
    b->set_forwardAtlas(c);
    const int before = LogCount();
    // Writing the field skips the setter's loop check and closes the ring a, b, c, a. No atlas is
    // then the end of the chain, so a walk stops only at its limit.
    c->forwardAtlas = a;
    EXPECT_EQ(a->FindSprite(S("missing")), nullptr) << "answered, not a stack overflow";
    EXPECT_EQ(a->get_pixelScale(), 1.0f);
    a->set_pixelScale(3.0f);
    // The lookup, the read and the write above all meet the same ring, yet together they may add
    // one log line at most.
    EXPECT_LE(LogCount() - before, 1);
    c->forwardAtlas = nullptr;
}

TEST_F(KitAtlasTest, ThePixelScaleIsClampedAndAnUnchangedOneRefreshesNothing)
{
    KitAtlas* atlas = NewAtlas("Atlas", NewTexturedMaterial("Atlas", 64, 64));
    AddSprite(atlas, "only");
    KitSprite* sprite = NewHost("Sprite")->AddComponent<KitSprite>();
    sprite->set_sourceAtlas(atlas);
    ASSERT_NE(sprite->GetSpriteData(), nullptr);
    // Pairs of written and stored scale: 10 is held down to 4, 0.1 is lifted to 0.25, and 1.5 lies
    // in the range and passes unchanged.
    const std::pair<float, float> cases[] = {{10.0f, 4.0f}, {0.1f, 0.25f}, {1.5f, 1.5f}};
    for (const auto& [written, stored] : cases)
    {
        atlas->set_pixelScale(written);
        EXPECT_EQ(atlas->get_pixelScale(), stored) << written;
    }
    // Reading the data fills spriteCache again after the scale changes in the loop. Without this
    // the cache could already be null and the two checks below would prove nothing.
    ASSERT_NE(sprite->GetSpriteData(), nullptr);
    atlas->set_pixelScale(1.5f);
    EXPECT_NE(sprite->spriteCache, nullptr) << "the same scale leaves the sprites alone";
    atlas->set_pixelScale(2.0f);
    EXPECT_EQ(sprite->spriteCache, nullptr) << "a new scale makes the sprites read the atlas again";
}

TEST_F(KitAtlasTest, TheFirstMaterialIsNotTestedForPremultipliedAlphaAReplacementIs)
{
    KitAtlas* atlas = NewAtlas("Atlas");
    atlas->set_atlasMaterial(NewMaterial("First", kPremultipliedShader));
    EXPECT_FALSE(atlas->get_usesPremultipliedAlpha());
    // Both materials use the same shader, so the different answers come from the order alone: the
    // one set on an atlas without a material leaves the flag false.
    atlas->set_atlasMaterial(NewMaterial("Second", kPremultipliedShader));
    EXPECT_TRUE(atlas->get_usesPremultipliedAlpha());
}

TEST_F(KitAtlasTest, ALaterRecordOfTheSameNameWinsAndTheIndexFollowsTheRecords)
{
    KitAtlas* atlas = NewAtlas("Atlas");
    AddSprite(atlas, "twin", 1);
    KitSpriteData* later = AddSprite(atlas, "twin", 2);
    AddSprite(atlas, "other", 3);
    EXPECT_EQ(atlas->FindSprite(S("twin")), later);
    EXPECT_EQ(atlas->FindSprite(S("twin")), later) << "found again after the index was rebuilt";
    // The records are twin 1, twin 2 and other 3. Taking out position 1 moves other into it, so a
    // remembered position 1 now leads to the wrong sprite; the lookup must notice that and fall
    // back to the twin at 0.
    atlas->spriteRecords->RemoveAt(1);
    EXPECT_EQ(atlas->FindSprite(S("twin"))->x, 1) << "a stale position is looked up again";
    atlas->spriteRecords->RemoveAt(0);
    EXPECT_EQ(atlas->FindSprite(S("twin")), nullptr);
    EXPECT_EQ(atlas->FindSprite(S("")), nullptr);
    EXPECT_EQ(atlas->FindSprite(nullptr), nullptr);
}

TEST_F(KitAtlasTest, LegacyRecordsAreConvertedOnceToPixels)
{
    // The second pair stands for a material without a texture, where the conversion counts on 512
    // by 512 pixels.
    const std::pair<int32_t, int32_t> textures[] = {{256, 128}, {0, 0}};
    for (const auto& [width, height] : textures)
    {
        SCOPED_TRACE(width);
        KestrumEngine::Material* material =
            width != 0 ? NewTexturedMaterial("Legacy", width, height) : NewMaterial("Untextured");
        KitAtlas* atlas = NewAtlas("Atlas", material);
        atlas->legacyUnits = static_cast<int32_t>(KitLegacyUnits::UVUnits);
        KitLegacySprite* legacy = KitLegacySprite::New();
        legacy->name = S("old");
        // The old rectangle counts y from the bottom and the record from the top: 1 - 0.5 - 0.25
        // leaves 0.25, so y is 32 on a texture 128 high.
        legacy->outer = KestrumEngine::Rect(0.25f, 0.5f, 0.25f, 0.25f);
        legacy->inner = KestrumEngine::Rect(0.25f + 4.0f / 256.0f, 0.5f, 0.25f - 8.0f / 256.0f, 0.25f);
        // The trim is a fraction of the sprite's width, not of the texture's: on 256 pixels the
        // sprite is 64 wide and a quarter of that is 16, the w / 16 checked below.
        legacy->trimLeft = 0.25f;
        atlas->legacySprites->Add(legacy);
        KitSpriteData* sprite = atlas->FindSprite(S("old"));
        ASSERT_NE(sprite, nullptr);
        const int32_t w = width != 0 ? width : 512;
        const int32_t h = height != 0 ? height : 512;
        EXPECT_EQ(sprite->x, w / 4);
        EXPECT_EQ(sprite->y, h / 4);
        EXPECT_EQ(sprite->width, w / 4);
        EXPECT_EQ(sprite->height, h / 4);
        EXPECT_EQ(sprite->trimLeft, w / 16);
        EXPECT_EQ(atlas->legacySprites->get_Count(), 0) << "converted records are dropped";
        EXPECT_FALSE(atlas->UpgradeLegacySprites());
    }
}

TEST_F(KitAtlasTest, NamesAreListedByExactNameOrByEveryPieceOfTheMatch)
{
    KitAtlas* atlas = NewAtlas("Atlas");
    // The nameless record is there to be left out: the full listing has four entries, not five.
    for (const char* name : {"Button", "btn_blue_big", "btn_red", "blue btn", ""})
        AddSprite(atlas, name);
    EXPECT_EQ(Names(atlas->ListSpriteNames()),
              (std::vector<std::string>{"Button", "btn_blue_big", "btn_red", "blue btn"}));
    EXPECT_EQ(Names(atlas->ListSpriteNames(S("button"))), std::vector<std::string>{"Button"});
    // The text is split at the space and a name must contain both pieces, in either order; btn_red
    // lacks blue.
    EXPECT_EQ(Names(atlas->ListSpriteNames(S("btn blue"))), (std::vector<std::string>{"btn_blue_big", "blue btn"}));
    EXPECT_EQ(Names(atlas->ListSpriteNames(S("  "))).size(), 4u);
    EXPECT_EQ(atlas->PickSpriteByPrefix(S("btn_red"))->ToUtf8(), "btn_red");
    // Two names start with btn and either may be picked. The name blue btn contains it further in,
    // so it is not accepted.
    const std::string picked = atlas->PickSpriteByPrefix(S("btn"))->ToUtf8();
    EXPECT_TRUE(picked == "btn_blue_big" || picked == "btn_red") << picked;
    EXPECT_EQ(atlas->PickSpriteByPrefix(S("zzz")), nullptr);
}
}
