#pragma once

#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendTransport.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericList.h"

class StoreSnapshot;

// Takes (the fetched record, null when none could be read; the backend's answer).
class StoreFetchCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(StoreFetchCallback, System::MulticastDelegate)
    void Invoke(StoreSnapshot* snapshot, BackendResponse* response);
};

// Takes (the records one request fetched, the backend's answer).
class StoreListFetchCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(StoreListFetchCallback, System::MulticastDelegate)
    void Invoke(System::Collections::Generic::List<StoreSnapshot*>* snapshots, BackendResponse* response);
};

// Takes (the records of every batch in order, the answer of every batch in order).
class StoreBatchFetchCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(StoreBatchFetchCallback, System::MulticastDelegate)
    void Invoke(System::Collections::Generic::List<StoreSnapshot*>* snapshots,
                System::Collections::Generic::List<BackendResponse*>* responses);
};

// The requests of the server-synced stores: a store's values go up as one JSON payload signed
// with the shared signing value (Base64 of SHA-256, the form the backend checks), records come
// down verified against their signature. The signing value is provisioned with the backend
// (the endpoint record of the settings, or the environment); without one nothing is uploaded:
// the callback hears a refusal. The value never reaches the log.
class ServerStoreApi : public corvane::Object
{
    CORVANE_CLASS(ServerStoreApi, corvane::Object)

    using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
    using KeySet = System::Collections::Generic::HashSet<corvane::String*>;
    using TextList = System::Collections::Generic::List<corvane::String*>;
    using SnapshotList = System::Collections::Generic::List<StoreSnapshot*>;
    using ResponseList = System::Collections::Generic::List<BackendResponse*>;

    // The base address, the service segment and the path (as the account service's URLs).
    static corvane::String* StoreUrl(corvane::String* path);

    // The deleted keys are not sent: the backend's upload takes values only.
    static void Upload(corvane::String* accountId, corvane::String* storeName, ValueMap* values, KeySet* deletedKeys,
                       BackendResponseCallback* callback);
    static void UploadSigned(corvane::String* accountId, corvane::String* version, corvane::String* storeName,
                             ValueMap* values, BackendResponseCallback* callback);
    static void UploadToSecondPath(corvane::String* accountId, corvane::String* storeName, ValueMap* values,
                                   BackendResponseCallback* callback);
    // The upload of a record fetched under a version: the payload, the list kind, the version and
    // the social login's access token (sent also when there is none).
    static void UploadVersioned(corvane::String* accountId, corvane::String* storeName, corvane::String* version,
                                ValueMap* values, KeySet* deletedKeys, BackendResponseCallback* callback);

    static void Fetch(corvane::String* accountId, corvane::String* storeName, StoreFetchCallback* callback);
    // A record under a version: the snapshot carries the version when it could be read.
    static void FetchVersioned(corvane::String* accountId, corvane::String* storeName, corvane::String* version,
                               StoreFetchCallback* callback);
    // Several records named by two lists; the list of a done answer only (no signature check).
    static void FetchKeys(corvane::String* accountId, corvane::String* storeName, TextList* firstList,
                          TextList* secondList, StoreListFetchCallback* callback);
    // The keys in batches of at most batchSize, one request after another; the final callback
    // hears every batch's records and answers. A batch size below 1 raises ArgumentException.
    static void FetchInBatches(corvane::String* accountId, corvane::String* storeName, TextList* fixedList,
                               TextList* keys, int32_t batchSize, StoreBatchFetchCallback* finalCallback);
    // The callback hears at once that the request was refused (403).
    static void Refuse(BackendResponseCallback* callback);

    // The record of a done, verified answer, or null (a malformed one is logged).
    static StoreSnapshot* ParseSnapshotResponse(corvane::String* storeName, BackendResponse* response);
    // The record held by one answer object (an error code gives HasError and no values).
    static StoreSnapshot* SnapshotFromObject(corvane::String* storeName, ValueMap* body);
    // Base64 of the SHA-256 digest of the signing form of the payload: 44 characters. Null when
    // no signing value is provisioned.
    static corvane::String* Sign(corvane::String* payload);
    // Whether the answer's signature (its header, whatever the letter case of the name, or the
    // part after the separator) is the one of its body. A body with the error code passes; an
    // unsigned one passes with a warning while the settings accept unsigned records. A body that
    // is no JSON object raises.
    static bool VerifyResponse(BackendResponse* response);
    static corvane::String* BodyPart(corvane::String* text);
    static corvane::String* SignaturePart(corvane::String* text);
    // The provisioned signing value, or null.
    static corvane::String* GetSigningValue();
    static bool AcceptsUnsignedRecords();
    // Equal texts, compared in a time that does not depend on where they differ.
    static bool SignaturesEqual(corvane::String* first, corvane::String* second);

    static constexpr char kRefusalText[] = "The store request was refused: no signing value is provisioned";
    static constexpr char kNoSigningValue[] =
        "Store uploads are refused: the backend's signing value is not provisioned";
    static constexpr char kBadSignature[] = "A store record failed its signature check: status ";
    static constexpr char kBadSignatureUrl[] = ", url ";
    static constexpr char kUnsignedRecord[] = "A store record came without a signature: url ";
    static constexpr char kUnreadableRecord[] = "A store record could not be read: ";
    static constexpr char kUnreadableRecordReason[] = "; reason: ";
    static constexpr char kUnreadableRecordContext[] = "ServerStoreApi.ParseSnapshotResponse";
};

// One fetch under way: the store's name, the version asked for (or null) and the caller.
class StoreFetchRequest : public corvane::Object
{
    CORVANE_CLASS(StoreFetchRequest, corvane::Object)

    void OnResponse(BackendResponse* response);
    void OnListResponse(BackendResponse* response);

    corvane::String* storeName = nullptr;
    corvane::String* version = nullptr;
    StoreFetchCallback* callback = nullptr;
    StoreListFetchCallback* listCallback = nullptr;
};

// A fetch in batches: what remains, what came back and who hears the end.
class StoreBatchJob : public corvane::Object
{
    CORVANE_CLASS(StoreBatchJob, corvane::Object)

    // Sends the next batch, or tells the final callback when none remains.
    void Step();
    void OnBatch(System::Collections::Generic::List<StoreSnapshot*>* snapshots, BackendResponse* response);

    System::Collections::Generic::List<corvane::String*>* remaining = nullptr;
    int32_t batchSize = 0;
    corvane::String* accountId = nullptr;
    corvane::String* storeName = nullptr;
    System::Collections::Generic::List<corvane::String*>* fixedList = nullptr;
    System::Collections::Generic::List<StoreSnapshot*>* snapshots = nullptr;
    System::Collections::Generic::List<BackendResponse*>* responses = nullptr;
    StoreBatchFetchCallback* finalCallback = nullptr;
    StoreListFetchCallback* batchCompletion = nullptr;
};
