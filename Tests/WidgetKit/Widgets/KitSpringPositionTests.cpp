// The position spring on the virtual clock: its relative stopping distance in world and local
// space, the run that keeps its stopping distance when begun again, and its finished report.

#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ComponentMenuPaths.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Interaction/KitTypewriterEffect.h"
#include "WidgetKit/Tweens/KitTweenSize.h"
#include "WidgetKit/Widgets/KitSpringPanel.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"

#include <gtest/gtest.h>

namespace kit_spring_position_tests
{
// Notes the finished message and callback, and which spring was current while they ran.
class SpringArrivalNoter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SpringArrivalNoter, KestrumEngine::CorvaneBehaviour)
    void Arrived(KitSpringPosition* spring)
    {
        ++arrivals;
        // Compared while the message is being handled, because the spring clears its current field
        // again afterwards.
        argumentWasCurrent = spring != nullptr && spring == KitSpringPosition::current;
    }
    void HookRan()
    {
        ++hookCalls;
        // The hook gets no argument, so it records whether either kind of spring names a current
        // one. That lets the same hook serve the position and the panel tests.
        positionCurrent = KitSpringPosition::current != nullptr;
        panelCurrent = KitSpringPanel::current != nullptr;
    }
    // The fields are static and keep their values between tests, so SetUp calls this each time.
    static void Forget()
    {
        arrivals = 0;
        hookCalls = 0;
        argumentWasCurrent = positionCurrent = panelCurrent = false;
    }
    static inline int arrivals = 0;
    static inline int hookCalls = 0;
    static inline bool argumentWasCurrent = false;
    static inline bool positionCurrent = false;
    static inline bool panelCurrent = false;
};
}

// Both methods are reached by name: HookRan through the lookup in NewHook, Arrived through the
// message name stored on the spring.
CORVANE_DEFINE_CLASS(kit_spring_position_tests::SpringArrivalNoter, GameAssembly, "Tests.Kit", "SpringArrivalNoter",
                     corvane::kClassPublic, CORVANE_METHOD(Arrived), CORVANE_METHOD(HookRan))

namespace kit_spring_position_tests
{
using KestrumEngine::Vector3;

class KitSpringPositionTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        // Frames of 16 ms: each moves the spring of strength 10 by 1 - 0.99^16 = 0.1485 of the way.
        m_Loop.reset();
        // Because of the reset above, the old loop is gone before the new one is built. Assignment
        // alone would have both alive for a moment.
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(0.016f, 0.016f);
        SpringArrivalNoter::Forget();
    }
    // A callback running the noter's HookRan.
    static System::Action* NewHook(SpringArrivalNoter* noter)
    {
        // The noter is the delegate's target because HookRan is an instance method, although what
        // it records is static.
        return static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), noter,
                                           *corvane::ClassOf<SpringArrivalNoter>().FindMethod("HookRan", 0)));
    }
    // Frames until the spring switched itself off; -1 when it still runs after the limit.
    int FramesToArrive(KitSpringPosition* spring, int limit = 200)
    {
        // The spring is checked after each frame, so the result includes the frame in which it
        // arrived. It must be running on entry, or the answer is 1 whatever it did.
        for (int frame = 1; frame <= limit; ++frame)
        {
            m_Loop->RunFrame();
            if (!spring->get_enabled())
                return frame;
        }
        return -1;
    }
};

// 100 units to go: 0.8515^n x 100 falls within sqrt(0.001 x 100^2) = 3.16 after 22 frames, and
// within sqrt(0.00001 x 100^2) = 0.316 only after 36.
TEST_F(KitSpringPositionTest, LocalSpaceStopsMuchCloserToTheTargetThanWorldSpace)
{
    const struct
    {
        bool worldSpace;
        int frames;
    } cases[] = {{true, 22}, {false, 36}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.worldSpace ? "world" : "local");
        KestrumEngine::GameObject* host = NewHost(row.worldSpace ? "WorldSpring" : "LocalSpring");
        KitSpringPosition* spring = KitSpringPosition::Begin(host, Vector3(100.0f, 0.0f, 0.0f), 10.0f);
        // Set after Begin but before any frame. That is early enough, because the stopping
        // distance is measured on the first frame.
        spring->worldSpace = row.worldSpace;
        EXPECT_EQ(FramesToArrive(spring), row.frames);
        EXPECT_EQ(host->get_transform()->get_position(), Vector3(100.0f, 0.0f, 0.0f)) << "snapped";
        // The threshold holds a squared distance: 0.001 x 100 x 100 = 10 in world space and
        // 0.00001 x 100 x 100 = 0.1 in local space.
        EXPECT_FLOAT_EQ(spring->threshold, row.worldSpace ? 10.0f : 0.1f);
    }
}

TEST_F(KitSpringPositionTest, BeginOnARunningSpringKeepsItsStoppingDistanceAndOnAStoppedOneMeasuresAgain)
{
    KestrumEngine::GameObject* host = NewHost("Spring");
    KitSpringPosition* spring = KitSpringPosition::Begin(host, Vector3(100.0f, 0.0f, 0.0f), 10.0f);
    spring->worldSpace = true;
    m_Loop->RunFrames(3);
    ASSERT_FLOAT_EQ(spring->threshold, 10.0f);
    // Attached in the middle of the run so that the next Begin has a callback to drop.
    spring->finishedHook = NewHook(host->AddComponent<SpringArrivalNoter>());

    // After three frames the host is near x 38, about 962 short of the new target. Measuring again
    // would give about 0.001 x 962 x 962 = 925, so a threshold still at 10 shows that it was kept.
    EXPECT_EQ(KitSpringPosition::Begin(host, Vector3(1000.0f, 0.0f, 0.0f), 10.0f), spring) << "one per object";
    EXPECT_FLOAT_EQ(spring->threshold, 10.0f) << "kept while running";
    EXPECT_EQ(spring->finishedHook, nullptr) << "the old run's callback is dropped";
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(spring->threshold, 10.0f);

    spring->set_enabled(false);
    KitSpringPosition::Begin(host, Vector3(0.0f, 0.0f, 0.0f), 10.0f);
    EXPECT_TRUE(spring->get_enabled());
    // Zero marks a distance that is still to be measured, which happens on the next frame.
    EXPECT_FLOAT_EQ(spring->threshold, 0.0f);
    // The target is the origin and the host lies on the x axis, so x is the whole distance. It is
    // read before the frame, since the spring measures before it moves.
    const float distance = host->get_transform()->get_position().x;
    m_Loop->RunFrame();
    EXPECT_NEAR(spring->threshold, 0.001f * distance * distance, 0.001f * distance * distance * 1e-5f);
}

TEST_F(KitSpringPositionTest, ArrivalRunsTheCallbackAndSendsTheMessageWithTheSpringCurrent)
{
    KestrumEngine::GameObject* host = NewHost("Spring");
    KestrumEngine::GameObject* receiver = NewHost("Receiver");
    auto* noter = receiver->AddComponent<SpringArrivalNoter>();
    KitSpringPosition* spring = KitSpringPosition::Begin(host, Vector3(0.0f, 10.0f, 0.0f), 10.0f);
    spring->finishedHook = NewHook(noter);
    spring->eventReceiver = receiver;
    spring->callWhenFinished = corvane::String::New("Arrived");
    ASSERT_GT(FramesToArrive(spring), 0);
    // Further frames after the arrival show that the hook and the message each ran once and are
    // not repeated.
    m_Loop->RunFrames(3);
    EXPECT_EQ(SpringArrivalNoter::hookCalls, 1);
    EXPECT_TRUE(SpringArrivalNoter::positionCurrent);
    EXPECT_EQ(SpringArrivalNoter::arrivals, 1);
    EXPECT_TRUE(SpringArrivalNoter::argumentWasCurrent);
    EXPECT_EQ(KitSpringPosition::current, nullptr);

    // An empty method name or a receiver without the method sends nothing and logs nothing.
    const int logged = LogCount();
    // The host rests at y 10 after the first run, so going back to the origin gives the spring a
    // second run that can end.
    KitSpringPosition::Begin(host, Vector3(0.0f, 0.0f, 0.0f), 10.0f);
    // The host has no SpringArrivalNoter, so it has no method that could take the message.
    spring->eventReceiver = host;
    ASSERT_GT(FramesToArrive(spring), 0);
    EXPECT_EQ(SpringArrivalNoter::arrivals, 1);
    EXPECT_EQ(LogCount(), logged);
}

TEST_F(KitSpringPositionTest, ThePanelSpringStopsOnTheSquaredDistanceAndReportsWithItselfCurrent)
{
    KestrumEngine::GameObject* host = NewHost("Panel");
    KitSpringPanel* spring = KitSpringPanel::Begin(host, Vector3(0.0f, 100.0f, 0.0f), 10.0f);
    spring->finishedHook = NewHook(host->AddComponent<SpringArrivalNoter>());
    // 0.8515^n x 100 falls below sqrt(0.01) = 0.1 after 43 frames.
    int frames = 0;
    // The limit ends the loop if the spring fails to stop; the frame count checked below would
    // then be wrong and fail the test.
    while (spring->get_enabled() && frames < 200)
    {
        m_Loop->RunFrame();
        ++frames;
    }
    // Here the limit of 0.01 is a fixed squared distance and does not grow with the length of the
    // path. After 42 frames about 0.117 units remain, after 43 about 0.0995.
    EXPECT_EQ(frames, 43);
    EXPECT_EQ(host->get_transform()->get_localPosition(), Vector3(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(SpringArrivalNoter::hookCalls, 1);
    EXPECT_TRUE(SpringArrivalNoter::panelCurrent);
    EXPECT_EQ(KitSpringPanel::current, nullptr);
}

TEST_F(KitSpringPositionTest, TheMotionComponentsCarryTheirMenuEntries)
{
    const struct
    {
        const corvane::Class& klass;
        const char* path;
    } rows[] = {
        {corvane::ClassOf<KitSpringPanel>(), "Zindle/Internal/Spring Panel"},
        {corvane::ClassOf<KitSpringPosition>(), "Zindle/Tween/Spring Position"},
        {corvane::ClassOf<KitTweenWidth>(), "Zindle/Tween/Tween Width"},
        {corvane::ClassOf<KitTypewriterEffect>(), "Zindle/Interaction/Typewriter Effect"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.klass.GetName());
        const auto* path = kestrum::test::MenuPathOf(row.klass);
        // Stops the test for a class without a menu entry, because the next line reads through the
        // pointer.
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->menuPath->ToUtf8(), row.path);
    }
}
}
