/*
 * Shows the offline earnings offer on the world map and stores the pending map request. The offer
 * is checked once at Start and again whenever OfflineEarnings::Ready is raised between Awake and
 * OnDestroy. The pending request is static, so it does not depend on a map instance being alive.
 */
#include "Game/Scenes/WorldMap/WorldMap.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/Scenes/Progress/OfflineEarnings.h"
#include "Game/Screens/ScreenArgs.h"
#include "Game/Screens/WelcomeBackScreen.h"
#include "Game/Services/EventSubscription.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"

void WorldMap::Awake()
{
    // The handler is found by method name and argument count, so renaming ShowOfflineReward means
    // changing this text and the class definition below. It is kept in a field because OnDestroy
    // disconnects the same delegate.
    offlineHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                    *corvane::ClassOf<WorldMap>().FindMethod("ShowOfflineReward", 0));
    EventSubscription::Connect(OfflineEarnings::Ready, offlineHandler);
}

void WorldMap::Start()
{
    // The entry's offline step: an offer found before the map loaded (at the game's start) is
    // shown as the map comes in.
    ShowOfflineReward();
}

void WorldMap::OnDestroy()
{
    EventSubscription::Disconnect(OfflineEarnings::Ready, offlineHandler);
}

void WorldMap::RequestAction(corvane::String* key, corvane::Array<corvane::String*>* args)
{
    PendingKey = key;
    PendingArgs = args;
}

void WorldMap::ShowOfflineRewardThen(ScreenClosedCallback* done)
{
    OfflineEarnings& earnings = corvane::Required(corvane::Required(Game::get_Progress()).get_OfflineState());
    if (earnings.get_Available())
    {
        // The screen takes over done here; it is not called in this method.
        WelcomeBackScreen::Open(ScreenArgs::New(done));
        return;
    }
    // With no offer, done hears false at once, before this method returns, so a caller's sequence
    // can go on.
    if (done != nullptr)
        done->Invoke(false);
}

CORVANE_DEFINE_CLASS(WorldMap, GameAssembly, "", "WorldMap", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(PendingKey, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(PendingArgs, corvane::kFieldPublic),
                     CORVANE_FIELD(offlineHandler, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(RequestAction),
                     CORVANE_METHOD(ShowOfflineReward))
