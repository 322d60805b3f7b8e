/*
 * Checks an engine-sprite widget, the button that swaps its sprites and the flip-book that plays
 * frames. The widget tests build a sprite on its own texture, put a widget under a fresh panel,
 * then call its methods directly and read back the sprite, rectangle, region or filled lists. The
 * flip-book tests instead drive the frame loop and recognise the visible frame by its width.
 * Sprites of equal size are told apart by pointer, so each test keeps the ones it needs to
 * compare.
 */
#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitAfterFill.h"
#include "WidgetKit/Widgets/Kit2DSprite.h"
#include "WidgetKit/Widgets/KitButton.h"

#include <gmock/gmock.h>

#include <vector>

namespace kit_2d_sprite_tests
{
// An after-fill callback that notes what it was given and tints what the fill added red.
class SpriteFillWatcher : public KestrumEngine::CorvaneBehaviour
{
    // One watcher may hang on several widgets, and calls counts them all together. The other
    // fields keep just the latest call, and their -1 and null starting values cannot be mistaken
    // for a real call's.
    CORVANE_CLASS(SpriteFillWatcher, KestrumEngine::CorvaneBehaviour)
    void Filled(KitWidget* widget, int32_t first, KitGrowableList<KestrumEngine::Vector3>* positions,
                KitGrowableList<KestrumEngine::Vector2>*, KitGrowableList<KestrumEngine::Color32>* colours)
    {
        ++calls;
        filledWidget = widget;
        firstIndex = first;
        // The size is copied at the moment of the call, because the list belongs to the caller and
        // may grow afterwards.
        countThen = positions->count;
        // Starting at first and not at 0 leaves colours of earlier widgets in the shared list as
        // they were.
        for (int32_t i = first; i < colours->count; ++i)
            colours->SetAt(i, KestrumEngine::Color32(255, 0, 0, 255));
    }
    int32_t calls = 0;
    KitWidget* filledWidget = nullptr;
    int32_t firstIndex = -1;
    int32_t countThen = -1;
};
}

// The after-fill test finds Filled by this name and its five parameters, so a rename or a changed
// signature has to be carried over to that lookup.
CORVANE_DEFINE_CLASS(kit_2d_sprite_tests::SpriteFillWatcher, GameAssembly, "Tests.Kit", "SpriteFillWatcher",
                     corvane::kClassPublic, CORVANE_FIELD(filledWidget, corvane::kFieldPublic), CORVANE_METHOD(Filled))

namespace kit_2d_sprite_tests
{
using KestrumEngine::Vector4;

class Kit2DSpriteTest : public kestrum::test::KitTextScene
{
protected:
    // The rectangle covers the whole texture, so the UVs of such a sprite run from 0 to 1. Each
    // call makes a new texture and sprite, which keeps two sprites of the same size distinct.
    KestrumEngine::Sprite* NewEngineSprite(int32_t width, int32_t height)
    {
        return KestrumEngine::Sprite::Create(
            NewTexture(width, height),
            KestrumEngine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
            KestrumEngine::Vector2(0.5f, 0.5f));
    }
    // The host joins the panel before the widget component is added. The size is applied after the
    // sprite, so the widget ends at the given size whatever the sprite measures.
    Kit2DSprite* NewWidget(KestrumEngine::Sprite* sprite, int32_t width, int32_t height)
    {
        KitPanel* panel = NewPanel("Panel");
        KestrumEngine::GameObject* host = NewHost("Picture");
        host->get_transform()->set_parent(panel->get_transform());
        auto* widget = host->AddComponent<Kit2DSprite>();
        widget->set_frame(sprite);
        widget->ApplySize(width, height);
        return widget;
    }
    // The four components are left, bottom, right and top, not a position with a width and height.
    static void ExpectRect(Vector4 actual, Vector4 expected)
    {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
        EXPECT_FLOAT_EQ(actual.z, expected.z);
        EXPECT_FLOAT_EQ(actual.w, expected.w);
    }
};

// A button over an engine-sprite widget shows one sprite per state; a state without its sprite
// (no hover sprite) shows the resting one, and one without any (no press sprite) leaves the
// sprite in place.
TEST_F(Kit2DSpriteTest, AButtonOverAnEngineSpriteShowsTheFrameOfEachState)
{
    KestrumEngine::Sprite* resting = NewEngineSprite(32, 32);
    KestrumEngine::Sprite* blocked = NewEngineSprite(32, 32);
    KestrumEngine::Sprite* hovered = NewEngineSprite(32, 32);
    Kit2DSprite* widget = NewWidget(resting, 32, 32);
    // The sprite must already be on the widget here, since the button picks up its resting sprite
    // from it.
    auto* button = widget->get_gameObject()->AddComponent<KitButton>();
    button->disabledFrame = blocked;
    EXPECT_EQ(button->get_normalFrame(), resting) << "taken from the widget when the button is set up";
    // The rows run in order on one button, and the Held rows depend on the row before them. With
    // no press sprite, Held after Hovered keeps the resting sprite, while Held after Blocked keeps
    // the blocked one.
    const struct
    {
        KitButtonState state;
        KestrumEngine::Sprite* shown;
    } steps[] = {
        {KitButtonState::Blocked, blocked}, {KitButtonState::Hovered, resting}, {KitButtonState::Held, resting},
        {KitButtonState::Blocked, blocked}, {KitButtonState::Held, blocked},    {KitButtonState::Idle, resting},
    };
    for (const auto& step : steps)
    {
        button->EnterState(step.state, true);
        EXPECT_EQ(widget->get_frame(), step.shown) << static_cast<int>(step.state);
    }
    button->hoverFrame = hovered;
    button->EnterState(KitButtonState::Hovered, true);
    EXPECT_EQ(widget->get_frame(), hovered);
    // A new resting sprite shows at once while the widget shows the old one or the button rests.
    KestrumEngine::Sprite* newResting = NewEngineSprite(32, 32);
    // Going idle first puts the old resting sprite back on the widget. The setter alone then has
    // to replace it, as no further state change follows.
    button->EnterState(KitButtonState::Idle, true);
    button->set_normalFrame(newResting);
    EXPECT_EQ(widget->get_frame(), newResting);
}

TEST_F(Kit2DSpriteTest, AnOddSpriteDrawnWholeGivesUpItsLastColumnAndRowScaledToTheWidget)
{
    // Both axes scale by two, 202 / 101 and 102 / 51. Giving up one column therefore moves the
    // right edge from 101 to 99, and one row moves the top from 51 to 49. Mirrored across, the
    // lost column is on the left, so -101 becomes -99 while the top is still trimmed.
    const struct
    {
        const char* name;
        KitSpriteDrawMode mode;
        int32_t mirror;
        Vector4 expected;
    } cases[] = {
        // 101 x 51 on 202 x 102 around the centre: one sprite pixel is two widget units.
        {"whole", KitSpriteDrawMode::Whole, 0, {-101.0f, -51.0f, 99.0f, 49.0f}},
        {"whole, mirrored across", KitSpriteDrawMode::Whole, 1, {-99.0f, -51.0f, 101.0f, 49.0f}},
        {"progress", KitSpriteDrawMode::Progress, 0, {-101.0f, -51.0f, 99.0f, 49.0f}},
        {"nine-slice: nothing scaled or given up", KitSpriteDrawMode::NineSlice, 0, {-101.0f, -51.0f, 101.0f, 51.0f}},
        {"repeat: no trim at all", KitSpriteDrawMode::Repeat, 0, {-101.0f, -51.0f, 101.0f, 51.0f}},
    };
    // All rows share this widget, so the loop sets both mode and mirror each time and the mirrored
    // row does not leak into the next.
    Kit2DSprite* widget = NewWidget(NewEngineSprite(101, 51), 202, 102);
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        widget->set_drawMode(row.mode);
        widget->set_mirror(static_cast<KitSpriteMirror>(row.mirror));
        ExpectRect(widget->DrawRect(), row.expected);
    }
}

TEST_F(Kit2DSpriteTest, KeepingTheAspectLetterboxesTheSpriteInsideTheWidget)
{
    // The region is given in fractions of the widget. A 100 x 50 sprite in a 100 x 100 widget
    // fills half the height, and centring leaves a quarter free below and above: 0.25 to 0.75.
    const struct
    {
        int32_t spriteWidth, spriteHeight, width, height;
        Vector4 region;
    } cases[] = {
        {100, 50, 100, 100, {0.0f, 0.25f, 1.0f, 0.75f}},
        {50, 100, 100, 100, {0.25f, 0.0f, 0.75f, 1.0f}},
        {100, 100, 100, 100, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.spriteWidth * 1000 + row.spriteHeight);
        Kit2DSprite* widget = NewWidget(NewEngineSprite(row.spriteWidth, row.spriteHeight), row.width, row.height);
        widget->keepAspect = true;
        // keepAspect is a plain field, so the widget gets an update before its region is read.
        widget->OnFrame();
        ExpectRect(widget->get_visibleRegion(), row.region);
    }
}

TEST_F(Kit2DSpriteTest, SnappingSizesToTheSpriteRoundedUpToEvenUnlessSlicedWithABorder)
{
    // The odd width 33 goes up to 34 and the even height 20 stays. Starting from 80 x 80 makes
    // both changes visible.
    Kit2DSprite* widget = NewWidget(NewEngineSprite(33, 20), 80, 80);
    widget->SnapToPixels();
    EXPECT_EQ(widget->get_width(), 34);
    EXPECT_EQ(widget->get_height(), 20);
    // Back to 80 x 80, so that a size left alone cannot be confused with the 34 x 20 just snapped
    // to.
    widget->ApplySize(80, 80);
    widget->set_drawMode(KitSpriteDrawMode::NineSlice);
    widget->set_borderSize(Vector4(4.0f, 4.0f, 4.0f, 4.0f));
    widget->SnapToPixels();
    EXPECT_EQ(widget->get_width(), 80) << "a bordered nine-slice keeps its size";
    EXPECT_EQ(widget->get_height(), 80);
}

TEST_F(Kit2DSpriteTest, TheFillTakesTheSpritesTextureRectangleAndASpriteHandedOverWaitsForTheUpdate)
{
    KestrumEngine::Sprite* first = NewEngineSprite(64, 32);
    Kit2DSprite* widget = NewWidget(first, 64, 32);
    EXPECT_EQ(widget->get_mainTexture(), first->get_texture());
    KitBasicSprite::Positions* positions = KitBasicSprite::Positions::New();
    KitBasicSprite::UVs* uvs = KitBasicSprite::UVs::New();
    KitBasicSprite::Colours* colours = KitBasicSprite::Colours::New();
    widget->FillGeometry(positions, uvs, colours);
    // A fatal check, because the reads below index up to vertex 2, the corner opposite vertex 0.
    ASSERT_EQ(uvs->count, 4);
    EXPECT_FLOAT_EQ(uvs->GetAt(0).x, 0.0f);
    EXPECT_FLOAT_EQ(uvs->GetAt(2).x, 1.0f);
    EXPECT_FLOAT_EQ(uvs->GetAt(2).y, 1.0f);

    KestrumEngine::Sprite* second = NewEngineSprite(16, 16);
    // A sprite put in pendingFrame is not shown yet. The next OnFrame makes it the current one and
    // empties the field, so it is taken over once.
    widget->pendingFrame = second;
    EXPECT_EQ(widget->get_frame(), first);
    widget->OnFrame();
    EXPECT_EQ(widget->get_frame(), second);
    EXPECT_EQ(widget->pendingFrame, nullptr);
}

TEST_F(Kit2DSpriteTest, TheAfterFillCallbackSeesOnlyWhatTheFillAdded)
{
    Kit2DSprite* widget = NewWidget(NewEngineSprite(64, 32), 64, 32);
    auto* watcher = widget->get_gameObject()->AddComponent<SpriteFillWatcher>();
    // The delegate binds the watcher instance to its Filled method. The lookup result is
    // dereferenced at once, so the method has to be registered under that name with five
    // parameters.
    widget->afterFill = static_cast<KitAfterFill*>(System::MulticastDelegate::New(
        corvane::ClassOf<KitAfterFill>(), watcher, *corvane::ClassOf<SpriteFillWatcher>().FindMethod("Filled", 5)));
    KitBasicSprite::Positions* positions = KitBasicSprite::Positions::New();
    KitBasicSprite::UVs* uvs = KitBasicSprite::UVs::New();
    KitBasicSprite::Colours* colours = KitBasicSprite::Colours::New();
    // Another widget's quad is already in the lists.
    for (int32_t i = 0; i < 4; ++i)
    {
        positions->Add(KestrumEngine::Vector3(0.0f, 0.0f, 0.0f));
        uvs->Add(KestrumEngine::Vector2(0.0f, 0.0f));
        colours->Add(KestrumEngine::Color32(0, 0, 255, 255));
    }
    // With four vertices already present, the sprite's quad takes indices 4 to 7. The callback
    // must therefore get 4 as its first index and see 8 positions.
    widget->FillGeometry(positions, uvs, colours);
    EXPECT_EQ(watcher->calls, 1);
    EXPECT_EQ(watcher->filledWidget, widget);
    EXPECT_EQ(watcher->firstIndex, 4);
    EXPECT_EQ(watcher->countThen, 8) << "called after the sprite's own quad was added";
    ASSERT_EQ(colours->count, 8);
    EXPECT_EQ(colours->GetAt(3), KestrumEngine::Color32(0, 0, 255, 255)) << "the earlier quad untouched";
    EXPECT_EQ(colours->GetAt(4), KestrumEngine::Color32(255, 0, 0, 255)) << "the callback's change is kept";

    // Nothing to draw with: no fill, and no callback.
    auto* bare = NewHost("Bare")->AddComponent<Kit2DSprite>();
    // Sharing the same delegate means a stray callback from the bare widget would raise the
    // watcher's count above 1.
    bare->afterFill = widget->afterFill;
    bare->FillGeometry(positions, uvs, colours);
    EXPECT_EQ(watcher->calls, 1);
    EXPECT_EQ(positions->count, 8);
}

// Frames are told apart by their width: frame i is 10 + i pixels wide.
class Kit2DSpriteAnimationTest : public Kit2DSpriteTest
{
protected:
    // The host is inactive while the component is added and its rate, looping and frames are
    // filled in, so the animation first becomes active with everything set. Without onRenderer,
    // m_Renderer stays null and Shown must not be called.
    Kit2DSpriteAnimation* NewAnimation(int32_t rate, bool loops, bool onRenderer)
    {
        m_Host = NewHost("Flip-book");
        if (onRenderer)
            m_Renderer = m_Host->AddComponent<KestrumEngine::SpriteRenderer>();
        m_Host->SetActive(false);
        auto* animation = m_Host->AddComponent<Kit2DSpriteAnimation>();
        animation->framesPerSecond = rate;
        animation->loops = loops;
        animation->frames = corvane::Array<KestrumEngine::Sprite*>::New(5);
        for (size_t i = 0; i < 5; ++i)
            (*animation->frames)[i] = NewEngineSprite(10 + static_cast<int32_t>(i), 8);
        m_Host->SetActive(true);
        return animation;
    }
    // Turns the width back into a frame index: a sprite 13 pixels wide is frame 3.
    int32_t Shown() { return static_cast<int32_t>(m_Renderer->get_sprite()->get_rect().width) - 10; }

    KestrumEngine::GameObject* m_Host = nullptr;
    KestrumEngine::SpriteRenderer* m_Renderer = nullptr;
};

TEST_F(Kit2DSpriteAnimationTest, ANegativeRateLoopsBackwardsOneFramePerPeriod)
{
    NewAnimation(-10, true, true);
    std::vector<int32_t> shown;
    // The first update still shows frame 0; stepping begins with the next one.
    m_Loop->RunFrame();
    shown.push_back(Shown());
    // Frames of a quarter second, each past the 0.1 s period: one step per frame, no catching up.
    for (int i = 0; i < 6; ++i)
    {
        m_Loop->RunFrame();
        shown.push_back(Shown());
    }
    // Stepping back from 0 wraps to 4. Seven samples cover a full round and the second wrap.
    EXPECT_THAT(shown, ::testing::ElementsAre(0, 4, 3, 2, 1, 0, 4));
}

TEST_F(Kit2DSpriteAnimationTest, WithoutLoopingItStopsAtTheEndAndResumesFromTheStart)
{
    Kit2DSpriteAnimation* animation = NewAnimation(-10, false, true);
    m_Loop->RunFrame();
    // Played backwards, frame 0 is already the end. Had the run wrapped, three updates would have
    // gone 4, 3, 2; instead it stays on 0 and stops.
    m_Loop->RunFrames(3);
    EXPECT_FALSE(animation->get_playing());
    EXPECT_EQ(Shown(), 0);
    animation->Resume();
    EXPECT_TRUE(animation->get_playing());
    // No update runs between Resume and this check, so Resume itself has to put frame 4 on the
    // renderer.
    EXPECT_EQ(Shown(), 4) << "a finished run starts again at the first frame of its direction";
}

TEST_F(Kit2DSpriteAnimationTest, WithNothingToShowOnItSwitchesItselfOff)
{
    // Rate, looping and frames are all usable here, which leaves the missing renderer as the
    // reason for switching off.
    Kit2DSpriteAnimation* animation = NewAnimation(10, true, false);
    m_Loop->RunFrame();
    EXPECT_FALSE(animation->get_enabled());
}
}
