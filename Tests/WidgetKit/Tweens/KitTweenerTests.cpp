/*
 * Drives the base tween through engine frames and checks its rate, repeat modes, easing, shape
 * curve and completion callbacks. One small tween class records the values it is given and moves
 * nothing, and one behaviour records which of its methods were called. Both write to static lists
 * shared by all their instances, so the fixture clears them before each test and some tests clear
 * them again between steps. A once tween of 0.25 seconds completes in a single frame, which the
 * callback tests rely on: run a frame, compare the calls, rewind, play forward and run another.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/Tweens/KitTweener.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

// Tweens over the engine's frames (a quarter second each): a tween that notes what it applies and
// a receiver that notes its completion callbacks.
namespace kit_tweener_tests
{
// One ApplyProgress call as the tween saw it: the value after easing and curve, and whether the
// tween called it the last step.
struct Applied
{
    float value;
    bool finished;
};

class NotingTween : public KitTweener
{
    CORVANE_CLASS(NotingTween, KitTweener)
    void ApplyProgress(float value, bool finished) override { applied.push_back({value, finished}); }
    // Shared by all tweens of this class, so a tween left running would add entries to another
    // one's results.
    static inline std::vector<Applied> applied;
};

// Its methods are called by name through event delegates or the older message, so a new one must
// also be listed in the class definition below.
class Finisher : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(Finisher, KestrumEngine::CorvaneBehaviour)
    void Always() { calls.push_back("Always"); }
    // Nothing here makes this run only once. That depends on the delegate's removeAfterCall flag,
    // and one test uses this method as an ordinary callback.
    void Once() { calls.push_back("Once"); }
    // Takes the victim out of the tween's completion callbacks.
    void RemoveVictim()
    {
        calls.push_back("RemoveVictim");
        tween->RemoveFinishedCallback(victim);
        // The remover stays registered and runs again on the next completion, when it asks for the
        // removal of null. That call must do no harm to the remaining entries.
        victim = nullptr;
    }
    // Expects the test to have stored the delegate that points at this very method as the victim,
    // so the entry is removed while it is being called.
    void RemoveItself()
    {
        calls.push_back("RemoveItself");
        tween->RemoveFinishedCallback(victim);
    }
    // The older completion message, sent with the tween.
    void TweenDone(KitTweener* done) { calls.push_back(done == tween ? "TweenDone(tween)" : "TweenDone(other)"); }
    static inline std::vector<std::string> calls;
    // These two pointers are not reset by the fixture, so a test whose callbacks use them sets
    // them before it runs a frame.
    static inline KitTweener* tween = nullptr;
    static inline EventDelegate* victim = nullptr;
};
}

// Stands outside the namespaces and so uses full names. AddComponent works on registered classes,
// and delegates look methods up by the names listed here.
CORVANE_DEFINE_CLASS(kit_tweener_tests::NotingTween, GameAssembly, "Tests.Kit", "NotingTween", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(kit_tweener_tests::Finisher, GameAssembly, "Tests.Kit", "Finisher", corvane::kClassPublic,
                     CORVANE_METHOD(Always), CORVANE_METHOD(Once), CORVANE_METHOD(RemoveVictim),
                     CORVANE_METHOD(RemoveItself), CORVANE_METHOD(TweenDone))

namespace
{
using kit_tweener_tests::Finisher;
using kit_tweener_tests::NotingTween;
using ::testing::ElementsAre;

class KitTweenerTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        // The base fixture builds the scene and the frame loop, so it goes first.
        KitSceneTest::SetUp();
        NotingTween::applied.clear();
        Finisher::calls.clear();
    }
    // The length is set after the component is added but before any frame runs, so the first
    // update already works with it.
    NotingTween* NewTween(float length, int32_t repeatMode)
    {
        GameObject* host = NewHost("Tween");
        auto* tween = host->AddComponent<NotingTween>();
        tween->length = length;
        tween->repeatMode = repeatMode;
        return tween;
    }
    using GameObject = KestrumEngine::GameObject;
};

TEST_F(KitTweenerTest, TheRateFollowsTheLengthAndKeepsItsDirection)
{
    NotingTween* tween = NewTween(0.5f, 0);
    tween->set_enabled(false);
    EXPECT_FLOAT_EQ(tween->get_stepPerSecond(), 2.0f);
    tween->PlayBackward();
    EXPECT_FLOAT_EQ(tween->get_rate(), -2.0f);
    EXPECT_EQ(tween->CurrentDirection(), -1);
    // Changing the length later is picked up by the next read of the rate. The size changes from 1
    // / 0.5 = 2 to the fixed 1000, and the sign is carried over.
    tween->length = 0.0f;
    EXPECT_FLOAT_EQ(tween->get_rate(), -1000.0f) << "no length: the instant rate, backwards still";
}

TEST_F(KitTweenerTest, AZeroLengthTweenFinishesInItsFirstUpdate)
{
    NotingTween* tween = NewTween(0.0f, 0);
    // At the instant rate a quarter-second frame would add 1000 * 0.25 = 250, and the progress is
    // held at 1.
    m_Loop->RunFrame();
    ASSERT_FALSE(NotingTween::applied.empty());
    EXPECT_FLOAT_EQ(NotingTween::applied.back().value, 1.0f);
    EXPECT_TRUE(NotingTween::applied.back().finished);
    EXPECT_FALSE(tween->get_enabled());
}

TEST_F(KitTweenerTest, RepeatModesWrapTheProgress)
{
    // Mode 2 reflects: 0.75 + 0.5 = 1.25 turns back to 0.75, 0.25 - 0.5 = -0.25 to 0.25, and the
    // rate changes sign. Mode 1 keeps the fraction: 2 + 0.5 = 2.5 leaves 0.5. Mode 0 stops at the
    // ends: 1.3 is held at 1 and -0.4 at 0.
    struct Row
    {
        int32_t mode;
        float start;
        float rate;
        float progress;
        float rateAfter;
    };
    // One frame of a quarter second at a rate of 2 adds 0.5.
    const Row rows[] = {{2, 0.75f, 2.0f, 0.75f, -2.0f},
                        {2, 0.25f, -2.0f, 0.25f, 2.0f},
                        {1, 2.0f, 2.0f, 0.5f, 2.0f},
                        {0, 0.8f, 2.0f, 1.0f, 2.0f},
                        {0, 0.1f, -2.0f, 0.0f, -2.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " from " << row.start);
        NotingTween* tween = NewTween(0.5f, row.mode);
        // The first frame gets the tween's start out of the way. At a length of 0.5 it is then
        // only halfway, so a once tween is still running, and its entries are cleared before the
        // frame that is measured.
        m_Loop->RunFrame();
        NotingTween::applied.clear();
        // Reading the rate brings it up to date with the length before the row's own value is
        // written over it.
        tween->get_rate();
        tween->rate = row.rate;
        tween->progress = row.start;
        m_Loop->RunFrame();
        EXPECT_FLOAT_EQ(tween->progress, row.progress);
        EXPECT_FLOAT_EQ(tween->rate, row.rateAfter);
        ASSERT_EQ(NotingTween::applied.size(), 1u);
        EXPECT_FLOAT_EQ(NotingTween::applied[0].value, row.progress);
        EXPECT_EQ(NotingTween::applied[0].finished, row.mode == 0);
        EXPECT_EQ(tween->get_enabled(), row.mode != 0) << "a once tween stops at its end";
        // A repeating tween would otherwise go on through the next rows' frames and add to the
        // shared list.
        tween->set_enabled(false);
    }
}

TEST_F(KitTweenerTest, EasingsShapeTheProgress)
{
    // At 0.5, easing 1 gives 1 - sin(45 degrees) = 0.29289 and easing 2 gives sin(45 degrees) =
    // 0.70711; the sharper flag squares the first to 0.08579. Easing 3 subtracts sin(2 pi v) / (2
    // pi), and at 0.25 that sine is 1. The unknown easing 9 leaves the value alone, and an input
    // of 1.7 is held to 1.
    struct Row
    {
        int32_t easing;
        bool sharper;
        float value;
        float shaped;
    };
    const Row rows[] = {{0, false, 0.3f, 0.3f},
                        {1, false, 0.5f, 0.29289f},
                        {1, true, 0.5f, 0.08579f},
                        {2, false, 0.5f, 0.70711f},
                        {3, false, 0.25f, 0.25f - 1.0f / 6.2831855f},
                        {4, false, 1.0f, 1.0f},
                        {5, false, 0.0f, 0.0f},
                        {9, false, 0.4f, 0.4f},
                        {0, false, 1.7f, 1.0f}};
    NotingTween* tween = NewTween(1.0f, 0);
    tween->set_enabled(false);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "easing " << row.easing << " at " << row.value);
        NotingTween::applied.clear();
        tween->easing = row.easing;
        tween->sharperEasing = row.sharper;
        // Sample shapes the value it is given and applies it directly, so no frame is needed and
        // the tween can stay off.
        tween->Sample(row.value, false);
        ASSERT_EQ(NotingTween::applied.size(), 1u);
        EXPECT_NEAR(NotingTween::applied[0].value, row.shaped, 1e-5f);
    }
    EXPECT_NEAR(KitTweener::BounceCurve(1.0f), 1.0f, 1e-6f);
}

TEST_F(KitTweenerTest, RewindingAppliesTheStartOfTheDirection)
{
    NotingTween* tween = NewTween(1.0f, 0);
    tween->set_enabled(false);
    tween->progress = 0.6f;
    // The tween plays forward, so its beginning is 0 and the progress of 0.6 is dropped.
    tween->ResetToBeginning();
    EXPECT_FLOAT_EQ(tween->get_factor(), 0.0f);
    tween->FlipDirection();
    EXPECT_EQ(tween->CurrentDirection(), 1) << "at the start the flip plays forward";
    tween->progress = 0.5f;
    // Part of the way along, the flip reverses the direction. At exactly zero there is nothing to
    // play backward, which is why the flip before it chose forward.
    tween->FlipDirection();
    EXPECT_EQ(tween->CurrentDirection(), -1);
    tween->set_enabled(false);
    // For a backward run the start is the far end, so the progress becomes 1. The started flag is
    // cleared too, and the next run begins afresh.
    tween->RewindToStart();
    EXPECT_FLOAT_EQ(tween->progress, 1.0f);
    EXPECT_FALSE(tween->started);
}

TEST_F(KitTweenerTest, OneShotCallbacksRunOnceAndPlainOnesOnEveryCompletion)
{
    NotingTween* tween = NewTween(0.25f, 0);
    auto* finisher = tween->get_gameObject()->AddComponent<Finisher>();
    EventDelegate::Add(tween->finishedCallbacks, EventDelegate::New(finisher, corvane::String::New("Always")));
    EventDelegate* once = EventDelegate::New(finisher, corvane::String::New("Once"));
    // Marks this entry for removal once it has run. The second completion then calls only
    // "Always", and one entry is left in the list.
    once->removeAfterCall = true;
    EventDelegate::Add(tween->finishedCallbacks, once);
    m_Loop->RunFrame();
    EXPECT_FALSE(tween->get_enabled());
    tween->ResetToBeginning();
    tween->PlayForward();
    m_Loop->RunFrame();
    EXPECT_THAT(Finisher::calls, ElementsAre("Always", "Once", "Always"));
    EXPECT_EQ(tween->finishedCallbacks->get_Count(), 1);
}

TEST_F(KitTweenerTest, ACallbackRemovedDuringACompletionIsNeitherRunLaterNorAddedBack)
{
    const struct
    {
        bool removesItself;
        std::vector<std::string> first;
        std::vector<std::string> second;
    } cases[] = {
        // [remover, victim "Once" (not one-shot), "Always"]: the victim is skipped and stays out.
        {false, {"RemoveVictim", "Always"}, {"RemoveVictim", "Always"}},
        // [remover, "Always"]: the remover takes itself out and the next entry still runs.
        {true, {"RemoveItself", "Always"}, {"Always"}},
    };
    for (const auto& c : cases)
    {
        NotingTween* tween = NewTween(0.25f, 0);
        auto* finisher = tween->get_gameObject()->AddComponent<Finisher>();
        Finisher::tween = tween;
        EventDelegate* remover =
            EventDelegate::New(finisher, corvane::String::New(c.removesItself ? "RemoveItself" : "RemoveVictim"));
        tween->AddFinishedCallback(remover);
        // In the self-removing case the victim is the remover. The other case replaces it with a
        // separate entry, placed between the remover and "Always".
        Finisher::victim = remover;
        if (!c.removesItself)
        {
            Finisher::victim = EventDelegate::New(finisher, corvane::String::New("Once"));
            tween->AddFinishedCallback(Finisher::victim);
        }
        // Added last, so the removal has already happened when its turn comes. It must still run
        // exactly once, neither skipped nor repeated.
        tween->AddFinishedCallback(EventDelegate::New(finisher, corvane::String::New("Always")));
        Finisher::calls.clear();
        m_Loop->RunFrame();
        EXPECT_EQ(Finisher::calls, c.first) << c.removesItself;
        Finisher::calls.clear();
        // The finished tween sits at progress 1 and is switched off. It must be rewound and played
        // again before another frame can complete it. The tween of the previous case has stopped
        // by itself and adds no calls.
        tween->ResetToBeginning();
        tween->PlayForward();
        m_Loop->RunFrame();
        EXPECT_EQ(Finisher::calls, c.second) << c.removesItself << ": the removed entry stayed out";
    }
}
}

namespace kit_tweener_shape_tests
{
using KestrumEngine::AnimationCurve;
using KestrumEngine::Keyframe;
using kit_tweener_tests::Finisher;
using kit_tweener_tests::NotingTween;

TEST_F(KitTweenerTest, TheShapeCurveBendsTheEasedProgressAndStartsStraight)
{
    NotingTween* tween = NewTween(1.0f, 0);
    tween->set_enabled(false);
    ASSERT_NE(tween->shapeCurve, nullptr);
    // The default curve returns its input, so a tween whose curve was never edited is shaped by
    // the easing alone.
    for (float v : {0.0f, 0.25f, 0.6f, 1.0f})
        EXPECT_NEAR(tween->shapeCurve->Evaluate(v), v, 1e-6f) << "a new tween's curve is the straight rise";
    // A flat curve at 0.8 overrides whatever the easing made of the progress.
    tween->shapeCurve = AnimationCurve::Linear(0.0f, 0.8f, 1.0f, 0.8f);
    tween->easing = 1;
    tween->Sample(0.5f, false);
    // A falling line, 1 - v. Easing first turns 0.5 into 0.29289, and the curve then gives
    // 0.70711. Reading the curve before the easing would end at 0.29289.
    tween->shapeCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    tween->Sample(0.5f, false);
    tween->shapeCurve = nullptr;
    tween->Sample(0.5f, false);
    ASSERT_EQ(NotingTween::applied.size(), 3u);
    EXPECT_NEAR(NotingTween::applied[0].value, 0.8f, 1e-6f);
    EXPECT_NEAR(NotingTween::applied[1].value, 1.0f - 0.29289f, 1e-5f) << "the curve reads the eased value";
    EXPECT_NEAR(NotingTween::applied[2].value, 0.29289f, 1e-5f) << "without a curve only the easing shapes";
}

TEST_F(KitTweenerTest, TheOlderFinishMessageReachesItsReceiverAfterTheCallbacks)
{
    NotingTween* tween = NewTween(0.25f, 0);
    auto* finisher = tween->get_gameObject()->AddComponent<Finisher>();
    Finisher::tween = tween;
    tween->AddFinishedCallback(EventDelegate::New(finisher, corvane::String::New("Always")));
    // The receiver is an object, not a behaviour: the message reaches the method of that name on
    // it and carries the tween along. It comes after the callback list, so "Always" is recorded
    // first.
    tween->legacyReceiver = finisher->get_gameObject();
    tween->legacyFinishMessage = corvane::String::New("TweenDone");
    m_Loop->RunFrame();
    EXPECT_THAT(Finisher::calls, ElementsAre("Always", "TweenDone(tween)"));

    Finisher::calls.clear();
    tween->legacyFinishMessage = corvane::String::New("");
    tween->ResetToBeginning();
    tween->PlayForward();
    m_Loop->RunFrame();
    EXPECT_THAT(Finisher::calls, ElementsAre("Always")) << "an empty message name sends nothing";
}

TEST_F(KitTweenerTest, StartingFromCodeResetsTheCurveAndTheOlderReceiver)
{
    NotingTween* tween = NewTween(2.0f, 2);
    tween->set_enabled(false);
    // A curve that is flat at 1 would give 1 for every input, so reading 0.3 back at 0.3 later
    // proves that it was replaced.
    tween->shapeCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    tween->legacyReceiver = tween->get_gameObject();
    tween->legacyFinishMessage = corvane::String::New("TweenDone");
    tween->easing = 3;
    // The tween on the object is in the default group, so Begin takes it over and adds no second
    // one. It resets the curve, receiver, message and repeat mode but leaves the easing as it was
    // set.
    NotingTween* begun = KitTweener::Begin<NotingTween>(tween->get_gameObject(), 0.5f);
    ASSERT_EQ(begun, tween);
    EXPECT_NEAR(begun->shapeCurve->Evaluate(0.3f), 0.3f, 1e-6f);
    EXPECT_EQ(begun->legacyReceiver, nullptr);
    EXPECT_EQ(begun->legacyFinishMessage, nullptr);
    EXPECT_EQ(begun->repeatMode, 0);
    EXPECT_EQ(begun->easing, 3) << "the easing is the designer's";
}
}
