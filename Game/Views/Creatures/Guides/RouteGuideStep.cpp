/*
 * Drives a one-time guided walk as a coroutine that is set off by a scene-flow event. Start and
 * OnEnable go through Prepare, which connects OnScreenEvent; that handler calls TryStart when the
 * element count matches, and RouteRoutine then plays the steps, waiting a frame at a time for
 * screens to appear or close. The routine takes hold of state that other code shares, such as the
 * input lock, the shop flag and a paging component, and notes each hold in a field. Complete reads
 * those fields to undo what is still held, so a new hold needs both a field and its undoing there.
 */
#include "Game/Views/Creatures/Guides/RouteGuideStep.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/SceneFlow/SceneFlow.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Screens/RouteTargetScreen.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Game/Views/Screens/StateFlagComponent.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::WaitForSeconds;

namespace
{
corvane::String* RouteText(const char* text)
{
    return corvane::String::New(text);
}

// The screen the route starts from, and the one it leads to.
using RouteStartScreen = ShopScreen;
using RouteEndScreen = RouteTargetScreen;

// The shop's first-warp-free switch, the flag of the configuration's lookup object; nothing
// without a configuration.
void SetLookupFlag(bool value)
{
    GameConfig* config = GameConfig::get_Instance();
    ShopCatalog* lookup = Object::op_Implicit(config) ? config->get_LookupTable() : nullptr;
    if (Object::op_Implicit(lookup))
        lookup->SetFirstTimeWarpFree(value);
}

// The hint at the object's own rectangle; an object that is no UI element points at nothing.
void PointAt(GameObject* object, bool effect, float size)
{
    // A missing object returns before Show, so whatever hint is already up stays as it was.
    if (!Object::op_Implicit(object))
        return;
    HintPointer::Show(object->GetComponent<KestrumEngine::RectTransform>(), false, effect, corvane::String::Empty(),
                      nullptr, false, size);
}

bool IsVisible(SceneScreen* screen)
{
    return Object::op_Implicit(screen) && screen->get_IsVisible();
}
}

bool RouteGuideStep::IsAlreadyDone()
{
    return IsDone(kKind);
}

bool RouteGuideStep::CanRun()
{
    // Each link may be null, and a gap anywhere answers false instead of raising. RouteRoutine
    // relies on this check before it uses Required on the same progress object.
    PlayerProgress* progress = Game::get_Progress();
    ClaimCounters* counters = progress != nullptr ? progress->get_ClaimCounters() : nullptr;
    ClaimCounter* counter = counters != nullptr ? counters->Get(kClaimCounterId) : nullptr;
    return counter != nullptr && counter->get_CanClaim();
}

bool RouteGuideStep::Prepare()
{
    if (IsAlreadyDone())
        return true;
    // Start and OnEnable both lead here, so the flag keeps the handler from being connected twice,
    // which would call OnScreenEvent twice for one event.
    if (!subscribed)
    {
        screenHandler =
            EventSubscription::HandlerOf(corvane::ClassOf<SceneFlowScreenEvent>(), this, "OnScreenEvent", 2);
        EventSubscription::Connect(SceneFlow::ScreenEvent, screenHandler);
        subscribed = true;
    }
    return false;
}

void RouteGuideStep::Start()
{
    started = true;
    Prepare();
}

void RouteGuideStep::OnEnable()
{
    // An enable that comes before Start does nothing, and Start then connects. After a disable has
    // disconnected the handler, the next enable finds started set and connects it again.
    if (started)
        Prepare();
}

void RouteGuideStep::Unsubscribe()
{
    // OnDisable and Finish both call this, so a second call has to be harmless: the flag turns it
    // into a return.
    if (!subscribed)
        return;
    EventSubscription::Disconnect(SceneFlow::ScreenEvent, screenHandler);
    subscribed = false;
}

void RouteGuideStep::Finish()
{
    Unsubscribe();
    Complete();
}

void RouteGuideStep::OnScreenEvent(int32_t, int32_t elementCount)
{
    // The match is exact: 3 calls TryStart, 2 or 4 do not. The handler stays connected afterwards,
    // so a later event with three elements calls TryStart again.
    if (elementCount == kTriggerElementCount)
        TryStart();
}

void RouteGuideStep::StopListeningForConfirm()
{
    EventSubscription::Disconnect(RouteTargetScreen::Confirmed, confirmHandler);
}

void RouteGuideStep::ResumeScroller()
{
    // The component may have gone with its screen, so it is tested before use. The field is
    // cleared either way, which makes a repeated call do nothing.
    if (Object::op_Implicit(stoppedScroller))
        stoppedScroller->set_enabled(true);
    stoppedScroller = nullptr;
}

void RouteGuideStep::Complete()
{
    // Read before the base teardown runs, so that the decision below rests on the state at the
    // time of the call.
    const bool wasRunning = get_IsRunning();
    StepBehaviour::Complete();
    // A run stopped part-way lets go of everything it took, so play is not left locked.
    StopListeningForConfirm();
    ResumeScroller();
    heldLockKey = nullptr;
    // The lock is shared, so it is lifted only if this step set it; Finish also runs for a step
    // that never started, and must not unlock input that something else locked.
    if (lockedInput)
        InputFocus::set_Locked(false);
    lockedInput = false;
    if (lookupFlagSet)
        SetLookupFlag(false);
    lookupFlagSet = false;
    // The hint and the focus are shared as well, and are cleared only when this step was in the
    // middle of a run.
    if (wasRunning)
    {
        HintPointer::Hide();
        InputFocus::Release();
        set_IsRunning(false);
    }
}

void RouteGuideStep::OnDestroy()
{
    Finish();
}

corvane::Enumerator RouteGuideStep::RouteRoutine()
{
    // Checked before anything is taken, so an aborted run has nothing to give back.
    if (!CanRun())
    {
        aborted = true;
        co_return;
    }
    // The key is kept in a field because the release comes many frames later and has to pass the
    // same key that was acquired.
    heldLockKey = get_LockKey();
    corvane::Required(corvane::Required(Game::get_Progress()).get_GameplayLocks()).Acquire(heldLockKey);
    SetLookupFlag(true);
    lookupFlagSet = true;
    InputFocus::TryAcquire(target);
    PointAt(target, true, kPointerSize);

    // The shop is up: its paging holds still while the route runs.
    while (!IsVisible(static_cast<SceneScreen*>(ScreenLoader::GetScreen(RouteText(RouteStartScreen::SceneName)))))
        co_yield nullptr;
    if (auto* shop = KestrumEngine::FindFirstObjectOf<RouteStartScreen>(); Object::op_Implicit(shop))
    {
        // Kept so that ResumeScroller can enable this same component again, whether the run goes
        // on or is cut short.
        stoppedScroller = shop->pageScroller;
        if (Object::op_Implicit(stoppedScroller))
            stoppedScroller->set_enabled(false);
    }
    corvane::Required(Game::get_Progress()).get_GameplayLocks()->TryRelease(heldLockKey);
    heldLockKey = nullptr;
    InputFocus::Release();
    HintPointer::Hide();
    co_yield WaitForSeconds::New(0.1f);

    // Input stays locked for the half second in which the route opens, so a tap cannot land
    // between the opening and the next hint. The field is set along with the lock, so that
    // Complete can lift it if the run ends during the wait.
    InputFocus::set_Locked(true);
    lockedInput = true;
    auto* segments = corvane::Array<corvane::String*>::New(1);
    (*segments)[0] = RouteText(kRouteSegment);
    RouteRegistry::OpenRoute(RouteText(kRoute), segments);
    if (auto* highlight = NamedObjectRegistry::Find<StateFlagComponent>(RouteText(kHighlightName));
        Object::op_Implicit(highlight))
        highlight->set_Flag(true);
    co_yield WaitForSeconds::New(0.5f);

    InputFocus::set_Locked(false);
    lockedInput = false;
    // The button may not be found. Then there is no hint and no focus, but the wait below still
    // goes on until the end screen is loaded.
    GameObject* routeButton = NamedObjectRegistry::FindFirst(RouteText(RouteTargetScreen::kTargetName));
    PointAt(routeButton, false, kPointerSize);
    if (Object::op_Implicit(routeButton))
        InputFocus::TryAcquire(routeButton);

    while (!ScreenLoader::IsSceneObjectOfTypeLoaded<RouteEndScreen>())
        co_yield nullptr;
    // The field holds one component at a time. The shop's paging is enabled again here, before the
    // target screen's scroller takes its place; otherwise the shop's would stay disabled with
    // nothing left pointing to it.
    ResumeScroller();
    if (auto* screen = KestrumEngine::FindFirstObjectOf<RouteEndScreen>(); Object::op_Implicit(screen))
    {
        stoppedScroller = screen->scroller;
        if (Object::op_Implicit(stoppedScroller))
            stoppedScroller->set_enabled(false);
    }
    InputFocus::Release();
    HintPointer::Hide();
    if (GameObject* confirm = NamedObjectRegistry::FindFirst(RouteText(kConfirmName)); Object::op_Implicit(confirm))
        InputFocus::TryAcquire(confirm);
    // Cleared before the handler is connected, so a confirmation left from an earlier run cannot
    // end the wait at once.
    triggered = false;
    // Drops the handler of an earlier run before the field is overwritten, since the old one could
    // not be disconnected after that.
    StopListeningForConfirm();
    confirmHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnConfirmed", 0);
    EventSubscription::Connect(RouteTargetScreen::Confirmed, confirmHandler);

    while (!triggered)
        co_yield nullptr;
    StopListeningForConfirm();
    // Recorded at the confirmation and not at the end of the routine, so a run cut short during
    // the way back still counts as done.
    MarkDone(kKind);

    while (ScreenLoader::IsSceneObjectOfTypeLoaded<RouteEndScreen>())
        co_yield nullptr;
    ResumeScroller();
    InputFocus::Release();
    // The flag covers the walk up to the closing of the target screen. Clearing the field too
    // keeps Complete from switching the shared flag off a second time.
    SetLookupFlag(false);
    lookupFlagSet = false;
    if (GameObject* back = NamedObjectRegistry::FindFirst(RouteText(kReturnName)); Object::op_Implicit(back))
    {
        InputFocus::TryAcquire(back);
        PointAt(back, false, kReturnPointerSize);
    }

    // The last hint stays up until the shop's scene is gone, with no time limit.
    while (ScreenLoader::IsSceneObjectOfTypeLoaded<RouteStartScreen>())
        co_yield nullptr;
    HintPointer::Hide();
    InputFocus::Release();
    // The kind was recorded when the player confirmed; nothing is left for the end of the run.
    deferred = true;
}

// OnScreenEvent and OnConfirmed are also named as strings where their handlers are made, together
// with their argument counts of 2 and 0, so a rename or a new parameter has to be made in both
// places.
CORVANE_DEFINE_CLASS(
    RouteGuideStep, GameAssembly, "", "RouteGuideStep", corvane::kClassPublic,
    CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(subscribed, corvane::kFieldPrivate),
    CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_FIELD(screenHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(heldLockKey, corvane::kFieldPrivate), CORVANE_FIELD(stoppedScroller, corvane::kFieldPrivate),
    CORVANE_FIELD(triggered, corvane::kFieldPrivate), CORVANE_FIELD(confirmHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(lockedInput, corvane::kFieldPrivate), CORVANE_FIELD(lookupFlagSet, corvane::kFieldPrivate),
    CORVANE_METHOD(Start), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
    CORVANE_METHOD(OnScreenEvent), CORVANE_METHOD(OnConfirmed), CORVANE_METHOD(Prepare), CORVANE_METHOD(Unsubscribe),
    CORVANE_METHOD(Finish))
