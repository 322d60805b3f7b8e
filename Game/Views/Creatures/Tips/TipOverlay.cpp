/*
 * Shows queued tips one at a time and remembers which were shown. Enqueue leads to ShowNext, which
 * lets each source try TryShow until one reaches Show; Close then defers to FinishAtEndOfFrame,
 * which records the tip and calls ShowNext again. The static Current marks the overlay as busy
 * from Show until that finish. Activating and deactivating the overlay's object takes and gives
 * back the gameplay lock and input focus. The set of shown tips must be assigned before a tip is
 * tried.
 */
#include "Game/Views/Creatures/Tips/TipOverlay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tips/Tip.h"
#include "Game/Model/GameData/PersistedIdSet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Creatures/Tips/TipSource.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
constexpr int32_t kTouchBegan = 0;
}

void TipOverlay::SetActive(KestrumEngine::Component* component, bool active)
{
    if (Object::op_Implicit(component))
        component->get_gameObject()->SetActive(active);
}

void TipOverlay::SetActive(KestrumEngine::GameObject* object, bool active)
{
    if (Object::op_Implicit(object))
        object->SetActive(active);
}

void TipOverlay::Awake()
{
    // A destroyed earlier overlay does not count as an instance, so a new one can take its place.
    if (Object::op_Implicit(Instance) && Instance != this)
    {
        Object::DestroyImmediate(get_gameObject());
        return;
    }
    Instance = this;
    Object::DontDestroyOnLoad(get_gameObject());
    Unsupported();
    SetActive(blocker, false);
    // The overlay waits inactive; Show activates it, and with that OnEnable takes the lock.
    get_gameObject()->SetActive(false);
}

void TipOverlay::OnEnable()
{
    InputFocus::Allow(get_gameObject());
    // Acquire and Release must use the same key. The pair follows the object's active state, so
    // code that shows or hides the overlay need not touch the lock.
    Game::get_Progress()->get_GameplayLocks()->Acquire(corvane::String::New(kLockKey));
}

void TipOverlay::OnDisable()
{
    Game::get_Progress()->get_GameplayLocks()->Release(corvane::String::New(kLockKey));
    InputFocus::Disallow(get_gameObject());
}

void TipOverlay::Update()
{
    if (Current == nullptr)
        return;
    for (int32_t i = 0; i < KestrumEngine::Input::get_touchCount(); ++i)
    {
        KestrumEngine::Touch touch = KestrumEngine::Input::GetTouch(i);
        // One tap closes the tip; a second in the same frame must not close the tip shown next.
        if (touch.get_phase() == kTouchBegan && PassTapThrough(touch.get_position()))
            return;
    }
}

// Goes through all hits under the point, not just the topmost, because the blocker may lie above
// the target: with hits blocker, target, the first is skipped and the second clicked. The hit must
// be the target's own object; a hit on a child of it does not count. Current must be set.
bool TipOverlay::PassTapThrough(KestrumEngine::Vector2 screenPosition)
{
    Selectable* target = corvane::Required(Current).clickTarget;
    EventSystem* events = EventSystem::get_current();
    // A tip without a click target is not closed by taps; it waits for a call to Close.
    if (!Object::op_Implicit(target) || !Object::op_Implicit(events))
        return false;
    PointerEventRecord* pointer = PointerEventRecord::New(events);
    pointer->set_position(screenPosition);
    auto* hits = RaycastResultList::New();
    events->CollectRaycastHits(pointer, hits);
    KestrumEngine::GameObject* targetObject = target->get_gameObject();
    for (int32_t i = 0; i < hits->get_Count(); ++i)
    {
        RaycastResult hit = hits->get_Item(i);
        if (hit.get_gameObject() != targetObject)
            continue;
        // The record is built by hand, so the hit is entered as both current and press raycast
        // before the click handlers read it.
        pointer->set_pointerCurrentRaycast(hit);
        pointer->set_pointerPressRaycast(hit);
        EventHandlerDispatch::ExecuteOn<IPointerClickReceiver>(targetObject, pointer,
                                                               EventHandlerDispatch::pointerClickHandler());
        // Closing comes after the click, so the handlers still run with this tip as Current.
        Close();
        return true;
    }
    return false;
}

bool TipOverlay::Unsupported()
{
    KestrumEngine::Debug::LogError(corvane::String::New(kUnsupportedMessage));
    return false;
}

bool TipOverlay::HasInstance()
{
    return Object::op_Implicit(Instance);
}

// The order of the tests decides the answer: a tip already shown reports AlreadyShown even while
// another is up, and the filter is asked only when the tip could otherwise show. A refused tip is
// not queued here.
TipShowResult TipOverlay::TryShow(Tip* tip)
{
    PersistedIdSet& shown = corvane::Required(shownTips);
    if (shown.Contains(corvane::Required(tip).id))
        return TipShowResult::AlreadyShown;
    // An empty prerequisite id means none, but null is not accepted. Closing a repeatable tip does
    // not record its id, so that alone does not satisfy a prerequisite.
    if (corvane::Required(tip->prerequisiteId).get_Length() > 0 && !shown.Contains(tip->prerequisiteId))
        return TipShowResult::PrerequisiteMissing;
    if (Current != nullptr)
        return TipShowResult::Busy;
    if (Filter != nullptr && !Filter->Allows(tip))
        return TipShowResult::Filtered;
    Show(tip);
    return TipShowResult::Displayed;
}

void TipOverlay::Show(Tip* tip)
{
    GameLog::Info(corvane::String::Concat(corvane::String::New(kShowLog), tip->id));
    // Set before activation, so anything that runs when the object wakes already finds the overlay
    // busy.
    Current = tip;
    get_gameObject()->SetActive(true);
    AttachTo(tip->anchor);
    SetActive(blocker, !tip->noBlocker);
    const bool hasText = !corvane::String::IsNullOrEmpty(tip->text);
    // The tip's text is a localization key. Without one, both fields are emptied and hidden, so
    // nothing remains from the tip before.
    corvane::String* message = hasText ? Localization::Get(tip->text) : corvane::String::New("");
    for (::Text* field : {primaryText, secondaryText})
    {
        if (!Object::op_Implicit(field))
            continue;
        field->set_text(message);
        field->get_gameObject()->SetActive(hasText);
    }
    if (Object::op_Implicit(image))
    {
        // Assigned even when null, which clears an earlier picture before the image is hidden.
        image->set_sprite(tip->picture);
        image->get_gameObject()->SetActive(Object::op_Implicit(tip->picture));
    }
    SetActive(plainObject, !tip->emphasis);
    SetActive(emphasisObject, tip->emphasis);
    if (tip->emphasis && Object::op_Implicit(animator))
        animator->Play(corvane::String::New(kEmphasisState));
}

void TipOverlay::Enqueue(TipSource* source, TipClosedCallback* onClosed)
{
    if (source == nullptr)
        return;
    // The callback is stored on the tip, not in the queue: queuing the same tip again replaces the
    // earlier callback, also with null. A null source is ignored together with its callback.
    corvane::Required(source->tip).onClosed = onClosed;
    if (queue == nullptr)
        queue = SourceList::New();
    queue->Add(source);
    ShowNext();
}

void TipOverlay::EnqueueAll(SourceList* sources, TipClosedCallback* onClosed)
{
    // Each Enqueue may show at once, so the first tip can be up before the rest are queued. Of
    // three sources, the one at index 2 gets the callback.
    for (int32_t i = 0; i < sources->get_Count(); ++i)
        Enqueue(sources->get_Item(i), i == sources->get_Count() - 1 ? onClosed : nullptr);
}

corvane::Enumerator TipOverlay::ShowAllRoutine(SourceList* sources)
{
    EnqueueAll(sources);
    // Both tests are needed: the queue is already empty while the last tip is still up. Tips
    // queued by others in the meantime prolong the wait too.
    while (Current != nullptr || (queue != nullptr && queue->get_Count() > 0))
        co_yield nullptr;
}

// With A, B and C queued and A already shown, A is dropped, B is displayed, C stays and the result
// is false. True speaks of the queue alone: with nothing queued it is returned even while a tip is
// up.
bool TipOverlay::ShowNext()
{
    while (true)
    {
        if (queue == nullptr || queue->get_Count() == 0)
            return true;
        if (Current != nullptr)
            return false;
        TipSource* next = queue->get_Item(0);
        // Removed before it is tried, so a refused source is not retried and a nested call cannot
        // take it twice.
        queue->RemoveAt(0);
        if (next->TryShow(this))
            return false;
    }
}

void TipOverlay::ForgetShown(SourceList* sources)
{
    for (int32_t i = 0; i < sources->get_Count(); ++i)
        shownTips->SetPresent(sources->get_Item(i)->tip->id, false);
    // One save after the loop covers all the ids.
    shownTips->Save();
}

// Needs a current tip. Current stays set until the end of the frame, so Closing listeners can
// still read it and TryShow answers Busy until then.
void TipOverlay::Close()
{
    Tip& closing = corvane::Required(Current);
    // Started ahead of the finishing routine, since it hides whichever blocker is up: run after
    // ShowNext, it would take away the next tip's blocker.
    StartCoroutine(HideBlockerAtEndOfFrame());
    GameLog::Info(corvane::String::Concat(corvane::String::New(kCloseLog), closing.id));
    StartCoroutine(FinishAtEndOfFrame());
    if (Closing != nullptr)
        Closing->Invoke();
}

corvane::Enumerator TipOverlay::HideBlockerAtEndOfFrame()
{
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    SetActive(blocker, false);
}

corvane::Enumerator TipOverlay::FinishAtEndOfFrame()
{
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    // Kept in a local because Current is cleared, and perhaps replaced by the next tip, before the
    // last steps need the closed one.
    Tip* closed = Current;
    Detach();
    // Releases the gameplay lock through OnDisable; if another tip follows, Show takes it again.
    get_gameObject()->SetActive(false);
    if (Object::op_Implicit(image))
        image->set_sprite(nullptr);
    if (closed != nullptr)
    {
        // Recorded before ShowNext, so a queued tip that has this one as its prerequisite can show
        // right away.
        if (!closed->repeatable)
            shownTips->Add(closed->id);
        if (closed->saveOnClose)
            shownTips->Save();
    }
    // Must precede ShowNext, which would otherwise find the overlay busy and leave the queue
    // waiting.
    Current = nullptr;
    if (closed != nullptr)
        AnalyticsEvents::TipClosed(closed->id);
    // ShowNext is true here only if the queue ran out without showing anything, so AllTipsClosed
    // is not raised between two tips.
    if (ShowNext() && AllTipsClosed != nullptr)
        AllTipsClosed->Invoke();
    // Told last: by now the next tip may already be visible and be Current.
    if (closed != nullptr)
        closed->NotifyClosed(true);
}

void TipOverlay::LoadShownTips()
{
    corvane::Required(shownTips).Load();
}

bool TipOverlay::IsBlocking()
{
    // Reads the blocker's own active flag, which stays on after Close until the end of the frame.
    return Object::op_Implicit(blocker) && blocker->get_gameObject()->get_activeSelf();
}

void TipOverlay::AttachTo(KestrumEngine::Transform* parent)
{
    if (!Object::op_Implicit(holder))
        return;
    const bool attached = Object::op_Implicit(parent);
    // Without a living parent the holder returns under the overlay and is hidden, so it no longer
    // hangs on a tip's anchor.
    holder->SetParent(attached ? parent : get_transform(), false);
    holder->get_gameObject()->SetActive(attached);
}

// The values start at 1, so a zeroed result matches none of them.
CORVANE_DEFINE_ENUM(TipShowResult, GameAssembly, "", "TipShowResult", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Filtered), CORVANE_ENUM_VALUE(PrerequisiteMissing), CORVANE_ENUM_VALUE(Busy),
                    CORVANE_ENUM_VALUE(AlreadyShown), CORVANE_ENUM_VALUE(Displayed))
CORVANE_DEFINE_CLASS(
    TipOverlay, GameAssembly, "", "TipOverlay", corvane::kClassPublic, CORVANE_FIELD(blocker, corvane::kFieldPublic),
    CORVANE_FIELD(primaryText, corvane::kFieldPublic), CORVANE_FIELD(image, corvane::kFieldPublic),
    CORVANE_FIELD(holder, corvane::kFieldPublic), CORVANE_FIELD(secondaryText, corvane::kFieldPublic),
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(plainObject, corvane::kFieldPublic),
    CORVANE_FIELD(emphasisObject, corvane::kFieldPublic), CORVANE_FIELD(queue, corvane::kFieldPrivate),
    CORVANE_FIELD(shownTips, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(AllTipsClosed, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Closing, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Filter, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Instance, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Current, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update),
    CORVANE_METHOD(PassTapThrough), CORVANE_METHOD(TryShow), CORVANE_METHOD(ShowNext), CORVANE_METHOD(Close),
    CORVANE_METHOD(CloseCurrent), CORVANE_METHOD(IsBlocking), CORVANE_METHOD(HasInstance), CORVANE_METHOD(Unsupported))
