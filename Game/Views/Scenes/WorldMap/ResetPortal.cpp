/*
 * Runs the reset portal on the map as a small state machine of two flags, selected and busy. A tap
 * selects the portal or, when it is already selected, opens a screen; the screen's close handler
 * then clears busy and reports the closing. Selection is shared with the other map targets through
 * the static events of ZoneNode, which the portal both raises and hears, so its own calls come
 * back to its handlers while it is enabled.
 */
#include "Game/Views/Scenes/WorldMap/ResetPortal.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Game/Views/Screens/Reset/ResetScreens.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::Object;

void ResetPortal::Awake()
{
    // A reference that is already set is kept; the lookup fills just the empty ones.
    if (!Object::op_Implicit(cachedTransform))
        cachedTransform = get_transform();
    if (!Object::op_Implicit(animator))
        animator = GetComponent<KestrumEngine::Animator>();
    busy = false;
}

void ResetPortal::OnEnable()
{
    // The last argument is the handler's parameter count: 1 for the selected object, 2 for the
    // opened target and its tap flag.
    selectedHandler = EventSubscription::HandlerOf(corvane::ClassOf<MapTargetEvent>(), this, "OnOtherSelected", 1);
    EventSubscription::Connect(ZoneNode::Selected, selectedHandler);
    openedHandler = EventSubscription::HandlerOf(corvane::ClassOf<MapTargetOpenedEvent>(), this, "OnDetailsOpened", 2);
    EventSubscription::Connect(ZoneNode::DetailsOpened, openedHandler);
}

void ResetPortal::OnDisable()
{
    EventSubscription::Disconnect(ZoneNode::Selected, selectedHandler);
    EventSubscription::Disconnect(ZoneNode::DetailsOpened, openedHandler);
    // Also clears the animator's parameter, so the portal does not come back looking selected.
    SetSelected(false);
}

// Only selecting raises the event. Deselecting stays silent, which keeps targets that clear
// themselves in answer to it from setting off further rounds.
void ResetPortal::SetSelected(bool value)
{
    // Stored before the event goes out, because the event also reaches this portal's own
    // OnOtherSelected, which leaves the selection alone when the sender is itself.
    selected = value;
    if (Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kSelectedParameter), value);
    if (value && ZoneNode::Selected != nullptr)
        ZoneNode::Selected->Invoke(this);
}

void ResetPortal::OnOtherSelected(corvane::Object* other)
{
    if (other != this && selected)
        SetSelected(false);
}

// From unselected, the first tap sets selected and the second opens. Opening clears the selection
// through OnDetailsOpened, so after the locked screen two taps are needed again. The tap counts as
// handled in both cases.
bool ResetPortal::OnTap(bool fromTap, KestrumEngine::Vector2)
{
    if (selected)
        OpenScreen(fromTap, nullptr);
    else
        SetSelected(true);
    return true;
}

// Refuses while a screen is still open; false means that nothing was started.
bool ResetPortal::TryOpen()
{
    if (busy)
        return false;
    OpenScreen(false, nullptr);
    return true;
}

bool ResetPortal::IsAvailable()
{
    PlayerProgress* progress = Game::progress;
    return progress != nullptr && progress->get_ProgressReset() != nullptr &&
           progress->get_ProgressReset()->get_CanReset();
}

void ResetPortal::SetAvailable(bool value)
{
    if (Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kAvailableParameter), value);
}

void ResetPortal::OpenScreen(bool fromTap, ScreenClosedCallback* callback)
{
    busy = true;
    // Read once, so the choice of screen and the locked case's answer at the end agree even if a
    // listener changes the progress in between.
    const bool available = IsAvailable();
    if (available)
    {
        // Stored before the screen opens, so it is in place whenever the close handler runs.
        pendingCallback = callback;
        ResetScreen::Open(ResetScreenArgs::New(static_cast<ScreenClosedCallback*>(
            EventSubscription::HandlerOf(corvane::ClassOf<ScreenClosedCallback>(), this, "OnResetClosed", 1))));
    }
    else
        ResetLockedScreen::Open(ScreenArgs::New(static_cast<ScreenClosedCallback*>(
            EventSubscription::HandlerOf(corvane::ClassOf<ScreenClosedCallback>(), this, "OnLockedClosed", 1))));
    if (ZoneNode::DetailsOpened != nullptr)
        ZoneNode::DetailsOpened->Invoke(this, fromTap);
    if (!available && callback != nullptr)
        callback->Invoke(false);
}

void ResetPortal::OnResetClosed(bool result)
{
    // Busy is cleared first, so a callback or listener that calls TryOpen from here is not
    // refused. A reset that was not carried out selects the portal again, and one more tap reopens
    // the screen.
    busy = false;
    if (!result)
        SetSelected(true);
    // Taken out of the field before the call; a callback that opens the screen again can then
    // store a new one without losing it.
    ScreenClosedCallback* callback = pendingCallback;
    pendingCallback = nullptr;
    if (callback != nullptr)
        callback->Invoke(result);
    if (ZoneNode::DetailsClosed != nullptr)
        ZoneNode::DetailsClosed->Invoke(this);
}

// No callback is called here, since OpenScreen has already answered false for the locked screen.
void ResetPortal::OnLockedClosed(bool)
{
    busy = false;
    if (ZoneNode::DetailsClosed != nullptr)
        ZoneNode::DetailsClosed->Invoke(this);
}

CORVANE_DEFINE_CLASS(ResetPortal, GameAssembly, "", "ResetPortal", corvane::kClassPublic,
                     CORVANE_FIELD(cachedTransform, corvane::kFieldPublic),
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(selected, corvane::kFieldPrivate),
                     CORVANE_FIELD(busy, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(selectedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(openedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(SetSelected),
                     CORVANE_METHOD(OnTap), CORVANE_METHOD(get_CanTap), CORVANE_METHOD(TryOpen),
                     CORVANE_METHOD(IsAvailable), CORVANE_METHOD(SetAvailable), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(OnResetClosed), CORVANE_METHOD(OnLockedClosed), CORVANE_METHOD(OnOtherSelected),
                     CORVANE_METHOD(OnDetailsOpened))
