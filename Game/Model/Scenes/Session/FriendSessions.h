#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/GenericQueueStack.h"

class BackendResponse;
class DictionaryBackend;
class FriendDataRequest;
class FriendRequest;
class RemotePlayerSession;
class SessionBase;
class SyncedStoreRecord;
class ZoneTimesRequest;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Texture2D;
}

// The sessions of the friends of the player's linked social account, by account id, read from the
// two synchronised stores named at construction. It follows the social login while subscribed,
// refreshes the friends' data from the backend at most every five minutes unless forced, and runs
// queued requests over all friends one at a time. What the backend answers is outside input: an
// answer that cannot be read leaves the friend's session as it was.
class FriendSessions : public corvane::Object
{
    CORVANE_CLASS(FriendSessions, corvane::Object)

public:
    using SessionMap = System::Collections::Generic::Dictionary<corvane::String*, SessionBase*>;
    using SessionList = System::Collections::Generic::List<SessionBase*>;
    using RequestQueue = System::Collections::Generic::Queue<FriendRequest*>;
    using RequestMap = System::Collections::Generic::Dictionary<corvane::String*, FriendRequest*>;
    using Records = System::Collections::Generic::List<SyncedStoreRecord*>;
    using Statuses = System::Collections::Generic::List<BackendResponse*>;
    using Texts = System::Collections::Generic::List<corvane::String*>;

    static FriendSessions* New(corvane::String* primaryStore, corvane::String* secondaryStore);

    // Once: listens to the social login's state and result; the login is not ready until it
    // reports success again.
    void Subscribe();
    void Unsubscribe();
    void Finalize() override { Unsubscribe(); }
    // A logout (state 1) forgets every friend.
    void OnLoginStateChanged(int32_t state);
    // A successful login makes the service ready and syncs at once.
    void OnSocialLoginDone(bool success);

    // The friends by account id (the world map walks their values).
    SessionMap* get_Sessions() { return sessionsById; }
    // The friends in the order they were first seen.
    SessionList* get_SessionList() { return sessions; }
    void set_SessionList(SessionList* value) { sessions = value; }
    bool get_HasSessions() { return sessions != nullptr && sessions->get_Count() > 0; }
    bool get_IsRefreshing() { return refreshing; }
    void set_IsRefreshing(bool value) { refreshing = value; }
    bool get_SocialReady() { return socialReady; }
    bool get_Listening() { return listening; }
    bool get_HasSynced() { return hasSynced; }
    System::DateTime get_LastSyncAt() { return lastSyncAt; }
    FriendRequest* get_ActiveRequest() { return activeRequest; }
    int32_t get_QueuedCount() { return queue != nullptr ? queue->get_Count() : 0; }

    SessionBase* FindSession(corvane::String* id);
    // A session for every friend account not known yet; every friend's profile asked for; then,
    // when forced or due, a refresh and the friends' purchase state.
    void SyncSessions(bool force);
    // At least one refresh completed, five minutes ago or more.
    bool IsSyncDue();
    void RefreshIfDue();
    // Reads the primary store of every friend; nothing while a refresh is outstanding.
    void Refresh();
    void OnRefreshed(Records* records, Statuses* statuses);

    void Enqueue(FriendRequest* request);
    void EnqueueKindA(int32_t value);
    void EnqueueZoneTimes(int32_t zoneIndex);
    // The request registered under the kind's key; null when there is none or it is of the
    // other kind.
    FriendDataRequest* FindKindA(int32_t value);
    ZoneTimesRequest* FindZoneTimes(int32_t zoneIndex);
    void Pump();
    void OnRequestDone(Records* records, Statuses* statuses);

    // The friend sessions whose purchase state holds the purchase id active.
    int32_t CountWithActiveOffer(int32_t id);
    // Kind 0 the primary store, 1 the secondary one, else null.
    corvane::String* GetStoreName(int32_t kind);
    // The fields a refresh reads: the stage progress.
    static Texts* GetDefaultFields();
    // The friend accounts of the backend session (list kind 1).
    static Texts* GetFriendAccountIds();
    // The record's fields as store entries: scalar values only, at most kMaxEntries of them. Null
    // (after a warning) for a record that is no JSON object.
    static DictionaryBackend* ReadRecord(SyncedStoreRecord* record);

    static void RaiseRefreshed();
    static void RaiseRefreshStarted();

    static constexpr int32_t kLoggedOut = 1;
    static constexpr int32_t kFriendListKind = 1;
    static constexpr int32_t kBatchSize = 5;
    static constexpr double kSyncIntervalSeconds = 300.0;
    static constexpr int32_t kPurchaseValue = 1;
    static constexpr int32_t kMaxEntries = 256;
    static constexpr int32_t kMaxTextLength = 16384;
    static constexpr char kNoFriendsWarning[] = "FriendSessions: there are no friend accounts to read";
    static constexpr char kUnknownIdBefore[] = "FriendSessions: an answer for the unknown account '";
    static constexpr char kUnknownIdAfter[] = "' is ignored";
    static constexpr char kNoRequestError[] = "FriendSessions: no request was given to queue";
    static constexpr char kNotValidBefore[] = "FriendSessions: the request ";
    static constexpr char kNotValidAfter[] = " is still fresh or running and is not queued again";
    static constexpr char kNotReadyWarning[] = "FriendSessions: requests wait until the social login succeeds";
    static constexpr char kUnreadableRecord[] = "FriendSessions: a friend's data could not be read; it is ignored";
    static constexpr char kNoAccountIdWarning[] = "FriendSessions: a friend account without an id is skipped";

    // Raised when a refresh completed, and when a logout forgot the friends.
    static inline System::Action* Refreshed = nullptr;
    static inline System::Action* RefreshStarted = nullptr;

    SessionMap* sessionsById = nullptr;
    bool listening = false;
    bool socialReady = false;
    bool hasSynced = false;
    System::DateTime lastSyncAt{};
    corvane::String* primaryStore = nullptr;
    corvane::String* secondaryStore = nullptr;
    RequestQueue* queue = nullptr;
    FriendRequest* activeRequest = nullptr;
    RequestMap* requestsByKey = nullptr;
    SessionList* sessions = nullptr;
    bool refreshing = false;
    System::MulticastDelegate* stateHandler = nullptr;
    System::MulticastDelegate* resultHandler = nullptr;

private:
    // Each readable record whose account has a session, with that session; unknown ids warn.
    template<class Visit>
    void ForEachRecord(Records* records, Visit visit);
    static bool AllSucceeded(Records* records, Statuses* statuses);
    System::MulticastDelegate* Completion(const char* method);
    FriendRequest* RegisteredUnder(corvane::String* key);
    static corvane::String* PlayerAccountId();
};

// Hears a friend's profile picture and tells the friend's session changed.
class FriendProfileListener : public corvane::Object
{
    CORVANE_CLASS(FriendProfileListener, corvane::Object)

    static FriendProfileListener* New(SessionBase* session);
    void OnPicture(KestrumEngine::Texture2D* picture);

    SessionBase* session = nullptr;
};
