// The widget effects: the counting label, the screen rectangle of a widget and objects flying into
// another parent.

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/Widgets/KitWidgetEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kit_widget_effects_tests
{
// Counts the completion actions that reach it.
class ArrivalCounter : public corvane::Object
{
    // A plain object, not a component, which is enough as the target of a delegate. The count
    // tells one call from several.
    CORVANE_CLASS(ArrivalCounter, corvane::Object)
    void Arrived() { ++arrivals; }
    int32_t arrivals = 0;
};
}

CORVANE_DEFINE_CLASS(kit_widget_effects_tests::ArrivalCounter, GameAssembly, "Tests.Kit", "ArrivalCounter",
                     corvane::kClassPublic, CORVANE_METHOD(Arrived))

namespace kit_widget_effects_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

class KitWidgetEffectsTest : public kestrum::test::KitTextScene
{
protected:
    std::string Shown() const { return m_Label->get_text()->ToUtf8(); }
    // Counts on a loop of frames of the given length: the steps taken until the label stops changing.
    int CountSteps(const char* start, int32_t amount, float duration, float frameSeconds)
    {
        // A loop of its own, so each case can choose its frame length. The frame that follows
        // makes that length current before counting begins, since the step size depends on it.
        kestrum::test::FakePlayerLoop loop(frameSeconds, frameSeconds);
        loop.RunFrame();
        m_Label = NewLabel("Score", start);
        KitWidgetEffects::CountLabel(m_Label, amount, duration);
        // The first step can be taken inside the call itself, before another frame runs, so it is
        // counted separately.
        int steps = Shown() != start ? 1 : 0;
        // The limit ends the test even if the label never settles. The longest case here needs 100
        // steps.
        for (int frame = 0; frame < 2000; ++frame)
        {
            const std::string before = Shown();
            loop.RunFrame();
            // A frame that leaves the text unchanged means that counting has ended; that frame is
            // not a step.
            if (Shown() == before)
                break;
            ++steps;
        }
        return steps;
    }

    // Null until CountSteps creates a label. Each call replaces it, so Shown reads the latest one.
    UILabel* m_Label = nullptr;
};

TEST_F(KitWidgetEffectsTest, EachFrameAddsAtLeastOneAndAtMostTheWholeAmount)
{
    struct Case
    {
        int32_t remaining, amount;
        float frameSeconds, duration;
        int32_t step;
    };
    const Case cases[] = {
        {100, 100, 1.0f / 60.0f, 2.0f, 1}, // 0.83 raised to 1
        {1000, 1000, 0.025f, 1.0f, 25},
        {10, 1000, 0.025f, 1.0f, 10}, // never beyond what is left
        {50, 50, 5.0f, 1.0f, 50},     // a long frame adds the whole amount, no more
        {7, 7, 0.1f, 0.0f, 7},        // no duration: all at once
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.amount);
        // The step is amount * frame length / duration, held between 1 and what is left: 1000 *
        // 0.025 / 1 = 25, but 10 when 10 remain. The long frame would give 50 * 5 / 1 = 250 and is
        // cut to 50.
        EXPECT_EQ(KitWidgetEffects::CountStep(c.remaining, c.amount, c.frameSeconds, c.duration), c.step);
    }
}

TEST_F(KitWidgetEffectsTest, CountingTakesAFrameAStepAndEndsOnTheAmount)
{
    // 100 / 60 / 2 is below one, so each step is raised to 1 and counting takes 100 frames, 1.67
    // seconds instead of 2.
    EXPECT_EQ(CountSteps("0", 100, 2.0f, 1.0f / 60.0f), 100);
    EXPECT_EQ(Shown(), "100");
    // Steps of 1000 * 0.025 = 25, and 1000 / 25 = 40.
    EXPECT_EQ(CountSteps("0", 1000, 1.0f, 0.025f), 40);
    EXPECT_EQ(Shown(), "1000");
    // 3 * 0.25 = 0.75 is raised to a step of one, taken downwards: 10, 9, 8, 7.
    EXPECT_EQ(CountSteps("10", -3, 1.0f, 0.25f), 3) << "downwards, one a frame";
    EXPECT_EQ(Shown(), "7");
}

TEST_F(KitWidgetEffectsTest, CountingStopsOnAnythingButAWholeNumberAndOnNothingToCount)
{
    // Trailing letters, no digits, an exponent, a number too large for 32 bits and a fraction. The
    // label must keep its text in each case, not be reset to zero.
    for (const char* text : {"12a", "", "1e400", "99999999999", "1.5"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(CountSteps(text, 50, 1.0f, 0.25f), 0);
        EXPECT_EQ(Shown(), text);
    }
    // An amount of zero gives no coroutine to run, even though the text is a valid number.
    EXPECT_EQ(KitWidgetEffects::CountLabel(NewLabel("Idle", "5"), 0, 1.0f), nullptr) << "ended at once";
    EXPECT_EQ(CountSteps("2147483647", 1, 1.0f, 0.25f), 1) << "past the largest int it wraps, as scripts do";
    EXPECT_EQ(Shown(), "-2147483648");
}

TEST_F(KitWidgetEffectsTest, AWidgetAtTheScreenCentreHasItsPixelRectangle)
{
    GameObject* rootHost = NewHost("UI");
    rootHost->AddComponent<KitRoot>();
    GameObject* eye = NewHost("Eye");
    eye->get_transform()->set_parent(rootHost->get_transform());
    eye->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, -10.0f));
    auto* camera = eye->AddComponent<KestrumEngine::Camera>();
    camera->set_orthographic(true);
    // Half of 768, so that world units and screen pixels match.
    camera->set_orthographicSize(384.0f);
    GameObject* host = NewHost("Badge");
    host->get_transform()->set_parent(rootHost->get_transform());
    auto* widget = host->AddComponent<KitWidget>();
    widget->SetSize(100, 50);
    // The screen centre is 512, 384. Half the widget's size is taken off to reach the corner: 512
    // - 50 = 462 and 384 - 25 = 359.
    EXPECT_EQ(KitWidgetEffects::ScreenRectOf(widget), KestrumEngine::Rect(462.0f, 359.0f, 100.0f, 50.0f));
    host->get_transform()->set_localPosition(Vector3(-0.6f, 0.0f, 0.0f));
    EXPECT_EQ(KitWidgetEffects::ScreenRectOf(widget).x, 461.0f) << "truncated, not rounded";
    KestrumEngine::Object::DestroyImmediate(camera);
}

TEST_F(KitWidgetEffectsTest, FlyingCopiesAreStaggeredAndAllDestroyedOnArrival)
{
    GameObject* from = NewHost("Shelf");
    GameObject* coin = NewHost("Coin");
    coin->get_transform()->set_parent(from->get_transform());
    coin->get_transform()->set_localPosition(Vector3(30.0f, 40.0f, 0.0f));
    auto* tween = coin->AddComponent<KitTweenPosition>();
    tween->length = 0.5f;
    tween->endValue = Vector3(0.0f, 0.0f, 0.0f);
    // The tween is a template for the flights. Left enabled, it would move the source itself.
    tween->set_enabled(false);
    GameObject* wallet = NewHost("Wallet");
    wallet->get_transform()->set_position(Vector3(200.0f, 0.0f, 0.0f));
    auto* counter = static_cast<ArrivalCounter*>(corvane::NewObject(corvane::ClassOf<ArrivalCounter>()));
    auto* arrived = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), counter, *corvane::ClassOf<ArrivalCounter>().FindMethod("Arrived", 0)));

    // Three further copies beside the first, 0.1 seconds apart; false keeps the source where it is
    // and sends a copy in its place.
    KitWidgetEffects::FlyCopiesTo(coin, wallet, 3, false, arrived, 0.1f);
    KestrumEngine::Transform* target = wallet->get_transform();
    ASSERT_EQ(target->get_childCount(), 4) << "the first copy and three more";
    EXPECT_EQ(coin->get_transform()->get_parent(), from->get_transform()) << "the source stays";
    std::vector<float> delays;
    for (int32_t i = 0; i < 4; ++i)
    {
        KestrumEngine::Transform* flying = target->GetChild(i);
        auto* flight = flying->GetComponent<KitTweenPosition>();
        delays.push_back(flight->startDelay);
        // The start is expressed relative to the wallet, so that changing parents causes no jump:
        // 30 - 200 = -170 across, while 40 stays because the wallet is at height 0.
        EXPECT_EQ(flight->startValue, Vector3(-170.0f, 40.0f, 0.0f)) << "starting where the source is";
    }
    // Sorted so that the check does not depend on the order of the children. The delays are 0,
    // 0.1, 0.2 and 0.3.
    std::sort(delays.begin(), delays.end());
    EXPECT_FLOAT_EQ(delays[0], 0.0f);
    EXPECT_FLOAT_EQ(delays[1], 0.1f);
    EXPECT_FLOAT_EQ(delays[3], 0.3f);
    // The last copy starts after 0.3 seconds and flies for 0.5. Arrived copies are destroyed, not
    // left under the wallet, so the child count returns to zero.
    EXPECT_TRUE(RunFramesUntil([&] { return target->get_childCount() == 0; }, 12));
    EXPECT_EQ(counter->arrivals, 1) << "only the first flight has the action";
    // The one child is the original coin, which outlives its copies.
    EXPECT_EQ(from->get_transform()->get_childCount(), 1);
}

TEST_F(KitWidgetEffectsTest, AnObjectWithoutAPositionTweenDoesNotFly)
{
    GameObject* plain = NewHost("Plain");
    GameObject* target = NewHost("Target");
    KitWidgetEffects::FlyTo(plain, target, true, nullptr, 0.0f);
    EXPECT_EQ(ErrorsContaining("position tween"), 1);
    // The object still has no parent, so the missing tween is noticed before anything is moved to
    // the target.
    EXPECT_EQ(plain->get_transform()->get_parent(), nullptr);
}
}
