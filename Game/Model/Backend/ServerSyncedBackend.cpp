/*
 * Serves a store's reads and writes from one shared snapshot and sends the changes to the server
 * in batches. Typed setters box their value and go through Set, which updates the snapshot and
 * Pending together, so a read sees a change before it is uploaded. Save leads to Flush, which
 * moves Pending and Deleted into a ServerSyncedUpload and hands that object's OnResponse to the
 * server call as its completion. The answer comes back through OnUploaded, which frees Busy, then
 * either starts a waiting flush or puts the batch back. Paused holds saves back, Dirty remembers
 * that one is owed, and Busy keeps uploads from overlapping.
 */
#include "Game/Model/Backend/ServerSyncedBackend.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/BoxedValue.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/ServerStoreApi.h"
#include "Game/Model/Backend/StoreSnapshot.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"

void StoreSyncResultCallback::Invoke(corvane::String* storeName, bool success, System::DateTime serverTime,
                                     corvane::String* error)
{
    // References go in as they are, value types by address; the order must match the signature
    // registered for Invoke at the end of the file.
    void* arguments[] = {storeName, &success, &serverTime, error};
    MulticastDelegate::Invoke(arguments);
}

ServerSyncedBackend* ServerSyncedBackend::New(StoreSnapshot* snapshot)
{
    auto* backend = static_cast<ServerSyncedBackend*>(corvane::NewObject(corvane::ClassOf<ServerSyncedBackend>()));
    // The snapshot is kept, not copied, so later writes show in the caller's object too. Pending
    // and Deleted are created here because the other methods use them without a null check.
    backend->Snapshot = snapshot;
    backend->Pending = ValueMap::New();
    backend->Deleted = KeySet::New();
    return backend;
}

int32_t ServerSyncedBackend::GetInt(corvane::String* key, int32_t defaultValue)
{
    return corvane::Required(Snapshot).GetValue<int32_t>(key, defaultValue);
}

float ServerSyncedBackend::GetFloat(corvane::String* key, float defaultValue)
{
    return corvane::Required(Snapshot).GetValue<float>(key, defaultValue);
}

corvane::String* ServerSyncedBackend::GetString(corvane::String* key, corvane::String* defaultValue)
{
    corvane::String* value = corvane::Required(Snapshot).GetValue<corvane::String*>(key, defaultValue);
    // A stored null comes back from GetValue as null, not as the default, so it is replaced here.
    return value != nullptr ? value : defaultValue;
}

bool ServerSyncedBackend::GetBool(corvane::String* key, bool defaultValue)
{
    return corvane::Required(Snapshot).GetValue<bool>(key, defaultValue);
}

void ServerSyncedBackend::SetInt(corvane::String* key, int32_t value)
{
    Set(key, BoxedValue::Box(value));
}

void ServerSyncedBackend::SetFloat(corvane::String* key, float value)
{
    Set(key, BoxedValue::Box(value));
}

void ServerSyncedBackend::SetString(corvane::String* key, corvane::String* value)
{
    Set(key, value);
}

void ServerSyncedBackend::SetBool(corvane::String* key, bool value)
{
    Set(key, BoxedValue::Box(value));
}

bool ServerSyncedBackend::HasKey(corvane::String* key)
{
    // Tests presence only: a key downloaded with a null value counts as present, although
    // GetString answers its default for it.
    return corvane::Required(corvane::Required(Snapshot).Values).ContainsKey(key);
}

void ServerSyncedBackend::Set(corvane::String* key, corvane::Object* value)
{
    ValueMap* values = &corvane::Required(corvane::Required(Snapshot).Values);
    // Done before the equality check, so that a key set again after a deletion is not noted as
    // both changed and deleted.
    Deleted->Remove(key);
    corvane::Object* stored = nullptr;
    // The pointer test also covers two nulls, and the null test keeps Equals from being called on
    // nothing. Setting 5 over a stored 5 returns here with Pending untouched, so a following Save
    // has nothing to send for it.
    if (values->TryGetValue(key, &stored) && (stored == value || (stored != nullptr && stored->Equals(value))))
        return;
    if (value != nullptr)
    {
        values->set_Item(key, value);
        Pending->set_Item(key, value);
    }
    else
    {
        values->Remove(key);
        Pending->Remove(key);
    }
}

void ServerSyncedBackend::DeleteKey(corvane::String* key)
{
    // A change still waiting is dropped with the key; otherwise the next upload would send a value
    // the snapshot no longer holds.
    Pending->Remove(key);
    corvane::Required(corvane::Required(Snapshot).Values).Remove(key);
    Deleted->Add(key);
}

bool ServerSyncedBackend::Save()
{
    // Several saves during a pause collapse into one flag, and so into one upload when
    // SetPaused(false) finds it set.
    if (Paused)
        Dirty = true;
    else
        Flush();
    return true;
}

void ServerSyncedBackend::SetPaused(bool paused)
{
    if (paused == Paused)
        return;
    Paused = paused;
    if (!paused && Dirty)
        Flush();
}

void ServerSyncedBackend::ClearVersion()
{
    // Uploads nothing by itself: the next Flush finds no version and takes the unversioned call.
    corvane::Required(Snapshot).Version = nullptr;
}

void ServerSyncedBackend::Flush()
{
    // Only changed values count here: deletions alone start no upload and stay in Deleted. With
    // FullUpload set, the upload goes ahead even when nothing is pending.
    if (!FullUpload && Pending->get_Count() == 0)
    {
        Dirty = false;
        return;
    }
    if (Busy)
    {
        // The upload in flight flushes again when it succeeds.
        Dirty = Pending->get_Count() > 0;
        return;
    }
    Dirty = false;
    // Set before the server call because OnUploaded clears it: were it set afterwards, a
    // completion that runs inside the call would leave Busy true and block later uploads.
    Busy = true;
    auto* upload = static_cast<ServerSyncedUpload*>(corvane::NewObject(corvane::ClassOf<ServerSyncedUpload>()));
    upload->backend = this;
    upload->uploaded = ValueMap::New();
    // The batch gets its own map, since Pending is cleared below and the snapshot may change while
    // the upload is under way.
    for (auto pair : FullUpload ? *corvane::Required(Snapshot).Values : *Pending)
        upload->uploaded->set_Item(pair.key, pair.value);
    upload->deleted = KeySet::New();
    for (corvane::String* key : *Deleted)
        upload->deleted->Add(key);
    Pending->Clear();
    Deleted->Clear();
    // Bound to the upload object, so the answer arrives together with the batch it belongs to.
    // OnResponse is looked up by name and parameter count, so a rename must also reach this string
    // and the registration below.
    auto* completion = static_cast<BackendResponseCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), upload,
                                       *corvane::ClassOf<ServerSyncedUpload>().FindMethod("OnResponse", 1)));
    corvane::String* accountId = AccountRecord::get_Instance()->get_AccountId();
    try
    {
        if (corvane::String::IsNullOrEmpty(Snapshot->Version))
            ServerStoreApi::Upload(accountId, Snapshot->Name, upload->uploaded, upload->deleted, completion);
        else
            ServerStoreApi::UploadVersioned(accountId, Snapshot->Name, Snapshot->Version, upload->uploaded,
                                            upload->deleted, completion);
    }
    catch (...)
    {
        // Nothing was sent: the changes are noted again before the failure goes on.
        if (Busy)
        {
            // Skipped when a completion has already run and left Busy clear, since OnUploaded has
            // then settled the batch itself.
            Busy = false;
            for (auto pair : *upload->uploaded)
                Pending->set_Item(pair.key, pair.value);
            for (corvane::String* key : *upload->deleted)
                Deleted->Add(key);
        }
        // The failure reaches the caller of Save in place of its true, and SyncResult is not told
        // on this path.
        throw;
    }
}

void ServerSyncedBackend::OnUploaded(BackendResponse* response, ValueMap* uploaded, KeySet* deleted)
{
    // Must come before the Flush below, which returns early while Busy is set.
    Busy = false;
    const bool success = response != nullptr && response->get_IsSuccess();
    if (success)
    {
        // Set when a save came during the upload and left changes pending. A failed upload starts
        // no new one here; its changes wait for a later flush.
        if (Dirty)
            Flush();
    }
    else
    {
        // A key changed or deleted since keeps its newer state; the rest is noted again.
        for (auto pair : *uploaded)
        {
            // If a=1 and b=2 were sent and a was set to 3 meanwhile, Pending goes from a=3 to a=3,
            // b=2: the older a does not overwrite the newer one.
            if (!Pending->ContainsKey(pair.key) && !Deleted->Contains(pair.key))
                Pending->set_Item(pair.key, pair.value);
        }
        for (corvane::String* key : *deleted)
        {
            // A key given a value again during the upload is in Pending, so its old deletion is
            // dropped.
            if (!Pending->ContainsKey(key))
                Deleted->Add(key);
        }
    }
    // Told last, when the batch is settled; a follow-up upload may already have made Busy true
    // again.
    if (SyncResult != nullptr)
        SyncResult->Invoke(
            Snapshot->Name, success,
            BackendResponse::ReadTimeField(response, corvane::String::New(BackendProtocol::kServerTimeKey)),
            response != nullptr ? response->Error : nullptr);
}

void ServerSyncedUpload::OnResponse(BackendResponse* response)
{
    backend->OnUploaded(response, uploaded, deleted);
}

CORVANE_DEFINE_CLASS(
    StoreSyncResultCallback, GameAssembly, "", "StoreSyncResultCallback", corvane::kClassPublic | corvane::kClassSealed,
    corvane::AbstractMethod<void(corvane::String*, bool, System::DateTime, corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(ServerSyncedBackend, GameAssembly, "", "ServerSyncedBackend", corvane::kClassPublic,
                     CORVANE_FIELD(Paused, corvane::kFieldPublic), CORVANE_FIELD(FullUpload, corvane::kFieldPublic),
                     CORVANE_FIELD(Dirty, corvane::kFieldPublic), CORVANE_FIELD(Busy, corvane::kFieldPublic),
                     CORVANE_FIELD(SyncResult, corvane::kFieldPublic), CORVANE_FIELD(Snapshot, corvane::kFieldPublic),
                     CORVANE_FIELD(Pending, corvane::kFieldPublic), CORVANE_FIELD(Deleted, corvane::kFieldPublic),
                     CORVANE_METHOD(Set), CORVANE_METHOD(SetPaused), CORVANE_METHOD(SetFullUpload),
                     CORVANE_METHOD(ClearVersion), CORVANE_METHOD(Flush))
CORVANE_DEFINE_CLASS(ServerSyncedUpload, GameAssembly, "", "ServerSyncedUpload",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(backend, corvane::kFieldPrivate),
                     CORVANE_FIELD(uploaded, corvane::kFieldPrivate), CORVANE_FIELD(deleted, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnResponse))
