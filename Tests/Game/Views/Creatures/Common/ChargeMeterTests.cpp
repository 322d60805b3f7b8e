// The charge meter on the virtual clocks: filling with frame time, the taps and modifier starts
// that empty it, the offline earnings that fill it, the stat factors while it is full, and its view.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/ChargeMeter.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Common/ChargeMeterView.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Controls/Slider.h"

#include <gtest/gtest.h>

#include <memory>

namespace ChargeMeterProbes
{
// Counts the meter's two events.
class ChargeMeterHeard : public corvane::Object
{
    CORVANE_CLASS(ChargeMeterHeard, corvane::Object)
    static void OnFilled() { ++s_Filled; }
    static void OnEmptied() { ++s_Emptied; }

    // Static, because the handlers are bound without a target object. The counts therefore outlive
    // a test, and SetUp has to zero them.
    static inline int s_Filled = 0;
    static inline int s_Emptied = 0;
};
}

// FindMethod looks the handlers up by name in the class data made here, so a new handler must be
// added to this list as well as to the class.
CORVANE_DEFINE_CLASS(ChargeMeterProbes::ChargeMeterHeard, GameAssembly, "Tests", "ChargeMeterHeard",
                     corvane::kClassPublic, CORVANE_METHOD(OnFilled), CORVANE_METHOD(OnEmptied))

namespace charge_meter_tests
{
using Heard = ChargeMeterProbes::ChargeMeterHeard;
using System::DateTime;

// Makes a delegate without a target from the static handler of that name. The 0 is the handler's
// argument count, and the lookup result is dereferenced unchecked, so the name must be one
// registered above.
System::Action* ChargeMeterProbe(const char* method)
{
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<Heard>().FindMethod(method, 0)));
}

// A tick is 100 ns, so one second is 10,000,000 ticks and 1.9 s adds 19,000,000 to the count at
// 12:00. The cast drops any fraction of a tick.
int64_t ChargeMeterTicks(double seconds)
{
    return DateTime::Create(2026, 5, 1, 12, 0, 0, 0, DateTime::kUtc).get_Ticks() +
           static_cast<int64_t>(seconds * 10'000'000.0);
}

// A running progress whose stats 8, 40, 42 and 43 have base values 10, 20, 3 and 2, and a meter
// set up anew on a UTC clock standing at 12:00.
class ChargeMeterTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        corvane::SetClockForTests(ChargeMeterTicks(0.0));
        // The installed data and coin types are in place before the progress is built and are
        // released only after its models, so the progress has them for its whole life.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Stats = m_Progress->get_Stats();
        m_Stats->SetEntry(StatEntry::New(8, 10.0f, 0.0f, true));
        m_Stats->SetEntry(StatEntry::New(40, 20.0f, 0.0f, true));
        // The two bonuses differ so that a result shows which one was applied: a factor of 2 comes
        // from stat 43, a factor of 3 from stat 42.
        SetBonuses(3.0f, 2.0f);
        // Counters and handlers are ready before Initialize, so an event raised by Initialize
        // itself would show up in the counts the tests compare.
        Heard::s_Filled = Heard::s_Emptied = 0;
        ChargeMeter::filled = ChargeMeterProbe("OnFilled");
        ChargeMeter::emptied = ChargeMeterProbe("OnEmptied");
        ChargeMeter::Initialize();
    }
    void TearDown() override
    {
        // The meter's value, handlers and subscriptions are static and would reach into the next
        // test. It stops listening first, and only then are its handlers and value cleared.
        ChargeMeter::Unsubscribe();
        ChargeMeter::filled = ChargeMeter::emptied = nullptr;
        ChargeMeter::value = 0.0f;
        kestrum::test::ReleaseModels(m_Progress);
        kestrum::test::InstalledGameData::Run(nullptr);
        m_CoinTypes.reset();
        m_Installed.reset();
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    void SetBonuses(float stat42, float stat43)
    {
        m_Stats->SetEntry(StatEntry::New(42, stat42, 0.0f, true));
        m_Stats->SetEntry(StatEntry::New(43, stat43, 0.0f, true));
    }
    // Raises the frame event by hand, so the meter gets exactly these seconds. The call goes
    // through Ticked unchecked and needs a subscriber, which Initialize provides.
    static void Tick(float seconds) { SessionClock::Ticked->Invoke(seconds); }
    // Moves the clock before raising the tap, because the meter judges a tap by the clock time
    // since the one before.
    static void TapAt(double seconds)
    {
        corvane::SetClockForTests(ChargeMeterTicks(seconds));
        auto* hit = static_cast<TapHit*>(corvane::NewObject(corvane::ClassOf<TapHit>()));
        hit->kind = 1;
        TapModel::TapDamage->Invoke(hit);
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    PlayerProgress* m_Progress = nullptr;
    PlayerStats* m_Stats = nullptr;
};

TEST_F(ChargeMeterTest, FrameTimeFillsItAndOnlyTheCrossingOfFifteenRaisesFilled)
{
    ASSERT_NE(SessionClock::Ticked, nullptr);
    for (int i = 0; i < 14; ++i)
        Tick(1.0f);
    EXPECT_FLOAT_EQ(ChargeMeter::get_Value(), 14.0f);
    EXPECT_FALSE(ChargeMeter::get_IsFull());
    EXPECT_EQ(Heard::s_Filled, 0);

    // 14 + 1.5 = 15.5 goes past the full mark of 15, so a plain division would give more than 1.
    // The fraction is capped at 1.
    Tick(1.5f);
    EXPECT_TRUE(ChargeMeter::get_IsFull());
    EXPECT_FLOAT_EQ(ChargeMeter::get_Fraction(), 1.0f);
    // More time on a full meter raises nothing, since only the step from below 15 to 15 or more
    // counts.
    Tick(1.0f);
    Tick(3.0f);
    EXPECT_EQ(Heard::s_Filled, 1) << "once, on the crossing";
    EXPECT_EQ(Heard::s_Emptied, 0);
}

TEST_F(ChargeMeterTest, CollectedEarningsFillItAtOnceUnlessItIsFullAlready)
{
    Tick(4.0f);
    // Raised with null, so the meter's handler must not depend on the earnings it is passed. From
    // 4 the value jumps to 15, and that jump counts as a crossing.
    OfflineEarnings::Collected->Invoke(nullptr);
    EXPECT_FLOAT_EQ(ChargeMeter::get_Value(), 15.0f);
    EXPECT_EQ(Heard::s_Filled, 1);

    Tick(5.0f);
    OfflineEarnings::Collected->Invoke(nullptr);
    EXPECT_FLOAT_EQ(ChargeMeter::get_Value(), 15.0f) << "back to full, not above";
    EXPECT_EQ(Heard::s_Filled, 1) << "nothing when it was full";
}

TEST_F(ChargeMeterTest, AnyModifierStartEmptiesItAndRaisesEmptiedAlsoWhenEmpty)
{
    ASSERT_NE(StatModifier::Started, nullptr);
    // The modifier is null here too: any start empties the meter, whichever modifier it is.
    StatModifier::Started->Invoke(nullptr);
    EXPECT_EQ(Heard::s_Emptied, 1) << "already empty";
    Tick(9.0f);
    StatModifier::Started->Invoke(nullptr);
    EXPECT_FLOAT_EQ(ChargeMeter::get_Value(), 0.0f);
    EXPECT_EQ(Heard::s_Emptied, 2);
}

TEST_F(ChargeMeterTest, OnlyATapLessThanTwoSecondsAfterTheOneBeforeEmptiesIt)
{
    struct Step
    {
        double at;
        bool empties;
    };
    // The first tap follows the smallest date-time; then 1.9 s, 2.1 s and 1.9 s after the one before.
    const Step steps[] = {{0.0, false}, {1.9, true}, {4.0, false}, {5.9, true}};
    int emptied = 0;
    // Each tap becomes the new reference even when it empties nothing: the one at 4.0 leaves the
    // meter alone, yet the one at 5.9 is measured from it and empties, 1.9 s later.
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.at);
        // Filling before each tap keeps a zero left by an earlier tap from passing for a new
        // emptying. Tick does not move the test clock, so the gaps come from step.at alone. The
        // value before the taps is 5, 10, 5 and 10, never full.
        Tick(5.0f);
        TapAt(step.at);
        if (step.empties)
            ++emptied;
        EXPECT_EQ(Heard::s_Emptied, emptied);
        EXPECT_EQ(ChargeMeter::get_Value() == 0.0f, step.empties);
    }
}

TEST_F(ChargeMeterTest, TheFullMeterMultipliesStatEightByFortyThreeAndFortyByFortyTwo)
{
    struct Case
    {
        float value;
        float stat8;
        float stat40;
    };
    const Case cases[] = {{14.9f, 10.0f, 20.0f}, {15.0f, 20.0f, 60.0f}, {40.0f, 20.0f, 60.0f}, {0.0f, 10.0f, 20.0f}};
    // The stat entries stay as they are through the loop, so the factor follows the meter's value
    // at once. At 15 stat 8 reads 10 * 2 = 20 and stat 40 reads 20 * 3 = 60. At 40 the factors are
    // no larger, and back at 0 the base values return.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        ChargeMeter::set_Value(c.value);
        EXPECT_FLOAT_EQ(m_Stats->GetStat(8), c.stat8);
        EXPECT_FLOAT_EQ(m_Stats->GetStat(40), c.stat40);
        EXPECT_FLOAT_EQ(m_Stats->GetStat(42), 3.0f) << "the bonus stats themselves are not multiplied";
        EXPECT_FLOAT_EQ(m_Stats->GetStat(43), 2.0f);
    }
}

// The view on an inactive host with an animator and a slider, enabled by the test.
class ChargeMeterViewTest : public ChargeMeterTest
{
protected:
    void SetUp() override
    {
        ChargeMeterTest::SetUp();
        m_Host = KestrumEngine::GameObject::New(corvane::String::New("Charge Meter"));
        // Inactive before the view is added, so the view is not enabled until a test activates the
        // host, and by then its animator and slider are assigned.
        m_Host->SetActive(false);
        m_Host->AddComponent<KestrumEngine::RectTransform>();
        m_Host->AddComponent<KestrumEngine::CanvasRenderer>();
        m_View = m_Host->AddComponent<ChargeMeterView>();
        m_View->animator = m_Host->AddComponent<KestrumEngine::Animator>();
        m_View->fillControl = m_Host->AddComponent<Slider>();
    }
    void TearDown() override
    {
        // The host goes first, so the view is gone before the base class takes the meter and the
        // progress apart.
        KestrumEngine::Object::DestroyImmediate(m_Host);
        ChargeMeterTest::TearDown();
    }
    // Reads the parameter from the native animator behind the script object, found by instance ID
    // and name hash. Null means that no such parameter exists yet, which is how the test tells
    // "never written" from "written as zero".
    const AnimatorParameter* Parameter(const char* name)
    {
        auto* native = dynamic_cast<::Animator*>(InstanceIDToObject(m_View->animator->GetInstanceID()));
        return native->FindParameter(KestrumEngine::Animator::StringToHash(corvane::String::New(name)));
    }

    KestrumEngine::GameObject* m_Host = nullptr;
    ChargeMeterView* m_View = nullptr;
};

TEST_F(ChargeMeterViewTest, WithoutABonusTheViewWritesNothingAndWithOneItFollowsTheFraction)
{
    // Factors of 1 change nothing and count as no bonus. They must be set before the host is
    // activated, because the fixture starts with 3 and 2.
    SetBonuses(1.0f, 1.0f);
    m_Host->SetActive(true);
    // Half of 15, so the fraction is 0.5 as soon as the view begins to show it.
    ChargeMeter::set_Value(7.5f);
    m_View->Update();
    EXPECT_FALSE(m_View->boostShown);
    EXPECT_FLOAT_EQ(m_View->fillControl->get_value(), 0.0f) << "nothing written without a bonus";
    EXPECT_EQ(Parameter(ChargeMeterView::kFillParameter), nullptr);
    ASSERT_NE(Parameter(ChargeMeterView::kBoostParameter), nullptr);
    EXPECT_FALSE(Parameter(ChargeMeterView::kBoostParameter)->boolValue);

    // A stat change brings the bonus in: the view hears of it through the stats' event.
    SetBonuses(1.0f, 1.5f);
    // One bonus above 1 is enough: stat 42 stays at 1 and only stat 43 rises to 1.5. The boost
    // flag changes on this event, before Update runs again.
    PlayerStats::Changed->Invoke();
    EXPECT_TRUE(Parameter(ChargeMeterView::kBoostParameter)->boolValue);
    m_View->Update();
    EXPECT_FLOAT_EQ(m_View->fillControl->get_value(), 0.5f);
    ASSERT_NE(Parameter(ChargeMeterView::kFillParameter), nullptr);
    EXPECT_FLOAT_EQ(Parameter(ChargeMeterView::kFillParameter)->floatValue, 0.5f);
    EXPECT_FLOAT_EQ(m_View->lastShown, 0.5f);

    // Emptying fires the trigger; a disabled view hears nothing more.
    ChargeMeter::Reset();
    EXPECT_TRUE(Parameter(ChargeMeterView::kEmptiedTrigger)->boolValue);
    // Without this the trigger left by the first Reset would still be set, and the last check
    // could not tell whether the disabled view had reacted.
    m_View->ResetTrigger();
    m_Host->SetActive(false);
    ChargeMeter::Reset();
    EXPECT_FALSE(Parameter(ChargeMeterView::kEmptiedTrigger)->boolValue);
}
}
