/*
 * Checks the bars a user moves: stepping, arrow keys, dragging, the scroll bar's thumb, and the
 * link between a scroll view and its two bars. The base fixture makes a bar of the wanted type on
 * a 100 x 20 fill centred on the origin, so a local x of -50..50 maps to 0..1. A second fixture
 * gives a scroll view a horizontal and a vertical bar; content size flows to the bars' length and
 * value, and a moved bar flows back to the panel's position unless a sync is running. Pointer
 * tests go through the UICamera statics, which must be set before a handler is called.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Widgets/KitScrollBar.h"
#include "WidgetKit/Widgets/KitScrollView.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::KitTestQuad;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

// A 100 x 20 track under a panel, its fill a widget of the same size.
class KitScrollBarTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        m_Panel = NewPanel("Bars");
        m_Material = NewMaterial("Bars");
    }
    // Serves progress bars, sliders and scroll bars alike. Direction and fill are set as plain
    // fields, so nothing is drawn until a value is set, a refresh is asked for or a frame runs.
    template<class Bar>
    Bar* NewBar(KitBarFill direction)
    {
        KitTestQuad* fill = NewQuad("Fill", m_Panel, 1, m_Material);
        fill->ApplySize(100, 20);
        fill->get_transform()->set_localPosition(Vector3::get_zero());
        auto* bar = fill->get_gameObject()->template AddComponent<Bar>();
        bar->frontWidget = fill;
        bar->direction = direction;
        return bar;
    }

    KitPanel* m_Panel = nullptr;
    KestrumEngine::Material* m_Material = nullptr;
};

TEST_F(KitScrollBarTest, StepsSnapTheShownValueHalvesToEven)
{
    auto* bar = NewBar<KitProgressBar>(KitBarFill::FromLeft);
    const struct
    {
        int32_t steps;
        float raw;
        float shown;
    } cases[] = {{5, 0.3f, 0.25f}, {3, 0.25f, 0.0f}, {3, 0.75f, 1.0f},
                 {0, 0.3f, 0.3f},  {1, 0.3f, 0.3f},  {5, 2.0f, 1.0f}};
    for (const auto& c : cases)
    {
        bar->stepCount = c.steps;
        bar->set_value(c.raw);
        EXPECT_FLOAT_EQ(bar->get_value(), c.shown) << c.steps << " steps, " << c.raw;
    }
}

// An arrow along the fill direction raises the value and the opposite one lowers it; an arrow
// across the bar does nothing. The move is 1 / (steps - 1), so 0.25 for 5 steps, and 0.125 when
// there are fewer than two.
TEST_F(KitScrollBarTest, ArrowKeysStepTheSliderInItsFillDirection)
{
    const struct
    {
        KitBarFill direction;
        int32_t steps;
        int32_t key;
        float after;
    } cases[] = {{KitBarFill::FromLeft, 5, KitSlider::kRightArrow, 0.75f},
                 {KitBarFill::FromLeft, 5, KitSlider::kLeftArrow, 0.25f},
                 {KitBarFill::FromLeft, 0, KitSlider::kRightArrow, 0.625f},
                 {KitBarFill::FromLeft, 1, KitSlider::kLeftArrow, 0.375f},
                 {KitBarFill::FromRight, 5, KitSlider::kLeftArrow, 0.75f},
                 {KitBarFill::FromBottom, 5, KitSlider::kUpArrow, 0.75f},
                 {KitBarFill::FromTop, 5, KitSlider::kUpArrow, 0.25f},
                 {KitBarFill::FromLeft, 5, KitSlider::kUpArrow, 0.5f}};
    for (const auto& c : cases)
    {
        auto* slider = NewBar<KitSlider>(c.direction);
        slider->stepCount = c.steps;
        // Half way, so that a move either way stays clear of the clamp at 0 and 1.
        slider->rawValue = 0.5f;
        slider->HandleKey(c.key);
        EXPECT_FLOAT_EQ(slider->rawValue, c.after) << static_cast<int>(c.direction) << " key " << c.key;
    }
}

// The same old settings, axis 1 and reversed, mean FromTop for a slider but FromBottom for a
// scroll bar, so the two upgrades can't be merged. Both carry the old value over and leave the
// axis field at 2.
TEST_F(KitScrollBarTest, OldVerticalInvertedBarsMigrateToOppositeDirections)
{
    auto* slider = NewBar<KitSlider>(KitBarFill::FromLeft);
    slider->legacyAxis = 1;
    slider->legacyReversed = true;
    slider->legacyValue = 0.4f;
    slider->UpgradeLegacy();
    EXPECT_EQ(slider->direction, KitBarFill::FromTop);
    EXPECT_FLOAT_EQ(slider->rawValue, 0.4f);
    EXPECT_EQ(slider->legacyAxis, 2);

    auto* bar = NewBar<KitScrollBar>(KitBarFill::FromLeft);
    bar->legacyBarAxis = 1;
    bar->legacyReversed = true;
    bar->legacyScroll = 0.2f;
    bar->UpgradeLegacy();
    EXPECT_EQ(bar->direction, KitBarFill::FromBottom);
    EXPECT_FLOAT_EQ(bar->rawValue, 0.2f);
    EXPECT_EQ(bar->legacyBarAxis, 2);
}

TEST_F(KitScrollBarTest, TheThumbCoversItsLengthAtItsPlaceInTheTravel)
{
    auto* bar = NewBar<KitScrollBar>(KitBarFill::FromLeft);
    bar->barLength = 0.5f;
    const struct
    {
        KitBarFill direction;
        float value;
        Vector4 region;
    } cases[] = {{KitBarFill::FromLeft, 0.0f, {0.0f, 0.0f, 0.5f, 1.0f}},
                 {KitBarFill::FromLeft, 1.0f, {0.5f, 0.0f, 1.0f, 1.0f}},
                 {KitBarFill::FromRight, 0.0f, {0.5f, 0.0f, 1.0f, 1.0f}},
                 {KitBarFill::FromTop, 0.0f, {0.0f, 0.5f, 1.0f, 1.0f}},
                 {KitBarFill::FromBottom, 1.0f, {0.0f, 0.5f, 1.0f, 1.0f}}};
    for (const auto& c : cases)
    {
        bar->direction = c.direction;
        bar->rawValue = c.value;
        // The fields above are written directly and redraw nothing by themselves.
        bar->Refresh();
        EXPECT_EQ(bar->frontWidget->get_drawFraction(), c.region) << static_cast<int>(c.direction) << " " << c.value;
    }

    bar->direction = KitBarFill::FromLeft;
    bar->rawValue = 0.0f;
    // The pointer aims at the thumb's centre. Local x 25 is 0.75 along the bar; less half the
    // length it is 0.5, and over the travel of 0.5 that gives 1. Local x 0 gives (0.5 - 0.25) /
    // 0.5 = 0.5.
    EXPECT_FLOAT_EQ(bar->ValueAtLocalPoint(Vector2(25.0f, 0.0f)), 1.0f) << "the thumb centre's far end of travel";
    EXPECT_FLOAT_EQ(bar->ValueAtLocalPoint(Vector2(0.0f, 0.0f)), 0.5f);
    bar->barLength = 1.0f;
    bar->rawValue = 0.3f;
    // With length 1 the travel is 0 and can't be divided by, so the current value is returned
    // wherever the pointer is.
    EXPECT_FLOAT_EQ(bar->ValueAtLocalPoint(Vector2(40.0f, 0.0f)), 0.3f) << "a full thumb has no travel";
}

TEST_F(KitScrollBarTest, ABarLengthChangeOnADisabledBarIsOnlyStored)
{
    auto* bar = NewBar<KitScrollBar>(KitBarFill::FromLeft);
    bar->set_enabled(false);
    // A disabled bar doesn't redraw and so keeps the flag; it is reset before each write to show
    // what that write does.
    bar->needsRefresh = false;
    bar->set_barLength(0.25f);
    EXPECT_FLOAT_EQ(bar->barLength, 0.25f);
    EXPECT_TRUE(bar->needsRefresh);
    bar->needsRefresh = false;
    bar->set_barLength(1.5f);
    EXPECT_FLOAT_EQ(bar->barLength, 1.0f) << "clamped";
    bar->needsRefresh = false;
    // Equal to the clamped length now stored, not to the 1.5 that was asked for.
    bar->set_barLength(1.0f);
    EXPECT_FALSE(bar->needsRefresh) << "the same length does nothing";
}

// A vertical scroll view over a 100 x 100 window with both bars.
class KitScrollViewBarsTest : public KitScrollBarTest
{
protected:
    void SetUp() override
    {
        KitScrollBarTest::SetUp();
        m_ViewPanel = NewPanel("View");
        // Centre x and y, then width and height: the window spans -50..50 on both axes.
        m_ViewPanel->set_baseClipRegion(Vector4(0.0f, 0.0f, 100.0f, 100.0f));
        m_View = m_ViewPanel->get_gameObject()->AddComponent<KitScrollView>();
        m_View->axes = KitScrollView::ScrollAxes::Both;
        m_Content = NewQuad("Content", m_ViewPanel, 0, m_Material);
        m_Content->get_transform()->set_localPosition(Vector3::get_zero());
        m_View->horizontalBar = NewBar<KitScrollBar>(KitBarFill::FromLeft);
        // Filled from the top, so value 0 is the top of the content and 1 the bottom.
        m_View->verticalBar = NewBar<KitScrollBar>(KitBarFill::FromTop);
    }
    // The view keeps its bars as a base type. The cast holds because SetUp puts scroll bars in
    // both fields.
    KitScrollBar* Bar(bool vertical)
    {
        return static_cast<KitScrollBar*>(vertical ? m_View->verticalBar : m_View->horizontalBar);
    }

    KitPanel* m_ViewPanel = nullptr;
    KitScrollView* m_View = nullptr;
    KitTestQuad* m_Content = nullptr;
};

TEST_F(KitScrollViewBarsTest, ContentThatFitsExactlyFillsBothBars)
{
    m_Content->ApplySize(100, 100);
    // Neither of the values expected below, so both must have been written by the sync.
    Bar(false)->rawValue = Bar(true)->rawValue = 0.5f;
    m_View->SyncBars(true);
    EXPECT_FLOAT_EQ(Bar(false)->get_value(), 1.0f);
    EXPECT_FLOAT_EQ(Bar(true)->get_value(), 0.0f) << "the vertical bar is inverted";
    EXPECT_FLOAT_EQ(Bar(false)->barLength, 1.0f);
    EXPECT_FLOAT_EQ(Bar(true)->barLength, 1.0f);
}

// Content 400 high in a 100 high window overflows by 300, half of it on either side. To show the
// bottom the panel moves up by 150, which brings the content's lower edge from -200 to the
// window's edge at -50.
TEST_F(KitScrollViewBarsTest, TheBarsFollowTheContentAndMovingOnePlacesIt)
{
    m_Content->ApplySize(100, 400);
    m_Loop->RunFrame(); // the view wires its bars at start
    m_View->ScrollToFraction(0.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(Bar(true)->get_value(), 0.0f) << "the top shows";
    EXPECT_FLOAT_EQ(Bar(true)->barLength, 0.25f) << "a quarter of the content is in view";

    Bar(true)->set_value(1.0f);
    EXPECT_FLOAT_EQ(m_ViewPanel->get_transform()->get_localPosition().y, 150.0f) << "the bottom shows";
    EXPECT_FALSE(m_View->syncingBars);

    // The view writes its bars while this flag is set. Without the check, that write would come
    // back as a bar move and shift the content again.
    m_View->syncingBars = true;
    Bar(true)->set_value(0.0f);
    EXPECT_FLOAT_EQ(m_ViewPanel->get_transform()->get_localPosition().y, 150.0f)
        << "a bar written during a sync does not move the content";
}

TEST_F(KitScrollViewBarsTest, BarsShownWhileMovingFadeOutAtThreeAndInAtSixPerSecond)
{
    m_Content->ApplySize(400, 400);
    m_View->barVisibility = KitScrollView::BarVisibility::WhileMoving;
    m_View->movable = false;
    Bar(false)->set_opacity(1.0f);
    Bar(true)->set_opacity(1.0f);
    m_Loop->RunFrame(); // a quarter of a second
    EXPECT_NEAR(Bar(true)->get_opacity(), 0.25f, 1e-4f);
    EXPECT_NEAR(Bar(false)->get_opacity(), 0.25f, 1e-4f);
    m_Loop->RunFrame();
    EXPECT_EQ(Bar(true)->get_opacity(), 0.0f);

    // Stands in for a finger dragging the view, the condition under which its bars show.
    m_View->dragTouchId = 1;
    m_Loop->RunFrame();
    EXPECT_EQ(Bar(true)->get_opacity(), 1.0f) << "a dragging touch shows overflowing bars, 1.5 a quarter second";
    m_Content->ApplySize(100, 400);
    // The view remembers the content's bounds; without this it would go on using the old width of
    // 400 and keep the horizontal bar shown.
    m_View->ForgetBounds();
    m_Loop->RunFrame();
    EXPECT_NEAR(Bar(false)->get_opacity(), 0.25f, 1e-4f) << "a bar whose axis fits fades out";
}

TEST_F(KitScrollBarTest, DraggingTheHandleKeepsTheOffsetItWasGrabbedAt)
{
    // The fill spans x 110..210 at the middle of the screen; the camera shows points as units.
    UICamera* camera = NewEventCamera("Camera", 0.0f);
    // Press at x 160 is 0.5 along the fill while the value is 0.6, so the offset is 0.1. Dragging
    // to 170 gives 0.6 + 0.1 = 0.7 and to 120 gives 0.1 + 0.1 = 0.2. Without the offset the handle
    // would jump to the pointer on the first drag.
    auto* slider = NewBar<KitSlider>(KitBarFill::FromLeft);
    slider->frontWidget->get_transform()->set_position(Vector3(160.0f, 240.0f, 0.0f));
    slider->rawValue = 0.6f;
    UICamera::activeScheme = InputScheme::TouchScheme;
    UICamera::activeCamera = camera->OwnCamera();
    UICamera::lastPointerPosition = Vector2(160.0f, 240.0f);
    slider->OnHandlePressed(nullptr, true);
    EXPECT_NEAR(slider->grabOffset, 0.1f, 1e-5f) << "grabbed 0.1 above the value under the pointer";
    for (float x : {170.0f, 120.0f})
    {
        UICamera::lastPointerPosition = Vector2(x, 240.0f);
        // The zero delta shows that the value comes from the pointer's position and not from
        // summed movements.
        slider->OnHandleDragged(nullptr, Vector2(0.0f, 0.0f));
        EXPECT_NEAR(slider->get_value(), (x - 110.0f) / 100.0f + 0.1f, 1e-5f) << x;
    }
    UICamera::activeScheme = InputScheme::ControllerScheme;
    // Were this position used, the value would leave the 0.2 set by the last drag.
    UICamera::lastPointerPosition = Vector2(200.0f, 240.0f);
    slider->OnTrackDragged(nullptr, Vector2(0.0f, 0.0f));
    EXPECT_NEAR(slider->get_value(), 0.2f, 1e-5f) << "the controller scheme ignores the pointer";
}
}

namespace kit_scroll_bar_key_tests
{
using KestrumEngine::Vector3;

// Covers the route the direct HandleKey calls above skip: the event is sent to the object by name
// with the key code boxed. One step of five moves 0.5 to 0.75.
TEST_F(KitScrollBarTest, TheEventCamerasKeyEventStepsASelectedSlider)
{
    NewEventCamera("Camera", 0.0f);
    auto* slider = NewBar<KitSlider>(KitBarFill::FromLeft);
    slider->stepCount = 5;
    slider->rawValue = 0.5f;
    int32_t key = KitSlider::kRightArrow;
    UICamera::Notify(slider->get_gameObject(), UICamera::kKeyEvent, corvane::Box(corvane::ClassOf<int32_t>(), &key));
    EXPECT_FLOAT_EQ(slider->rawValue, 0.75f);
    // The same event is sent again, so the unchanged value is due to the disabled slider alone.
    slider->set_enabled(false);
    UICamera::Notify(slider->get_gameObject(), UICamera::kKeyEvent, corvane::Box(corvane::ClassOf<int32_t>(), &key));
    EXPECT_FLOAT_EQ(slider->rawValue, 0.75f) << "a disabled slider ignores keys";
}

// The old names must go on working for callers. The value names read and write the one shared
// value, while the direction name can only be read: true for FromTop, false for FromBottom.
TEST_F(KitScrollBarTest, TheOldValueAndDirectionNamesForwardAndCarryTheirTexts)
{
    auto* slider = NewBar<KitSlider>(KitBarFill::FromTop);
    slider->set_sliderValue(0.3f);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.3f);
    EXPECT_FLOAT_EQ(slider->get_sliderValue(), 0.3f);
    EXPECT_TRUE(slider->get_inverted());
    slider->set_inverted(false);
    EXPECT_EQ(slider->direction, KitBarFill::FromTop) << "the old direction setter changes nothing";
    slider->direction = KitBarFill::FromBottom;
    EXPECT_FALSE(slider->get_inverted());

    auto* bar = NewBar<KitScrollBar>(KitBarFill::FromLeft);
    bar->set_scrollValue(0.6f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.6f);
    EXPECT_FLOAT_EQ(bar->get_scrollValue(), 0.6f);

    const corvane::Class& sliderClass = corvane::ClassOf<KitSlider>();
    // The last argument is the parameter count, 1 for a setter and 0 for a getter. The texts are
    // compared in full, so rewording one on the class means changing it here.
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(sliderClass, "set_sliderValue", 1), "Use 'value' instead");
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(sliderClass, "get_inverted", 0), "Use 'fillDirection' instead");
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(corvane::ClassOf<KitScrollBar>(), "get_scrollValue", 0),
              "Use 'value' instead");
}
}
