// What the sprite widget makes of its frame: trim and odd sizes in the drawn part, the minimum and
// snapped sizes, frame assignment; the button's sprite per state and the frame assigner.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Widgets/KitButton.h"
#include "WidgetKit/Widgets/KitFrameAssigner.h"
#include "WidgetKit/Widgets/KitSprite.h"

#include <gtest/gtest.h>

#include <string>

namespace kit_sprite_frame_widget_tests
{
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

// One frame as a table row writes it. The test rows leave insets or trims as {} where they play no
// part, which sets all four sides to zero.
struct FrameShape
{
    const char* name;
    int32_t width;
    int32_t height;
    // Left, bottom, right, top: the order in which SetInsets takes its sides. The trims below
    // follow the same order.
    int32_t insets[4];
    int32_t trims[4];
};

class KitSpriteFrameWidgetTest : public kestrum::test::KitTextScene
{
protected:
    // Builds a fresh atlas with the shapes as frames in the order given. That order matters, since
    // a sprite without a frame name takes the first one.
    KitAtlas* NewSheet(std::initializer_list<FrameShape> shapes)
    {
        KitAtlas* atlas = kestrum::test::AddAtlas(NewHost("Sheet"), NewTexturedMaterial("Sheet", 64, 64));
        for (const FrameShape& shape : shapes)
        {
            KitSpriteFrame* frame = KitSpriteFrame::New();
            frame->name = corvane::String::New(shape.name);
            // The frames all start at 0, 0 and so overlap on the sheet. That does no harm here, as
            // the tests look at sizes and names and not at texels.
            frame->SetArea(0, 0, shape.width, shape.height);
            frame->SetInsets(shape.insets[0], shape.insets[1], shape.insets[2], shape.insets[3]);
            frame->SetTrim(shape.trims[0], shape.trims[1], shape.trims[2], shape.trims[3]);
            atlas->spriteRecords->Add(frame);
        }
        return atlas;
    }
    // Gives the sprite a host of its own and no frame name, so it resolves to the sheet's first
    // frame until a test names another.
    KitSprite* NewSprite(KitAtlas* sheet, KitSpriteDrawMode mode, int32_t width, int32_t height)
    {
        KitSprite* sprite = NewHost("Sprite")->AddComponent<KitSprite>();
        sprite->set_sheet(sheet);
        sprite->drawMode = static_cast<int32_t>(mode);
        sprite->ApplySize(width, height);
        return sprite;
    }
};

TEST_F(KitSpriteFrameWidgetTest, TheDrawnPartLeavesOutTrimAndTheLastTexelsOfOddFrames)
{
    // Worked rows: the odd frame is drawn at scale 2 in a box of -11..11 by -7..7 and loses one
    // texel, 2 units, at the right and the top, which leaves 9 and 5. The trimmed frame counts as
    // 8 + 2 by 6 + 2, so 20 x 16 is again scale 2 and each side moves in by 2: -10 becomes -8 and
    // -8 becomes -6.
    const struct
    {
        const char* name;
        FrameShape shape;
        // The mode decides what trim does. Whole scales it with the widget, NineSlice takes it in
        // plain units (-20 + 2 = -18 at 40 wide, though the frame is only 8), and Repeat leaves it
        // out.
        KitSpriteDrawMode mode;
        // A value of 1 flips the frame left to right. The left trim of 2 then comes off the right
        // edge: the box -5..5 becomes -5..3 instead of -3..5.
        int32_t mirror;
        int32_t width;
        int32_t height;
        // Left, bottom, right, top of the drawn part, measured from the middle of the widget.
        Vector4 expected;
    } rows[] = {
        {"an odd 11 x 7 frame at twice its size",
         {"odd", 11, 7, {}, {}},
         KitSpriteDrawMode::Whole,
         0,
         22,
         14,
         {-11.0f, -7.0f, 9.0f, 5.0f}},
        {"an even frame loses nothing",
         {"even", 10, 6, {}, {}},
         KitSpriteDrawMode::Whole,
         0,
         20,
         12,
         {-10.0f, -6.0f, 10.0f, 6.0f}},
        {"trim scaled with the size",
         {"trim", 8, 6, {}, {1, 1, 1, 1}},
         KitSpriteDrawMode::Whole,
         0,
         20,
         16,
         {-8.0f, -6.0f, 8.0f, 6.0f}},
        {"mirrored trim swaps the sides",
         {"left", 8, 8, {}, {2, 0, 0, 0}},
         KitSpriteDrawMode::Whole,
         1,
         10,
         8,
         {-5.0f, -4.0f, 3.0f, 4.0f}},
        {"a sliced sprite takes the trim unscaled",
         {"slice", 8, 8, {}, {2, 0, 0, 0}},
         KitSpriteDrawMode::NineSlice,
         0,
         40,
         40,
         {-18.0f, -20.0f, 20.0f, 20.0f}},
        {"tiles ignore the trim",
         {"tile", 8, 8, {}, {2, 2, 2, 2}},
         KitSpriteDrawMode::Repeat,
         0,
         40,
         40,
         {-20.0f, -20.0f, 20.0f, 20.0f}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row gets its own sheet with a single frame, so the sprite finds it as the first
        // frame and no row can pick up the frame of another.
        KitSprite* sprite = NewSprite(NewSheet({row.shape}), row.mode, row.width, row.height);
        sprite->mirror = row.mirror;
        // Asked for directly, with no loop frame in between, so the rectangle has to reflect the
        // mode, size and mirror set just before.
        const Vector4 rect = sprite->DrawRect();
        EXPECT_FLOAT_EQ(rect.x, row.expected.x);
        EXPECT_FLOAT_EQ(rect.y, row.expected.y);
        EXPECT_FLOAT_EQ(rect.z, row.expected.z);
        EXPECT_FLOAT_EQ(rect.w, row.expected.w);
    }
}

TEST_F(KitSpriteFrameWidgetTest, SlicedSpritesAreAtLeastTheirBordersAndTrimRoundedUpToEven)
{
    // The borders add up to 11, which rounds up to the 12 expected as the lower bound. The 4 x 4
    // asked for is below every sliced minimum here, so the minimum can't come from the size passed
    // in.
    KitSprite* sliced = NewSprite(NewSheet({{"a", 20, 20, {5, 0, 6, 0}, {}}}), KitSpriteDrawMode::NineSlice, 4, 4);
    EXPECT_GE(sliced->get_minimumWidth(), 12) << "insets 5 and 6";
    // Width and height are summed apart: left and right give 5 + 6 + 1 + 2 = 14, already even,
    // while bottom and top give 3 + 3 + 1 + 0 = 7, which goes up to 8.
    KitSprite* trimmed =
        NewSprite(NewSheet({{"b", 20, 20, {5, 3, 6, 3}, {1, 1, 2, 0}}}), KitSpriteDrawMode::NineSlice, 4, 4);
    EXPECT_EQ(trimmed->get_minimumWidth(), 14) << "5 + 6 + 1 + 2";
    EXPECT_EQ(trimmed->get_minimumHeight(), 8) << "3 + 3 + 1, rounded up";
    // The same insets as the sprite before, but in a mode that doesn't slice, so they must not
    // raise the minimum.
    KitSprite* whole = NewSprite(NewSheet({{"c", 20, 20, {5, 3, 6, 3}, {}}}), KitSpriteDrawMode::Whole, 4, 4);
    EXPECT_EQ(whole->get_minimumWidth(), 2) << "a whole sprite keeps the widget's own minimum";
}

TEST_F(KitSpriteFrameWidgetTest, SnappingSizesToTheFrameUnlessItsBordersAreSliced)
{
    // The only trim is 1 at the bottom, so it adds to the height alone: 6 + 1 = 7, then 8. The
    // width is the bare 11, then 12.
    KitSprite* whole = NewSprite(NewSheet({{"w", 11, 6, {}, {0, 1, 0, 0}}}), KitSpriteDrawMode::Whole, 50, 50);
    // Fractions on purpose: snapping also rounds the local position, here 3.4 to 3.
    whole->get_transform()->set_localPosition(Vector3(3.4f, 2.6f, 0.0f));
    whole->SnapToPixels();
    EXPECT_EQ(whole->get_width(), 12) << "11 rounded up to even";
    EXPECT_EQ(whole->get_height(), 8) << "6 + 1 of trim, rounded up";
    EXPECT_FLOAT_EQ(whole->get_transform()->get_localPosition().x, 3.0f);

    // With insets the borders stay fixed and the middle stretches, so any size is valid and
    // snapping must leave 50 x 40 alone.
    KitSprite* sliced = NewSprite(NewSheet({{"s", 11, 6, {2, 2, 2, 2}, {}}}), KitSpriteDrawMode::NineSlice, 50, 40);
    sliced->SnapToPixels();
    EXPECT_EQ(sliced->get_width(), 50) << "a sliced frame with insets keeps its size";
    EXPECT_EQ(sliced->get_height(), 40);

    // The mode alone doesn't protect the size. Without insets there is nothing to slice, and the
    // 11 goes up to 12 as for a whole sprite.
    KitSprite* plain = NewSprite(NewSheet({{"p", 11, 6, {}, {}}}), KitSpriteDrawMode::NineSlice, 50, 40);
    plain->SnapToPixels();
    EXPECT_EQ(plain->get_width(), 12) << "a sliced frame without insets takes the frame's size";
}

TEST_F(KitSpriteFrameWidgetTest, AssigningAFrameNamesItAndAMissingNameResolvesToNone)
{
    KitAtlas* sheet = NewSheet({{"first", 8, 8, {}, {}}, {"second", 8, 8, {}, {}}});
    KitSprite* sprite = NewSprite(sheet, KitSpriteDrawMode::Whole, 8, 8);
    // No name has been set yet; the sprite answers with the name of the first frame.
    EXPECT_EQ(sprite->get_frameName()->ToUtf8(), "first");
    // The frame given is the second one, so a result that merely fell back to the first would show
    // up in the checks below.
    sprite->AssignFrame(sheet->spriteRecords->get_Item(1));
    EXPECT_EQ(sprite->get_frameName()->ToUtf8(), "second");
    EXPECT_EQ(sprite->ResolveFrame(), sheet->spriteRecords->get_Item(1));
    sprite->AssignFrame(nullptr);
    EXPECT_EQ(sprite->get_frameName()->ToUtf8(), "second") << "without a frame the old frame's name stays";
    // A name that is set but not on the sheet differs from no name at all: only the unnamed sprite
    // falls back to the first frame.
    sprite->set_frameName(corvane::String::New("missing"));
    EXPECT_FALSE(sprite->HasFrame());
    EXPECT_EQ(sprite->ResolveFrame(), nullptr) << "no fall-back to the first frame";
}

TEST_F(KitSpriteFrameWidgetTest, AnOlderSpriteWithoutItsCentreFlagDrawsNoCentre)
{
    KestrumEngine::GameObject* host = NewHost("Old");
    // The host is switched off before the component is added, so that the old flag can be cleared
    // before the sprite comes to life and reads it.
    host->SetActive(false);
    KitSprite* sprite = host->AddComponent<KitSprite>();
    sprite->legacySolidCentre = false;
    host->SetActive(true);
    // Activation and one frame carry the old flag over into centerType: a cleared flag becomes 0,
    // no centre. The flag itself then reads true again, so from here on centerType holds the
    // choice.
    m_Loop->RunFrame();
    EXPECT_EQ(sprite->centerType, 0);
    EXPECT_TRUE(sprite->legacySolidCentre);
    EXPECT_FALSE(sprite->get_fillCenter());
    sprite->set_fillCenter(true);
    EXPECT_EQ(sprite->centerType, 1);
    // Looks the setter up by name and argument count through the class data, so the text is
    // checked as scripts would find it.
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(corvane::ClassOf<KitSprite>(), "set_fillCenter", 1),
              "Use 'centerType' instead");
}

TEST_F(KitSpriteFrameWidgetTest, AButtonShowsItsStateSpritesAndKeepsTheShownOneForEmptyNames)
{
    KitAtlas* sheet = NewSheet({{"idle", 8, 8, {}, {}}, {"hover", 8, 8, {}, {}}, {"down", 8, 8, {}, {}}});
    KitSprite* sprite = NewSprite(sheet, KitSpriteDrawMode::Whole, 8, 8);
    // The name must be set before the button is asked for its normal sprite, because the button
    // reads that name from the sprite.
    sprite->set_frameName(corvane::String::New("idle"));
    auto* button = sprite->get_gameObject()->AddComponent<KitButton>();
    // No fade, as no loop frame runs in this test and each state has to show at once.
    button->tintDuration = 0.0f;
    button->hoverSpriteName = corvane::String::New("hover");
    EXPECT_EQ(button->get_normalSpriteName()->ToUtf8(), "idle") << "taken from the sprite";
    // The order of the steps matters, since each starts from the sprite the last one left. Only
    // hover has a name: Held comes after Hovered and keeps hover, Blocked comes after Idle and
    // keeps idle.
    const struct
    {
        KitButtonState state;
        const char* shown;
    } steps[] = {{KitButtonState::Hovered, "hover"},
                 {KitButtonState::Held, "hover"},
                 {KitButtonState::Idle, "idle"},
                 {KitButtonState::Blocked, "idle"}};
    for (const auto& step : steps)
    {
        button->EnterState(step.state, true);
        EXPECT_EQ(sprite->get_frameName()->ToUtf8(), step.shown) << static_cast<int>(step.state);
    }
    // A null name has to be accepted as an empty one. The sprite shows idle from the Blocked step,
    // and entering Hovered must not bring hover back.
    button->hoverSpriteName = nullptr;
    button->EnterState(KitButtonState::Hovered, true);
    EXPECT_EQ(sprite->get_frameName()->ToUtf8(), "idle") << "no hover name: the resting one";
}

TEST_F(KitSpriteFrameWidgetTest, TheFrameAssignerPutsItsFrameOnTheSpriteAndEveryButtonState)
{
    KitAtlas* first = NewSheet({{"a", 8, 8, {}, {}}});
    // The wanted frame is the second of its sheet, so a sprite that took the new sheet but not the
    // name would resolve to x and fail.
    KitAtlas* second = NewSheet({{"x", 8, 8, {}, {}}, {"y", 8, 8, {}, {}}});
    KitSprite* sprite = NewSprite(first, KitSpriteDrawMode::Whole, 8, 8);
    auto* button = sprite->get_gameObject()->AddComponent<KitButton>();
    button->tintDuration = 0.0f;
    KitFrameAssigner::New(second, corvane::String::New("y"))->Apply(sprite);
    EXPECT_EQ(sprite->get_sheet(), second);
    EXPECT_EQ(sprite->ResolveFrame(), second->spriteRecords->get_Item(1));
    EXPECT_EQ(button->get_normalSpriteName()->ToUtf8(), "y");
    // The three names were never set on this button, so each y must come from the assigner.
    // Otherwise a change of state could ask for a name that the new sheet lacks.
    for (corvane::String* name : {button->hoverSpriteName, button->pressSpriteName, button->disabledSpriteName})
        EXPECT_EQ(name->ToUtf8(), "y");
    // Applying to no sprite must simply return. Nothing is checked after it; getting past the call
    // is the test.
    KitFrameAssigner::New(second, corvane::String::New("x"))->Apply(nullptr);
}
}
