/*
 * Drives toggles through start, clicks, groups, vetoes and nested changes, and checks both their
 * state and the notifications they send. A recorder on the toggle's own object is subscribed to
 * its state change and writes object name and state into one list shared by all recorders, so a
 * test can check order across toggles. Toggle fields are filled in before the first frame because
 * the initial state is applied at start. Tests that care about later changes empty the list after
 * that frame.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/UI/KitLegacyClips.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Widgets/KitActiveAnimation.h"
#include "WidgetKit/Widgets/KitToggle.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kit_toggle_tests
{
// Notes each notification of the toggle on its object: its name and its state then.
class ToggleNoter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ToggleNoter, KestrumEngine::CorvaneBehaviour)
    void Changed()
    {
        // The callback takes no argument, so the toggle is found through the static that is set
        // while a toggle notifies. The recorder relies on being called from such a notification.
        KitToggle* toggle = KitToggle::notifying;
        calls.push_back(get_gameObject()->get_name()->ToUtf8() + (toggle->get_state() ? " on" : " off"));
        // Recorded first, switched second: a notification caused by the nested change would
        // therefore land after this entry.
        if (switchFromInside != nullptr)
            switchFromInside->set_state(!switchFromInside->get_state());
    }
    // Null means no nested change. When set, this toggle is flipped from within the notification.
    KitToggle* switchFromInside = nullptr;
    // Shared by every recorder, so the order between toggles is kept. It outlives a single test
    // and must be emptied around each one.
    static inline std::vector<std::string> calls;
};

// Answers the validator's question from its field.
class ToggleGate : public corvane::Object
{
    // The method ignores the proposed state and starts by refusing, so a test has to open the gate
    // before a change gets through.
    CORVANE_CLASS(ToggleGate, corvane::Object)
    bool Allow(bool) { return open; }
    bool open = false;
};
}

CORVANE_DEFINE_CLASS(kit_toggle_tests::ToggleNoter, GameAssembly, "Tests.Kit", "ToggleNoter", corvane::kClassPublic,
                     CORVANE_METHOD(Changed))
CORVANE_DEFINE_CLASS(kit_toggle_tests::ToggleGate, GameAssembly, "Tests.Kit", "ToggleGate", corvane::kClassPublic,
                     CORVANE_METHOD(Allow))

namespace kit_toggle_tests
{
using ::testing::ElementsAre;

class KitToggleTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        ToggleNoter::calls.clear();
    }
    void TearDown() override
    {
        ToggleNoter::calls.clear();
        KitSceneTest::TearDown();
    }
    KitToggle* NewToggle(const char* name, int32_t group, bool initiallyOn)
    {
        KestrumEngine::GameObject* host = NewHost(name);
        auto* toggle = host->AddComponent<KitToggle>();
        // Group and initial state are written before the toggle has started, since start is what
        // applies them.
        toggle->groupId = group;
        toggle->initialState = initiallyOn;
        // The recorder sits on the toggle's object, which gives each entry its name and lets a
        // test fetch the recorder from the toggle.
        auto* noter = host->AddComponent<ToggleNoter>();
        EventDelegate::Add(toggle->onStateChanged, EventDelegate::New(noter, corvane::String::New("Changed")));
        return toggle;
    }
};

TEST_F(KitToggleTest, StartAppliesTheInitialStateWithOneNotificationEvenWhenOff)
{
    KitToggle* off = NewToggle("Off", 0, false);
    KitToggle* on = NewToggle("On", 0, true);
    EXPECT_FALSE(off->get_state());
    // Before start there is no live state to change: both calls here go into the initial state,
    // and neither notifies.
    on->set_state(false);
    EXPECT_FALSE(on->initialState) << "before start only the start state is written";
    on->set_state(true);
    m_Loop->RunFrame();
    // Each toggle reports once at start, in the order they were created. The two early calls on
    // the second toggle leave no entry.
    EXPECT_THAT(ToggleNoter::calls, ElementsAre("Off off", "On on"));
    EXPECT_TRUE(on->get_state());
    // A further frame adds nothing, so the start notification is not repeated.
    m_Loop->RunFrame();
    EXPECT_EQ(ToggleNoter::calls.size(), 2u);
}

TEST_F(KitToggleTest, TheStateAnimationRunsOnTheActiveAnimationPlayerAndAnInstantSwitchFinishesIt)
{
    kestrum::test::KitLegacyClips clips;
    KitToggle* toggle = NewToggle("Lid switch", 0, false);
    KestrumEngine::Animation* lid = clips.AddTo(NewHost("Lid"), {{"Open", 0.5f}});
    toggle->stateAnimation = lid;
    KestrumEngine::AnimationState* open = lid->GetState(corvane::String::New("Open"));
    // Forty frames are enough for the 0.5 second clip to run to its end, as the forward run below
    // shows.
    m_Loop->RunFrames(40);
    EXPECT_FLOAT_EQ(open->get_time(), 0.0f) << "switched off at start: played back to the start";

    toggle->set_state(true);
    // The player is looked up on the animation's object, not on the toggle's.
    auto* player = lid->get_gameObject()->GetComponent<KitActiveAnimation>();
    ASSERT_NE(player, nullptr) << "the kit's active-animation player runs the state animation";
    EXPECT_TRUE(player->get_enabled());
    EXPECT_GT(open->get_speed(), 0.0f);
    // No frame has run since the switch, so a jump to the end would show here as 0.5.
    EXPECT_LT(open->get_time(), 0.5f) << "a shown toggle animates instead of jumping";
    m_Loop->RunFrames(40);
    EXPECT_FLOAT_EQ(open->get_time(), 0.5f);

    // The clip stands at its end now, so the backward run has the full length to cover. No frame
    // follows the switch, which means the switch itself must finish the run.
    toggle->instantTransition = true;
    toggle->set_state(false);
    EXPECT_FLOAT_EQ(open->get_time(), 0.0f) << "an instant switch finishes the backward run at once";
}

TEST_F(KitToggleTest, GroupsKeepAtMostOneToggleOnAndTheSwitchedOffOneHearsFirst)
{
    struct Case
    {
        const char* name;
        bool allowNone;
        int clicked; // 0..2, the toggle clicked after start
        std::vector<bool> states;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"switching the second on", false, 1, {false, true, false}, {"A off", "B on"}},
        {"clicking the one that is on", false, 0, {true, false, false}, {}},
        {"clicking the one that is on, none allowed", true, 0, {false, false, false}, {"A off"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first toggle starts on and all three share group 1, so each case begins from the
        // same state.
        KitToggle* toggles[] = {NewToggle("A", 1, true), NewToggle("B", 1, false), NewToggle("C", 1, false)};
        for (KitToggle* toggle : toggles)
            toggle->allowNoneInGroup = c.allowNone;
        m_Loop->RunFrame();
        // Drops the start notifications, leaving what the click causes.
        ToggleNoter::calls.clear();
        // Clicking the toggle that is on would leave the group empty. Without permission for that,
        // the click is refused and no one is notified; with it, the toggle goes off and reports
        // once.
        toggles[c.clicked]->OnPointerClick();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(toggles[i]->get_state(), c.states[i]) << i;
        EXPECT_EQ(ToggleNoter::calls, c.calls);
        // The next case uses group 1 again. Toggles left over from this one would still belong to
        // the group and be switched along with the new ones.
        for (KitToggle* toggle : toggles)
            KestrumEngine::Object::DestroyImmediate(toggle->get_gameObject());
    }
}

TEST_F(KitToggleTest, TheActiveToggleOfAGroupIsFoundAndNoneWhenAllAreOff)
{
    KitToggle* a = NewToggle("A", 2, false);
    KitToggle* b = NewToggle("B", 2, true);
    NewToggle("Elsewhere", 3, false);
    m_Loop->RunFrame();
    EXPECT_EQ(KitToggle::GetActiveInGroup(2), b);
    // Group 3 does have a toggle, but it is off, which gives the same answer as having no active
    // toggle.
    EXPECT_EQ(KitToggle::GetActiveInGroup(3), nullptr);
    // Switching this one on also switches the other off, so the group's answer moves over.
    a->set_state(true);
    EXPECT_EQ(KitToggle::GetActiveInGroup(2), a);
    b->set_enabled(false);
    // Three toggles were made in two groups. The list spans groups, so disabling one leaves two.
    EXPECT_EQ(KitToggle::get_allToggles()->count, 2) << "a disabled toggle leaves the list";
}

TEST_F(KitToggleTest, AVetoedChangeChangesNothingAndANestedChangeDoesNotNotify)
{
    KitToggle* guarded = NewToggle("Guarded", 0, false);
    KitToggle* other = NewToggle("Other", 0, false);
    m_Loop->RunFrame();
    ToggleNoter::calls.clear();
    auto* gate = static_cast<ToggleGate*>(corvane::NewObject(corvane::ClassOf<ToggleGate>()));
    // Binds the gate's one-argument method as the validator, which the toggle asks before it
    // changes.
    guarded->changeValidator = static_cast<KitToggleValidator*>(System::MulticastDelegate::New(
        corvane::ClassOf<KitToggleValidator>(), gate, *corvane::ClassOf<ToggleGate>().FindMethod("Allow", 1)));
    // The gate is still closed: the state stays off, and no notification goes out either.
    guarded->set_state(true);
    EXPECT_FALSE(guarded->get_state());
    EXPECT_TRUE(ToggleNoter::calls.empty());
    gate->open = true;
    guarded->GetComponent<ToggleNoter>()->switchFromInside = other;
    // The guarded toggle's notification flips the other toggle while the first is still notifying.
    // The inner change takes effect silently, so the list holds one entry.
    guarded->set_state(true);
    EXPECT_TRUE(guarded->get_state());
    EXPECT_TRUE(other->get_state()) << "a change from inside a notification still changes the state";
    EXPECT_THAT(ToggleNoter::calls, ElementsAre("Guarded on")) << "but it does not notify";
    // Must be null again afterwards, or later changes would be treated as nested and stay silent.
    EXPECT_EQ(KitToggle::notifying, nullptr);
}

TEST_F(KitToggleTest, ToggledObjectsAndComponentsFollowTheToggle)
{
    KestrumEngine::GameObject* host = NewHost("Switch");
    KestrumEngine::GameObject* target = NewHost("Target");
    KestrumEngine::GameObject* shown = NewHost("Shown");
    // Hidden at first, so that being active later can be put down to the toggle.
    shown->SetActive(false);
    auto* toggle = host->AddComponent<KitToggle>();
    auto* inverted = host->AddComponent<KitToggledObjects>();
    inverted->invert = true;
    inverted->legacyTarget = target;
    // Called by hand once the fields are filled, because the legacy target is taken over into the
    // lists there.
    inverted->Awake();
    auto* plain = host->AddComponent<KitToggledObjects>();
    plain->activateList->Add(shown);
    // The same target as the inverted component has. Were it not dropped here, this component
    // would switch it on while the other switches it off.
    plain->legacyTarget = target;
    plain->Awake();
    // Used here just as a behaviour that can be enabled and disabled; it is not subscribed to any
    // toggle.
    auto* behaviour = NewHost("Worker")->AddComponent<ToggleNoter>();
    auto* components = host->AddComponent<KitToggledComponents>();
    // Entries in this list run opposite to the toggle: enabled while it is off, disabled while it
    // is on.
    components->disableList->Add(behaviour);
    components->Awake();
    m_Loop->RunFrame();
    EXPECT_TRUE(target->get_activeSelf()) << "the toggle starts off: the inverted target stays active";
    EXPECT_TRUE(behaviour->get_enabled());
    toggle->set_state(true);
    EXPECT_FALSE(target->get_activeSelf()) << "inverted, with only a legacy target";
    EXPECT_TRUE(shown->get_activeSelf());
    EXPECT_EQ(plain->activateList->get_Count(), 1) << "a legacy target beside a filled list is dropped";
    EXPECT_FALSE(behaviour->get_enabled());
}
}
