/*
 * Keeps one session per friend account and fills it from the backend's synced stores. A successful
 * social login sets socialReady and calls SyncSessions, which creates the absent sessions, asks
 * for pictures, then starts a refresh and queues the purchase request. Reads run in two
 * independent lanes: Refresh with OnRefreshed, guarded by refreshing, and Pump with OnRequestDone,
 * guarded by activeRequest. Both lanes use ForEachRecord to match records to sessions by account
 * id. sessionsById and sessions hold the same friends and are filled and cleared together here.
 */
#include "Game/Model/Scenes/Session/FriendSessions.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/Backend/SyncedStoreReads.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/FriendDataRequest.h"
#include "Game/Model/Scenes/Session/FriendRequest.h"
#include "Game/Model/Scenes/Session/RemotePlayerSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Scenes/Session/ZoneTimesRequest.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <string>

namespace friend_sessions
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Texts of a bounded length, whole numbers, reals and flags: what the store's typed reads take.
bool IsScalarValue(corvane::Object* value)
{
    if (value == nullptr)
        return false;
    // Classes are compared exactly, so a list, a nested object or a number of another type is
    // refused. A text of length 16384 passes and one of 16385 does not.
    const corvane::Class& type = value->GetClass();
    if (&type == &corvane::ClassOf<corvane::String>())
        return static_cast<corvane::String*>(value)->get_Length() <= FriendSessions::kMaxTextLength;
    return &type == &corvane::ClassOf<int64_t>() || &type == &corvane::ClassOf<double>() ||
           &type == &corvane::ClassOf<bool>();
}
}

// The collections and store names are set before Subscribe, because a login event handled from
// then on uses them. The queue and requestsByKey stay null until the first Enqueue.
FriendSessions* FriendSessions::New(corvane::String* primaryStore, corvane::String* secondaryStore)
{
    auto* made = static_cast<FriendSessions*>(corvane::NewObject(corvane::ClassOf<FriendSessions>()));
    made->sessionsById = SessionMap::New();
    made->sessions = SessionList::New();
    made->lastSyncAt = System::DateTime::get_MinValue();
    made->primaryStore = primaryStore;
    made->secondaryStore = secondaryStore;
    made->Subscribe();
    return made;
}

void FriendSessions::Subscribe()
{
    // A repeated call attaches no second pair of handlers, but it still reaches the last line and
    // clears socialReady, so reads wait for the next successful login.
    if (!listening)
    {
        listening = true;
        // Both delegates are kept in fields because Unsubscribe has to hand the same objects to
        // Disconnect. FindMethod looks a handler up by name and parameter count, so renaming the
        // method means changing its text here too.
        stateHandler =
            System::MulticastDelegate::New(corvane::ClassOf<SocialLoginStateChanged>(), this,
                                           *corvane::ClassOf<FriendSessions>().FindMethod("OnLoginStateChanged", 1));
        EventSubscription::Connect(SocialLogin::LoginStateChanged, stateHandler);
        resultHandler =
            System::MulticastDelegate::New(corvane::ClassOf<SocialLoginResult>(), this,
                                           *corvane::ClassOf<FriendSessions>().FindMethod("OnSocialLoginDone", 1));
        EventSubscription::Connect(SocialLogin::LoginResult, resultHandler);
    }
    socialReady = false;
}

void FriendSessions::Unsubscribe()
{
    if (!listening)
        return;
    // Only the events stop here; socialReady, the sessions and the queue keep their values.
    listening = false;
    EventSubscription::Disconnect(SocialLogin::LoginStateChanged, stateHandler);
    EventSubscription::Disconnect(SocialLogin::LoginResult, resultHandler);
}

void FriendSessions::OnLoginStateChanged(int32_t state)
{
    if (state != kLoggedOut)
        return;
    // The queue, the active request and hasSynced are left alone. An answer still on its way after
    // a logout finds no session in ForEachRecord and is dropped with a warning.
    sessionsById->Clear();
    sessions->Clear();
    socialReady = false;
    RaiseRefreshed();
}

void FriendSessions::OnSocialLoginDone(bool success)
{
    if (!success)
        return;
    // Set before the sync, because SyncSessions and Pump both turn back without it.
    socialReady = true;
    SyncSessions(true);
}

void FriendSessions::RaiseRefreshed()
{
    if (Refreshed != nullptr)
        Refreshed->Invoke();
}

void FriendSessions::RaiseRefreshStarted()
{
    if (RefreshStarted != nullptr)
        RefreshStarted->Invoke();
}

SessionBase* FriendSessions::FindSession(corvane::String* id)
{
    SessionBase* found = nullptr;
    if (id == nullptr || !sessionsById->TryGetValue(id, &found))
        return nullptr;
    return found;
}

// Builds a new list at each call from the backend's current entries. Entries without an id are
// left out silently, since SyncSessions is the one that warns; an id listed twice is returned
// twice.
FriendSessions::Texts* FriendSessions::GetFriendAccountIds()
{
    Texts* ids = Texts::New();
    auto* entries = BackendSessionState::GetEntries(kFriendListKind);
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        PlayerListEntry* entry = entries->get_Item(i);
        if (entry != nullptr && !corvane::String::IsNullOrEmpty(entry->PlayerId))
            ids->Add(entry->PlayerId);
    }
    return ids;
}

void FriendSessions::SyncSessions(bool force)
{
    if (!socialReady)
        return;
    auto* entries = BackendSessionState::GetEntries(kFriendListKind);
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        PlayerListEntry* entry = entries->get_Item(i);
        if (entry == nullptr || corvane::String::IsNullOrEmpty(entry->PlayerId))
        {
            GameLog::Warning(friend_sessions::Text(kNoAccountIdWarning));
            continue;
        }
        // A friend seen before keeps the session and the data already loaded into it. Two entries
        // with one id share a session, so the list gets that friend once.
        SessionBase* session = FindSession(entry->PlayerId);
        if (session == nullptr)
        {
            session = RemotePlayerSession::New(BackendProfile::New(entry->PlayerId, entry->DisplayName));
            sessionsById->set_Item(entry->PlayerId, session);
            sessions->Add(session);
        }
        // The listener ties a later picture answer to this one session. It is made for known
        // friends as well, so each sync asks for the pictures again.
        auto* listener = FriendProfileListener::New(session);
        // An account without a picture to fetch is known at once.
        if (!KestrumEngine::Object::op_Implicit(entry->Picture) && corvane::String::IsNullOrEmpty(entry->PictureUrl))
        {
            // With null the listener leaves the account's picture alone and only raises the
            // change.
            listener->OnPicture(nullptr);
            continue;
        }
        entry->GetPicture(static_cast<PictureCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<PictureCallback>(), listener,
                                           *corvane::ClassOf<FriendProfileListener>().FindMethod("OnPicture", 1))));
    }
    // An unforced call goes on when no refresh has completed yet or when the interval has passed.
    // IsSyncDue alone would not do, as it is false before the first completion.
    if (!force && hasSynced && !IsSyncDue())
        return;
    // Both calls can still decline: Refresh while another one is outstanding, Enqueue while the
    // purchase request is running or fresh. Even a forced sync therefore does not double a refresh
    // in progress.
    Refresh();
    EnqueueKindA(kPurchaseValue);
}

bool FriendSessions::IsSyncDue()
{
    // Before the first completion the answer is no, although lastSyncAt is the earliest date, so
    // RefreshIfDue does not start the first read by itself. Later, 299 seconds after lastSyncAt
    // gives false and 300 gives true.
    if (!hasSynced)
        return false;
    return (System::DateTime::get_UtcNow() - lastSyncAt).get_TotalSeconds() >= kSyncIntervalSeconds;
}

void FriendSessions::RefreshIfDue()
{
    if (IsSyncDue())
        Refresh();
}

FriendSessions::Texts* FriendSessions::GetDefaultFields()
{
    Texts* fields = Texts::New();
    fields->Add(friend_sessions::Text(StageProgressModel::storeKey));
    return fields;
}

corvane::String* FriendSessions::PlayerAccountId()
{
    return AccountRecord::get_Instance()->get_AccountId();
}

// Serves both lanes, since OnRefreshed and OnRequestDone take the same two lists; the 2 is their
// parameter count.
System::MulticastDelegate* FriendSessions::Completion(const char* method)
{
    return System::MulticastDelegate::New(corvane::ClassOf<SyncedStoresRead>(), this,
                                          *corvane::ClassOf<FriendSessions>().FindMethod(method, 2));
}

void FriendSessions::Refresh()
{
    if (refreshing)
        return;
    // Set before the read goes out, so that an answer arriving at once clears it and is not
    // overwritten afterwards.
    refreshing = true;
    Texts* ids = GetFriendAccountIds();
    if (ids->get_Count() == 0)
    {
        GameLog::Warning(friend_sessions::Text(kNoFriendsWarning));
        // Two nulls count as a failed answer: refreshing is released and Refreshed is raised,
        // while lastSyncAt stays where it was.
        OnRefreshed(nullptr, nullptr);
    }
    else
    {
        BackendClient::ReadSyncedStores(PlayerAccountId(), primaryStore, GetDefaultFields(), ids, kBatchSize,
                                        static_cast<SyncedStoresRead*>(Completion("OnRefreshed")));
    }
    RaiseRefreshStarted();
}

bool FriendSessions::AllSucceeded(Records* records, Statuses* statuses)
{
    if (records == nullptr || statuses == nullptr)
        return false;
    // One null or failed status rejects the whole answer, even when records came with it. An empty
    // status list passes.
    for (int32_t i = 0; i < statuses->get_Count(); ++i)
    {
        BackendResponse* status = statuses->get_Item(i);
        if (status == nullptr || !status->get_IsSuccess())
            return false;
    }
    return true;
}

DictionaryBackend* FriendSessions::ReadRecord(SyncedStoreRecord* record)
{
    BackendJson::JsonObject* values = nullptr;
    try
    {
        // A script exception here costs this one record: ForEachRecord gets null, skips it and
        // goes on with the next.
        values = BackendJson::ReadObject(record->data);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::Warning(friend_sessions::Text(kUnreadableRecord));
        return nullptr;
    }
    auto* entries = DictionaryBackend::Entries::New();
    for (auto pair : *values)
    {
        // The limit counts accepted entries, not pairs read: of 300 pairs with 50 refused, 250 are
        // kept and none is cut. Once 256 are held, the remaining pairs are passed over.
        if (entries->get_Count() < kMaxEntries && pair.key != nullptr && friend_sessions::IsScalarValue(pair.value))
            entries->set_Item(pair.key, pair.value);
    }
    return DictionaryBackend::New(entries);
}

template<class Visit>
void FriendSessions::ForEachRecord(Records* records, Visit visit)
{
    for (int32_t i = 0; i < records->get_Count(); ++i)
    {
        SyncedStoreRecord* record = records->get_Item(i);
        if (record == nullptr)
            continue;
        SessionBase* session = FindSession(record->accountId);
        if (session == nullptr)
        {
            // The id is the backend's identifier of another player, not a secret.
            const std::string id = record->accountId != nullptr ? record->accountId->ToUtf8() : std::string();
            GameLog::Warning(friend_sessions::Text((kUnknownIdBefore + id + kUnknownIdAfter).c_str()));
            continue;
        }
        // Read only after the session is found, so the data of an unknown account is not parsed at
        // all.
        DictionaryBackend* data = ReadRecord(record);
        if (data != nullptr)
            visit(session, data);
    }
}

void FriendSessions::OnRefreshed(Records* records, Statuses* statuses)
{
    // Cleared before Refreshed is raised, so a listener may start the next refresh. hasSynced says
    // that an attempt has ended, not that it succeeded.
    refreshing = false;
    hasSynced = true;
    if (AllSucceeded(records, statuses))
    {
        ForEachRecord(records, [](SessionBase* session, DictionaryBackend* data) {
            if (auto* friendSession = dynamic_cast<RemotePlayerSession*>(session))
                friendSession->LoadStageFrom(data);
        });
        // Only a success moves this time. If the first refresh fails, the earliest date remains
        // and IsSyncDue is true at once, so the next RefreshIfDue tries again.
        lastSyncAt = System::DateTime::get_UtcNow();
    }
    RaiseRefreshed();
}

// Also null before the first Enqueue has created the map.
FriendRequest* FriendSessions::RegisteredUnder(corvane::String* key)
{
    FriendRequest* found = nullptr;
    if (requestsByKey == nullptr || key == nullptr || !requestsByKey->TryGetValue(key, &found))
        return nullptr;
    return found;
}

void FriendSessions::Enqueue(FriendRequest* request)
{
    if (request == nullptr)
    {
        GameLog::Error(friend_sessions::Text(kNoRequestError));
        return;
    }
    if (requestsByKey == nullptr)
        requestsByKey = RequestMap::New();
    if (queue == nullptr)
        queue = RequestQueue::New();
    corvane::String* key = request->get_Key();
    // The first request registered under a key stays in use, and a later one with the same key is
    // dropped in its favour. The registered object carries done and endTime; a new object each
    // time would know of no earlier run and pass the freshness test below.
    FriendRequest* used = RegisteredUnder(key);
    if (used == nullptr)
    {
        requestsByKey->set_Item(key, request);
        used = request;
    }
    if (!used->get_IsValid())
    {
        GameLog::Info(friend_sessions::Text((kNotValidBefore + used->ToString()->ToUtf8() + kNotValidAfter).c_str()));
        return;
    }
    // Pump starts the request now only if none is active; otherwise it waits its turn in the
    // queue.
    queue->Enqueue(used);
    Pump();
}

void FriendSessions::EnqueueKindA(int32_t value)
{
    Enqueue(FriendDataRequest::New(value));
}

void FriendSessions::EnqueueZoneTimes(int32_t zoneIndex)
{
    Enqueue(ZoneTimesRequest::New(zoneIndex));
}

FriendDataRequest* FriendSessions::FindKindA(int32_t value)
{
    return dynamic_cast<FriendDataRequest*>(RegisteredUnder(FriendDataRequest::KeyFor(value)));
}

ZoneTimesRequest* FriendSessions::FindZoneTimes(int32_t zoneIndex)
{
    return dynamic_cast<ZoneTimesRequest*>(RegisteredUnder(ZoneTimesRequest::KeyFor(zoneIndex)));
}

void FriendSessions::Pump()
{
    // The queue is kept, so waiting requests can run at a Pump after a successful login.
    if (!socialReady)
    {
        GameLog::Warning(friend_sessions::Text(kNotReadyWarning));
        return;
    }
    if (queue == nullptr || queue->get_Count() == 0 || activeRequest != nullptr)
        return;
    // Made active before anything else, since OnRequestDone works on activeRequest and may be
    // called before this method returns.
    activeRequest = queue->Dequeue();
    activeRequest->Begin();
    Texts* fields = activeRequest->GetFields();
    Texts* ids = GetFriendAccountIds();
    if (ids->get_Count() == 0)
    {
        GameLog::Warning(friend_sessions::Text(kNoFriendsWarning));
        // Ends the request as failed. OnRequestDone then pumps again, so without friends the
        // waiting requests end one after another until the queue is empty.
        OnRequestDone(nullptr, nullptr);
        return;
    }
    BackendClient::ReadSyncedStores(PlayerAccountId(), GetStoreName(activeRequest->get_TargetKind()), fields, ids,
                                    kBatchSize, static_cast<SyncedStoresRead*>(Completion("OnRequestDone")));
}

void FriendSessions::OnRequestDone(Records* records, Statuses* statuses)
{
    FriendRequest* request = activeRequest;
    if (request == nullptr)
        return;
    const bool success = AllSucceeded(records, statuses);
    if (success)
        ForEachRecord(records,
                      [request](SessionBase* session, DictionaryBackend* data) { request->Apply(session, data); });
    // The order matters. Apply has filled the sessions by now, so whoever reacts to the completion
    // can count the new data. The active request is released only afterwards, so one enqueued
    // during Complete just waits and is started by the Pump below.
    request->Complete(success);
    activeRequest = nullptr;
    Pump();
}

int32_t FriendSessions::CountWithActiveOffer(int32_t id)
{
    int32_t count = 0;
    for (int32_t i = 0; i < sessions->get_Count(); ++i)
    {
        auto* friendSession = dynamic_cast<RemotePlayerSession*>(sessions->get_Item(i));
        // Sessions of another type or without progress are not counted. With three friends, one
        // without progress, one inactive and one active, the result is 1.
        if (friendSession == nullptr || friendSession->get_Progress() == nullptr)
            continue;
        PurchaseStateModel* state = friendSession->get_Progress()->get_PurchaseState();
        if (state != nullptr && state->IsActive(id))
            ++count;
    }
    return count;
}

corvane::String* FriendSessions::GetStoreName(int32_t kind)
{
    if (kind == 1)
        return secondaryStore;
    if (kind == 0)
        return primaryStore;
    return nullptr;
}

FriendProfileListener* FriendProfileListener::New(SessionBase* session)
{
    auto* listener = static_cast<FriendProfileListener*>(corvane::NewObject(corvane::ClassOf<FriendProfileListener>()));
    listener->session = session;
    return listener;
}

void FriendProfileListener::OnPicture(KestrumEngine::Texture2D* picture)
{
    if (session == nullptr)
        return;
    // Without a usable picture the account keeps the one it has. The change is raised either way,
    // so listeners also hear of friends who have no picture.
    if (KestrumEngine::Object::op_Implicit(picture) && session->get_Account() != nullptr)
        session->get_Account()->picture = picture;
    SessionBase::RaiseChanged(session);
}

// The handlers looked up by name with FindMethod are listed here under those same names.
CORVANE_DEFINE_CLASS(
    FriendSessions, GameAssembly, "", "FriendSessions", corvane::kClassPublic,
    CORVANE_FIELD(sessionsById, corvane::kFieldPrivate), CORVANE_FIELD(listening, corvane::kFieldPrivate),
    CORVANE_FIELD(socialReady, corvane::kFieldPrivate), CORVANE_FIELD(hasSynced, corvane::kFieldPrivate),
    CORVANE_FIELD(lastSyncAt, corvane::kFieldPrivate), CORVANE_FIELD(primaryStore, corvane::kFieldPrivate),
    CORVANE_FIELD(secondaryStore, corvane::kFieldPrivate), CORVANE_FIELD(queue, corvane::kFieldPrivate),
    CORVANE_FIELD(activeRequest, corvane::kFieldPrivate), CORVANE_FIELD(requestsByKey, corvane::kFieldPrivate),
    CORVANE_FIELD(sessions, corvane::kFieldPrivate), CORVANE_FIELD(refreshing, corvane::kFieldPrivate),
    CORVANE_FIELD(stateHandler, corvane::kFieldPrivate), CORVANE_FIELD(resultHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(Refreshed, corvane::kFieldPublic), CORVANE_STATIC_FIELD(RefreshStarted, corvane::kFieldPublic),
    CORVANE_METHOD(Subscribe), CORVANE_METHOD(Unsubscribe), CORVANE_METHOD(OnLoginStateChanged),
    CORVANE_METHOD(OnSocialLoginDone), CORVANE_METHOD(SyncSessions), CORVANE_METHOD(Refresh),
    CORVANE_METHOD(RefreshIfDue), CORVANE_METHOD(OnRefreshed), CORVANE_METHOD(OnRequestDone),
    CORVANE_METHOD(EnqueueKindA), CORVANE_METHOD(EnqueueZoneTimes))
CORVANE_DEFINE_CLASS(FriendProfileListener, GameAssembly, "", "FriendProfileListener",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(session, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnPicture))
