/*
 * Polls the player's progress and passes what it finds to an animator and two views, and offers a
 * map object that opens a screen when tapped. Refresh does the polling work: OnEnable calls it at
 * once and Update calls it whenever the timer runs out. The subscription to the reset event lasts
 * from OnEnable to OnDisable, and the event leads to Hide, which deactivates the object.
 */
#include "Game/Views/Scenes/WorldMap/MapNotificationBadge.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/TimedEventModel.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Game/Views/SceneFlow/CollectionItemView.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Screens/LinkRewardScreen.h"
#include "Game/Views/Screens/TimedEvents/EventBanner.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

namespace
{
// Tests through the engine's own conversion, because a destroyed engine object can still have a
// non-null pointer that a plain comparison would accept.
bool BadgePartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}
}

void MapNotificationBadge::OnEnable()
{
    Refresh();
    // The handler is bound by the method's name and its parameter count, so renaming Hide means
    // changing this string too. It is kept in a field so that OnDisable disconnects the very
    // handler that was connected.
    resetHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Hide", 0);
    EventSubscription::Connect(WorldMap::ResetStarted, resetHandler);
}

void MapNotificationBadge::OnDisable()
{
    EventSubscription::Disconnect(WorldMap::ResetStarted, resetHandler);
}

void MapNotificationBadge::Update()
{
    timer -= KestrumEngine::Time::get_deltaTime();
    if (timer <= 0.0f)
    {
        Refresh();
        // Restarts from the full interval and drops any overshoot: with 0.02 s left, a frame of
        // 0.05 s refreshes now and the next refresh is due 0.5 s later, not 0.47 s.
        timer = PollInterval;
    }
}

void MapNotificationBadge::Refresh()
{
    PlayerProgress* progress = Game::progress;
    // Each lookup allows for a null before it, so without progress the event and the item both
    // become null and both flags go false.
    TimedEventModel* events = progress != nullptr ? progress->get_TimedEvents() : nullptr;
    currentEvent = events != nullptr ? events->GetAvailableEvent() : nullptr;
    // An event can be available without running; the banner still receives it, while the animator
    // flag needs it to be running.
    hasRunningEvent = currentEvent != nullptr && currentEvent->get_IsRunning();
    if (BadgePartAlive(eventBanner))
        eventBanner->Show(currentEvent);
    if (BadgePartAlive(animator))
        animator->SetBool(corvane::String::New(kEventFlag), hasRunningEvent);

    CollectionStore* collection = progress != nullptr ? progress->get_Collection() : nullptr;
    collectionItem = collection != nullptr ? collection->GetNextClaimable() : nullptr;
    // Here the presence of an item is the whole condition, with no running state to check as for
    // the event.
    hasCollectionClaim = collectionItem != nullptr;
    if (BadgePartAlive(collectionView))
        collectionView->Show(collectionItem);
    if (BadgePartAlive(animator))
        animator->SetBool(corvane::String::New(kCollectionFlag), hasCollectionClaim);
}

void MapNotificationBadge::Hide()
{
    // Deactivation also stops Update and brings on OnDisable, so neither the poll nor a second
    // reset reaches the badge until it is enabled again.
    get_gameObject()->SetActive(false);
}

bool MapScreenLink::OnTap(bool, KestrumEngine::Vector2)
{
    // Both arguments are ignored, so opening through the inherited TryOpen, which passes false and
    // a zero position, has the same effect as a tap.
    LinkRewardScreen::Open();
    return true;
}

CORVANE_DEFINE_CLASS(MapNotificationBadge, GameAssembly, "", "MapNotificationBadge", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(eventBanner, corvane::kFieldPublic),
                     CORVANE_FIELD(collectionView, corvane::kFieldPublic),
                     CORVANE_FIELD(hasRunningEvent, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(hasCollectionClaim, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(timer, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(currentEvent, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(collectionItem, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(resetHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(Hide))
CORVANE_DEFINE_CLASS(MapScreenLink, GameAssembly, "", "MapScreenLink", corvane::kClassPublic)
