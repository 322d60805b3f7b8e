// The location view: markers turned into anchors, waves checked, props rolled, and the playback of
// its animator states driven by the clips' cues (the tests raise the cues the clips would).

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Views/Screens/EncounterHolder.h"
#include "Game/Views/Screens/Locations/DecorationProps.h"
#include "Game/Views/Screens/Locations/LocationView.h"
#include "Game/Views/Screens/Locations/LocationWave.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LocationViewProbe
{
// Counts the view's callbacks and cue events.
class PlaybackListener : public corvane::Object
{
    CORVANE_CLASS(PlaybackListener, corvane::Object)
    static void OnLoopsDone() { ++s_LoopsDone; }
    static void OnStopped() { ++s_Stopped; }
    static void OnCue(LocationView*, corvane::String*) { ++s_Cues; }
    static void OnWave(LocationView*) { ++s_Waves; }
    // SetUp leaves this counter alone; the single test that reads it sets it to zero at the start
    // of each pass.
    static inline int s_Waves = 0;
    static inline int s_LoopsDone = 0;
    static inline int s_Stopped = 0;
    static inline int s_Cues = 0;
};
}

CORVANE_DEFINE_CLASS(LocationViewProbe::PlaybackListener, GameAssembly, "Tests", "PlaybackListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnLoopsDone), CORVANE_METHOD(OnStopped),
                     CORVANE_METHOD(OnCue), CORVANE_METHOD(OnWave))

namespace LocationViewParts
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Transform;
using LocationViewProbe::PlaybackListener;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Builds a delegate of the type asked for on one of the listener's static methods, hence the null
// target. The method is found by name and argument count and the result is dereferenced at once,
// so both must match: "OnCue" takes 2, "OnWave" takes 1 and the two playback callbacks take 0.
template<class Delegate>
Delegate* ListenerCall(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<PlaybackListener>().FindMethod(method, arguments)));
}

GameObject* Child(GameObject* parent, const char* name)
{
    GameObject* child = GameObject::New(Text(name));
    child->get_transform()->SetParent(parent->get_transform(), false);
    return child;
}

// A marker as a designer draws one: a mesh that shows where it is, and a component of its own.
GameObject* Marker(GameObject* parent, const char* name)
{
    GameObject* marker = Child(parent, name);
    marker->AddComponent<KestrumEngine::MeshFilter>();
    marker->AddComponent<KestrumEngine::MeshRenderer>();
    marker->AddComponent<WaveCondition>();
    return marker;
}

// Makes a wave of one anchor that waits for loop 1. The anchor has to belong to an object made by
// Marker, because its WaveCondition becomes the wave's condition.
LocationWave* Wave(Transform* anchor)
{
    auto* wave = static_cast<LocationWave*>(corvane::NewObject(corvane::ClassOf<LocationWave>()));
    wave->afterLoops = 1;
    wave->stateName = Text("Wave");
    wave->anchors = corvane::Array<Transform*>::New(1);
    (*wave->anchors)[0] = anchor;
    wave->condition = anchor->get_gameObject()->GetComponent<WaveCondition>();
    return wave;
}

// Location builds a view and brings it to the state after its first reset; Playing does the same
// with an animator and the two playback callbacks. Static events and counters outlive a test, so
// those used throughout are put back around each one.
class LocationViewTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        PlaybackListener::s_LoopsDone = 0;
        PlaybackListener::s_Stopped = 0;
        PlaybackListener::s_Cues = 0;
        LocationView::Awakened = nullptr;
        StageLocation::AnimationCue = ListenerCall<StageLocationCueEvent>("OnCue", 2);
    }
    void TearDown() override
    {
        StageLocation::AnimationCue = nullptr;
        GameFixture::TearDown();
    }
    // A location woken and adopted, with its markers laid out by the builder given.
    template<class Build>
    LocationView* Location(Build build)
    {
        GameObject* root = GameObject::New(Text("Meadow"));
        // The object stays inactive while the builder adds markers, props and components, so the
        // view wakes with all of them in place.
        root->SetActive(false);
        auto* view = root->AddComponent<LocationView>();
        view->sceneName = Text("MeadowLocation");
        build(root, view);
        root->SetActive(true);
        view->Initialize();
        // Tests therefore start after one reset: props have been rolled and a holder, where one is
        // possible, already stands.
        view->ResetLocation();
        return view;
    }
    LocationView* Playing()
    {
        LocationView* view =
            Location([](GameObject* root, LocationView*) { root->AddComponent<KestrumEngine::Animator>(); });
        view->loopsDoneCallback = ListenerCall<System::Action>("OnLoopsDone", 0);
        view->stoppedCallback = ListenerCall<System::Action>("OnStopped", 0);
        return view;
    }
    // The effective speed is read as a product, so 0 in either factor means that playback stands
    // still, whether by a freeze or by a pause.
    static float Speed(LocationView* view) { return view->speedFactor * view->requestedSpeed; }
};

// The start of a marker's name picks its list. Spawn markers get a new child as the anchor, while
// a plain marker such as markA_rock is listed by its own transform and keeps its mesh.
TEST_F(LocationViewTest, MarkersBecomeAnchorsAndLoseWhatDrawsThem)
{
    GameObject* nestedSpawn = nullptr;
    GameObject* lookAlike = nullptr;
    GameObject* rock = nullptr;
    LocationView* view = Location([&](GameObject* root, LocationView*) {
        Marker(root, "spawn_left");
        Marker(root, "spawn_middle");
        rock = Marker(root, "markA_rock");
        // Nested one level down, to show that the search goes below the root's direct children. It
        // is the third spawn marker made, hence index 2 below.
        nestedSpawn = Marker(Child(root, "hedge"), "spawn_behindHedge");
        Marker(root, "markB_bush");
        Marker(root, "boss_centre");
        lookAlike = Marker(root, "tree_spawn_1");
    });
    // Run before the checks so that removals put off to the end of a frame have taken place.
    m_Loop->RunFrame();

    ASSERT_EQ(view->get_SpawnAnchors()->get_Count(), 3);
    ASSERT_EQ(view->get_BossAnchors()->get_Count(), 1);
    ASSERT_EQ(view->get_MarkedA()->get_Count(), 1);
    ASSERT_EQ(view->get_MarkedB()->get_Count(), 1);
    EXPECT_EQ(view->get_MarkedA()->get_Item(0), rock->get_transform());
    EXPECT_EQ(view->get_SpawnAnchors()->get_Item(2)->get_parent(), nestedSpawn->get_transform());
    for (int32_t i = 0; i < view->get_SpawnAnchors()->get_Count(); ++i)
    {
        Transform* anchor = view->get_SpawnAnchors()->get_Item(i);
        Transform* marker = anchor->get_parent();
        EXPECT_EQ(std::string(anchor->get_name()->ToUtf8()), LocationView::kAnchorName);
        EXPECT_EQ(anchor->get_localPosition().x, 0.0f);
        EXPECT_EQ(marker->get_childCount(), 1);
        EXPECT_FALSE(Object::op_Implicit(marker->GetComponent<KestrumEngine::MeshRenderer>()));
        EXPECT_FALSE(Object::op_Implicit(marker->GetComponent<KestrumEngine::MeshFilter>()));
        EXPECT_TRUE(Object::op_Implicit(marker->GetComponent<WaveCondition>())) << "other components stay";
    }
    EXPECT_TRUE(Object::op_Implicit(rock->GetComponent<KestrumEngine::MeshRenderer>())) << "plain markers stay drawn";
    EXPECT_TRUE(Object::op_Implicit(lookAlike->GetComponent<KestrumEngine::MeshRenderer>()));
    EXPECT_EQ(lookAlike->get_transform()->get_childCount(), 0) << "a prefix inside the name matches nothing";
    EXPECT_EQ(view->GetHolderAnchor(), view->get_BossAnchors()->get_Item(0));
}

// The stage's plays hold the view as a behaviour and reach it as a location; what they set and ask
// through it is the view's own state.
TEST_F(LocationViewTest, APlayReachesTheViewAsItsLocationAndNothingElseIsOne)
{
    LocationView* view = Playing();
    view->partStateName = Text("Enter");
    IStageLocation& location = StageLocation::Of(view);

    EXPECT_EQ(LocationView::Of(view), view);
    EXPECT_TRUE(location.HasAnimator());
    EXPECT_EQ(location.get_SceneName(), view->sceneName);
    EXPECT_EQ(location.get_PartStateName(), view->partStateName);
    EXPECT_EQ(location.get_WaveCount(), 0);
    auto* cue = ListenerCall<System::Action>("OnLoopsDone", 0);
    // Playing had filled the last two callbacks. Passing null clears them, so a caller has to hand
    // over the full set and cannot change one alone through this call.
    location.SetPlaybackCallbacks(cue, nullptr, nullptr);
    EXPECT_EQ(view->cueCallback, cue);
    EXPECT_EQ(view->loopsDoneCallback, nullptr) << "the callbacks are set together";
    EXPECT_EQ(view->stoppedCallback, nullptr);

    auto* other = GameObject::New(Text("NotALocation"))->AddComponent<EncounterHolder>();
    EXPECT_THROW(StageLocation::Of(other), corvane::ScriptThrow);
    EXPECT_THROW(StageLocation::Of(nullptr), corvane::ScriptThrow);
    // Unlike StageLocation::Of, which throws, this lookup answers null with null, so its result
    // may need a check.
    EXPECT_EQ(LocationView::Of(nullptr), nullptr);
}

// Only the choice of place is checked here, with no holder template set; a later test covers the
// holder that is put there. With spawn_a and spawn_b the choice is index 1, the later one.
TEST_F(LocationViewTest, TheHolderStandsAtTheBossPointElseTheLastSpawnPointElseNowhere)
{
    LocationView* bare = Location([](GameObject*, LocationView*) {});
    EXPECT_EQ(bare->GetHolderAnchor(), nullptr);
    LocationView* spawnsOnly = Location([](GameObject* root, LocationView*) {
        Marker(root, "spawn_a");
        Marker(root, "spawn_b");
    });
    EXPECT_EQ(spawnsOnly->GetHolderAnchor(), spawnsOnly->get_SpawnAnchors()->get_Item(1));
}

TEST_F(LocationViewTest, OnlyTheFirstOfSeveralWavesIsExaminedAndAWaveTheAnimatorCannotPlayIsDropped)
{
    LocationView* view = Location([](GameObject* root, LocationView* located) {
        root->AddComponent<KestrumEngine::Animator>();
        GameObject* point = Marker(root, "wavePoint");
        located->waves = corvane::Array<LocationWave*>::New(2);
        (*located->waves)[0] = Wave(point->get_transform());
        (*located->waves)[1] = nullptr;
    });
    EXPECT_EQ(EntriesContaining(LocationView::kManyWavesEnd), 1);
    // The animator holds no "Wave" state, so the first wave is refused; the empty second one is
    // never looked at.
    EXPECT_EQ(ErrorsContaining(LocationView::kInvalidWaveEnd), 1);
    // Still 0 after the location with two waves, so the 1 counted below comes from the second
    // location, whose single wave is null.
    EXPECT_EQ(ErrorsContaining(LocationView::kNullWaveEnd), 0);
    EXPECT_EQ(view->get_ActiveWaves()->get_Count(), 0);

    Location([](GameObject*, LocationView* located) { located->waves = corvane::Array<LocationWave*>::New(1); });
    EXPECT_EQ(ErrorsContaining(LocationView::kNullWaveEnd), 1);
}

TEST_F(LocationViewTest, ChancePropsAreRolledOnResetAndHiddenForReuse)
{
    ChanceProp* always = nullptr;
    ChanceProp* never = nullptr;
    ChanceProp* inactive = nullptr;
    LocationView* view = Location([&](GameObject* root, LocationView*) {
        always = Child(root, "lantern")->AddComponent<ChanceProp>();
        // A chance of 1 shows the prop, 0 hides it and 2 counts as certain too, so no outcome here
        // hangs on the random roll.
        always->chance = 1.0f;
        never = Child(root, "puddle")->AddComponent<ChanceProp>();
        never->chance = 0.0f;
        inactive = Child(root, "crate")->AddComponent<ChanceProp>();
        inactive->chance = 2.0f;
        // Switched off before the view wakes, so it can only be on afterwards if the reset reached
        // it.
        inactive->get_gameObject()->SetActive(false);
    });
    EXPECT_TRUE(always->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(never->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(inactive->get_gameObject()->get_activeSelf()) << "inactive props are found too";
    view->ClearForReuse();
    EXPECT_FALSE(always->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(inactive->get_gameObject()->get_activeSelf());
    view->ResetLocation();
    EXPECT_TRUE(always->get_gameObject()->get_activeSelf());
}

TEST_F(LocationViewTest, SpawnAnchorsShowTheFirstCountAndAResetEmptiesTheAnchors)
{
    LocationView* view = Location([](GameObject* root, LocationView*) {
        Marker(root, "spawn_1");
        Marker(root, "spawn_2");
        Marker(root, "spawn_3");
    });
    auto activeCount = [view] {
        int count = 0;
        for (int32_t i = 0; i < view->get_SpawnAnchors()->get_Count(); ++i)
            count += view->get_SpawnAnchors()->get_Item(i)->get_gameObject()->get_activeSelf() ? 1 : 0;
        return count;
    };
    // Asked for 0, 2 and 10 of three anchors, the view shows 0, 2 and 3: a count past the end
    // means all of them. Going up from 0 also shows that hidden anchors are switched on again.
    const int32_t counts[] = {0, 2, 10};
    const int expected[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i)
    {
        view->ShowSpawnAnchors(counts[i]);
        EXPECT_EQ(activeCount(), expected[i]) << counts[i];
    }
    EXPECT_TRUE(view->get_SpawnAnchors()->get_Item(0)->get_gameObject()->get_activeSelf());

    Transform* anchor = view->get_SpawnAnchors()->get_Item(0);
    // Stands for something spawned at the point. The reset must remove it yet keep the anchor,
    // which is still asked for its children afterwards.
    Child(anchor->get_gameObject(), "enemy");
    view->ResetLocation();
    m_Loop->RunFrame();
    EXPECT_EQ(anchor->get_childCount(), 0);
}

TEST_F(LocationViewTest, ATapHintTakesThePrefabsPlaceUnderItsParentAndGoesWithTheNextReset)
{
    LocationView* view = Location([](GameObject*, LocationView*) {});
    // Not an anchor, whose children a reset clears anyway: only the view's own record of its hints
    // takes this one away.
    Transform* anchor = Child(view->get_gameObject(), "signpost")->get_transform();
    // The config exists but its prefab is unset, so the first call tests a missing prefab and not
    // a missing config.
    GameConfig::instance = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
    view->AddTapHint(anchor);
    EXPECT_EQ(anchor->get_childCount(), 0) << "no hint without a configured one";

    GameObject* prefab = GameObject::New(Text("Tap Hint"));
    prefab->get_transform()->set_localPosition(KestrumEngine::Vector3{0.0f, 0.5f, 0.0f});
    prefab->get_transform()->set_localScale(KestrumEngine::Vector3{2.0f, 2.0f, 1.0f});
    GameConfig::instance->tapHintPrefab = prefab;
    view->AddTapHint(anchor);
    ASSERT_EQ(anchor->get_childCount(), 1);
    Transform* hint = anchor->GetChild(0);
    EXPECT_FLOAT_EQ(hint->get_localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(hint->get_localScale().x, 2.0f);
    // ClearForReuse alone takes the hint away here; the frame after it lets the removal take
    // effect before the children are counted.
    view->ClearForReuse();
    m_Loop->RunFrame();
    EXPECT_EQ(anchor->get_childCount(), 0);
    EXPECT_TRUE(Object::op_Implicit(prefab));
    // The instance is static and would otherwise carry this config into later tests.
    GameConfig::instance = nullptr;
}

TEST_F(LocationViewTest, LoopEndCuesAreCountedAgainstTheLoopsAsked)
{
    struct Case
    {
        const char* name;
        bool looped;
        int32_t loops;
        const char* cues; // L a loop end, S a stop cue
        bool frozen;
        int loopsDone;
        int stopped;
    };
    // The count starts at -1, so a play of n loops freezes at loop end n + 1. For two loops, LL
    // brings the count to 1 and playback goes on; LLL brings it to 2, which calls the loops-done
    // callback once. A stop cue freezes whatever the count is and calls only the stopped callback.
    const Case cases[] = {
        {"one loop end ends zero loops", false, 0, "L", true, 1, 0},
        {"two loops are still running", false, 2, "LL", false, 0, 0},
        {"the third end of two loops", false, 2, "LLL", true, 1, 0},
        {"an endless state never freezes", true, 0, "LLLLLL", false, 0, 0},
        {"a stop cue freezes at once", false, 3, "S", true, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlaybackListener::s_LoopsDone = 0;
        PlaybackListener::s_Stopped = 0;
        LocationView* view = Playing();
        if (c.looped)
            view->PlayLooped(Text("Idle"));
        else
            view->PlayState(Text("Idle"), c.loops, 1.0f);
        EXPECT_EQ(Speed(view), 1.0f);
        for (const char* cue = c.cues; *cue != '\0'; ++cue)
        {
            if (*cue == 'L')
                view->OnLoopEnd();
            else
                view->OnStopCue();
        }
        EXPECT_EQ(Speed(view) == 0.0f, c.frozen);
        EXPECT_EQ(view->IsFinished(), c.frozen);
        EXPECT_EQ(PlaybackListener::s_LoopsDone, c.loopsDone);
        EXPECT_EQ(PlaybackListener::s_Stopped, c.stopped);
    }
}

// With one loop asked, the first end brings the count to 0 and the second to 1, the target. The
// waiting advance is used up there: the callback still comes, the target becomes 2 and the speed
// is still 1. The third end reaches 2 and freezes, and the next Advance moves the target to 3
// directly.
TEST_F(LocationViewTest, AnAdvanceDuringTheLoopsPlaysOneMoreAsSoonAsTheyAreDone)
{
    LocationView* view = Playing();
    view->PlayState(Text("Idle"), 1, 1.0f);
    view->Advance();
    EXPECT_TRUE(view->advancePending);
    view->OnLoopEnd();
    EXPECT_EQ(Speed(view), 1.0f);
    view->OnLoopEnd();
    EXPECT_EQ(PlaybackListener::s_LoopsDone, 1);
    EXPECT_FALSE(view->advancePending);
    EXPECT_EQ(view->loopTarget, 2);
    EXPECT_EQ(Speed(view), 1.0f) << "the next loop runs at once";
    view->OnLoopEnd();
    EXPECT_EQ(Speed(view), 0.0f);
    view->Advance();
    EXPECT_EQ(view->loopTarget, 3) << "done loops go on at once";
    EXPECT_EQ(Speed(view), 1.0f);
}

// The least animator holds no states, so no wave passes the check here; the accepted wave is put in
// place as the check would.
TEST_F(LocationViewTest, AnAcceptedWaveStartsWithTheLoopItWaitsForWhileItsConditionLives)
{
    for (bool conditionGone : {false, true})
    {
        SCOPED_TRACE(conditionGone ? "condition gone" : "condition ready");
        PlaybackListener::s_Waves = 0;
        LocationView* view = Playing();
        LocationWave* wave = Wave(Marker(view->get_gameObject(), "wavePoint")->get_transform());
        view->get_ActiveWaves()->Add(wave);
        // Set for this pass and cleared at its end, as the fixture's TearDown does not touch this
        // event.
        StageLocation::WaveStarted = ListenerCall<StageLocationEvent>("OnWave", 1);
        // The wave itself stays in the active list; only its condition is destroyed, which is
        // enough to keep it from starting.
        if (conditionGone)
            Object::DestroyImmediate(wave->condition);
        view->PlayState(Text("Idle"), 0, 1.0f);
        // Zero loops are done at this first end. The loop that Advance then asks for is number 1,
        // the one in the wave's afterLoops, so the wave's own state starts with target 0. Without
        // a live condition Advance just raises the target to 1.
        view->OnLoopEnd();
        view->Advance();
        EXPECT_EQ(view->get_HasWave(), !conditionGone);
        EXPECT_EQ(PlaybackListener::s_Waves, conditionGone ? 0 : 1);
        EXPECT_EQ(view->loopTarget, conditionGone ? 1 : 0) << "a started wave plays its state once";
        // In the pass with a live condition this ends the wave's state, and the advance after it
        // must not start the same wave again.
        view->OnLoopEnd();
        view->Advance();
        EXPECT_EQ(PlaybackListener::s_Waves, conditionGone ? 0 : 1) << "one wave at a time";
        StageLocation::WaveStarted = nullptr;
    }
}

TEST_F(LocationViewTest, SpeedFactorsPauseAndResume)
{
    LocationView* view = Playing();
    view->PlayState(Text("Idle"), 0, 1.0f);
    // The 0.5 is not taken as given: the view keeps 0.9, so playback cannot be slowed to half
    // through this call.
    view->SetSpeedFactor(0.5f);
    EXPECT_FLOAT_EQ(view->speedFactor, 0.9f);
    view->PlayEnterFast(false);
    EXPECT_FLOAT_EQ(view->speedFactor, 1.5f);
    EXPECT_FLOAT_EQ(Speed(view), 1.5f);

    view->Pause();
    EXPECT_EQ(Speed(view), 0.0f);
    // The factor had been 1.5. A speed of 1 after the resume shows that this play did take effect
    // while paused and only its motion was held back.
    view->PlayState(Text("Idle"), 1, 1.0f);
    EXPECT_EQ(Speed(view), 0.0f) << "a play while paused stays frozen";
    view->Resume();
    EXPECT_EQ(Speed(view), 1.0f);
    // One loop was asked for, so two ends finish it; the pause and resume after that must leave
    // the finished state frozen.
    view->OnLoopEnd();
    view->OnLoopEnd();
    view->Pause();
    view->Resume();
    EXPECT_FALSE(view->paused);
    EXPECT_EQ(Speed(view), 0.0f) << "done loops are not restarted by a resume";
    // Hold makes the target endless and sets a finished state running again, which Resume by
    // itself did not.
    view->Hold();
    EXPECT_EQ(view->loopTarget, LocationView::kEndless);
    EXPECT_EQ(Speed(view), 1.0f);
}

TEST_F(LocationViewTest, CuesWhileAStateStartsAreIgnored)
{
    LocationView* view = Playing();
    view->PlayState(Text("Idle"), 0, 1.0f);
    // Inside the start's immediate update: the old state's cues must not count.
    view->starting = true;
    // Three kinds of cue are tried: a loop end, a stop and one with an argument. None may count,
    // so the loop count stays at its starting -1.
    view->OnLoopEnd();
    view->OnStopCue();
    view->OnCueArgument(Text("hold"));
    EXPECT_EQ(view->loopCount, -1);
    EXPECT_FALSE(view->stopped);
    EXPECT_EQ(PlaybackListener::s_Cues, 0);
    view->starting = false;
    view->OnCueArgument(Text("hold"));
    EXPECT_EQ(PlaybackListener::s_Cues, 1);
    EXPECT_FALSE(view->starting) << "a finished start clears the flag";
}

TEST_F(LocationViewTest, WithoutAnAnimatorAPlayOnlySetsTheSpeedFactor)
{
    LocationView* view = Location([](GameObject*, LocationView*) {});
    view->PlayOpening(false);
    EXPECT_EQ(ErrorsContaining(LocationView::kNoEntranceEnd), 1);
    EXPECT_EQ(view->loopCount, -1);
    // The four loops asked for are dropped and the target stays 0, but the factor of 2 is taken
    // over.
    view->PlayState(Text("Idle"), 4, 2.0f);
    EXPECT_EQ(view->loopTarget, 0);
    EXPECT_FLOAT_EQ(view->speedFactor, 2.0f);
}
}

namespace location_view_holder_tests
{
using namespace LocationViewParts;

// Each row: the markers of the location and whether it has a holder template of its own; where
// the boss's holder stands after the reset (the index of the anchor in the list named), or none.
TEST_F(LocationViewTest, TheHolderStandsAtTheBossPointElseAtTheLastSpawnPointAndNowhereWithoutEither)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> markers;
        bool hasTemplate;
        const char* anchorList; // "boss", "spawn" or nullptr for no holder
        int32_t anchorIndex;
    };
    // The first row puts a spawn marker after the boss marker, so the order of markers cannot
    // explain the choice. The last has a boss marker and no template, which shows that a place
    // alone makes no holder.
    const Case cases[] = {
        {"the boss point", {"spawn_a", "boss_b", "spawn_c"}, true, "boss", 0},
        {"the last spawn point without a boss point", {"spawn_a", "spawn_b"}, true, "spawn", 1},
        {"no anchors, no holder", {"markA_a"}, true, nullptr, 0},
        {"no template and none configured, no holder", {"boss_a"}, false, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LocationView* view = Location([&c](GameObject* root, LocationView* made) {
            for (const char* marker : c.markers)
                Marker(root, marker);
            if (!c.hasTemplate)
                return;
            GameObject* holder = Child(root, "Holder");
            // The template's container points at the template's own transform. A copy that kept
            // this reference would put its contents into the template, which the check on
            // container below rules out.
            holder->AddComponent<EncounterHolder>()->container = holder->get_transform();
            made->encounterHolderPrefab = holder;
        });
        EncounterHolder* holder = view->get_EncounterHolder();
        if (c.anchorList == nullptr)
        {
            EXPECT_FALSE(KestrumEngine::Object::op_Implicit(holder));
            continue;
        }
        ASSERT_TRUE(KestrumEngine::Object::op_Implicit(holder));
        // Rows without a list have left the loop body by now, so the string is not built from a
        // null pointer.
        LocationView::AnchorList* anchors =
            std::string(c.anchorList) == "boss" ? view->get_BossAnchors() : view->get_SpawnAnchors();
        EXPECT_EQ(holder->get_transform()->get_parent(), anchors->get_Item(c.anchorIndex));
        EXPECT_EQ(holder->container, holder->get_transform()) << "the copy holds in itself, not in its template";
        view->ResetLocation();
        EXPECT_NE(view->get_EncounterHolder(), holder) << "every reset makes a fresh holder";
    }
}
}
