// Hint and tap targets: each reports its completion once, a tap target counts one tap, and the
// guided tap hint shows the configuration's tap hint to players who have followed fewer than six.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Views/SceneFlow/EncounterAnnouncer.h"
#include "Game/Views/Screens/HintTargets.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hint_targets_tests
{
// What the targets reported, in order.
class HintReports : public corvane::Object
{
    // The delegate made in SetUp binds OnCompleted with no target object, so the handler and the
    // list it fills are both static.
    CORVANE_CLASS(HintReports, corvane::Object)
    static void OnCompleted(HintTarget* target) { s_Completed.push_back(target); }
    // Raw pointers in order of completion. The list outlives each test, so SetUp empties it, and
    // comparing it with a one-element vector checks the number of reports as well as the target.
    static inline std::vector<HintTarget*> s_Completed;
};

// An observer that counts the announcements it heard (a plain count: the object is collected, never
// destroyed, so it holds nothing that needs freeing).
class HeardEncounters : public EncounterObserver
{
    CORVANE_CLASS(HeardEncounters, EncounterObserver)

public:
    // The encounter is ignored, so an announcement carrying a null encounter, as the tests below
    // send, still counts.
    void OnAnnounced(Encounter*) override { ++heard; }
    int32_t heard = 0;
};
}

// SetUp looks OnCompleted up by this name with one parameter, so it has to be listed here.
CORVANE_DEFINE_CLASS(hint_targets_tests::HintReports, GameAssembly, "Tests", "HintReports", corvane::kClassPublic,
                     CORVANE_METHOD(OnCompleted))
CORVANE_DEFINE_CLASS(hint_targets_tests::HeardEncounters, GameAssembly, "Tests", "HeardEncounters",
                     corvane::kClassPublic, CORVANE_METHOD(OnAnnounced))

namespace hint_targets_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Puts a player's progress, a configuration with a tap hint prefab and a completion recorder in
// place before each test, and empties the statics behind them afterwards.
class HintTargetsTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        // Made on the base fixture's stores, so it must come after ScreenFixture::SetUp. The tests
        // read the tap counts back through this object.
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        HintReports::s_Completed.clear();
        // A null target fits a static method, and 1 is the number of parameters of OnCompleted.
        HintTarget::Completed = static_cast<HintTargetEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<HintTargetEvent>(), nullptr,
                                           *corvane::ClassOf<HintReports>().FindMethod("OnCompleted", 1)));
        // The configuration and its prefab must be in place before a test makes a GuidedTapHint,
        // which takes its tap hint from here while it is being activated.
        GameConfig::instance = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        m_TapHintPrefab = DestroyedAtTearDown(GameObject::New(Str("Tap Hint")));
        // A height other than zero lets the guided hint test tell a kept prefab placement from one
        // reset to the origin.
        m_TapHintPrefab->get_transform()->set_localPosition(KestrumEngine::Vector3{0.0f, 1.5f, 0.0f});
        GameConfig::instance->tapHintPrefab = m_TapHintPrefab;
    }
    void TearDown() override
    {
        // These are statics that would otherwise carry handlers, observers and objects of this
        // test into the next one.
        HintTarget::Completed = nullptr;
        TapHintTarget::Tapped = nullptr;
        GameConfig::instance = nullptr;
        EncounterAnnouncer::s_Observers = nullptr;
        // The progress is withdrawn while the installed game data still exists; only then is the
        // data released and the base fixture torn down.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        ScreenFixture::TearDown();
    }
    // The object stays inactive until the animator field is filled, so the target's start-up code,
    // which runs on activation, already finds its animator. The pulse test depends on this when it
    // expects a speed of 0 straight away.
    template<class Target>
    Target* NewTarget(const char* name)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str(name)));
        host->SetActive(false);
        auto* target = host->AddComponent<Target>();
        target->animator = host->AddComponent<KestrumEngine::Animator>();
        host->SetActive(true);
        return target;
    }
    int32_t Count(int32_t key) { return m_Progress->get_KeyedCounts()->GetOrDefault(key); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_TapHintPrefab = nullptr;
};

TEST_F(HintTargetsTest, AMarkerCompletesOnceCannotShowOnceDoneAndIsResetWhenShownAgain)
{
    auto* pulse = NewTarget<PulseHint>("Pulse");
    EXPECT_EQ(pulse->animator->get_speed(), 0.0f) << "frozen until shown";
    // CanShow is more than a query: when it answers true it also sets the animator running, from
    // speed 0 to 1.
    EXPECT_TRUE(pulse->CanShow());
    EXPECT_EQ(pulse->animator->get_speed(), 1.0f);
    pulse->Complete();
    // The second call on a target already done must add nothing to the reports.
    pulse->Complete();
    EXPECT_EQ(HintReports::s_Completed, (std::vector<HintTarget*>{pulse}));
    EXPECT_TRUE(pulse->IsDone());
    EXPECT_FALSE(pulse->CanShow());

    // Hiding deactivates the whole object, and showing it again clears the done state, so a later
    // Complete is a new completion.
    pulse->SetVisible(false);
    EXPECT_FALSE(pulse->get_gameObject()->get_activeSelf());
    pulse->SetVisible(true);
    EXPECT_FALSE(pulse->IsDone()) << "shown again, it waits for the action again";
    pulse->Complete();
    // One report from before the hiding and one from after it.
    EXPECT_EQ(HintReports::s_Completed.size(), 2u);
}

TEST_F(HintTargetsTest, ATapTargetTakesTheFirstTapOnlyAndCountsIt)
{
    auto* target = NewTarget<TapHintTarget>("Target");
    // The count is compared with its value before the taps, so the test needs no particular
    // starting value.
    const int32_t before = Count(TapHintTarget::kTargetTapsKey);
    EXPECT_TRUE(target->OnTap(10.0f, 20.0f));
    // The target is done after the first tap, so the second is refused and leaves the count at
    // before + 1.
    EXPECT_FALSE(target->OnTap(10.0f, 20.0f));
    EXPECT_EQ(Count(TapHintTarget::kTargetTapsKey), before + 1);
    EXPECT_TRUE(target->IsDone());
    EXPECT_EQ(HintReports::s_Completed, (std::vector<HintTarget*>{target}));

    // Setup accepts a null encounter and makes the target ready for a tap again.
    target->Setup(nullptr, false);
    EXPECT_FALSE(target->IsDone()) << "set up again for a new encounter";
}

TEST_F(HintTargetsTest, TheGuidedHintShowsTheTapHintBelowSixFollowedTapsAndDropsItFromSix)
{
    // Stored before the hint is created, because the hint decides on activation whether to make
    // its tap hint: 4 is below six, so it does.
    m_Progress->get_KeyedCounts()->Set(GuidedTapHint::kGuidedTapsKey, 4);
    auto* hint = NewTarget<GuidedTapHint>("Guided");
    ASSERT_NE(hint->tapHint, nullptr) << "4 followed taps";
    EXPECT_EQ(hint->tapHint->get_transform()->get_parent(), hint->get_transform());
    EXPECT_EQ(hint->tapHint->get_transform()->get_localPosition().y, 1.5f) << "the prefab's own placement";

    // Complete raises the stored count from 4 to 5 and makes the only report of this test.
    hint->Complete();
    EXPECT_EQ(Count(GuidedTapHint::kGuidedTapsKey), 5);
    // Restart looks at the count again, and 5 is still below six. It leaves the done state alone,
    // which is why the next Complete counts but does not report.
    hint->Restart();
    EXPECT_NE(hint->tapHint, nullptr) << "5 followed taps";
    hint->Complete();
    EXPECT_EQ(Count(GuidedTapHint::kGuidedTapsKey), 6) << "counted even when already done";
    EXPECT_EQ(HintReports::s_Completed.size(), 1u) << "but reported once";
    // The count is now 6, the first value that is no longer below the limit, so this restart
    // removes the tap hint.
    hint->Restart();
    EXPECT_EQ(hint->tapHint, nullptr) << "from 6 the tap hint goes";

    // Clearing the done state leaves inactivity as the reason for CanShow to answer false.
    hint->SetDone(false);
    hint->get_gameObject()->SetActive(false);
    // 0.25 is neither the frozen speed 0 nor the running speed 1, so a write of either would be
    // noticed.
    hint->animator->set_speed(0.25f);
    EXPECT_FALSE(hint->CanShow()) << "an inactive hint";
    EXPECT_EQ(hint->animator->get_speed(), 0.25f) << "its speed is left alone";
}

TEST_F(HintTargetsTest, ASpawnedTapTargetIsSetUpAndItsEncounterAnnouncedToTheObserversThatHearIt)
{
    // Both observers have to exist before a target is created, since the announcement is made
    // during Create.
    GameObject* listeners = DestroyedAtTearDown(GameObject::New(Str("Listeners")));
    auto* open = listeners->AddComponent<HeardEncounters>();
    auto* restricted = listeners->AddComponent<HeardEncounters>();
    restricted->restricted = true;

    GameObject* prefab = DestroyedAtTearDown(GameObject::New(Str("Target Prefab")));
    prefab->AddComponent<TapHintTarget>();
    GameObject* parent = DestroyedAtTearDown(GameObject::New(Str("Parent")));
    parent->get_transform()->set_position(KestrumEngine::Vector3{3.0f, 2.0f, 0.0f});
    // The last argument chooses the audience: false reaches unrestricted observers, true reaches
    // restricted ones too. After this call the counts are 1 and 0, after the one with true they
    // are 2 and 1.
    TapHintTarget* made = TapTargetSpawner::Create(prefab, parent->get_transform(), nullptr, false);
    ASSERT_NE(made, nullptr);
    DestroyedAtTearDown(made->get_gameObject());
    EXPECT_EQ(made->get_transform()->get_parent(), parent->get_transform());
    // The new target sits at its parent's world position, which was moved to x = 3 for this check.
    EXPECT_EQ(made->get_transform()->get_position().x, 3.0f);
    EXPECT_EQ(open->heard, 1);
    EXPECT_EQ(restricted->heard, 0) << "a restricted observer hears announcements for everyone only";

    // Without a parent the target is still made, as a root object.
    TapHintTarget* unplaced = TapTargetSpawner::Create(prefab, nullptr, nullptr, true);
    ASSERT_NE(unplaced, nullptr);
    DestroyedAtTearDown(unplaced->get_gameObject());
    EXPECT_EQ(unplaced->get_transform()->get_parent(), nullptr);
    EXPECT_EQ(open->heard, 2);
    EXPECT_EQ(restricted->heard, 1);
    GameObject* plain = DestroyedAtTearDown(GameObject::New(Str("Plain")));
    // An object with no tap target on it gives null instead of a target.
    EXPECT_EQ(TapTargetSpawner::Create(plain, nullptr, nullptr, false), nullptr);
}

TEST_F(HintTargetsTest, AnAnimatedTapTargetIsAnnouncedAsItsSceneSetsAndRanksByItsOwnPriority)
{
    GameObject* listeners = DestroyedAtTearDown(GameObject::New(Str("Listeners")));
    auto* restricted = listeners->AddComponent<HeardEncounters>();
    restricted->restricted = true;
    auto* target = NewTarget<AnimatedTapTarget>("Animated");
    target->priority = 0.8f;
    EXPECT_EQ(target->Priority(), 0.8f);

    // This Setup takes no audience argument and uses the defaultAnnounceAll field instead. The
    // restricted observer shows the difference: 0 announcements with the field at its default, 1
    // once it is true.
    target->Setup(nullptr);
    EXPECT_EQ(restricted->heard, 0) << "announced for the unrestricted only by default";
    // Uses up the tap, so that the second Setup has a done state to clear.
    EXPECT_TRUE(target->OnTap(1.0f, 2.0f));
    target->defaultAnnounceAll = true;
    target->Setup(nullptr);
    EXPECT_EQ(restricted->heard, 1);
    EXPECT_FALSE(target->IsDone()) << "set up again, it takes a tap again";
    EXPECT_TRUE(target->OnTap(1.0f, 2.0f));
}
}
