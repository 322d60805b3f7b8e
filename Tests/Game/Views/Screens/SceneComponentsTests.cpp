/*
 * Checks two scene components through the fixture's frame loop: an effect that is destroyed once
 * its lifetime has run, and a capture area that answers with a screen rectangle. The effect test
 * counts frames, since the clock moves by a fixed step. The capture test asks first without a
 * canvas and then with one, and counts the logged errors to tell which path answered.
 */
#include "Game/Views/Screens/SceneComponents.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace scene_components_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Rect;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

using SceneComponentsTest = kestrum::test::ScreenFixture;

TEST_F(SceneComponentsTest, ATimedEffectIsDestroyedInTheFrameItsTimeReachesItsLifetime)
{
    // The loop's frames are a quarter of a second: the default five seconds are twenty frames.
    auto* effect = GameObject::New(Str("Effect"))->AddComponent<TimedCanvasEffect>();
    int frames = 0;
    EXPECT_TRUE(RunFramesUntil([&] { return !Object::op_Implicit(effect); }, 40, [&] { ++frames; }));
    EXPECT_EQ(frames, 20);

    auto* reset = GameObject::New(Str("Reset Effect"))->AddComponent<TimedCanvasEffect>();
    reset->lifetime = 1.0f;
    frames = 0;
    EXPECT_TRUE(RunFramesUntil([&] { return !Object::op_Implicit(reset); }, 40,
                               [&] {
                                   // The step runs before its frame, so the reset lands when two
                                   // frames have passed. The one second lifetime then needs four
                                   // whole frames again: 2 + 4 = 6.
                                   if (++frames == 3)
                                       reset->ResetTimer();
                               }));
    EXPECT_EQ(frames, 6) << "a reset after two frames starts the second over";
}

TEST_F(SceneComponentsTest, TheCaptureRectangleIsTheAreaOnTheScreenOrTheWholeScreenWithoutACanvas)
{
    GameObject* canvasHost = DestroyedAtTearDown(GameObject::New(Str("Canvas")));
    canvasHost->AddComponent<KestrumEngine::RectTransform>();
    auto* canvas = canvasHost->AddComponent<KestrumEngine::Canvas>();
    GameObject* areaHost = GameObject::New(Str("Area"));
    auto* rect = areaHost->AddComponent<KestrumEngine::RectTransform>();
    rect->SetParent(canvasHost->get_transform(), false);
    rect->set_sizeDelta(KestrumEngine::Vector2(100.0f, 50.0f));
    rect->set_position(KestrumEngine::Vector3(200.0f, 100.0f, 0.0f));
    auto* area = areaHost->AddComponent<ScreenCaptureArea>();

    // A known screen size makes the fallback measurable.
    kestrum::test::FixedScreen screen(1024, 768);
    SetScreenManager(&screen);
    const Rect whole = area->GetScreenRect();
    SetScreenManager(nullptr);
    EXPECT_EQ(ErrorsContaining("no canvas"), 1);
    EXPECT_EQ(whole.x, 0.0f);
    EXPECT_EQ(whole.y, 0.0f);
    EXPECT_EQ(whole.width, 1024.0f);
    EXPECT_EQ(whole.height, 768.0f);

    area->canvas = canvas;
    const Rect shown = area->GetScreenRect();
    // The position is the middle of the rectangle, so its corner lies half a size away: 200 - 100
    // / 2 = 150 and 100 - 50 / 2 = 75.
    EXPECT_FLOAT_EQ(shown.x, 150.0f);
    EXPECT_FLOAT_EQ(shown.y, 75.0f);
    EXPECT_FLOAT_EQ(shown.width, 100.0f);
    EXPECT_FLOAT_EQ(shown.height, 50.0f);
    // Still one, from the first query: with a canvas nothing more is logged.
    EXPECT_EQ(ErrorsContaining("no canvas"), 1);
}
}
