#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BackendResponse;
class PlayerListGroup;
class SocialIdMap;

// The login flow's re-login: one login in progress, and whether its answer came; with a link
// text, the social identity to link once the login is answered.
class ReloginState : public corvane::Object
{
    CORVANE_CLASS(ReloginState, corvane::Object)

    void OnLoggedIn(BackendResponse* response);
    // Links the identity whatever the login's answer was; the link's answer ends the wait.
    void OnLoggedInThenLink(BackendResponse* response);

    bool done = false;
    corvane::String* link = nullptr;
};

// One run of SocialIdMap::SyncKindFive: the identifiers asked for, and whether the pairs came.
class KindFiveSync : public corvane::Object
{
    CORVANE_CLASS(KindFiveSync, corvane::Object)

    void OnPosted(BackendResponse* response);
    void OnPairs(PlayerListGroup* group, BackendResponse* response);

    SocialIdMap* map = nullptr;
    System::Collections::Generic::List<corvane::String*>* socialIds = nullptr;
    corvane::String* category = nullptr;
    bool done = false;
};

// The social-network side of the account: per category, the player identifier of each social
// identifier.
class SocialIdMap : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SocialIdMap, KestrumEngine::CorvaneBehaviour)

public:
    using Inner = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    // A coroutine body: the account is logged out and logged in again with the identity; it ends
    // in the frame after the login's answer, whatever the answer was.
    static corvane::Object* Relogin(corvane::String* identity);
    // The same, and once the login is answered the link text is linked as the social identity;
    // it ends in the frame after the link's answer.
    static corvane::Object* ReloginAndLink(corvane::String* identity, corvane::String* link);

    // A social identifier already known in the category takes the new player identifier.
    void Set(corvane::String* category, corvane::String* socialId, corvane::String* playerId);
    // An unknown category or social identifier raises System.Collections.Generic.KeyNotFoundException.
    corvane::String* Get(corvane::String* category, corvane::String* socialId);
    // A coroutine body: posts the identifiers as kind 5, fetches the kind's identifier pairs, keeps
    // the group and records each identifier that has a pair; ends in the frame after that.
    corvane::Object* SyncKindFive(System::Collections::Generic::List<corvane::String*>* socialIds,
                                  corvane::String* category);

    static constexpr int32_t kSyncedKind = 5;

    System::Collections::Generic::Dictionary<corvane::String*, Inner*>* m_Categories = nullptr;
};
