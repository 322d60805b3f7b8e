/*
 * Sends scripted fingers through the whole tap input and checks what comes out at the other end.
 * Run injects touches and frames, the physics queries return hits the test has placed, and static
 * listeners note the hits, events and relayed taps. Touch records are read from the input's own
 * table, keyed by a finger index that starts at 0, so the script's finger 1 is record 0. Hits are
 * noted only in tests that attach a listener for them.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TouchRecord.h"
#include "Game/Views/Creatures/Common/DragTarget.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/Screens/TapRelay.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Runtime/Physics/Collider.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Game/Views/TapLoop/TapSceneTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// The battle scene's touches, from injected fingers through the tap input to the tap model, the
// pickups, the grabbed objects, the relays and, along the stage run, the current encounter.

namespace tap_input_tests
{
// Notes what the tap input and the objects it reaches announce.
class TapSceneListener : public corvane::Object
{
    CORVANE_CLASS(TapSceneListener, corvane::Object)

    static void OnTouchBegan() { s_Events.push_back("began"); }
    static void OnSwiped() { s_Events.push_back("swiped"); }
    // Hits are kept apart from the events as damage values, so tests can count them or add them up
    // without disturbing the order of the events.
    static void OnHit(TapHit* hit) { s_Hits.push_back(hit->damage); }
    // One event covers both ways of collecting; the flag separates a pickup tapped by a finger
    // from one collected otherwise.
    static void OnCollected(corvane::Object*, bool tapped) { s_Events.push_back(tapped ? "tapped" : "collected"); }
    static void OnGrabbed(DragTarget*) { s_Events.push_back("grabbed"); }
    static void OnReleased(DragTarget*) { s_Events.push_back("released"); }
    static void OnCancelled(DragTarget*) { s_Events.push_back("cancelled"); }
    static void OnDefeated(Encounter*) { s_Events.push_back("defeated"); }

    static inline std::vector<std::string> s_Events;
    static inline std::vector<double> s_Hits;
};

// Answers relayed taps as it is told and notes them.
class RecordingRelayTarget : public TapRelayTarget
{
    CORVANE_CLASS(RecordingRelayTarget, TapRelayTarget)

    bool HandleTap(float x, float y) override
    {
        // Notes the object's name with the point cut to whole pixels, for example "Declines
        // 200,380". The note is made before answering, so a relay that declines is listed too.
        s_Taps.push_back(std::string(get_name()->ToUtf8()) + " " + std::to_string(static_cast<int>(x)) + "," +
                         std::to_string(static_cast<int>(y)));
        return answer;
    }

    // False declines the tap and lets it go on to the next relay; true ends the search.
    bool answer = false;
    static inline std::vector<std::string> s_Taps;
};
}

CORVANE_DEFINE_CLASS(tap_input_tests::TapSceneListener, GameAssembly, "Tests", "TapSceneListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnTouchBegan), CORVANE_METHOD(OnSwiped),
                     CORVANE_METHOD(OnHit), CORVANE_METHOD(OnCollected), CORVANE_METHOD(OnGrabbed),
                     CORVANE_METHOD(OnReleased), CORVANE_METHOD(OnCancelled), CORVANE_METHOD(OnDefeated))
CORVANE_DEFINE_CLASS(tap_input_tests::RecordingRelayTarget, GameAssembly, "Tests", "RecordingRelayTarget",
                     corvane::kClassPublic, CORVANE_FIELD(answer, corvane::kFieldPublic), CORVANE_METHOD(HandleTap))

namespace tap_input_tests
{
using KestrumEngine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Looks up a static TapSceneListener method by name and parameter count and binds it to no object.
// The count must match the registered method, for example 0 for OnSwiped and 2 for OnCollected,
// because the lookup's result is dereferenced unchecked.
template<class Event>
Event* Handler(const char* method, int arguments)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<TapSceneListener>().FindMethod(method, arguments)));
}

class TapInputTest : public tap_scene_tests::TapSceneTest
{
protected:
    void SetUp() override
    {
        TapSceneTest::SetUp();
        // The lists are static and still hold the previous test's notes. They are emptied before
        // the handlers below are attached, so a test sees only its own events.
        TapSceneListener::s_Events.clear();
        TapSceneListener::s_Hits.clear();
        RecordingRelayTarget::s_Taps.clear();
        TapInput::TouchBegan = Handler<System::Action>("OnTouchBegan", 0);
        TapInput::SwipedAcross = Handler<System::Action>("OnSwiped", 0);
        LootDrop::Collected = Handler<LootDrop::CollectedEvent>("OnCollected", 2);
        DragTarget::Grabbed = Handler<DragTargetEvent>("OnGrabbed", 1);
        DragTarget::Released = Handler<DragTargetEvent>("OnReleased", 1);
        DragTarget::Cancelled = Handler<DragTargetEvent>("OnCancelled", 1);
    }
    void TearDown() override
    {
        // Set by the encounter test on a static event, so it must not stay for the next one.
        Encounter::Defeated = nullptr;
        TapSceneTest::TearDown();
    }
    // Every hit the tap model delivers is noted.
    void ListenToHits() { TapModel::HitDelivered = Handler<TapHitEvent>("OnHit", 1); }
    // Under every point from now on.
    LootDrop* NewPickup(const char* name)
    {
        GameObject* object = NewObject(name, kTapLayer);
        auto* drop = object->AddComponent<LootDrop>();
        HitIn2D(object);
        return drop;
    }
    // Like a pickup, the object is reported under every point once added, whatever its position.
    // Its layer and its DragTarget make it something to grab instead of something to collect.
    DragTarget* NewDraggable(const char* name)
    {
        GameObject* object = NewObject(name, kDragLayer);
        auto* target = object->AddComponent<DragTarget>();
        HitIn2D(object);
        return target;
    }
    // The record of the touch in the slot.
    TouchRecord* RecordOf(int32_t touch)
    {
        TouchRecord* record = nullptr;
        // Null means the finger has no record, which tests assert against before reading its
        // fields.
        return m_TapInput->touches->TryGetValue(touch, &record) ? record : nullptr;
    }
    int32_t Records() { return m_TapInput->touches->get_Count(); }
    static std::vector<std::string>& Events() { return TapSceneListener::s_Events; }
    static std::vector<double>& Hits() { return TapSceneListener::s_Hits; }
};

// Joins the parts together: touches become hits in the tap model, and the stage run passes them on
// to its current encounter.
TEST_F(TapInputTest, TapsOnTheWorldTakeTheTapDamageOffTheCurrentEncounterUntilItIsDefeatedOnce)
{
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    definition->partCount = 3;
    Encounter* encounter = Encounter::New(definition, nullptr, 1, false, nullptr, false, 0, 45.0, 1.0, 0.0);
    encounter->Reset(nullptr);
    auto* encounters = StageRun::EncounterArray::New(1);
    encounters->UncheckedAt(0) = encounter;
    StageRun* run = StageRun::New(StageRef::New(0, 3), 1);
    ASSERT_TRUE(run->Begin(encounters));
    // Begin only takes the encounters over; this step makes the first one current, and hits need a
    // current encounter to land on.
    run->Advance();
    ASSERT_EQ(run->get_CurrentEncounter(), encounter);
    Encounter::Defeated = Handler<EncounterEvent>("OnDefeated", 1);
    // Listens here and not on HitDelivered, because the run has its own handler there. Assigning
    // that event would replace the handler and the encounter would lose no health.
    TapModel::TapDamage = Handler<TapHitEvent>("OnHit", 1);
    const double full = encounter->get_RemainingHealth();
    ASSERT_EQ(full, 45.0);

    // With 45 health and 10 a tap, the health left is 35, 25, 15, 5, 0 and 0. The fifth tap
    // defeats the encounter. The sixth is still dealt, but it must neither take the health below
    // zero nor announce a second defeat.
    for (int tap = 1; tap <= 6; ++tap)
    {
        SCOPED_TRACE(tap);
        Run({"touch-down 1 160 200", "frame", "touch-up 1 160 200", "frame"});
        double dealt = 0.0;
        // The hits are not cleared between taps, so the sum covers the whole fight so far.
        for (double damage : Hits())
            dealt += damage;
        EXPECT_EQ(dealt, 10.0 * tap) << "every tap is one hit of the tap damage";
        EXPECT_EQ(encounter->get_RemainingHealth(), std::max(0.0, full - dealt));
    }
    EXPECT_THAT(Events(), ::testing::Contains("defeated").Times(1));
    EXPECT_EQ(Records(), 0);

    run->End();
    EXPECT_EQ(TapModel::HitDelivered, nullptr) << "an ended run leaves nothing on the hit event";
    // Other listeners may stay on the locks event (the active content subscribes once, for good).
    int runHandlers = 0;
    // The event is null when nobody listens. Otherwise its handlers are counted by target, so that
    // only this run's own would fail the check.
    if (GameplayLocks::Changed != nullptr)
    {
        auto* handlers = GameplayLocks::Changed->GetInvocationList();
        for (int i = 0; i < handlers->get_Length(); ++i)
            runHandlers += handlers->UncheckedAt(i)->get_Target() == run ? 1 : 0;
    }
    EXPECT_EQ(runHandlers, 0) << "an ended run leaves nothing on the locks event";
}

TEST_F(TapInputTest, OfThreeFingersDownInOneFrameTheFirstTwoAreReportedAndAllThreeBeginAndCollect)
{
    ListenToHits();
    NewPickup("Coin");
    // All three fingers go down before the single frame, so the input handles them together. It
    // has two slots for fingers to report, hence two hits, while beginning, recording and
    // collecting do not depend on a slot.
    Run({"touch-down 1 100 100", "touch-down 2 150 100", "touch-down 3 200 100", "frame"});
    EXPECT_EQ(Hits().size(), 2u);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "began"), 3);
    EXPECT_EQ(Records(), 3);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "tapped"), 1) << "the one pickup is collected once";

    // The first three fingers are still down, so it is the new frame that frees the slots and not
    // a lifted finger.
    Run({"touch-down 4 100 300", "frame"});
    EXPECT_EQ(Hits().size(), 3u) << "the slots are free again in the next frame";
}

TEST_F(TapInputTest, WhileInputIsLockedTouchesBeginAndGetARecordButReportGrabAndCollectNothing)
{
    ListenToHits();
    // A pickup and a lever both lie under the touch, so the empty results below come from the lock
    // and not from a lack of objects.
    NewPickup("Coin");
    DragTarget* target = NewDraggable("Lever");
    InputFocus::set_Locked(true);
    Run({"touch-down 1 100 100", "frame"});
    EXPECT_THAT(Hits(), IsEmpty());
    EXPECT_THAT(Events(), ElementsAre("began"));
    ASSERT_EQ(Records(), 1);
    ASSERT_NE(RecordOf(0), nullptr);
    EXPECT_EQ(RecordOf(0)->Target, nullptr);

    // A move of 100 units is far more than the 30 that grab a lever in the focus owner's test
    // below.
    Run({"touch-move 1 200 100", "frame"});
    EXPECT_FALSE(target->get_IsHeld()) << "moving does nothing";
    // The lifted finger's record is removed even under the lock. With no target on it, there is no
    // cancel to announce.
    Run({"touch-up 1 200 100", "frame"});
    EXPECT_EQ(Records(), 0) << "lifting cancels the touch";
    EXPECT_THAT(Events(), ElementsAre("began"));
}

TEST_F(TapInputTest, AFocusOwnerKeepsTheReportsButOnlyItsOwnObjectsAreTappedOrGrabbed)
{
    ListenToHits();
    GameObject* owner = NewObject("Owner");
    LootDrop* outside = NewPickup("Outside coin");
    DragTarget* inside = NewDraggable("Inside lever");
    // Being a child of the owner is what sets the lever apart from the coin, which has no parent
    // here.
    inside->get_transform()->SetParent(owner->get_transform(), false);
    ASSERT_TRUE(InputFocus::TryAcquire(owner));

    Run({"touch-down 1 100 100", "frame"});
    EXPECT_EQ(Hits().size(), 1u) << "the tap model still gets the tap";
    EXPECT_FALSE(outside->collected);
    // Both objects are still under the finger, so one move checks that the lever is grabbed and
    // the coin is left alone.
    Run({"touch-move 1 130 100", "frame"});
    EXPECT_TRUE(inside->get_IsHeld()) << "the owner's child is grabbed and dragged";
    EXPECT_FALSE(outside->collected) << "dragging collects nothing while an owner holds the focus";
    Run({"touch-up 1 130 100", "frame"});
    EXPECT_THAT(Events(), ElementsAre("began", "grabbed", "released"));
}

TEST_F(TapInputTest, WithALowerZoneStatOnlyTouchesAboveFortyPercentOfTheScreenAreReported)
{
    ListenToHits();
    NewPickup("Coin");
    // Either stat above 1 brings in the limit. At y 288 the touch is at 0.4 of the height and goes
    // unreported; at 283.2 it is at 0.41 and is reported. In the last row both stats are 1, so
    // even y 400, about 0.17 of the height, is reported.
    const struct
    {
        int32_t stat;
        float statValue;
        const char* y; // view points from the top: 480 - 0.4 * 480 = 288
        bool reported;
    } cases[] = {
        {42, 2.0f, "288", false},  {42, 2.0f, "283.2", true}, {43, 1.5f, "288", false},
        {43, 1.5f, "283.2", true}, {42, 1.0f, "400", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stat) + " at y " + c.y);
        // Both stats go back to 1 first. Otherwise stat 42 at 2 from the earlier rows would also
        // limit the rows meant to test stat 43.
        SetStat(42, 1.0f);
        SetStat(43, 1.0f);
        SetStat(c.stat, c.statValue);
        Hits().clear();
        Events().clear();
        // A pickup is collected once, so its flag is reset for each row; without that, "tapped"
        // would appear in the first row only. Objects that carry no pickup are skipped.
        for (GameObject* object : m_Objects)
        {
            if (auto* drop = object->GetComponent<LootDrop>(); KestrumEngine::Object::op_Implicit(drop))
                drop->collected = false;
        }
        Run({std::string("touch-down 1 100 ") + c.y, "frame", std::string("touch-up 1 100 ") + c.y, "frame"});
        EXPECT_EQ(Hits().size(), c.reported ? 1u : 0u);
        EXPECT_THAT(Events(), ElementsAre("began", "tapped")) << "the pickup is collected either way";
    }

    // Exactly at 40 %, which no touch of a 480-pixel screen lands on (0.6 of the view is not a binary
    // fraction): 192 pixels is viewport 0.4 and is not reported, 196.8 is 0.41 and is.
    SetStat(42, 2.0f);
    const std::pair<float, bool> edges[] = {{192.0f, false}, {196.8f, true}};
    for (const auto& [y, reported] : edges)
    {
        SCOPED_TRACE(y);
        Hits().clear();
        // No frame runs between these direct calls, so the two finger slots are emptied by hand. A
        // slot still taken could hide whether the height let the touch through.
        m_TapInput->fingerSlotA = m_TapInput->fingerSlotB = TapInput::kNoFinger;
        // Calls the handler directly with y counted from the bottom of the screen, which avoids
        // the script's conversion from the top and its rounding.
        m_TapInput->OnTouchBegan(7, KestrumEngine::Vector3(100.0f, y, 0.0f));
        EXPECT_EQ(Hits().size(), reported ? 1u : 0u);
    }
}

TEST_F(TapInputTest, ASwipeOverTwoPickupsOfAtLeast150UnitsIsASwipeAcross)
{
    // The touch starts at x 200, so ending at 50, 51 and 350 gives 150, 149 and 150 units. The
    // second row fails on distance alone and the third on the number of pickups.
    const struct
    {
        const char* what;
        const char* end;
        int pickups;
        bool swiped;
    } cases[] = {
        {"150 to the left over two", "touch-up 1 50 100", 2, true},
        {"149 to the left over two", "touch-up 1 51 100", 2, false},
        {"150 to the right over one", "touch-up 1 350 100", 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Events().clear();
        // Nothing may lie under the finger when it goes down, or the start of the touch would add
        // a tap to the count.
        ClearHits2D();
        Run({"touch-down 1 200 100", "frame"});
        for (int i = 0; i < c.pickups; ++i)
        {
            // Leaves only the newest pickup under the finger, so each move taps exactly one more.
            ClearHits2D();
            NewPickup("Coin");
            Run({"touch-move 1 150 100", "frame"});
        }
        // Keeps the lift from tapping the last pickup again, which would bring the one-pickup row
        // up to two.
        ClearHits2D();
        Run({c.end, "frame"});
        EXPECT_EQ(std::count(Events().begin(), Events().end(), "swiped"), c.swiped ? 1 : 0);
    }
}

TEST_F(TapInputTest, AFingerRestingOnAPickupTapsItEveryFrameAndEachTapCounts)
{
    NewPickup("Coin");
    Run({"touch-down 1 200 100", "frame"});
    // The point has not changed, yet the coin is tapped again although it is already collected.
    Run({"touch-move 1 200 100", "frame"});
    ASSERT_NE(RecordOf(0), nullptr);
    EXPECT_EQ(RecordOf(0)->TapCount, 2) << "the touch tapped it when it began and again when it moved";
    ClearHits2D();
    // From 200 to 40 is 160 units, past the 150 needed. Together with the two taps on one coin
    // this makes a swipe, so taps are counted and not different pickups.
    Run({"touch-up 1 40 100", "frame"});
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "swiped"), 1);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "tapped"), 1) << "the pickup itself is collected once";
}

TEST_F(TapInputTest, AFingerLiftedOverTheUICancelsItsGrabWithoutASwipe)
{
    DragTarget* target = NewDraggable("Lever");
    Run({"touch-down 1 200 100", "frame", "touch-move 1 20 100", "frame"});
    ASSERT_TRUE(target->get_IsHeld());
    // Put over the UI only now, after the grab, so the UI affects just the lift. Index 0 is the
    // script's finger 1.
    tap_scene_tests::OverUIModule::s_FingersOverUI.insert(0);
    Run({"touch-up 1 20 100", "frame"});
    EXPECT_THAT(Events(), ElementsAre("began", "grabbed", "cancelled"));
    EXPECT_EQ(Records(), 0);
}

TEST_F(TapInputTest, ATouchThatBeginsOverTheUIIsNeitherReportedNorRecorded)
{
    ListenToHits();
    // Set before the finger goes down, unlike in the test above, so the touch is ignored from its
    // start. The later move and lift must not create a record either.
    tap_scene_tests::OverUIModule::s_FingersOverUI.insert(0);
    Run({"touch-down 1 200 100", "frame", "touch-move 1 210 100", "frame", "touch-up 1 210 100", "frame"});
    EXPECT_THAT(Hits(), IsEmpty());
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_EQ(Records(), 0);
}

TEST_F(TapInputTest, APickupIsTappedAndADraggableGrabbedWhileAnObjectWithoutADragTargetGrabsNothing)
{
    LootDrop* coin = NewPickup("Coin");
    DragTarget* lever = NewDraggable("Lever");
    // The coin and the lever are both under this one touch. It collects the first and takes the
    // second as its target.
    Run({"touch-down 1 200 100", "frame"});
    ASSERT_NE(RecordOf(0), nullptr);
    EXPECT_TRUE(coin->collected);
    EXPECT_EQ(RecordOf(0)->TapCount, 1);
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(RecordOf(0)->Target, lever));
    // One 2D query asks for both layers, which is how a single touch can find a pickup and a
    // draggable.
    EXPECT_EQ(m_Queries->physics2D.lastFilter.layerMask, (1u << kDragLayer) | (1u << kTapLayer));

    ClearHits2D();
    HitIn2D(NewObject("Plain", kDragLayer));
    // Finger 1 is still down and keeps record 0, so this touch gets record 1.
    Run({"touch-down 2 200 100", "frame"});
    ASSERT_NE(RecordOf(1), nullptr);
    // Being on the drag layer is not enough; without a DragTarget component the record keeps no
    // target.
    EXPECT_EQ(RecordOf(1)->Target, nullptr);
}

TEST_F(TapInputTest, AGrabbedTargetDestroyedBeforeTheFingerLiftsIsLeftAlone)
{
    DragTarget* target = NewDraggable("Lever");
    Run({"touch-down 1 200 100", "frame"});
    // The touch has taken the lever as its target, but the grab is announced only with a move.
    // Destroying it in between means no grab, release or cancel may follow, while the record must
    // still go when the finger lifts.
    KestrumEngine::Object::DestroyImmediate(target);
    Run({"touch-move 1 220 100", "frame", "touch-up 1 220 100", "frame"});
    EXPECT_THAT(Events(), ElementsAre("began"));
    EXPECT_EQ(Records(), 0);
}

TEST_F(TapInputTest, RelaysThroughTheContentAndSceneCamerasTakeTheTapUntilOneHandlesIt)
{
    // Adds a relay object and a ready-made 3D hit on it at the given distance. The hits go in as
    // 2, 1 and 3, out of order, so the expected order has to come from the distances.
    auto relay = [this](const char* name, bool answer, float distance) {
        GameObject* object = NewObject(name, kContentRelayLayer);
        auto* target = object->AddComponent<RecordingRelayTarget>();
        target->answer = answer;
        object->AddComponent<TapRelay>()->target = target;
        auto* collider = object->AddComponent<KestrumEngine::BoxCollider>();
        m_Queries->physics.hits.push_back(::RaycastHit{Vector3f(0, 0, distance), Vector3f(0, 0, -1), ~0u, distance,
                                                       Vector2f(0, 0),
                                                       static_cast<::Collider*>(collider->GetNativePointer())});
    };
    relay("Takes it", true, 2.0f);
    relay("Declines", false, 1.0f);
    relay("Behind", false, 3.0f);

    // The relays are in place but no camera is set for them, so there is nothing to cast a ray
    // through.
    Run({"touch-down 1 200 100", "frame"});
    EXPECT_THAT(RecordingRelayTarget::s_Taps, IsEmpty()) << "no content camera and no relay camera";

    ActiveContent::get_Instance()->SetContentCamera(m_Camera);
    m_TapInput->relayCamera = m_Camera;
    Run({"touch-down 2 200 100", "frame"});
    // Each camera's pass asks the nearest relay first: the one at 1 declines, the one at 2 takes
    // the tap, and the one at 3 is not asked. The four notes are the same pass made twice, once
    // per camera. The y of 380 is 480 minus the script's 100.
    EXPECT_THAT(RecordingRelayTarget::s_Taps,
                ElementsAre("Declines 200,380", "Takes it 200,380", "Declines 200,380", "Takes it 200,380"));
    // The last query uses the scene relay layer, which shows that the content camera's pass came
    // first.
    EXPECT_EQ(m_Queries->physics.lastLayerMask, 1u << kSceneRelayLayer);
    EXPECT_EQ(m_Queries->physics.lastDistance, 10000.0f);
}

TEST_F(TapInputTest, WithoutAnEventSystemTheFrameStopsWithANullReferenceError)
{
    ListenToHits();
    // The input asks the event system whether a finger is over the UI. Without one the frame
    // breaks off before the touch is reported, and the error ends up in the log.
    EventSystem::set_current(nullptr);
    Run({"touch-down 1 200 100", "frame"});
    EXPECT_THAT(Hits(), IsEmpty());
    EXPECT_GE(ErrorsContaining("NullReferenceException"), 1);
}

// The battle's world camera comes with its location, after the scene opens: touches before it hit nothing.
TEST_F(TapInputTest, TouchesBeforeThereIsAMainCameraHitNothingAndRaiseNothing)
{
    ListenToHits();
    // An inactive camera is not found as the main camera, which gives the state before the
    // location has loaded.
    m_Camera->get_gameObject()->SetActive(false);
    Run({"touch-down 1 200 100", "frame", "touch-up 1 200 100", "frame"});
    EXPECT_THAT(Hits(), IsEmpty());
    // Not even "began" is noted, so the touch is dropped before it is announced.
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_EQ(Records(), 0);
    // Unlike a missing event system, a missing camera is an expected state and must pass without
    // an error.
    EXPECT_EQ(ErrorsContaining("NullReferenceException"), 0);
}
}
