/*
 * Records game events as JSON text in a queue and uploads them in batches from a coroutine. Track
 * builds a record, appends it, trims the queue to its limit and writes it to the settings store.
 * Begin has to load the stored queue and set the start values before it records the device event
 * and starts UploadLoop. The loop joins events from the front into one JSON array, posts it, and
 * removes them once the request ends without an error. After a failure the queue is left alone, so
 * the events are tried again.
 */
#include "Game/Views/PlatformServices/EventUploader.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Encoding.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Networking/WWW.h"
#include "ScriptAPI/Networking/WebFormData.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Screen/SystemInfo.h"
#include "ScriptAPI/Services/Random.h"

#include <cctype>
#include <cstring>
#include <string>

namespace
{
corvane::String* UploaderText(const char* text)
{
    return corvane::String::New(text);
}

// Null becomes empty text, which lets a missing error string be appended to a log line without a
// check.
std::string UploaderUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

KeyValueStore* UploaderStore()
{
    return StoreRegistry::Find(StoreRegistry::SettingsStoreName());
}

// The queue without its first count events, in order.
EventUploader::Queue* UploaderDropFront(EventUploader::Queue* queue, int32_t count)
{
    EventUploader::Queue* rest = EventUploader::Queue::New();
    // A negative count drops nothing, and one past the end gives an empty list. With 5 events and
    // a count of 2, the third to fifth are copied. The result is a new list, so the caller must
    // assign it back to queue.
    for (int32_t i = count > 0 ? count : 0; i < queue->get_Count(); ++i)
        rest->Add(queue->get_Item(i));
    return rest;
}

// The value is boxed as a double for the conversion, so numbers go into the record as text.
corvane::String* UploaderNumberText(double value)
{
    return System::Convert::ToString(corvane::Box(corvane::ClassOf<double>(), &value));
}
}

void EventUploader::Construct()
{
    epoch = System::DateTime::Create(1970, 1, 1);
    headers = Headers::New();
}

void EventUploader::Awake()
{
    // A later instance removes itself while the first is alive. The op_Implicit test lets a new
    // one take over when the old object has been destroyed but the static pointer still refers to
    // it.
    if (s_Instance != nullptr && s_Instance != this && KestrumEngine::Object::op_Implicit(s_Instance))
    {
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    s_Instance = this;
    KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void EventUploader::LoadQueue()
{
    KeyValueStore* store = UploaderStore();
    Queue* stored = store != nullptr ? store->GetList<corvane::String*>(UploaderText(kQueueKey), nullptr) : nullptr;
    // A missing store or a missing entry gives an empty queue, so queue is not null after this
    // call.
    queue = stored != nullptr ? stored : Queue::New();
}

void EventUploader::Begin(corvane::Object* data)
{
    if (headers == nullptr)
        Construct();
    // Loading replaces the queue in memory, so it must come before TrackDevice appends to it.
    LoadQueue();
    // Track copies startTag and startData into each record, so both are set before the device
    // event below.
    startTag = sourceTag;
    startData = data;
    started = true;
    headers->set_Item(UploaderText(KestrumEngine::WebFormData::kContentTypeHeader), UploaderText(kContentTypeValue));
    // The headers are filled in here and reused for each upload. A change to accessValue after
    // this has no effect until Begin runs again, while uploadUrl is read anew for each request.
    headers->set_Item(UploaderText(BackendProtocol::kApplicationIdHeader),
                      accessValue != nullptr ? accessValue : UploaderText(""));
    TrackDevice();
    StartCoroutine(UploadLoop());
}

corvane::String* EventUploader::RewriteKey(corvane::String* key)
{
    const std::string text = UploaderUtf8(key);
    std::string rewritten;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (std::strchr(kKeySeparators, text[i]) == nullptr)
        {
            rewritten += text[i];
            continue;
        }
        // Skips the whole run of separators, so "a_-b" becomes "aB". A leading run is dropped the
        // same way: "_id" becomes "Id".
        size_t next = i;
        while (next < text.size() && std::strchr(kKeySeparators, text[next]) != nullptr)
            ++next;
        // A trailing run has no character to raise, so it is kept as it is: "level_" stays
        // "level_".
        if (next == text.size())
        {
            rewritten += text.substr(i);
            break;
        }
        rewritten += static_cast<char>(std::toupper(static_cast<unsigned char>(text[next])));
        // The loop's own increment then steps past the character just written in upper case.
        i = next;
    }
    return corvane::String::New(rewritten.c_str());
}

void EventUploader::Track(corvane::String* eventName, Parameters* parameters)
{
    // A null or empty filter lets every event through; otherwise the name must match an entry
    // exactly.
    if (eventFilter != nullptr && eventFilter->GetLength() > 0)
    {
        bool listed = false;
        for (corvane::String* name : *eventFilter)
            listed = listed || corvane::String::op_Equality(name, eventName);
        if (!listed)
            return;
    }
    Parameters* rewritten = Parameters::New();
    if (parameters != nullptr)
    {
        // Keys are collected first and changed after the walk.
        Queue* keys = Queue::New();
        for (auto entry : *parameters)
            keys->Add(entry.key);
        // Two keys can become the same one, such as "a_b" and "aB". set_Item then keeps the later
        // value, where adding would meet a duplicate key.
        for (int32_t i = 0; i < keys->get_Count(); ++i)
            rewritten->set_Item(RewriteKey(keys->get_Item(i)), parameters->get_Item(keys->get_Item(i)));
    }
    AppBootstrap* bootstrap = AppBootstrap::get_Instance();
    // Without a start-up component the time falls back to the epoch itself, so the record's time
    // is 0.
    const System::DateTime serverTime = bootstrap != nullptr ? bootstrap->get_ServerTime() : epoch;
    Parameters* record = Parameters::New();
    record->Add(UploaderText(kNameMember), eventName);
    record->Add(UploaderText(kTimeMember), UploaderNumberText((serverTime - epoch).get_TotalSeconds()));
    record->Add(UploaderText(kStartTagMember), startTag);
    record->Add(UploaderText(kVersionMember), corvane::String::New(std::to_string(recordVersion).c_str()));
    record->Add(UploaderText(kStartDataMember), startData);
    record->Add(UploaderText(kRandomMember),
                corvane::String::New(std::to_string(KestrumEngine::Random::Range(0, 999999999)).c_str()));
    record->Add(UploaderText(kParametersMember), rewritten);
    if (queue == nullptr)
        queue = Queue::New();
    queue->Add(DictListJson::Serialize(record));
    // At the default limit of 1000, the 1001st event pushes out the oldest one. A limit of 0 or
    // less counts as 0 and empties the queue.
    if (queue->get_Count() > queueLimit)
    {
        GameLog::Info(UploaderText(kQueueTrimmed));
        queue = UploaderDropFront(queue, queue->get_Count() - (queueLimit > 0 ? queueLimit : 0));
    }
    GameLog::Info(corvane::String::New((std::string(kQueueLength) + std::to_string(queue->get_Count())).c_str()));
    StoreQueue();
}

void EventUploader::TrackValue(corvane::String* text, Parameters* parameters, double value)
{
    // A dictionary that is passed in is extended in place, so the caller sees both added entries
    // afterwards, and existing entries under those keys are overwritten.
    Parameters* extended = parameters != nullptr ? parameters : Parameters::New();
    extended->set_Item(UploaderText(kValueParameter), UploaderNumberText(value));
    extended->set_Item(UploaderText(kTextParameter), text);
    Track(UploaderText(kValueEvent), extended);
}

void EventUploader::TrackDevice()
{
    Parameters* parameters = Parameters::New();
    parameters->Add(UploaderText(kModelParameter), KestrumEngine::SystemInfo::get_deviceModel());
    parameters->Add(UploaderText(kSystemParameter), KestrumEngine::SystemInfo::get_operatingSystem());
    parameters->Add(UploaderText(kSystemAgainParameter), KestrumEngine::SystemInfo::get_operatingSystem());
    parameters->Add(UploaderText(kPlatformParameter),
                    corvane::String::New(std::to_string(KestrumEngine::Application::get_platform()).c_str()));
    Track(UploaderText(kDeviceEvent), parameters);
}

// Records the device again on each return from a pause. Before Begin has run, started is false and
// nothing is recorded.
void EventUploader::OnApplicationPause(bool paused)
{
    if (!paused && started)
        TrackDevice();
}

// Keeps a zero or negative setting from turning failed uploads into a rapid retry loop: 0 gives 1
// second, 10 stays 10.
float EventUploader::FailureWaitSeconds() const
{
    return failureWait >= kShortestFailureWait ? failureWait : kShortestFailureWait;
}

// Writes the whole queue each time, not just the change. Without a store the queue lives in memory
// alone.
void EventUploader::StoreQueue()
{
    KeyValueStore* store = UploaderStore();
    if (store == nullptr)
        return;
    store->SetArray<corvane::String*>(UploaderText(kQueueKey), queue);
    store->Save();
}

corvane::Enumerator EventUploader::UploadLoop()
{
    while (true)
    {
        if (queue == nullptr || queue->get_Count() == 0)
        {
            // Yielding is essential here, as looping on an empty queue without it would never give
            // control back.
            co_yield nullptr;
            continue;
        }
        std::string batch = "[";
        int64_t total = 1;
        int32_t consumed = 0;
        int32_t appended = 0;
        while (consumed < queue->get_Count())
        {
            // consumed also counts empty entries, so they leave the queue with the batch, while
            // appended counts just the events written and decides where commas go.
            corvane::String* event = queue->get_Item(consumed++);
            if (corvane::String::IsNullOrEmpty(event))
                continue;
            const std::string text = event->ToUtf8();
            total += static_cast<int64_t>(text.size());
            if (appended++ > 0)
                batch += ",";
            batch += text;
            // Tested after the event is added, so a single event above the limit is still sent.
            // With a limit of 20, integer division ends the batch once total reaches 21000 bytes;
            // commas are not counted.
            if (total / 1000 > batchLimitKilobytes)
                break;
        }
        GameLog::Info(corvane::String::New((std::string(kSending) + std::to_string(appended)).c_str()));
        batch += "]";
        auto* body = corvane::Array<uint8_t>::New(static_cast<int64_t>(batch.size()));
        if (!batch.empty())
            std::memcpy(body->Data(), batch.data(), batch.size());
        KestrumEngine::WWW* request = KestrumEngine::WWW::New(uploadUrl, body, headers);
        while (!request->get_isDone())
            co_yield nullptr;
        // The error is read and copied before Dispose releases the request.
        corvane::String* error = request->get_error();
        const bool sent = corvane::String::IsNullOrEmpty(error);
        const std::string reason = UploaderUtf8(error);
        request->Dispose();
        if (sent)
        {
            GameLog::Info(UploaderText(kSent));
            queue = UploaderDropFront(queue, consumed);
            // Saved straight after the removal, so that a restart does not load and send these
            // events again.
            StoreQueue();
            co_yield KestrumEngine::WaitForSeconds::New(successWait);
        }
        else
        {
            GameLog::Warning(corvane::String::New((std::string(kFailed) + reason).c_str()));
            co_yield KestrumEngine::WaitForSeconds::New(FailureWaitSeconds());
        }
    }
}

// Construct is registered under the constructor's name, and Begin calls it as well when headers is
// still null.
CORVANE_DEFINE_CLASS(EventUploader, GameAssembly, "", "EventUploader", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(started, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_FIELD(epoch, corvane::kFieldPrivate), CORVANE_FIELD(recordVersion, corvane::kFieldPrivate),
                     CORVANE_FIELD(batchLimitKilobytes, corvane::kFieldPrivate),
                     CORVANE_FIELD(accessValue, corvane::kFieldPublic), CORVANE_FIELD(uploadUrl, corvane::kFieldPublic),
                     CORVANE_FIELD(successWait, corvane::kFieldPublic),
                     CORVANE_FIELD(failureWait, corvane::kFieldPublic),
                     CORVANE_FIELD(queueLimit, corvane::kFieldPublic),
                     CORVANE_FIELD(eventFilter, corvane::kFieldPublic), CORVANE_FIELD(sourceTag, corvane::kFieldPublic),
                     CORVANE_FIELD(queue, corvane::kFieldPrivate), CORVANE_FIELD(startTag, corvane::kFieldPrivate),
                     CORVANE_FIELD(startData, corvane::kFieldPrivate), CORVANE_FIELD(headers, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &EventUploader::Construct), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(Begin), CORVANE_METHOD(Track), CORVANE_METHOD(TrackValue),
                     CORVANE_METHOD(TrackDevice), CORVANE_METHOD(OnApplicationPause), CORVANE_METHOD(LoadQueue))
