/*
 * Drives a tip overlay through its cycle: a tip enters by Enqueue or TryShow, Close ends it, and
 * the next frame finishes it, brings up the following tip and runs the callbacks. TipOverlayTest
 * builds the running game, the overlay and the set of shown tips; TipTapThroughTest adds an event
 * system whose hits are listed by the test. Small helper classes note callbacks and clicks in
 * static members, which each fixture resets in SetUp. The overlay's instance, current tip, filter
 * and events are static too, so TearDown must clear them.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tips/Tip.h"
#include "Game/Model/GameData/PersistedIdSet.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Tips/TipOverlay.h"
#include "Game/Views/Creatures/Tips/TipSource.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The tip overlay: one tip at a time from a queue, each shown once unless repeatable, after its
// prerequisite, over a blocker or not, with the callbacks in the order a player sees them.

namespace tip_overlay_tests
{
using KestrumEngine::GameObject;

// Notes the callbacks, each with the tip on screen when it ran.
class TipListener : public corvane::Object
{
    CORVANE_CLASS(TipListener, corvane::Object)

    static void OnClosed(bool closed)
    {
        // Read during the callback, not afterwards: the note "closed, now second" proves that the
        // next tip was already on screen when the first one's callback ran.
        Tip* current = TipOverlay::get_Current();
        s_Notes.push_back(std::string(closed ? "closed" : "dismissed") + ", now " +
                          (current == nullptr ? "none" : current->id->ToUtf8()));
    }
    static void OnAllClosed() { s_Notes.push_back("all closed"); }

    // Both kinds of callback write to the same list, so their order relative to each other can be
    // checked.
    static inline std::vector<std::string> s_Notes;
};

// Lets no tip through.
class ClosedFilter : public TipFilter
{
    // Refuses each tip, so a tip that would otherwise show can only be held back by the filter.
    CORVANE_CLASS(ClosedFilter, TipFilter)
    bool Allows(Tip*) override { return false; }
};
}

namespace tip_overlay_tests
{
// Reports the same objects under every pointer, in its list's order.
class ListedRaycaster : public RaycasterBase
{
    // Stands in for real hit testing. The pointer is ignored, so the position a test passes has no
    // influence; only the list counts.
    CORVANE_CLASS(ListedRaycaster, RaycasterBase)

    void Raycast(PointerEventRecord*, RaycastResultList* resultAppendList) override
    {
        // Without a list there are simply no hits, which covers the time between adding the
        // component and giving it one.
        for (int32_t i = 0; m_Hits != nullptr && i < m_Hits->get_Count(); ++i)
        {
            RaycastResult hit;
            // Puts the fields that are not set here into a defined state before the result is
            // handed on.
            hit.Clear();
            hit.set_gameObject(m_Hits->get_Item(i));
            hit.module = this;
            // The index continues from the results already in the list, so the order given is
            // kept: two hits added to an empty list get 0 and 1.
            hit.index = static_cast<float>(resultAppendList->get_Count());
            resultAppendList->Add(hit);
        }
    }
    KestrumEngine::Camera* get_eventCamera() override { return nullptr; }

    System::Collections::Generic::List<GameObject*>* m_Hits = nullptr;
};

// Counts the clicks of the button it listens to.
class ClickCounter : public corvane::Object
{
    CORVANE_CLASS(ClickCounter, corvane::Object)
    static void Clicked() { ++s_Clicks; }
    // Shared by all tests in the process; the tap fixture sets it to 0 before each one.
    static inline int s_Clicks = 0;
};
}

// The definitions stand outside the namespace and name their classes in full. Clicked, OnClosed
// and OnAllClosed have to be listed, since the delegates find them by name.
CORVANE_DEFINE_CLASS(tip_overlay_tests::ListedRaycaster, GameAssembly, "Tests", "TipListedRaycaster",
                     corvane::kClassPublic, CORVANE_FIELD(m_Hits, corvane::kFieldPublic), CORVANE_METHOD(Raycast),
                     CORVANE_METHOD(get_eventCamera))
CORVANE_DEFINE_CLASS(tip_overlay_tests::ClickCounter, GameAssembly, "Tests", "TipClickCounter", corvane::kClassPublic,
                     CORVANE_METHOD(Clicked))
CORVANE_DEFINE_CLASS(tip_overlay_tests::TipListener, GameAssembly, "Tests", "TipListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnClosed), CORVANE_METHOD(OnAllClosed))
CORVANE_DEFINE_CLASS(tip_overlay_tests::ClosedFilter, GameAssembly, "Tests", "ClosedFilter", corvane::kClassPublic,
                     CORVANE_METHOD(Allows))

namespace tip_overlay_tests
{
// A running game with one overlay (a blocker and a holder below it) whose shown set lives in the
// progress store.
class TipOverlayTest : public kestrum::test::GameFixture
{
protected:
    // The progress is made the running one before the overlay is built, so the overlay awakens
    // inside a game. The notes are emptied first, since they are static and still hold the
    // previous test's entries.
    void SetUp() override
    {
        GameFixture::SetUp();
        TipListener::s_Notes.clear();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Overlay = NewOverlay();
        // The key "tips" and this store belong together: the saving test opens a second set with
        // the same pair to see what was really written.
        m_Overlay->set_ShownTips(PersistedIdSet::New(corvane::String::New("tips"), m_ProgressStore));
        TipOverlay::AllTipsClosed = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<TipListener>().FindMethod("OnAllClosed", 0)));
    }
    void TearDown() override
    {
        // The objects go first, while the progress is still running, so whatever they do on
        // destruction finds the game in place.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        // These statics would otherwise carry over. With an old instance still registered, the
        // next test's overlay would count as the second one and destroy itself.
        TipOverlay::Instance = nullptr;
        TipOverlay::Current = nullptr;
        TipOverlay::Filter = nullptr;
        TipOverlay::AllTipsClosed = TipOverlay::Closing = nullptr;
        // The tap model is released while the progress still exists and before the running game is
        // taken away.
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // Each object made here is noted for TearDown. Objects made directly with GameObject::New must
    // be children of a noted one, so that they go with it.
    GameObject* NewObject(const char* name)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        m_Objects.push_back(object);
        return object;
    }
    TipOverlay* NewOverlay()
    {
        GameObject* object = NewObject("Tips");
        // Inactive until the blocker and the holder are set, so the overlay awakens complete.
        object->SetActive(false);
        auto* overlay = object->AddComponent<TipOverlay>();
        GameObject* blocker = GameObject::New(corvane::String::New("Blocker"));
        blocker->get_transform()->SetParent(object->get_transform());
        overlay->blocker = blocker->get_transform();
        GameObject* holder = GameObject::New(corvane::String::New("Holder"));
        holder->get_transform()->SetParent(object->get_transform());
        overlay->holder = holder->get_transform();
        object->SetActive(true);
        // The pointer is returned even if the overlay destroyed itself on activation; the test
        // with two overlays relies on that.
        return overlay;
    }
    // The id is what the shown set remembers, so two sources with the same id count as the same
    // tip. A tip made from its id alone shows at once when nothing else is on screen.
    TipSource* NewSource(const char* id, const char* prerequisite = "", bool repeatable = false)
    {
        auto* source = NewObject("Tip source")->AddComponent<TipSource>();
        source->tip = static_cast<Tip*>(corvane::NewObject(corvane::ClassOf<Tip>()));
        source->tip->id = corvane::String::New(id);
        source->tip->prerequisiteId = corvane::String::New(prerequisite);
        source->tip->repeatable = repeatable;
        return source;
    }
    // Makes a new delegate at each call; OnClosed is found by its name and its one parameter, and
    // being static it needs no target.
    static TipClosedCallback* Callback()
    {
        return static_cast<TipClosedCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<TipClosedCallback>(), nullptr,
                                           *corvane::ClassOf<TipListener>().FindMethod("OnClosed", 1)));
    }
    static std::string CurrentId()
    {
        return TipOverlay::get_Current() == nullptr ? "none" : TipOverlay::get_Current()->id->ToUtf8();
    }
    // Closes the tip on screen; it is finished at the end of the frame.
    void CloseAndFinish()
    {
        // Closing alone does not bring the next tip or run the callbacks. Code that checks the
        // result without the frame would look too early.
        m_Overlay->Close();
        m_Loop->RunFrame();
    }
    bool LockHeld() { return m_Progress->get_GameplayLocks()->IsHeld(corvane::String::New(TipOverlay::kLockKey)); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    TipOverlay* m_Overlay = nullptr;
    // The overlay's blocker and holder are missing here on purpose, as they are its children.
    corvane::RootedVector<GameObject*> m_Objects;
};

TEST_F(TipOverlayTest, AShownTipNeverShowsAgainUnlessItIsRepeatable)
{
    TipSource* once = NewSource("once");
    m_Overlay->Enqueue(once, Callback());
    EXPECT_EQ(CurrentId(), "once");
    EXPECT_TRUE(m_Overlay->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(LockHeld()) << "gameplay is locked while a tip shows";
    CloseAndFinish();
    EXPECT_EQ(CurrentId(), "none");
    EXPECT_FALSE(LockHeld());
    EXPECT_TRUE(m_Overlay->get_ShownTips()->Contains(corvane::String::New("once")));
    // The tip is in the shown set by now, so it is neither displayed nor kept waiting, and its
    // callback is dropped with it.
    m_Overlay->Enqueue(once, Callback());
    m_Loop->RunFrame();
    EXPECT_EQ(CurrentId(), "none");
    // One close, two notes: after the last tip the overlay first announces that all are closed and
    // then runs the tip's own callback, which already finds no tip on screen.
    EXPECT_EQ(TipListener::s_Notes, (std::vector<std::string>{"all closed", "closed, now none"}))
        << "the second callback of a tip already shown never runs";

    TipSource* again = NewSource("again", "", true);
    for (int round = 0; round < 2; ++round)
    {
        m_Overlay->Enqueue(again, nullptr);
        EXPECT_EQ(CurrentId(), "again") << "round " << round;
        CloseAndFinish();
    }
    // A repeatable tip is left out of the shown set; being recorded there would block its second
    // round.
    EXPECT_FALSE(m_Overlay->get_ShownTips()->Contains(corvane::String::New("again")));
}

TEST_F(TipOverlayTest, QueuedTipsWaitAndTheNextShowsBeforeThePreviousCallback)
{
    m_Overlay->Enqueue(NewSource("first"), Callback());
    m_Overlay->Enqueue(NewSource("second"), Callback());
    // The third tip has no callback, so its close adds no note of its own. Three closes therefore
    // give two callback notes and the final "all closed".
    m_Overlay->Enqueue(NewSource("third"), nullptr);
    EXPECT_EQ(CurrentId(), "first");
    CloseAndFinish();
    EXPECT_EQ(CurrentId(), "second");
    CloseAndFinish();
    CloseAndFinish();
    EXPECT_EQ(TipListener::s_Notes,
              (std::vector<std::string>{"closed, now second", "closed, now third", "all closed"}));
}

TEST_F(TipOverlayTest, EveryClosedTipIsReportedToAnalyticsWithItsId)
{
    services::ProductAnalyticsStandIn& client = services::ProductAnalyticsStandIn::Get();
    // The client is shared by the whole process, so events from earlier tests are removed before
    // counting and this test's events at the end.
    client.Reset();
    client.Initialise("tip-tests");
    // Switched on for this test only and off again below, because the flag is static and would
    // affect later tests.
    BackendSessionState::AdvertisingTrackingEnabled = true;
    TipSource* again = NewSource("again", "", true);
    m_Overlay->Enqueue(NewSource("first"), nullptr);
    m_Overlay->Enqueue(again, nullptr);
    CloseAndFinish();
    CloseAndFinish();
    m_Overlay->Enqueue(again, nullptr);
    CloseAndFinish();
    std::vector<std::string> sent;
    // Other events may be sent along the way, so only those with the closing event's name are
    // compared, in the order they were sent.
    for (const auto& [event, json] : client.Events())
        if (event == AnalyticsEvents::kTipClosed)
            sent.push_back(json);
    EXPECT_EQ(sent, (std::vector<std::string>{R"({"tip":"first"})", R"({"tip":"again"})", R"({"tip":"again"})"}))
        << "a repeatable tip is reported at each close";
    BackendSessionState::AdvertisingTrackingEnabled = false;
    client.Reset();
}

TEST_F(TipOverlayTest, ATipWhosePrerequisiteWasNotShownIsDroppedFromTheQueue)
{
    m_Overlay->Enqueue(NewSource("first"), nullptr);
    // The id "never" is not in the shown set, so when the first tip closes this one is passed
    // over. The tip behind it needs "first", which has just been shown, and comes up in the same
    // step.
    TipSource* later = NewSource("later", "never");
    m_Overlay->Enqueue(later, nullptr);
    m_Overlay->Enqueue(NewSource("after", "first"), nullptr);
    CloseAndFinish();
    EXPECT_EQ(CurrentId(), "after") << "the tip after its shown prerequisite";
    CloseAndFinish();
    // The prerequisite is met afterwards. If the dropped tip were still waiting, the next call
    // would show it; instead the call answers true with nothing on screen.
    m_Overlay->get_ShownTips()->Add(corvane::String::New("never"));
    EXPECT_TRUE(m_Overlay->ShowNext()) << "the dropped tip is not kept for later";
    EXPECT_EQ(CurrentId(), "none");
}

TEST_F(TipOverlayTest, TheBlockerShowsUnlessTheTipSaysNoBlocker)
{
    TipSource* plain = NewSource("plain");
    m_Overlay->Enqueue(plain, nullptr);
    EXPECT_TRUE(m_Overlay->IsBlocking());
    CloseAndFinish();
    EXPECT_FALSE(m_Overlay->IsBlocking());
    TipSource* open = NewSource("open");
    // Set before the tip is queued, because with nothing on screen it shows during the Enqueue
    // call itself.
    open->tip->noBlocker = true;
    m_Overlay->Enqueue(open, nullptr);
    EXPECT_EQ(CurrentId(), "open");
    EXPECT_FALSE(m_Overlay->IsBlocking());
}

// TryShow takes the tip directly, past the queue, and gives the reason when it refuses.
TEST_F(TipOverlayTest, TryShowAnswersWhyATipDoesNotShow)
{
    TipSource* first = NewSource("first");
    Tip* waiting = NewSource("waiting")->tip;
    Tip* needy = NewSource("needy", "missing")->tip;
    EXPECT_EQ(m_Overlay->TryShow(first->tip), TipShowResult::Displayed);
    EXPECT_EQ(m_Overlay->TryShow(waiting), TipShowResult::Busy);
    // The first tip is still on screen, yet the answer is not Busy: the prerequisite is checked
    // before the overlay's own state.
    EXPECT_EQ(m_Overlay->TryShow(needy), TipShowResult::PrerequisiteMissing);
    CloseAndFinish();
    EXPECT_EQ(m_Overlay->TryShow(first->tip), TipShowResult::AlreadyShown);
    TipOverlay::Filter = static_cast<TipFilter*>(corvane::NewObject(corvane::ClassOf<ClosedFilter>()));
    // The earlier Busy answer did not record this tip as shown, and the screen is free now, so the
    // filter is the only reason left.
    EXPECT_EQ(m_Overlay->TryShow(waiting), TipShowResult::Filtered);
}

TEST_F(TipOverlayTest, AnAnchoredTipCarriesTheHolderUnderItsAnchor)
{
    GameObject* anchor = NewObject("Anchor");
    TipSource* anchored = NewSource("anchored");
    anchored->tip->anchor = anchor->get_transform();
    m_Overlay->Enqueue(anchored, nullptr);
    // The holder itself is moved under the anchor, so it follows the anchor's place in the scene.
    EXPECT_EQ(m_Overlay->holder->get_parent(), anchor->get_transform());
    EXPECT_TRUE(m_Overlay->holder->get_gameObject()->get_activeSelf());
    CloseAndFinish();
    // The holder has to return to the overlay on closing. Left under the anchor, it would be lost
    // as soon as the anchor is destroyed.
    EXPECT_EQ(m_Overlay->holder->get_parent(), m_Overlay->get_transform());
    EXPECT_FALSE(m_Overlay->holder->get_gameObject()->get_activeSelf());
}

TEST_F(TipOverlayTest, ASecondOverlayDestroysItself)
{
    // The first overlay is already registered, so the new one removes itself on activation. The
    // pointer may only be asked whether the object still exists.
    TipOverlay* second = NewOverlay();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(second));
    EXPECT_EQ(TipOverlay::Instance, m_Overlay);
    EXPECT_TRUE(TipOverlay::HasInstance());
}

TEST_F(TipOverlayTest, ForgottenTipsShowAgainAndTheShownSetIsSavedWhenATipAsksForIt)
{
    TipSource* saved = NewSource("saved");
    saved->tip->saveOnClose = true;
    m_Overlay->Enqueue(saved, nullptr);
    CloseAndFinish();
    auto* sources = TipOverlay::SourceList::New();
    sources->Add(saved);
    // A second set opened on the same key and store reads what was written, not what the overlay
    // holds in memory, so it shows whether closing really saved.
    PersistedIdSet* reread = PersistedIdSet::New(corvane::String::New("tips"), m_ProgressStore);
    EXPECT_TRUE(reread->Contains(corvane::String::New("saved")));
    m_Overlay->ForgetShown(sources);
    // Loading again after forgetting makes sure the tip does not come back from the store.
    m_Overlay->LoadShownTips();
    EXPECT_FALSE(m_Overlay->get_ShownTips()->Contains(corvane::String::New("saved")));
    m_Overlay->Enqueue(saved, nullptr);
    EXPECT_EQ(CurrentId(), "saved");
}

TEST_F(TipOverlayTest, AnEmphasizedTipShowsTheEmphasisObjectAndPlaysTheEmphasisState)
{
    GameObject* plain = NewObject("Plain");
    GameObject* emphasis = NewObject("Emphasis");
    // These three fields are left empty in the other tests, so the overlay must also work without
    // them.
    m_Overlay->plainObject = plain;
    m_Overlay->emphasisObject = emphasis;
    GameObject* animated = NewObject("Animated");
    auto* animator = animated->AddComponent<KestrumEngine::Animator>();
    m_Overlay->animator = animator;
    auto* state = corvane::String::New(TipOverlay::kEmphasisState);

    TipSource* quiet = NewSource("quiet");
    m_Overlay->Enqueue(quiet, nullptr);
    EXPECT_TRUE(plain->get_activeSelf());
    EXPECT_FALSE(emphasis->get_activeSelf());
    // Checked before any emphasized tip has run, since the animator could still be in the emphasis
    // state afterwards.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).MatchesName(state)) << "a plain tip plays nothing";
    CloseAndFinish();

    TipSource* loud = NewSource("loud");
    loud->tip->emphasis = true;
    m_Overlay->Enqueue(loud, nullptr);
    EXPECT_FALSE(plain->get_activeSelf());
    EXPECT_TRUE(emphasis->get_activeSelf());
    // The state is compared by the overlay's own constant on layer 0, right after the tip is shown
    // and without a frame in between.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).MatchesName(state));
    CloseAndFinish();

    m_Overlay->animator = nullptr;
    TipSource* unanimated = NewSource("unanimated");
    unanimated->tip->emphasis = true;
    m_Overlay->Enqueue(unanimated, nullptr);
    EXPECT_EQ(CurrentId(), "unanimated") << "an overlay without an animator still shows the tip";
}

// A blocking tip whose click target is a button; the event system's one raycaster reports the
// objects a test lists under every pointer.
class TipTapThroughTest : public TipOverlayTest
{
protected:
    // The base fixture comes first because the overlay must exist before a tip can be queued. The
    // tip goes last, when its button and the raycaster are ready, and each test starts with it on
    // screen.
    void SetUp() override
    {
        TipOverlayTest::SetUp();
        ClickCounter::s_Clicks = 0;
        GameObject* events = NewObject("Events");
        EventSystem::set_current(events->AddComponent<EventSystem>());
        m_Raycaster = events->AddComponent<ListedRaycaster>();
        // The list is made once and refilled by Under, so the raycaster keeps the same list for
        // the whole test.
        m_Raycaster->m_Hits = System::Collections::Generic::List<GameObject*>::New();
        m_Target = NewObject("Target")->AddComponent<Button>();
        m_Target->get_onClick()->AddListener(static_cast<KestrumEngine::ScriptEventCallback<>*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<>>(), nullptr,
                                           *corvane::ClassOf<ClickCounter>().FindMethod("Clicked", 0))));
        m_Source = NewSource("tap the button");
        // Names the one button that may be reached through the blocker while this tip is shown.
        m_Source->tip->clickTarget = m_Target;
        m_Overlay->Enqueue(m_Source, nullptr);
        ASSERT_EQ(CurrentId(), "tap the button");
    }
    void TearDown() override
    {
        // Taken away before the base teardown destroys the object it lives on, so the current
        // event system never points to a destroyed one.
        EventSystem::set_current(nullptr);
        TipOverlayTest::TearDown();
    }
    // The objects under the pointer, front first.
    void Under(std::initializer_list<GameObject*> objects)
    {
        // Replaces the earlier list instead of adding to it, so a test can describe several taps
        // one after another.
        m_Raycaster->m_Hits->Clear();
        for (GameObject* object : objects)
            m_Raycaster->m_Hits->Add(object);
    }

    ListedRaycaster* m_Raycaster = nullptr;
    Button* m_Target = nullptr;
    TipSource* m_Source = nullptr;
};

TEST_F(TipTapThroughTest, ATapOnTheClickTargetBehindTheBlockerClicksItAndClosesTheTip)
{
    // The blocker lies in front, as it does for a player, so the overlay has to look past the
    // first hit to find the target.
    Under({m_Overlay->blocker->get_gameObject(), m_Target->get_gameObject()});
    EXPECT_TRUE(m_Overlay->PassTapThrough(KestrumEngine::Vector2(10.0f, 10.0f)));
    EXPECT_EQ(ClickCounter::s_Clicks, 1);
    // The click happens within the call, while the tip is gone only once the frame has finished
    // the close.
    m_Loop->RunFrame();
    EXPECT_EQ(CurrentId(), "none");
    EXPECT_FALSE(m_Overlay->IsBlocking());
}

TEST_F(TipTapThroughTest, ATapAnywhereElseOrWithoutAClickTargetDoesNothing)
{
    Under({m_Overlay->blocker->get_gameObject()});
    EXPECT_FALSE(m_Overlay->PassTapThrough(KestrumEngine::Vector2(10.0f, 10.0f)));
    Under({});
    EXPECT_FALSE(m_Overlay->PassTapThrough(KestrumEngine::Vector2(10.0f, 10.0f)));
    // The button is now the front hit, but the tip no longer names a target, so a button under the
    // pointer is not enough by itself.
    m_Source->tip->clickTarget = nullptr;
    Under({m_Target->get_gameObject()});
    EXPECT_FALSE(m_Overlay->PassTapThrough(KestrumEngine::Vector2(10.0f, 10.0f)));
    // A frame is run before the checks, since a close started by mistake would only become visible
    // here.
    m_Loop->RunFrame();
    EXPECT_EQ(ClickCounter::s_Clicks, 0);
    EXPECT_EQ(CurrentId(), "tap the button") << "the tip stays";
    EXPECT_TRUE(m_Overlay->IsBlocking());
}
}
