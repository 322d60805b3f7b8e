/*
 * Checks how a canvas scaler turns the screen, its mode and its settings into a canvas's scale
 * factor and reference pixels per unit. Setters only store values; they reach the canvas when the
 * scaler updates, so the tests call that update by hand in place of a frame. Tests that depend on
 * the screen install a fixed one through a shared pointer, which the fixture clears. The table
 * tests build a new canvas for each row and destroy it again, so no row inherits what the scaler
 * last wrote.
 */
#include "Runtime/UICanvas/Canvas.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Layout/CanvasScaler.h"

#include <gtest/gtest.h>

using KestrumEngine::Canvas;
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::UI::CanvasScaler;

namespace
{
class CanvasScalerTest : public graphic_test::GraphicTest
{
protected:
    // The fixed screens are locals of the test bodies and are gone by now, so the shared pointer
    // is cleared before the base tear-down can use it.
    void TearDown() override
    {
        SetScreenManager(nullptr);
        GraphicTest::TearDown();
    }

    Canvas* TheCanvas() { return m_Canvas->GetComponent<Canvas>(); }
};

TEST_F(CanvasScalerTest, TheScaleFollowsTheScreenByModeAndMatch)
{
    // The reference resolution stays at its default of 800 by 600. A screen of 1600 by 600
    // therefore has a width ratio of 2 and a height ratio of 1: a match of 0 takes the width, 1
    // takes the height, and 0.5 gives the square root of 2. A match of 1.7 is held at 1. Expanding
    // takes the smaller ratio and shrinking the larger.
    const struct
    {
        int32_t width, height;
        int32_t mode, match;
        float matchWidthOrHeight;
        float expected;
    } rows[] = {
        {1600, 1200, CanvasScaler::ScaleWithScreen, CanvasScaler::BlendWidthOrHeight, 0.0f, 2.0f},
        {1600, 1200, CanvasScaler::ScaleWithScreen, CanvasScaler::BlendWidthOrHeight, 1.0f, 2.0f},
        {1600, 1200, CanvasScaler::ScaleWithScreen, CanvasScaler::ExpandCanvas, 0.0f, 2.0f},
        {1600, 1200, CanvasScaler::ScaleWithScreen, CanvasScaler::ShrinkCanvas, 0.0f, 2.0f},
        {1600, 600, CanvasScaler::ScaleWithScreen, CanvasScaler::BlendWidthOrHeight, 0.0f, 2.0f},
        {1600, 600, CanvasScaler::ScaleWithScreen, CanvasScaler::BlendWidthOrHeight, 1.0f, 1.0f},
        {1600, 600, CanvasScaler::ScaleWithScreen, CanvasScaler::BlendWidthOrHeight, 0.5f, 1.4142135f},
        {1600, 600, CanvasScaler::ScaleWithScreen, CanvasScaler::BlendWidthOrHeight, 1.7f, 1.0f},
        {1600, 600, CanvasScaler::ScaleWithScreen, CanvasScaler::ExpandCanvas, 0.0f, 1.0f},
        {1600, 600, CanvasScaler::ScaleWithScreen, CanvasScaler::ShrinkCanvas, 0.0f, 2.0f},
        // A screen twice the reference width and half its height: the geometric mean.
        {1600, 300, CanvasScaler::ScaleWithScreen, CanvasScaler::BlendWidthOrHeight, 0.5f, 1.0f},
        // An unknown match mode scales by 0, which the canvas holds at its smallest scale; an unknown
        // scale mode leaves the canvas alone.
        {1600, 600, CanvasScaler::ScaleWithScreen, 7, 0.0f, 0.0001f},
        {1600, 600, 9, CanvasScaler::BlendWidthOrHeight, 0.0f, 1.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " mode " << row.mode << " match "
                                        << row.match << " " << row.matchWidthOrHeight);
        kestrum::test::FixedScreen screen(row.width, row.height);
        // Each row has its own screen object, so it has to be installed anew before the scaler
        // reads the size.
        SetScreenManager(&screen);
        GameObject* host = NewCanvas("Scaled");
        auto* scaler = host->AddComponent<CanvasScaler>();
        scaler->set_scaleMode(row.mode);
        scaler->set_screenMatchMode(row.match);
        scaler->set_matchWidthOrHeight(row.matchWidthOrHeight);
        scaler->Update();
        EXPECT_FLOAT_EQ(host->GetComponent<Canvas>()->get_scaleFactor(), row.expected);
        // Scaling with the screen leaves this at its default of 100, also in the rows with unknown
        // modes.
        EXPECT_FLOAT_EQ(host->GetComponent<Canvas>()->get_referencePixelsPerUnit(), 100.0f);
        KestrumEngine::Object::DestroyImmediate(host);
    }
}

TEST_F(CanvasScalerTest, APhysicalSizeOnAScreenOfUnknownDensityUsesTheFallback)
{
    // The fallback density is 96 dots per inch, and the scale is that divided by the units in an
    // inch: 96 / 72 for points, 96 / 6 = 16 for picas. The pixels per unit go the other way, 100 *
    // 72 / 96 = 75 for points.
    const struct
    {
        int32_t unit;
        float scale, pixelsPerUnit;
    } rows[] = {
        {CanvasScaler::Points, 96.0f / 72.0f, 75.0f},
        {CanvasScaler::Inches, 96.0f, 100.0f / 96.0f},
        {CanvasScaler::Centimeters, 96.0f / 2.54f, 2.54f * 100.0f / 96.0f},
        {CanvasScaler::Picas, 16.0f, 6.0f * 100.0f / 96.0f},
        // Any other unit counts one per inch.
        {12, 96.0f, 100.0f / 96.0f},
    };
    kestrum::test::FixedScreen screen(1024, 768);
    SetScreenManager(&screen);
    // A density of 0 stands for unknown. The expected values hold only then, so the test stops
    // here if the screen reports anything else.
    ASSERT_EQ(KestrumEngine::Screen::get_dpi(), 0.0f);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.unit);
        GameObject* host = NewCanvas("Physical");
        auto* scaler = host->AddComponent<CanvasScaler>();
        scaler->set_scaleMode(CanvasScaler::FixedPhysicalSize);
        scaler->set_physicalUnit(row.unit);
        scaler->Update();
        EXPECT_FLOAT_EQ(host->GetComponent<Canvas>()->get_scaleFactor(), row.scale);
        EXPECT_FLOAT_EQ(host->GetComponent<Canvas>()->get_referencePixelsPerUnit(), row.pixelsPerUnit);
        KestrumEngine::Object::DestroyImmediate(host);
    }
}

TEST_F(CanvasScalerTest, TheSettersKeepTheScaleAndTheReferenceAwayFromZero)
{
    auto* scaler = m_Canvas->AddComponent<CanvasScaler>();
    // Each component is handled by itself: one too close to zero is pushed out to 0.00001 and
    // keeps its sign. Negative zero counts as positive. Larger values, negative ones included, are
    // stored as given.
    const struct
    {
        Vector2 given, stored;
    } resolutions[] = {
        {Vector2(0.0f, -0.000001f), Vector2(0.00001f, -0.00001f)},
        {Vector2(-0.0f, 0.000009f), Vector2(0.00001f, 0.00001f)},
        {Vector2(640.0f, -960.0f), Vector2(640.0f, -960.0f)},
    };
    for (const auto& row : resolutions)
    {
        scaler->set_referenceResolution(row.given);
        EXPECT_EQ(scaler->get_referenceResolution().x, row.stored.x);
        EXPECT_EQ(scaler->get_referenceResolution().y, row.stored.y);
    }
    // The smallest scale is 0.01, and it is used for negative values as well as for zero.
    scaler->set_scaleFactor(0.0f);
    EXPECT_EQ(scaler->get_scaleFactor(), 0.01f);
    scaler->set_scaleFactor(-3.0f);
    EXPECT_EQ(scaler->get_scaleFactor(), 0.01f);
    scaler->set_scaleFactor(2.5f);
    EXPECT_EQ(scaler->get_scaleFactor(), 2.5f);
    // Nothing is applied until the next frame.
    EXPECT_EQ(TheCanvas()->get_scaleFactor(), 1.0f);
    scaler->Update();
    EXPECT_EQ(TheCanvas()->get_scaleFactor(), 2.5f);
}

TEST_F(CanvasScalerTest, AWorldCanvasTakesTheDynamicPixelsAndOnlyAChangedValueIsWritten)
{
    // The mode is set on the engine-side canvas. In world space it outranks the scaler's own mode,
    // so the physical size chosen below has no effect and the scale is the dynamic pixels per
    // unit, 3.
    static_cast<UI::Canvas*>(TheCanvas()->GetNativePointer())->SetStoredRenderMode(UI::kWorldSpace);
    auto* scaler = m_Canvas->AddComponent<CanvasScaler>();
    scaler->set_scaleMode(CanvasScaler::FixedPhysicalSize);
    scaler->set_dynamicPixelsPerUnit(3.0f);
    scaler->set_referencePixelsPerUnit(50.0f);
    scaler->Update();
    EXPECT_EQ(TheCanvas()->get_scaleFactor(), 3.0f);
    EXPECT_EQ(TheCanvas()->get_referencePixelsPerUnit(), 50.0f);

    // A steady setting writes nothing: a value set on the canvas by someone else stays.
    TheCanvas()->set_scaleFactor(7.0f);
    // The scaler works out 3 again and compares it with what it last wrote, not with what the
    // canvas now holds, so the 7 survives.
    scaler->Update();
    EXPECT_EQ(TheCanvas()->get_scaleFactor(), 7.0f);
}

TEST_F(CanvasScalerTest, DisablingRestoresTheNeutralCanvasAndANestedCanvasIsLeftAlone)
{
    auto* scaler = m_Canvas->AddComponent<CanvasScaler>();
    scaler->set_scaleFactor(2.0f);
    scaler->set_referencePixelsPerUnit(64.0f);
    scaler->Update();
    ASSERT_EQ(TheCanvas()->get_scaleFactor(), 2.0f);
    // Disabling writes the neutral values at once, a scale of 1 and 100 pixels per unit, without
    // waiting for an update.
    scaler->set_enabled(false);
    EXPECT_EQ(TheCanvas()->get_scaleFactor(), 1.0f);
    EXPECT_EQ(TheCanvas()->get_referencePixelsPerUnit(), 100.0f);

    GameObject* nested = NewRect("Nested", m_Canvas, Vector2(10, 10));
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    // The rest of the test relies on this canvas not being a root, because that is what makes its
    // scaler stand back.
    ASSERT_FALSE(nestedCanvas->get_isRootCanvas());
    auto* nestedScaler = nested->AddComponent<CanvasScaler>();
    nestedScaler->set_scaleFactor(4.0f);
    nestedScaler->Update();
    // The nested scaler's 4 must not reach the root canvas, which keeps the neutral scale restored
    // above.
    EXPECT_EQ(TheCanvas()->get_scaleFactor(), 1.0f);

    // Without a canvas the scaler does nothing each frame.
    auto* loose = NewRect("Loose", nullptr, Vector2(10, 10))->AddComponent<CanvasScaler>();
    loose->set_scaleFactor(4.0f);
    // There is no canvas to compare with here; the update only has to return normally.
    loose->Update();
}
}
