// The atlas sprite's choice of its record and the texture widget's fill.

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitAfterFill.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Widgets/KitSprite.h"
#include "WidgetKit/Widgets/KitSpriteAnimation.h"
#include "WidgetKit/Widgets/KitTexture.h"

#include <gtest/gtest.h>

namespace kit_sprite_tests
{
// Notes the post-fill calls a widget makes: which widget, from which vertex, and how many there were then.
class KitFillWatcher : public KestrumEngine::CorvaneBehaviour
{
    // The class has to be known to the script runtime, because the callback reaches Filled through
    // a delegate made from its method data. The signature must match what KitAfterFill passes: the
    // widget, the first index and the three lists.
    CORVANE_CLASS(KitFillWatcher, KestrumEngine::CorvaneBehaviour)
    void Filled(KitWidget* widget, int32_t first, KitGrowableList<KestrumEngine::Vector3>* positions,
                KitGrowableList<KestrumEngine::Vector2>*, KitGrowableList<KestrumEngine::Color32>*)
    {
        ++calls;
        filledWidget = widget;
        firstIndex = first;
        // The count is stored and not the list, as the list may grow after the call. It shows
        // whether the quad was already there when the callback ran.
        countThen = positions->count;
    }
    int32_t calls = 0;
    KitWidget* filledWidget = nullptr;
    // Both numbers start at -1, which no real call can give, whereas 0 would be a valid first
    // index.
    int32_t firstIndex = -1;
    int32_t countThen = -1;
};

class KitSpriteTest : public kestrum::test::KitTextScene
{
protected:
    // Adds one 8 x 8 record per name, in the order given; the index of a record in spriteRecords
    // is its place in the list.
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
    // Asking for the name is enough to resolve it: with an atlas and no name set, the sprite
    // reports the first record's.
    EXPECT_EQ(sprite->get_shownSpriteName()->ToUtf8(), "first") << "an unnamed sprite takes the first name";
    sprite->set_shownSpriteName(corvane::String::New("second"));
    EXPECT_EQ(sprite->GetSpriteData(), atlas->spriteRecords->get_Item(1));
    // An unknown name gives no record instead of the first one. Material and texture don't depend
    // on the record and still come from the atlas, as the last two checks show.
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
    // Counted after the atlas is set, so the difference covers only what the lookup below logs.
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
    // The first fill runs before a texture is set and must leave the lists empty, since the second
    // fill uses the same lists and expects exactly 4 vertices.
    widget->FillGeometry(positions, uvs, colours);
    EXPECT_EQ(positions->count, 0) << "nothing without a texture";
    widget->set_mainTexture(NewTexture(4, 4));
    // Given as x, y, width, height, so the right edge is 0.25 + 0.5 = 0.75 and the top is 0 + 1 =
    // 1.
    widget->sourceRect = KestrumEngine::Rect(0.25f, 0.0f, 0.5f, 1.0f);
    widget->FillGeometry(positions, uvs, colours);
    ASSERT_EQ(positions->count, 4);
    // Vertices 0 and 2 are opposite corners of the quad, bottom left and top right, so the two
    // together fix the whole rectangle.
    EXPECT_EQ(uvs->GetAt(0), KestrumEngine::Vector2(0.25f, 0.0f));
    EXPECT_EQ(uvs->GetAt(2), KestrumEngine::Vector2(0.75f, 1.0f));
}

// The atlas sprite and the texture widget hand what their fill added to the post-fill callback.
TEST_F(KitSpriteTest, TheSpriteAndTextureWidgetsRunThePostFillCallbackAfterTheirQuads)
{
    KitSprite* sprite = NewHost("Sprite")->AddComponent<KitSprite>();
    sprite->set_sourceAtlas(NewAtlas({"only"}));
    KitTexture* texture = NewHost("Texture")->AddComponent<KitTexture>();
    texture->set_mainTexture(NewTexture(4, 4));
    KitWidget* widgets[] = {sprite, texture};
    for (KitWidget* widget : widgets)
    {
        SCOPED_TRACE(widget->get_gameObject()->get_name()->ToUtf8());
        // One watcher per host, so calls must be exactly 1 for each widget and nothing carries
        // over from the one before.
        auto* watcher = widget->get_gameObject()->AddComponent<KitFillWatcher>();
        // Builds the delegate by hand: the watcher is its target, and Filled is found by name and
        // its five parameters. A change to the name or the parameter count has to be made here
        // too.
        widget->afterFill = static_cast<KitAfterFill*>(System::MulticastDelegate::New(
            corvane::ClassOf<KitAfterFill>(), watcher, *corvane::ClassOf<KitFillWatcher>().FindMethod("Filled", 5)));
        auto* positions = KitBasicSprite::Positions::New();
        auto* uvs = KitBasicSprite::UVs::New();
        auto* colours = KitBasicSprite::Colours::New();
        // One vertex is put in first, as if another widget had already filled the lists. The quad
        // then starts at index 1 and ends with 1 + 4 = 5 vertices; with empty lists, a callback
        // that always passed 0 would go unnoticed.
        positions->Add(KestrumEngine::Vector3(0.0f, 0.0f, 0.0f));
        uvs->Add(KestrumEngine::Vector2(0.0f, 0.0f));
        colours->Add(KestrumEngine::Color32(0, 0, 0, 255));
        widget->FillGeometry(positions, uvs, colours);
        EXPECT_EQ(watcher->calls, 1);
        EXPECT_EQ(watcher->filledWidget, widget);
        EXPECT_EQ(watcher->firstIndex, 1) << "from the first vertex this fill wrote";
        EXPECT_EQ(watcher->countThen, 5) << "after the widget's quad";
    }
}

TEST_F(KitSpriteTest, AFlipBookPlaysThePrefixedFramesInStringOrderOneFramePerStep)
{
    // The names are out of order, with a stranger between them, so both the filter and the sorting
    // have work to do. By characters walk10 comes before walk2, because 1 sorts before 2.
    KitAtlas* atlas = NewAtlas({"walk2", "idle1", "walk10"});
    KestrumEngine::GameObject* host = NewHost("Walker");
    KitSprite* sprite = host->AddComponent<KitSprite>();
    sprite->set_sourceAtlas(atlas);
    auto* animation = host->AddComponent<KitSpriteAnimation>();
    animation->snapEachFrame = false;
    animation->set_frameFilter(corvane::String::New("walk"));
    ASSERT_EQ(animation->FrameCount(), 2) << "idle1 is left out";
    EXPECT_EQ(animation->frameNames->GetAt(0)->ToUtf8(), "walk10") << "string order, not numeric";
    EXPECT_EQ(animation->frameNames->GetAt(1)->ToUtf8(), "walk2");

    // The loop's frames are a quarter second: at 30 per second one frame advances, the rest waits.
    animation->Rewind();
    m_Loop->RunFrame();
    EXPECT_EQ(animation->frameIndex, 1);
    EXPECT_EQ(sprite->get_shownSpriteName()->ToUtf8(), "walk2");
    // One step of 1/30 is taken off and about 0.217 stays over. That would pay for six more steps,
    // but an update takes only one.
    EXPECT_NEAR(animation->elapsed, 0.25f - 1.0f / 30.0f, 1e-4f);

    // The index stands on the last of two frames. With repeat off, the next step runs past the
    // end: the animation stops and the index goes back to 0, but the sprite's name is not touched.
    animation->repeat = false;
    // Drops the time left over, so that this frame starts from a known state with just its own
    // quarter second.
    animation->elapsed = 0.0f;
    m_Loop->RunFrame();
    EXPECT_FALSE(animation->IsRunning()) << "the end of a single run";
    EXPECT_EQ(animation->frameIndex, 0);
    EXPECT_EQ(sprite->get_shownSpriteName()->ToUtf8(), "walk2") << "still showing the last frame";

    // Only idle1 matches now, which makes a list of one.
    animation->set_frameFilter(corvane::String::New("idle"));
    animation->Rewind();
    m_Loop->RunFrame();
    EXPECT_EQ(animation->frameIndex, 0) << "a single frame never advances";
}

TEST_F(KitSpriteTest, AFrameRecordStartsEmptyAndTakesItsSidesLeftBottomRightTop)
{
    KitSpriteFrame* frame = KitSpriteFrame::New();
    EXPECT_EQ(frame->name->ToUtf8(), KitSpriteFrame::kDefaultName);
    EXPECT_FALSE(frame->HasInsets());
    EXPECT_FALSE(frame->HasTrim());
    // The twelve numbers of this test are all different, so two sides swapped in a setter or in a
    // copy can't cancel out.
    frame->SetTrim(1, 2, 3, 4);
    EXPECT_EQ(frame->trimLeft, 1);
    EXPECT_EQ(frame->trimBottom, 2);
    EXPECT_EQ(frame->trimRight, 3);
    EXPECT_EQ(frame->trimTop, 4);
    frame->SetInsets(5, 6, 7, 8);
    frame->SetArea(9, 10, 11, 12);
    frame->name = corvane::String::New("walk");

    KitSpriteFrame* copy = KitSpriteFrame::New();
    // Takes over area, insets, trim and also the name, in place of the default name the copy was
    // made with.
    copy->CopyAll(frame);
    const int32_t numbers[] = {copy->x,        copy->y,          copy->width,     copy->height,
                               copy->edgeLeft, copy->edgeBottom, copy->edgeRight, copy->edgeTop,
                               copy->trimLeft, copy->trimBottom, copy->trimRight, copy->trimTop};
    // Grouped as the numbers above: area from SetArea, then insets, then trim. Both lists must
    // keep the same order and the length of 12 used by the loop.
    const int32_t expected[] = {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4};
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(numbers[i], expected[i]) << i;
    EXPECT_EQ(copy->name->ToUtf8(), "walk");

    KitSpriteFrame* insetsOnly = KitSpriteFrame::New();
    // The source has insets and trim, so the missing trim shows that this copy is limited to the
    // insets.
    insetsOnly->CopyInsets(frame);
    EXPECT_TRUE(insetsOnly->HasInsets());
    EXPECT_FALSE(insetsOnly->HasTrim());
    EXPECT_EQ(insetsOnly->edgeTop, 8);
}
}

// Lists Filled among the class's methods, which is where FindMethod looks it up for the callback.
CORVANE_DEFINE_CLASS(kit_sprite_tests::KitFillWatcher, GameAssembly, "Tests.Kit", "KitFillWatcher",
                     corvane::kClassPublic, CORVANE_FIELD(filledWidget, corvane::kFieldPublic), CORVANE_METHOD(Filled))
