#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The game's own event log: named events with their parameters become JSON records in a queue
// kept in the settings store (so it survives restarts) and uploaded in batches of about the batch
// limit to the configured address, again after a failure. The access value travels only in its
// request header and is never logged.
class EventUploader : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EventUploader, KestrumEngine::CorvaneBehaviour)
    using Parameters = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
    using Queue = System::Collections::Generic::List<corvane::String*>;
    using Headers = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    // The constructor's part: the epoch and an empty header table.
    void Construct();

    // The first instance stays (across scene loads); a later one destroys its game object.
    void Awake();
    static EventUploader* get_Instance() { return s_Instance; }
    // Loads the queue, records the device event and starts the upload loop.
    void Begin(corvane::Object* startData);
    void Track(corvane::String* eventName, Parameters* parameters);
    void TrackValue(corvane::String* text, Parameters* parameters, double value);
    void TrackDevice();
    void OnApplicationPause(bool paused);

    void LoadQueue();
    // "levelUp" for "level_up", "level-up" or "level up": each run of kKeySeparators and the
    // character after it become that character in upper case.
    static corvane::String* RewriteKey(corvane::String* key);
    // The failure wait, never below kShortestFailureWait.
    float FailureWaitSeconds() const;
    corvane::Enumerator UploadLoop();

    static constexpr char kQueueKey[] = "eventUploaderQueue";
    static constexpr char kKeySeparators[] = "_- .";
    static constexpr char kNameMember[] = "event";
    static constexpr char kTimeMember[] = "time";
    static constexpr char kStartTagMember[] = "session";
    static constexpr char kVersionMember[] = "version";
    static constexpr char kStartDataMember[] = "start";
    static constexpr char kRandomMember[] = "rid";
    static constexpr char kParametersMember[] = "params";
    static constexpr char kDeviceEvent[] = "device";
    static constexpr char kValueEvent[] = "value";
    static constexpr char kModelParameter[] = "model";
    static constexpr char kSystemParameter[] = "os";
    static constexpr char kSystemAgainParameter[] = "osVersion";
    static constexpr char kPlatformParameter[] = "platform";
    static constexpr char kValueParameter[] = "value";
    static constexpr char kTextParameter[] = "text";
    static constexpr char kContentTypeValue[] = "application/json";
    static constexpr float kShortestFailureWait = 1.0f;
    static constexpr char kQueueTrimmed[] = "EventUploader: the queue is full; the oldest events were dropped";
    static constexpr char kQueueLength[] = "EventUploader: queued events: ";
    static constexpr char kSending[] = "EventUploader: sending events: ";
    static constexpr char kSent[] = "EventUploader: the events were received";
    static constexpr char kFailed[] = "EventUploader: the upload failed: ";

    static inline bool started = false;
    static inline EventUploader* s_Instance = nullptr;

    System::DateTime epoch{};
    int32_t recordVersion = 1;
    int32_t batchLimitKilobytes = 20;
    corvane::String* accessValue = nullptr;
    corvane::String* uploadUrl = nullptr;
    float successWait = 1.0f;
    float failureWait = 10.0f;
    int32_t queueLimit = 1000;
    corvane::Array<corvane::String*>* eventFilter = nullptr;
    corvane::String* sourceTag = nullptr;
    Queue* queue = nullptr;
    corvane::String* startTag = nullptr;
    corvane::Object* startData = nullptr;
    Headers* headers = nullptr;

private:
    void StoreQueue();
};
