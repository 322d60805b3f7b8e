#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

class BackendResponse;
class BackendResponseCallback;
class PlayerListCallback;
class PlayerListGroup;
class PlayerListEntry;
class PlayerIdPair;

// One list request waiting for its answer: the kind asked for, whether entries are wanted, and the
// caller's callback.
class PlayerListRequest : public corvane::Object
{
    CORVANE_CLASS(PlayerListRequest, corvane::Object)

    void OnResponse(BackendResponse* response);

    int32_t kind = 0;
    bool withEntries = false;
    PlayerListCallback* callback = nullptr;
};

// The backend's requests of player lists. Every request carries the account identifier as its
// authorisation; the GET requests hand their callers the group the answer holds (empty lists when
// it holds nothing usable).
class PlayerListService : public corvane::Object
{
    CORVANE_CLASS(PlayerListService, corvane::Object)

    using Ids = System::Collections::Generic::List<corvane::String*>;

    // The identifiers joined with ",".
    static void PostIds(int32_t kind, Ids* ids, BackendResponseCallback* callback);
    static void PostSocialToken(corvane::String* token, BackendResponseCallback* callback);
    static void GetIdPairs(int32_t kind, PlayerListCallback* callback);
    static void GetIdPairsFrom(int32_t kind, int32_t start, PlayerListCallback* callback);
    // The token is part of the path, so the URL is only ever logged redacted.
    static void GetPage(int32_t kind, corvane::String* token, int32_t start, int32_t count,
                        PlayerListCallback* callback);
    // With a social-login token: that token; without: the social identifiers of the current
    // kind's entries, under the given kind.
    static void Refresh(int32_t kind, BackendResponseCallback* callback);

    // The answer's pairs, and its entries when wanted, each entry tied to its pair's player.
    static PlayerListGroup* ParseGroup(BackendResponse* response, int32_t kind, bool withEntries);
    static PlayerIdPair* ParsePair(corvane::Object* element);
    static PlayerListEntry* ParseEntry(corvane::Object* element, int32_t kind, PlayerListGroup* group);

    // The path of a page (exposed for the request's tests and the backend stand-in).
    static corvane::String* PagePath(int32_t kind, corvane::String* token, int32_t start, int32_t count);

private:
    static void Get(corvane::String* path, int32_t kind, bool withEntries, PlayerListCallback* callback);
};
