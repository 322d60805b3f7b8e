/*
 * Sends a store's values to the backend as signed JSON and turns the answers back into
 * StoreSnapshot objects. An upload serializes the values once, signs that same text and posts
 * both; without a signing value the callback gets a locally built 403 instead. A single fetch
 * keeps its caller in a StoreFetchRequest, whose OnResponse takes the answer through
 * ParseSnapshotResponse, VerifyResponse and SnapshotFromObject. List fetches come back through
 * OnListResponse, and StoreBatchJob chains them, sending a batch when the one before it has been
 * answered.
 */
#include "Game/Model/Backend/ServerStoreApi.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/TextUtil.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/Backend/StoreSnapshot.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Cryptography/HashAlgorithm.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/StringComparer.h"

#include <string>

using BackendText::Of;
using BackendText::Utf8;

void StoreFetchCallback::Invoke(StoreSnapshot* snapshot, BackendResponse* response)
{
    // The base delegate takes its arguments as an untyped pointer array, so their order must match
    // the signature registered for Invoke at the end of this file. The same holds for the two
    // callbacks below.
    void* arguments[] = {snapshot, response};
    MulticastDelegate::Invoke(arguments);
}

void StoreListFetchCallback::Invoke(System::Collections::Generic::List<StoreSnapshot*>* snapshots,
                                    BackendResponse* response)
{
    void* arguments[] = {snapshots, response};
    MulticastDelegate::Invoke(arguments);
}

void StoreBatchFetchCallback::Invoke(System::Collections::Generic::List<StoreSnapshot*>* snapshots,
                                     System::Collections::Generic::List<BackendResponse*>* responses)
{
    void* arguments[] = {snapshots, responses};
    MulticastDelegate::Invoke(arguments);
}

namespace
{
corvane::String* StoreKey(const char* text)
{
    return corvane::String::New(text);
}

BackendHeaders* StoreAuthorization(corvane::String* accountId)
{
    // A new header set for each call, so StoreSendUpload can add the signature without changing
    // another request's headers.
    auto* headers = BackendHeaders::New();
    headers->Add(StoreKey(BackendProtocol::kAuthorizationHeader), accountId);
    return headers;
}

// The store's name as one path segment.
std::string StoreNamePiece(corvane::String* storeName)
{
    return Utf8(BackendClient::EscapeValue(storeName));
}

corvane::String* StoreFetchUrl(corvane::String* storeName)
{
    return ServerStoreApi::StoreUrl(Of(BackendProtocol::kStoreFetchPath + StoreNamePiece(storeName)));
}

// The format with its slots {0} and {1} filled in one pass, so that a brace in a value is never
// read as a slot.
std::string StoreFillSlots(const std::string& format, const std::string& first, const std::string& second)
{
    std::string filled;
    for (size_t at = 0; at < format.size(); ++at)
    {
        // A slot is exactly three characters, and the length test keeps at + 2 inside the format.
        // Other braces are copied as they stand. With first "x" and second "y", the format
        // "{0}-{1}" gives "x-y".
        if (format[at] == '{' && at + 2 < format.size() && format[at + 2] == '}' &&
            (format[at + 1] == '0' || format[at + 1] == '1'))
        {
            filled += format[at + 1] == '0' ? first : second;
            // These two characters and the loop's own step move past the whole slot.
            at += 2;
        }
        else
            filled += format[at];
    }
    return filled;
}

void StoreReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The searched text must not be empty: it would match at every position and the loop would not
    // end.
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos)
    {
        text.replace(at, from.size(), to);
        // The search resumes behind the inserted text, so a replacement that contains the searched
        // text is not replaced again: "a" to "aa" turns "aba" into "aabaa".
        at += to.size();
    }
}

template<class Delegate, class Target>
Delegate* StoreDelegateTo(Target* target, const char* method, int arguments)
{
    // The method is looked up by name and argument count and the result is dereferenced at once,
    // so both must match a method that the target's class registers at the end of this file. A
    // renamed method needs its string changed too; the compiler does not notice a mismatch.
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), target, *corvane::ClassOf<Target>().FindMethod(method, arguments)));
}

// 64-bit integers as int32 (outside its range: OverflowException), doubles as float; the rest
// as it is.
ServerStoreApi::ValueMap* StoreConvertValues(ServerStoreApi::ValueMap* source)
{
    // The converted values go into a new map, so the parsed JSON keeps its own numbers.
    auto* values = ServerStoreApi::ValueMap::New();
    for (auto pair : corvane::Required(source))
    {
        corvane::Object* value = pair.value;
        // The class comparison is exact, and null is tested first because a null value has no
        // class to ask. 2147483647 still fits an int32 while 2147483648 raises, so no wrapped
        // number reaches a snapshot. Doubles lose precision instead: 16777217.0 becomes 16777216
        // as a float.
        if (value != nullptr && &value->GetClass() == &corvane::ClassOf<int64_t>())
            value = BoxedValue::Box(System::Convert::ToInt32(BoxedValue::Unbox<int64_t>(value)));
        else if (value != nullptr && &value->GetClass() == &corvane::ClassOf<double>())
            value = BoxedValue::Box(static_cast<float>(BoxedValue::Unbox<double>(value)));
        values->set_Item(pair.key, value);
    }
    return values;
}

System::DateTime StoreReadTime(corvane::Object* value)
{
    auto* text = static_cast<corvane::String*>(BackendJson::RequireType(value, corvane::ClassOf<corvane::String>()));
    // Converting to universal time puts both of a snapshot's times on one scale: a text saying
    // 02:00 with offset +02:00 gives 00:00 UTC.
    return System::DateTime::Parse(text).ToUniversalTime();
}

void StoreSendUpload(corvane::String* url, corvane::String* accountId, BackendFields* fields, corvane::String* payload,
                     BackendResponseCallback* callback)
{
    // The payload comes in beside the fields because the signature covers exactly this text. The
    // fields must carry the same string, or the signature would not describe what is posted.
    corvane::String* signature = ServerStoreApi::Sign(payload);
    if (signature == nullptr)
    {
        GameLog::Error(StoreKey(ServerStoreApi::kNoSigningValue));
        // The callback runs inside this call, before the upload method has returned, and no
        // request is sent. Callers must be ready to hear the answer that early.
        ServerStoreApi::Refuse(callback);
        return;
    }
    BackendHeaders* headers = StoreAuthorization(accountId);
    headers->set_Item(StoreKey(BackendProtocol::kStoreSignatureHeader), signature);
    BackendClient::PostAuthorized(url, fields, headers, callback);
}

void StoreUploadUnder(const char* prefix, corvane::String* accountId, corvane::String* version,
                      corvane::String* storeName, ServerStoreApi::ValueMap* values, BackendResponseCallback* callback)
{
    // Serialized once: the same string becomes the payload field and the input of the signature.
    corvane::String* payload = DictListJson::Serialize(values);
    auto* fields = BackendFields::New();
    fields->Add(StoreKey(BackendProtocol::kStorePayloadField), payload);
    // Upload and UploadToSecondPath pass a null version, and their requests then carry the payload
    // field alone.
    if (version != nullptr)
        fields->Add(StoreKey(BackendProtocol::kStoreVersionField), version);
    StoreSendUpload(ServerStoreApi::StoreUrl(Of(prefix + StoreNamePiece(storeName))), accountId, fields, payload,
                    callback);
}
}

corvane::String* ServerStoreApi::StoreUrl(corvane::String* path)
{
    // The slashes are put in here: base "B", segment "S" and path "P" give "B/S/P". A path should
    // therefore come without a leading slash.
    return Of(Utf8(BackendClient::get_BaseAddress()) + "/" + BackendProtocol::kServiceSegment + "/" + Utf8(path));
}

corvane::String* ServerStoreApi::GetSigningValue()
{
    AppSettingsData* endpoint = BackendClient::GetEndpoint();
    corvane::String* value = endpoint != nullptr ? endpoint->get_BackendSigningValue() : nullptr;
    // A missing endpoint, a null value and an empty one all come back as null, so callers need a
    // single test.
    return corvane::String::IsNullOrEmpty(value) ? nullptr : value;
}

bool ServerStoreApi::AcceptsUnsignedRecords()
{
    AppSettingsData* endpoint = BackendClient::GetEndpoint();
    return endpoint == nullptr || endpoint->acceptUnsignedRecords;
}

void ServerStoreApi::Upload(corvane::String* accountId, corvane::String* storeName, ValueMap* values, KeySet*,
                            BackendResponseCallback* callback)
{
    UploadSigned(accountId, nullptr, storeName, values, callback);
}

void ServerStoreApi::UploadSigned(corvane::String* accountId, corvane::String* version, corvane::String* storeName,
                                  ValueMap* values, BackendResponseCallback* callback)
{
    StoreUploadUnder(BackendProtocol::kStoreUploadPath, accountId, version, storeName, values, callback);
}

void ServerStoreApi::UploadToSecondPath(corvane::String* accountId, corvane::String* storeName, ValueMap* values,
                                        BackendResponseCallback* callback)
{
    StoreUploadUnder(BackendProtocol::kStoreSecondUploadPath, accountId, nullptr, storeName, values, callback);
}

void ServerStoreApi::UploadVersioned(corvane::String* accountId, corvane::String* storeName, corvane::String* version,
                                     ValueMap* values, KeySet*, BackendResponseCallback* callback)
{
    // Builds its own fields instead of using StoreUploadUnder, because the kind, version and
    // access token are added without a condition and the address comes from BackendClient::Url
    // rather than StoreUrl.
    corvane::String* payload = DictListJson::Serialize(values);
    auto* fields = BackendFields::New();
    fields->Add(StoreKey(BackendProtocol::kStorePayloadField), payload);
    // FetchVersioned puts the same kind into its path. The two must change together, or a record
    // would be uploaded under one kind and fetched under another.
    fields->Add(StoreKey(BackendProtocol::kStoreKindField), PlayerListKindName(1));
    fields->Add(StoreKey(BackendProtocol::kStoreVersionField), version);
    fields->Add(StoreKey(BackendProtocol::kStoreAccessTokenField), SocialLogin::GetAccessToken());
    StoreSendUpload(BackendClient::Url(Of(BackendProtocol::kStoreUploadPath + StoreNamePiece(storeName))), accountId,
                    fields, payload, callback);
}

void ServerStoreApi::Fetch(corvane::String* accountId, corvane::String* storeName, StoreFetchCallback* callback)
{
    // A missing callback is caught here, before anything is sent. OnResponse skips a null callback
    // silently, so the answer would otherwise be fetched and lost.
    corvane::Required(callback);
    // The request object carries the store's name and the caller's callback across to the answer;
    // the delegate built below has it as its target.
    auto* request = static_cast<StoreFetchRequest*>(corvane::NewObject(corvane::ClassOf<StoreFetchRequest>()));
    request->storeName = storeName;
    request->callback = callback;
    BackendClient::SendAuthorized(StoreFetchUrl(storeName), StoreAuthorization(accountId),
                                  StoreDelegateTo<BackendResponseCallback>(request, "OnResponse", 1));
}

void ServerStoreApi::FetchVersioned(corvane::String* accountId, corvane::String* storeName, corvane::String* version,
                                    StoreFetchCallback* callback)
{
    corvane::Required(callback);
    auto* request = static_cast<StoreFetchRequest*>(corvane::NewObject(corvane::ClassOf<StoreFetchRequest>()));
    request->storeName = storeName;
    // ParseSnapshotResponse is not told the version, so it is kept here for OnResponse to put on
    // the snapshot.
    request->version = version;
    request->callback = callback;
    // Starts with the path that UploadVersioned posts to, so both address the same record. The
    // kind and version travel as pieces of the address here and as fields there.
    const std::string path = BackendProtocol::kStoreUploadPath + StoreNamePiece(storeName) +
                             BackendProtocol::kStoreKindPiece +
                             Utf8(BackendClient::EscapeValue(PlayerListKindName(1))) +
                             BackendProtocol::kStoreVersionPiece + Utf8(BackendClient::EscapeValue(version));
    BackendClient::SendAuthorized(BackendClient::Url(Of(path)), StoreAuthorization(accountId),
                                  StoreDelegateTo<BackendResponseCallback>(request, "OnResponse", 1));
}

void ServerStoreApi::FetchKeys(corvane::String* accountId, corvane::String* storeName, TextList* firstList,
                               TextList* secondList, StoreListFetchCallback* callback)
{
    auto* request = static_cast<StoreFetchRequest*>(corvane::NewObject(corvane::ClassOf<StoreFetchRequest>()));
    request->storeName = storeName;
    // Only listCallback is set, as the answer goes to OnListResponse, which does not look at the
    // single-record callback.
    request->listCallback = callback;
    // Extends the address of a plain fetch by two lists, each joined with commas and then escaped
    // as a whole. Keys "a" and "b" become "a,b" before escaping, so a key that itself holds a
    // comma could not be told from two keys.
    const std::string url = Utf8(StoreFetchUrl(storeName)) + BackendProtocol::kStoreFirstKeysPiece +
                            Utf8(BackendClient::EscapeValue(TextUtil::Join(firstList, u','))) +
                            BackendProtocol::kStoreSecondKeysPiece +
                            Utf8(BackendClient::EscapeValue(TextUtil::Join(secondList, u',')));
    BackendClient::SendAuthorized(Of(url), StoreAuthorization(accountId),
                                  StoreDelegateTo<BackendResponseCallback>(request, "OnListResponse", 1));
}

void ServerStoreApi::FetchInBatches(corvane::String* accountId, corvane::String* storeName, TextList* fixedList,
                                    TextList* keys, int32_t batchSize, StoreBatchFetchCallback* finalCallback)
{
    // With a size of 0, Step would take no key, leave the remaining list as it was and send empty
    // batches without end.
    if (batchSize < 1)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "The batch size must be at least 1");
    auto* job = static_cast<StoreBatchJob*>(corvane::NewObject(corvane::ClassOf<StoreBatchJob>()));
    // A copy, because Step removes keys as it goes and the caller's own list has to stay whole.
    job->remaining = TextList::New();
    for (corvane::String* key : corvane::Required(keys))
        job->remaining->Add(key);
    job->batchSize = batchSize;
    job->accountId = accountId;
    job->storeName = storeName;
    // Held by pointer and joined again for each batch, so a change to this list while the job runs
    // shows up in the later batches.
    job->fixedList = fixedList;
    job->snapshots = SnapshotList::New();
    job->responses = ResponseList::New();
    job->finalCallback = finalCallback;
    // One delegate serves all the batches, since the job itself holds everything that differs
    // between them.
    job->batchCompletion = StoreDelegateTo<StoreListFetchCallback>(job, "OnBatch", 2);
    // The fields must all be set by now, because Step reads them. With no keys at all it calls the
    // final callback at once, with two empty lists and without a request.
    job->Step();
}

void ServerStoreApi::Refuse(BackendResponseCallback* callback)
{
    // The answer is built locally in the shape of a backend one, so an upload's caller can treat a
    // refusal like any other failed request.
    corvane::Required(callback).Invoke(
        BackendResponse::New(corvane::String::Empty(), 403, StoreKey(kRefusalText), StoreKey(kRefusalText), nullptr));
}

StoreSnapshot* ServerStoreApi::SnapshotFromObject(corvane::String* storeName, ValueMap* body)
{
    StoreSnapshot* snapshot = StoreSnapshot::New(storeName);
    // The snapshot goes back just as New made it; HasError is cleared only after this test.
    if (corvane::Required(body).ContainsKey(StoreKey(BackendProtocol::kErrorCodeKey)))
        return snapshot;
    snapshot->HasError = false;
    // Two layouts are read: the record wrapped under the data key, or the body itself being the
    // record when that key is absent.
    ValueMap* record = body;
    corvane::Object* data = nullptr;
    if (body->TryGetValue(StoreKey(BackendProtocol::kStoreDataKey), &data))
        record = BackendJson::AsObject(data);
    // The values are obligatory, hence get_Item. The label and the two times below are optional,
    // and an absent key leaves the snapshot's own default in place.
    snapshot->Values =
        StoreConvertValues(BackendJson::AsObject(record->get_Item(StoreKey(BackendProtocol::kStoreValuesKey))));
    corvane::Object* value = nullptr;
    if (record->TryGetValue(StoreKey(BackendProtocol::kStoreLabelKey), &value))
        snapshot->Label =
            static_cast<corvane::String*>(BackendJson::RequireType(value, corvane::ClassOf<corvane::String>()));
    if (record->TryGetValue(StoreKey(BackendProtocol::kStoreFirstTimeKey), &value))
        snapshot->FirstTime = StoreReadTime(value);
    if (record->TryGetValue(StoreKey(BackendProtocol::kStoreSecondTimeKey), &value))
        snapshot->SecondTime = StoreReadTime(value);
    return snapshot;
}

StoreSnapshot* ServerStoreApi::ParseSnapshotResponse(corvane::String* storeName, BackendResponse* response)
{
    // A failed answer gives null with no log entry from here. An answer with a success status but
    // an error code in its body goes on, and ends as a snapshot without values.
    if (response == nullptr || !response->get_IsSuccess())
        return nullptr;
    // The block covers the verification too, because VerifyResponse parses the body itself and a
    // malformed one raises there first.
    try
    {
        if (!VerifyResponse(response))
            return nullptr;
        // Only the body part is parsed, as a signature appended to the text is not JSON.
        return SnapshotFromObject(storeName, BackendJson::ReadObject(BodyPart(response->Text)));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        System::Exception* exception = thrown.GetException();
        // The exception may be null; the log line then ends after the reason label, and the null
        // snapshot is returned all the same.
        GameLog::Error(Of(kUnreadableRecord + Utf8(response->Text) + kUnreadableRecordReason +
                          (exception != nullptr ? Utf8(exception->get_Message()) : std::string())));
        if (exception != nullptr)
            GameLog::LogException(StoreKey(kUnreadableRecordContext), exception);
        return nullptr;
    }
}

corvane::String* ServerStoreApi::Sign(corvane::String* payload)
{
    corvane::String* signingValue = GetSigningValue();
    if (signingValue == nullptr)
        return nullptr;
    // The payload fills slot {0} and the signing value slot {1}.
    std::string text = StoreFillSlots(BackendProtocol::kStoreSignatureFormat, Utf8(payload), Utf8(signingValue));
    // The replacements work on the filled text, payload included, and run one after another, so a
    // later pair also sees what an earlier one inserted. Their order is part of the signing form:
    // changing it can change the digest.
    for (const auto& pair : BackendProtocol::kStoreSignatureReplacements)
        StoreReplaceAll(text, pair[0], pair[1]);
    auto* digest = System::Security::Cryptography::SHA256::Create()->ComputeHash(
        System::Text::Encoding::get_UTF8()->GetBytes(Of(text)));
    // The digest has 32 bytes, which is ten groups of three and two bytes over; Base64 writes
    // these as 11 groups of four, 44 characters.
    return System::Convert::ToBase64String(digest);
}

bool ServerStoreApi::SignaturesEqual(corvane::String* first, corvane::String* second)
{
    // Two nulls do not count as equal, so the null that Sign gives without a signing value matches
    // nothing.
    if (first == nullptr || second == nullptr)
        return false;
    const std::string a = first->ToUtf8();
    const std::string b = second->ToUtf8();
    // Every byte of the longer text is visited whatever the content.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    const size_t length = a.size() > b.size() ? a.size() : b.size();
    for (size_t i = 0; i < length; ++i)
    {
        // The shorter text is filled up with zero bytes. A real zero byte would match that
        // filling, which is why a difference in length is recorded separately beforehand.
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Or-ing keeps each bit that ever differed: 'A' against 'C' gives 0x41 ^ 0x43 = 2, and
        // equal bytes later on cannot clear it.
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

bool ServerStoreApi::VerifyResponse(BackendResponse* response)
{
    corvane::Required(response);
    corvane::String* body = BodyPart(response->Text);
    // Parsed only to look for the error code; ParseSnapshotResponse reads the same body again to
    // build the record.
    ValueMap* parsed = BackendJson::ReadObject(body);
    // The headers are copied into a map that ignores letter case. Two names that differ only in
    // case fall together, and set_Item lets the later one win where Add would raise.
    auto* headers = BackendHeaders::New(System::StringComparer::get_OrdinalIgnoreCase());
    if (response->Headers != nullptr)
    {
        for (auto pair : *response->Headers)
            headers->set_Item(pair.key, pair.value);
    }
    if (parsed->ContainsKey(StoreKey(BackendProtocol::kErrorCodeKey)))
        return true;
    corvane::String* expected = nullptr;
    // The header takes precedence; the text behind the separator is looked at only when there is
    // no such header.
    if (!headers->TryGetValue(StoreKey(BackendProtocol::kStoreSignatureHeader), &expected))
        expected = SignaturePart(response->Text);
    if (expected == nullptr)
    {
        // The backend may send records it does not sign; whether they count is a setting.
        const std::string url = Utf8(BackendClient::RedactUrl(response->Url));
        // The warning is written whether or not the record is then accepted; a rejected one gets
        // the error line as well.
        GameLog::Warning(Of(kUnsignedRecord + url));
        if (AcceptsUnsignedRecords())
            return true;
        GameLog::Error(Of(kBadSignature + std::to_string(response->StatusCode) + kBadSignatureUrl + url));
        return false;
    }
    // Signs the body text as it was received, not a new serialization of the parsed object, so
    // spacing and key order count.
    if (SignaturesEqual(expected, Sign(body)))
        return true;
    GameLog::Error(Of(kBadSignature + std::to_string(response->StatusCode) + kBadSignatureUrl +
                      Utf8(BackendClient::RedactUrl(response->Url))));
    return false;
}

corvane::String* ServerStoreApi::BodyPart(corvane::String* text)
{
    if (text == nullptr)
        return nullptr;
    const std::string whole = text->ToUtf8();
    // BodyPart and SignaturePart both split at the first separator, so their halves fit together.
    // With "#" in the separator's place, "{}#abc" has the body "{}" and the signature "abc". A
    // text without a separator is all body.
    const size_t at = whole.find(BackendProtocol::kStoreSignatureSeparator);
    return at == std::string::npos ? text : Of(whole.substr(0, at));
}

corvane::String* ServerStoreApi::SignaturePart(corvane::String* text)
{
    if (text == nullptr)
        return nullptr;
    const std::string whole = text->ToUtf8();
    const size_t at = whole.find(BackendProtocol::kStoreSignatureSeparator);
    if (at == std::string::npos)
        return nullptr;
    // sizeof also counts the terminating zero of the array, hence the minus 1: three characters
    // have a sizeof of 4.
    return Of(whole.substr(at + sizeof(BackendProtocol::kStoreSignatureSeparator) - 1));
}

void StoreFetchRequest::OnResponse(BackendResponse* response)
{
    StoreSnapshot* snapshot = ServerStoreApi::ParseSnapshotResponse(storeName, response);
    // A null snapshot has nowhere to put a version, and a plain Fetch leaves version null, so the
    // snapshot then keeps its own.
    if (snapshot != nullptr && version != nullptr)
        snapshot->Version = version;
    // The callback also runs with a null snapshot, and the response beside it lets the caller see
    // the status.
    if (callback != nullptr)
        callback->Invoke(snapshot, response);
}

void StoreFetchRequest::OnListResponse(BackendResponse* response)
{
    // A local copy for the lambda to capture by value, so that it does not reach back into this
    // request.
    corvane::String* name = storeName;
    auto* snapshots = BackendClient::ParseList<StoreSnapshot*>(
        response, StoreKey(BackendProtocol::kStoreRecordsKey), [name](corvane::Object* item) {
            return ServerStoreApi::SnapshotFromObject(name, BackendJson::AsObject(item));
        });
    if (listCallback != nullptr)
        listCallback->Invoke(snapshots, response);
}

void StoreBatchJob::Step()
{
    // The end of the chain: the final callback gets the job's own two lists, filled batch by
    // batch.
    if (remaining->get_Count() == 0)
    {
        if (finalCallback != nullptr)
            finalCallback->Invoke(snapshots, responses);
        return;
    }
    // The last batch may be short: five keys with a batch size of 2 go out as 2, 2 and 1.
    const int32_t take = remaining->get_Count() < batchSize ? remaining->get_Count() : batchSize;
    auto* batch = System::Collections::Generic::List<corvane::String*>::New();
    for (int32_t i = 0; i < take; ++i)
        batch->Add(remaining->get_Item(i));
    // Each removal moves the rest forward, so taking index 0 again and again removes exactly the
    // keys just copied.
    for (int32_t i = 0; i < take; ++i)
        remaining->RemoveAt(0);
    // Sent only after the keys are off the list. The answer leads through OnBatch back into Step,
    // which would otherwise take the same keys again.
    ServerStoreApi::FetchKeys(accountId, storeName, fixedList, batch, batchCompletion);
}

void StoreBatchJob::OnBatch(System::Collections::Generic::List<StoreSnapshot*>* batchSnapshots,
                            BackendResponse* response)
{
    // A batch without a list adds no records, but its answer is still kept and the job goes on. A
    // failed batch therefore does not stop the later ones, and the final callback finds one answer
    // for each batch sent.
    if (batchSnapshots != nullptr)
    {
        for (StoreSnapshot* snapshot : *batchSnapshots)
            snapshots->Add(snapshot);
    }
    responses->Add(response);
    // Must come last, since Step may hand both lists to the final callback at once.
    Step();
}

// StoreDelegateTo finds its targets through these definitions, so OnResponse, OnListResponse and
// OnBatch have to stay registered under those names. Each callback's Invoke is registered by
// signature only, and its parameters must keep the order of the argument arrays at the top of this
// file.
CORVANE_DEFINE_CLASS(StoreFetchCallback, GameAssembly, "", "StoreFetchCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(StoreSnapshot*, BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    StoreListFetchCallback, GameAssembly, "", "StoreListFetchCallback", corvane::kClassPublic | corvane::kClassSealed,
    corvane::AbstractMethod<void(System::Collections::Generic::List<StoreSnapshot*>*, BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(StoreBatchFetchCallback, GameAssembly, "", "StoreBatchFetchCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(System::Collections::Generic::List<StoreSnapshot*>*,
                                                  System::Collections::Generic::List<BackendResponse*>*)>("Invoke"))
CORVANE_DEFINE_CLASS(ServerStoreApi, GameAssembly, "", "ServerStoreApi", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(StoreUrl), CORVANE_METHOD(Upload), CORVANE_METHOD(UploadSigned),
                     CORVANE_METHOD(UploadToSecondPath), CORVANE_METHOD(UploadVersioned), CORVANE_METHOD(Fetch),
                     CORVANE_METHOD(FetchVersioned), CORVANE_METHOD(FetchKeys), CORVANE_METHOD(FetchInBatches),
                     CORVANE_METHOD(Refuse), CORVANE_METHOD(ParseSnapshotResponse), CORVANE_METHOD(Sign),
                     CORVANE_METHOD(VerifyResponse), CORVANE_METHOD(BodyPart), CORVANE_METHOD(SignaturePart))
CORVANE_DEFINE_CLASS(StoreFetchRequest, GameAssembly, "", "StoreFetchRequest",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(storeName, corvane::kFieldPrivate),
                     CORVANE_FIELD(version, corvane::kFieldPrivate), CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_FIELD(listCallback, corvane::kFieldPrivate), CORVANE_METHOD(OnResponse),
                     CORVANE_METHOD(OnListResponse))
CORVANE_DEFINE_CLASS(StoreBatchJob, GameAssembly, "", "StoreBatchJob", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(remaining, corvane::kFieldPrivate), CORVANE_FIELD(batchSize, corvane::kFieldPrivate),
                     CORVANE_FIELD(accountId, corvane::kFieldPrivate), CORVANE_FIELD(storeName, corvane::kFieldPrivate),
                     CORVANE_FIELD(fixedList, corvane::kFieldPrivate), CORVANE_FIELD(snapshots, corvane::kFieldPrivate),
                     CORVANE_FIELD(responses, corvane::kFieldPrivate),
                     CORVANE_FIELD(finalCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(batchCompletion, corvane::kFieldPrivate), CORVANE_METHOD(Step),
                     CORVANE_METHOD(OnBatch))
