// The guided route step (kind 8) and the scripted-sequence step (kind 9) in a running game whose
// scene holds what they point at, with screens arriving through the loader.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/SceneFlow/SceneFlow.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ScriptedSequences.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Creatures/Guides/RouteGuideStep.h"
#include "Game/Views/Creatures/Guides/SequenceGuideStep.h"
#include "Game/Views/Scenes/Views/NamedObject.h"
#include "Game/Views/Screens/RouteTargetScreen.h"
#include "Game/Views/Screens/StateFlagComponent.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace route_guide_tests
{
using KestrumEngine::GameObject;

corvane::String* RouteWord(const char* text)
{
    return corvane::String::New(text);
}

// A route that keeps the parts of every command it runs.
class GuideNotingRoute : public Route
{
    CORVANE_CLASS(GuideNotingRoute, Route)

public:
    // Answering to the step's own route constant makes this object the receiver of the command the
    // step sends through RouteRegistry, so the test can read back what was asked for.
    corvane::String* GetName() override { return RouteWord(RouteGuideStep::kRoute); }
    void Execute(corvane::Array<corvane::String*>* parts) override
    {
        std::string joined;
        // The slash goes in only once something has been joined, so the parts "map" and "portal"
        // are kept as "map/portal" with no slash in front.
        for (corvane::String* part : *parts)
            joined += (joined.empty() ? "" : "/") + part->ToUtf8();
        calls->Add(RouteWord(joined.c_str()));
    }

    System::Collections::Generic::List<corvane::String*>* calls =
        System::Collections::Generic::List<corvane::String*>::New();
};

// Counts the frames a scripted sequence ran.
struct SequenceCounter
{
    // Static because the sequence is a free function with no fixture to write to. The values
    // outlive a test, so SequenceGuideStepTest::SetUp sets both back to zero.
    static inline int s_Started = 0;
    static inline int s_Finished = 0;
};

// The start is counted when the body begins and the finish after both yields have been resumed. A
// sequence dropped part way therefore leaves 1 started and 0 finished, which tells a played
// sequence from one that was merely launched.
corvane::Enumerator TwoFrameSequence(corvane::Array<corvane::Object*>*)
{
    ++SequenceCounter::s_Started;
    co_yield nullptr;
    co_yield nullptr;
    ++SequenceCounter::s_Finished;
}

// A running game with the configuration's shop catalogue, the map route and, each under its
// registered name, the step's target, the map's highlight, the route's target button, the target
// screen's confirm button and the shop's return button.
class RouteGuideStepTest : public kestrum::test::ScreenFixture
{
protected:
    // The order matters: the game data is installed and the progress is running before the step
    // exists, and the static events are emptied before it subscribes. Emptying them later would
    // throw its own handler away.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // Makes this progress the running one; TearDown passes nullptr to end that before the
        // installed data goes.
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Catalog = KestrumEngine::ScriptableObject::CreateInstance<ShopCatalog>();
        auto* config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        // The step reaches the catalogue through GameConfig::instance, so the tests can watch
        // FirstTimeWarpFree rise and fall on this same object.
        config->shopCatalog = m_Catalog;
        GameConfig::instance = config;
        RouteRegistry::Clear();
        m_Route = static_cast<GuideNotingRoute*>(corvane::NewObject(corvane::ClassOf<GuideNotingRoute>()));
        RouteRegistry::Register(m_Route);
        // The delegates are static and keep handlers from one test to the next. Starting from null
        // lets ScreenHandlers count the handler of this fixture's step alone.
        SceneFlow::ScreenEvent = nullptr;
        SceneFlow::StateChanged = nullptr;
        RouteTargetScreen::Confirmed = nullptr;

        // Handed to the step by reference through its target field, unlike the elements below,
        // which it has to find by their registered names.
        m_Target = Element("Guide Target");
        m_Highlight =
            Named(Element("Map Highlight"), RouteGuideStep::kHighlightName)->AddComponent<StateFlagComponent>();
        m_RouteButton = Named(Element("Route Button"), RouteTargetScreen::kTargetName);
        m_Confirm = Named(Element("Confirm"), RouteGuideStep::kConfirmName);
        m_Return = Named(Element("Shop Return"), RouteGuideStep::kReturnName);

        GameObject* host = DestroyedAtTearDown(GameObject::New(RouteWord("Route Guide")));
        // The host stays inactive until target is assigned, so the component does not wake up with
        // an empty field.
        host->SetActive(false);
        m_Step = host->AddComponent<RouteGuideStep>();
        m_Step->target = m_Target;
        host->SetActive(true);
        // One frame lets the step start; after it the step is listening for screen events.
        Frame();
    }
    // The step goes first, while the progress, the configuration and the registry it works with
    // still stand. The static state is reset after it, so nothing the step does while being
    // destroyed can leak into the next test. The models are released before the installed data is
    // dropped.
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Step->get_gameObject());
        HintPointer::Hide();
        InputFocus::Release();
        InputFocus::set_Locked(false);
        RouteRegistry::Clear();
        GameConfig::instance = nullptr;
        SceneFlow::ScreenEvent = nullptr;
        SceneFlow::StateChanged = nullptr;
        RouteTargetScreen::Confirmed = nullptr;
        kestrum::test::ReleaseModels(m_Progress);
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    GameObject* Element(const char* name)
    {
        GameObject* object = DestroyedAtTearDown(GameObject::New(RouteWord(name)));
        object->AddComponent<KestrumEngine::RectTransform>();
        return object;
    }
    // Returns the object it was given, so that naming can be chained with Element and
    // AddComponent.
    static GameObject* Named(GameObject* object, const char* name)
    {
        NamedObject::Attach(object, RouteWord(name));
        return object;
    }
    // A paging behaviour on an inactive child of the object, so it never runs on its own.
    static ScrollSnap* PagingUnder(GameObject* owner)
    {
        // The enabled flag is separate from the activity of the object, so the tests can still
        // read what the step does to the paging.
        GameObject* child = GameObject::New(RouteWord("Paging"));
        child->get_transform()->SetParent(owner->get_transform(), false);
        child->SetActive(false);
        return child->AddComponent<ScrollSnap>();
    }
    // Null stands both for no pending request and for a request without a target. Tests that mean
    // "no hint at all" therefore compare HintPointer::get_Pending() itself.
    static GameObject* Pointed()
    {
        HintRequest* request = HintPointer::get_Pending();
        return request != nullptr && request->target != nullptr ? request->target->get_gameObject() : nullptr;
    }
    // Checks before each frame, so a condition that already holds costs no frame. With the default
    // limit there are at most 20 frames and 21 checks, the last one after the final frame. Waiting
    // this way keeps the tests independent of the exact number of frames a phase takes.
    bool RunUntil(const std::function<bool()>& condition, int limit = 20)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (condition())
                return true;
            Frame();
        }
        return condition();
    }
    // Asks for the step's own key, so a lock held under another key does not count.
    bool LockHeld() { return m_Progress->get_GameplayLocks()->IsHeld(m_Step->get_LockKey()); }
    // A delegate whose last handler has been removed is null rather than empty, hence the check
    // that turns null into 0.
    int ScreenHandlers()
    {
        return SceneFlow::ScreenEvent != nullptr ? SceneFlow::ScreenEvent->GetInvocationList()->get_Length() : 0;
    }
    // The shop arrives through the loader with its paging.
    void OpenShop()
    {
        // The loader is told to open the scene first; the screen object is then built by hand as
        // the scene that arrives. It is activated last, when pageScroller is already set.
        ScreenLoader::Open(RouteWord(ShopScreen::SceneName), nullptr);
        m_Shop = DestroyedAtTearDown(GameObject::New(RouteWord("Shop")));
        m_Shop->SetActive(false);
        m_ShopPaging = PagingUnder(m_Shop);
        m_Shop->AddComponent<ShopScreen>()->pageScroller = m_ShopPaging;
        m_Shop->SetActive(true);
    }
    void OpenTarget()
    {
        // Same pattern as OpenShop: the opening is requested, then the screen is built inactive
        // and activated with its scroller in place.
        RouteTargetScreen::Open(nullptr);
        m_TargetScreenHost = DestroyedAtTearDown(GameObject::New(RouteWord("Route Target Screen")));
        m_TargetScreenHost->SetActive(false);
        m_TargetPaging = PagingUnder(m_TargetScreenHost);
        m_TargetScreen = m_TargetScreenHost->AddComponent<RouteTargetScreen>();
        m_TargetScreen->scroller = m_TargetPaging;
        m_TargetScreenHost->SetActive(true);
    }
    // Triggers the step and plays it up to the route button being pointed at.
    void PlayToTheRouteButton()
    {
        // The second argument is what starts the step. The tests pass 0 or 1 as the first one with
        // the same result.
        SceneFlow::RaiseScreenEvent(1, RouteGuideStep::kTriggerElementCount);
        ASSERT_TRUE(m_Step->get_IsRunning());
        // The step counts as running as soon as the event returns, but its lock, focus and hint
        // are checked a frame later.
        Frame();
        EXPECT_TRUE(LockHeld());
        EXPECT_TRUE(m_Catalog->FirstTimeWarpFree) << "the lookup flag is up while the route runs";
        EXPECT_EQ(InputFocus::Owner, m_Target);
        EXPECT_EQ(Pointed(), m_Target);

        OpenShop();
        // The release of the gameplay lock is the sign that the step has noticed the shop.
        ASSERT_TRUE(RunUntil([this] { return !LockHeld(); }));
        EXPECT_FALSE(m_ShopPaging->get_enabled()) << "the shop's paging holds still";
        EXPECT_EQ(HintPointer::get_Pending(), nullptr);
        EXPECT_FALSE(InputFocus::get_HasOwner());
        // The input lock lasts a limited time, so the command and the highlight are checked as
        // soon as it is seen, before waiting for its release below.
        ASSERT_TRUE(RunUntil([] { return InputFocus::get_Locked(); }));
        ASSERT_EQ(m_Route->calls->get_Count(), 1);
        EXPECT_EQ(m_Route->calls->get_Item(0)->ToUtf8(), "map/portal");
        EXPECT_TRUE(m_Highlight->get_Flag());
        ASSERT_TRUE(RunUntil([] { return !InputFocus::get_Locked(); }));
        EXPECT_EQ(Pointed(), m_RouteButton);
        EXPECT_EQ(InputFocus::Owner, m_RouteButton);
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    ShopCatalog* m_Catalog = nullptr;
    GuideNotingRoute* m_Route = nullptr;
    GameObject* m_Target = nullptr;
    StateFlagComponent* m_Highlight = nullptr;
    GameObject* m_RouteButton = nullptr;
    GameObject* m_Confirm = nullptr;
    GameObject* m_Return = nullptr;
    GameObject* m_Shop = nullptr;
    ScrollSnap* m_ShopPaging = nullptr;
    GameObject* m_TargetScreenHost = nullptr;
    RouteTargetScreen* m_TargetScreen = nullptr;
    ScrollSnap* m_TargetPaging = nullptr;
    RouteGuideStep* m_Step = nullptr;
};

TEST_F(RouteGuideStepTest, ADoneStepAnswersTrueFromItsPreparationAndNeverListens)
{
    EXPECT_EQ(ScreenHandlers(), 1) << "started: listening once";
    m_Step->get_gameObject()->SetActive(false);
    EXPECT_EQ(ScreenHandlers(), 0) << "disabled: not listening";
    m_Step->get_gameObject()->SetActive(true);
    EXPECT_EQ(ScreenHandlers(), 1) << "enabled again: listening again";
    EXPECT_FALSE(m_Step->Prepare());
    EXPECT_EQ(ScreenHandlers(), 1) << "a second preparation adds nothing";
    // Unsubscribing first brings the count to 0, so the 0 after the next Prepare shows that a done
    // step did not subscribe, not that a handler was left alone.
    m_Step->Unsubscribe();
    EXPECT_EQ(ScreenHandlers(), 0);

    ASSERT_TRUE(StepBehaviour::MarkDone(RouteGuideStep::kKind));
    EXPECT_TRUE(m_Step->Prepare());
    EXPECT_EQ(ScreenHandlers(), 0);
    EXPECT_TRUE(RouteGuideStep::IsAlreadyDone());
}

TEST_F(RouteGuideStepTest, OnlyAScreenOfThreeElementsStartsTheStepAndAnExhaustedClaimCancelsIt)
{
    // Counts just below and just above the trigger value: the comparison has to be for equality,
    // not for a minimum.
    SceneFlow::RaiseScreenEvent(3, 2);
    SceneFlow::RaiseScreenEvent(3, 4);
    EXPECT_FALSE(m_Step->get_IsRunning());

    ClaimCounter* counter = m_Progress->get_ClaimCounters()->Get(RouteGuideStep::kClaimCounterId);
    ASSERT_NE(counter, nullptr);
    // Kept so that the claim can be made possible again further down on the same counter.
    const int32_t countBefore = counter->count;
    counter->count = ClaimCounter::kClaimLimit;
    EXPECT_FALSE(RouteGuideStep::CanRun());
    SceneFlow::RaiseScreenEvent(0, RouteGuideStep::kTriggerElementCount);
    // In a normal run the lock is held after one frame, so this is the moment at which a wrongly
    // started step would show.
    Frame();
    EXPECT_FALSE(m_Step->get_IsRunning());
    EXPECT_FALSE(LockHeld()) << "cancelled before any lock";
    EXPECT_FALSE(m_Catalog->FirstTimeWarpFree);
    EXPECT_FALSE(StepBehaviour::IsDone(RouteGuideStep::kKind));

    // A cancelled start is neither recorded nor does it end the listening, so the same event can
    // start the step now.
    counter->count = countBefore;
    SceneFlow::RaiseScreenEvent(0, RouteGuideStep::kTriggerElementCount);
    EXPECT_TRUE(m_Step->get_IsRunning()) << "the step runs once the claim is possible again";
}

TEST_F(RouteGuideStepTest, TheRouteLeadsToTheTargetScreenAndIsRecordedOnlyWhenThePlayerConfirms)
{
    PlayToTheRouteButton();
    OpenTarget();
    // Focus on the confirm button is the sign that the step has seen the target screen. By then
    // the paging has changed over: the shop's is on again and the target screen's is off.
    ASSERT_TRUE(RunUntil([this] { return InputFocus::Owner == m_Confirm; }));
    EXPECT_TRUE(m_ShopPaging->get_enabled()) << "the shop pages again";
    EXPECT_FALSE(m_TargetPaging->get_enabled());
    EXPECT_EQ(HintPointer::get_Pending(), nullptr);
    // Idle frames show that the step waits for the player and does not record itself after some
    // time.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_FALSE(StepBehaviour::IsDone(RouteGuideStep::kKind)) << "not before the player confirms";

    // The record is made here, before the way back to the shop has been played, so what follows is
    // guidance for a step that is already done.
    m_TargetScreen->Confirm();
    Frame();
    EXPECT_TRUE(StepBehaviour::IsDone(RouteGuideStep::kKind));
    // With the target screen gone, the step points to the shop's return button.
    KestrumEngine::Object::DestroyImmediate(m_TargetScreenHost);
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_Return; }));
    EXPECT_EQ(InputFocus::Owner, m_Return);
    EXPECT_FALSE(m_Catalog->FirstTimeWarpFree);

    // Closing the shop is what ends the run. The log checks below show that the step was marked
    // once and finished without aborting.
    KestrumEngine::Object::DestroyImmediate(m_Shop);
    ASSERT_TRUE(RunUntil([this] { return !m_Step->get_IsRunning(); }));
    EXPECT_EQ(HintPointer::get_Pending(), nullptr);
    EXPECT_FALSE(InputFocus::get_HasOwner());
    EXPECT_EQ(EntriesContaining(StepBehaviour::kMarkedAgain), 0);
    EXPECT_EQ(EntriesContaining(StepBehaviour::kAborted), 0);
}

TEST_F(RouteGuideStepTest, ARunStoppedPartWayLetsGoOfItsLocksAndRunsAgainLater)
{
    PlayToTheRouteButton();
    // Stopped while the route runs under the input lock.
    OpenTarget();
    ASSERT_TRUE(RunUntil([this] { return InputFocus::Owner == m_Confirm; }));
    // At this point the focus is on the confirm button, the target screen's paging is off and the
    // step listens for the confirmation. Finish has to undo each of these, since the run will not
    // reach the code that would normally do so.
    m_Step->Finish();
    EXPECT_FALSE(m_Step->get_IsRunning());
    EXPECT_FALSE(LockHeld());
    EXPECT_FALSE(InputFocus::get_Locked());
    EXPECT_FALSE(InputFocus::get_HasOwner());
    EXPECT_EQ(HintPointer::get_Pending(), nullptr);
    EXPECT_TRUE(m_TargetPaging->get_enabled());
    EXPECT_FALSE(m_Catalog->FirstTimeWarpFree);
    EXPECT_EQ(RouteTargetScreen::Confirmed, nullptr) << "the confirm listener is gone";
    EXPECT_FALSE(StepBehaviour::IsDone(RouteGuideStep::kKind));

    // False means the step is still to be done; the event that follows finds it listening and
    // starts it from the beginning.
    EXPECT_FALSE(m_Step->Prepare());
    SceneFlow::RaiseScreenEvent(0, RouteGuideStep::kTriggerElementCount);
    EXPECT_TRUE(m_Step->get_IsRunning());
}

TEST_F(RouteGuideStepTest, AStopUnderTheRoutesInputLockReleasesIt)
{
    SceneFlow::RaiseScreenEvent(1, RouteGuideStep::kTriggerElementCount);
    Frame();
    OpenShop();
    // PlayToTheRouteButton cannot be used here because it plays past the input lock, and the stop
    // has to fall inside it.
    ASSERT_TRUE(RunUntil([] { return InputFocus::get_Locked(); }));
    m_Step->Finish();
    EXPECT_FALSE(InputFocus::get_Locked()) << "taps are not left ignored";
    EXPECT_TRUE(m_ShopPaging->get_enabled());
}

// The scripted-sequence step over a sequence that runs two frames.
class SequenceGuideStepTest : public RouteGuideStepTest
{
protected:
    // The route step of the base fixture is alive as well. The two do not disturb each other's
    // counts, because one listens to ScreenEvent and the other to StateChanged.
    void SetUp() override
    {
        RouteGuideStepTest::SetUp();
        SequenceCounter::s_Started = SequenceCounter::s_Finished = 0;
        GameObject* host = DestroyedAtTearDown(GameObject::New(RouteWord("Sequence Guide")));
        host->SetActive(false);
        m_Sequence = host->AddComponent<SequenceGuideStep>();
        host->SetActive(true);
        Frame();
    }
    void TearDown() override
    {
        // The sequence registry outlives the fixture. A sequence left in it would be found by the
        // test that needs the name to be unknown.
        ScriptedSequences::Unregister(SequenceGuideStep::kSequenceName);
        // Destroyed before the base class takes the running progress away.
        KestrumEngine::Object::DestroyImmediate(m_Sequence->get_gameObject());
        RouteGuideStepTest::TearDown();
    }
    int StateHandlers()
    {
        return SceneFlow::StateChanged != nullptr ? SceneFlow::StateChanged->GetInvocationList()->get_Length() : 0;
    }

    SequenceGuideStep* m_Sequence = nullptr;
};

TEST_F(SequenceGuideStepTest, AStateAtOrBelowZeroPlaysTheSequenceOnceAFrameLaterAndRecordsIt)
{
    ASSERT_TRUE(ScriptedSequences::Register(SequenceGuideStep::kSequenceName, TwoFrameSequence));
    EXPECT_EQ(StateHandlers(), 1);
    // A state above zero is ignored; 0 and, in the next test, -1 both start the step.
    SceneFlow::RaiseStateChanged(SceneFlowState::New(2));
    EXPECT_FALSE(m_Sequence->get_IsRunning());

    SceneFlow::RaiseStateChanged(SceneFlowState::New(0));
    // The step is running at once, yet the body of the sequence has not begun, which the zero
    // count below confirms.
    ASSERT_TRUE(m_Sequence->get_IsRunning());
    EXPECT_EQ(SequenceCounter::s_Started, 0) << "one frame first";
    ASSERT_TRUE(RunUntil([this] { return !m_Sequence->get_IsRunning(); }));
    EXPECT_EQ(SequenceCounter::s_Started, 1);
    EXPECT_EQ(SequenceCounter::s_Finished, 1);
    EXPECT_TRUE(StepBehaviour::IsDone(SequenceGuideStep::kKind));
    EXPECT_EQ(StateHandlers(), 0) << "the step stops listening once played";

    EXPECT_TRUE(m_Sequence->Prepare()) << "done: true, and no listening";
    EXPECT_EQ(StateHandlers(), 0);
}

TEST_F(SequenceGuideStepTest, AnUnknownSequenceAbortsTheStepWhichStaysToRunLater)
{
    // Nothing has been registered under the step's name yet, so the run ends with one logged
    // message, no record and the handler still in place.
    SceneFlow::RaiseStateChanged(SceneFlowState::New(-1));
    ASSERT_TRUE(RunUntil([this] { return !m_Sequence->get_IsRunning(); }));
    EXPECT_EQ(EntriesContaining(ScriptedSequences::kUnknownMessage), 1);
    EXPECT_FALSE(StepBehaviour::IsDone(SequenceGuideStep::kKind));
    EXPECT_EQ(StateHandlers(), 1) << "still listening";

    ASSERT_TRUE(ScriptedSequences::Register(SequenceGuideStep::kSequenceName, TwoFrameSequence));
    // The function is the same as in the registration above, so the refusal comes from the name
    // alone.
    EXPECT_FALSE(ScriptedSequences::Register("TUTORIAL", TwoFrameSequence)) << "names match without case";
    SceneFlow::RaiseStateChanged(SceneFlowState::New(0));
    ASSERT_TRUE(RunUntil([this] { return !m_Sequence->get_IsRunning(); }));
    EXPECT_TRUE(StepBehaviour::IsDone(SequenceGuideStep::kKind));
}
}

// SetUp creates the route through ClassOf, which relies on this definition; calls is its listed
// field.
CORVANE_DEFINE_CLASS(route_guide_tests::GuideNotingRoute, GameAssembly, "Tests", "GuideNotingRoute",
                     corvane::kClassPublic, CORVANE_FIELD(calls, corvane::kFieldPublic))
