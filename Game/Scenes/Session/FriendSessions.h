#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class SessionBase;
namespace System
{
class Action;
}

// The sessions of the friends of the player's linked social account, by account id, read from the
// two synchronised stores named at construction. It follows the social login while subscribed.
class FriendSessions : public corvane::Object
{
    CORVANE_CLASS(FriendSessions, corvane::Object)

    using SessionMap = System::Collections::Generic::Dictionary<corvane::String*, SessionBase*>;

    static FriendSessions* New(corvane::String* primaryStore, corvane::String* secondaryStore);

    // Once: listens to the social login's state and result; the login is not ready until it
    // reports success again.
    void Subscribe();
    void Unsubscribe();
    // A logout (state 1) forgets every friend.
    void OnLoginStateChanged(int32_t state);
    void OnSocialLoginDone(bool success);
    SessionMap* get_Sessions() { return sessionsById; }
    bool get_SocialReady() { return socialReady; }
    bool get_Listening() { return listening; }

    static constexpr int32_t kLoggedOut = 1;
    // Raised when the friends' sessions changed (a logout forgot them, or new ones were read).
    static inline System::Action* Refreshed = nullptr;
    static void RaiseRefreshed();

    SessionMap* sessionsById = nullptr;
    bool listening = false;
    bool socialReady = false;
    corvane::String* primaryStore = nullptr;
    corvane::String* secondaryStore = nullptr;
    System::MulticastDelegate* stateHandler = nullptr;
    System::MulticastDelegate* resultHandler = nullptr;
};
