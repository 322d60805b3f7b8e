/*
 * Follows the social login and keeps the map of friends' sessions in step with it. New makes the
 * map and subscribes at once; from then on a successful login result sets socialReady, and a
 * logout empties the map, clears socialReady and raises Refreshed. Refreshed is static, so its
 * listeners hear it whichever instance had the logout.
 */
#include "Game/Scenes/Session/FriendSessions.h"

#include "Game/GameAssembly.h"
#include "Game/PlatformServices/SocialLogin.h"
#include "Game/Scenes/Session/SessionBase.h"
#include "Game/Services/EventSubscription.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

FriendSessions* FriendSessions::New(corvane::String* primaryStore, corvane::String* secondaryStore)
{
    auto* made = static_cast<FriendSessions*>(corvane::NewObject(corvane::ClassOf<FriendSessions>()));
    made->sessionsById = SessionMap::New();
    made->primaryStore = primaryStore;
    made->secondaryStore = secondaryStore;
    // Comes last because a logout handled after this point clears sessionsById, which must exist
    // by then.
    made->Subscribe();
    return made;
}

void FriendSessions::Subscribe()
{
    if (!listening)
    {
        listening = true;
        // Handlers are found by their names as text, so renaming a method means changing the
        // string here too. The delegates are kept because Unsubscribe passes the same ones to
        // Disconnect.
        stateHandler =
            System::MulticastDelegate::New(corvane::ClassOf<SocialLoginStateChanged>(), this,
                                           *corvane::ClassOf<FriendSessions>().FindMethod("OnLoginStateChanged", 1));
        EventSubscription::Connect(SocialLogin::LoginStateChanged, stateHandler);
        resultHandler =
            System::MulticastDelegate::New(corvane::ClassOf<SocialLoginResult>(), this,
                                           *corvane::ClassOf<FriendSessions>().FindMethod("OnSocialLoginDone", 1));
        EventSubscription::Connect(SocialLogin::LoginResult, resultHandler);
    }
    // Outside the guard, so a repeated call connects no second handler but still resets readiness.
    socialReady = false;
}

void FriendSessions::Unsubscribe()
{
    if (!listening)
        return;
    listening = false;
    EventSubscription::Disconnect(SocialLogin::LoginStateChanged, stateHandler);
    EventSubscription::Disconnect(SocialLogin::LoginResult, resultHandler);
}

void FriendSessions::OnLoginStateChanged(int32_t state)
{
    if (state != kLoggedOut)
        return;
    // The state is cleared before Refreshed is raised, so listeners find an empty map and
    // socialReady false.
    sessionsById->Clear();
    socialReady = false;
    RaiseRefreshed();
}

void FriendSessions::RaiseRefreshed()
{
    if (Refreshed != nullptr)
        Refreshed->Invoke();
}

void FriendSessions::OnSocialLoginDone(bool success)
{
    // A failed result leaves socialReady as it was.
    if (success)
        socialReady = true;
}

CORVANE_DEFINE_CLASS(
    FriendSessions, GameAssembly, "", "FriendSessions", corvane::kClassPublic,
    CORVANE_FIELD(sessionsById, corvane::kFieldPrivate), CORVANE_FIELD(listening, corvane::kFieldPrivate),
    CORVANE_FIELD(socialReady, corvane::kFieldPrivate), CORVANE_FIELD(primaryStore, corvane::kFieldPrivate),
    CORVANE_FIELD(secondaryStore, corvane::kFieldPrivate), CORVANE_FIELD(stateHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(resultHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Refreshed, corvane::kFieldPublic),
    CORVANE_METHOD(Subscribe), CORVANE_METHOD(Unsubscribe), CORVANE_METHOD(OnLoginStateChanged),
    CORVANE_METHOD(OnSocialLoginDone))
