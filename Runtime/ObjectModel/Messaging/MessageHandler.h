#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

class Object;

// Parameter types of messages: 0 none, 1-99999 a class ID (an object of that class or a derived
// one), 100000 and above a value kind.
enum MessageParameterKind : int32_t
{
    kNoMessageParameter = 0,
    kIntegerMessageParameter = 100000,
    kBoolMessageParameter = 100001,
    kFloatMessageParameter = 100002,
    kControllerColliderHitMessageParameter = 100003,
    kCollisionMessageParameter = 100004,
    kVelocityChangeMessageParameter = 100005,
    kAnimatorMoveBuiltinMessageParameter = 100006,
    kCollision2DMessageParameter = 100007,
    kAudioMixerFloatChangeMessageParameter = 100008,
    kAudioMixerBoolChangeMessageParameter = 100009,
    kCollider2DUpdateMessageParameter = 100010,
};

// Option bits of a message.
enum MessageOptions : int32_t
{
    // Script behaviours may receive it: a class's generic handler serves it.
    kSendToScripts = 1,
    // Kept out of the message table: it gets no ID.
    kDontSendToScripts = 2,
    // Disabled script behaviours do not receive it.
    kDontSendToDisabled = 4,
};

// A named message with a fixed parameter type. The engine's messages are static instances that
// enter the process-wide identifier list when they are constructed (declaration order).
struct MessageIdentifier
{
    enum Registration
    {
        kRegisterInList,
        kKeepOutOfList,
    };

    MessageIdentifier(const char* name, int32_t parameterType, int32_t options,
                      const char* parameterClassName = nullptr, Registration registration = kRegisterInList);

    const char* name;
    // Script-side class of the parameter when it is a script type, else null.
    const char* parameterClassName;
    // -1 until assigned; then the index into the message table.
    int32_t messageID;
    int32_t parameterType;
    int32_t options;
};
static_assert(sizeof(MessageIdentifier) == 32, "one 32-byte record per message");

typedef dynamic_array<MessageIdentifier*> MessageIdentifierList;
// The process-wide identifier list, in registration order; freed at the runtime clean-up.
MessageIdentifierList& GetMessageIdentifierList();

// What a sender passes with a message: the message's parameter type, the value and a word that
// senders leave at 0.
struct MessageData
{
    MessageData() : parameterType(0), value(), reserved(0) {}

    int32_t parameterType;
    union Value
    {
        int64_t integerValue;
        bool boolValue;
        float floatValue;
        void* pointerValue;
    } value;
    uint64_t reserved;
};

typedef void (*MessageHandlerFunction)(Object* receiver, int32_t messageID, MessageData* data);
// Asked whether a generic handler will really handle the message for the receiver.
typedef bool (*CanHandleMessageFunction)(Object* receiver, int32_t messageID);

// The handlers one class registered, indexed by message ID.
struct ClassMessageHandlers
{
    ClassMessageHandlers()
        : handlers(MemoryLabel::NewDelete),
          parameterTypes(MemoryLabel::NewDelete),
          genericHandler(nullptr),
          canHandle(nullptr)
    {
    }

    dynamic_array<MessageHandlerFunction> handlers;
    // The parameter type declared with each handler; 0 when none was declared.
    dynamic_array<int32_t> parameterTypes;
    MessageHandlerFunction genericHandler;
    CanHandleMessageFunction canHandle;
};

// Dense message IDs, per-class handlers with inheritance, and the class x message support matrix
// that answers with one bit test whether a class handles a message. Main thread only; once
// registration is finished only SetMessageSupported changes it.
class MessageHandler
{
public:
    MessageHandler();
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    // The process-wide handler: Initialize creates it and assigns the IDs of the identifier list;
    // Cleanup frees it. Get is null outside that span.
    static void Initialize();
    static void Cleanup();
    static MessageHandler* Get();

    // Gives every kept message its position in byte-wise name order as its ID. The first definition
    // of a name wins; later ones with another parameter type, parameter class or options are logged.
    void AssignMessageIDs(MessageIdentifierList& identifiers);
    void RegisterHandler(int32_t classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                         int32_t parameterType);
    void RegisterGenericHandler(int32_t classID, MessageHandlerFunction handler, CanHandleMessageFunction canHandle);
    // Inherits handlers from base classes and builds the support matrix.
    void FinishRegistration();

    bool HasMessageCallback(int32_t classID, int32_t messageID) const
    {
        if (static_cast<uint32_t>(classID) >= m_ClassCount || static_cast<uint32_t>(messageID) >= m_MessageCount)
            return false;
        const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(m_ClassCount) * messageID;
        return ((m_SupportMatrix[bit >> 5] >> (bit & 31)) & 1) != 0;
    }
    // Switches the delivery of the message to components of the class off, or back on (a module that
    // moves many transforms at once spares the classes that would only redo its work). IDs outside
    // the matrix are ignored.
    void SetMessageSupported(int32_t classID, int32_t messageID, bool supported);
    bool WillHandle(Object* receiver, int32_t classID, int32_t messageID) const;
    // Calls the class's handler for the message, or its generic handler when it has none.
    void HandleMessage(int32_t classID, Object* receiver, int32_t messageID, MessageData& data) const;

    // The message of an ID: "" / 0 / an empty identifier for IDs outside the table.
    const char* MessageName(int32_t messageID) const;
    int32_t MessageParameterType(int32_t messageID) const;
    MessageIdentifier MessageByID(int32_t messageID) const;
    // -1 for names without an ID.
    int32_t MessageNameToID(const char* name) const;
    int32_t GetMessageCount() const { return static_cast<int32_t>(m_MessageCount); }

private:
    struct CStringLess
    {
        bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
    };
    typedef std::vector<ClassMessageHandlers, stl_allocator<ClassMessageHandlers, MemoryLabel::NewDelete>> ClassRecords;

    ClassMessageHandlers& PendingRecord(int32_t classID);
    const ClassMessageHandlers* FindRecord(int32_t classID) const;

    // Filled by the registrations, moved into m_ClassRecords when registration finishes.
    ClassRecords m_PendingRecords;
    ClassRecords m_ClassRecords;
    dynamic_array<uint32_t> m_SupportMatrix;
    uint32_t m_ClassCount;
    uint32_t m_MessageCount;
    dynamic_array<MessageIdentifier> m_Messages;
    std::map<const char*, int32_t, CStringLess,
             stl_allocator<std::pair<const char* const, int32_t>, MemoryLabel::NewDelete>>
        m_MessageIDs;
    // Largest ID among the component classes, abstract ones included; -2 until computed.
    int32_t m_HighestComponentClassID;
};

// The process-wide handler's registrations (nothing before MessageHandler::Initialize).
void RegisterMessageHandler(int32_t classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                            int32_t parameterType);
void RegisterGenericMessageHandler(int32_t classID, MessageHandlerFunction handler, CanHandleMessageFunction canHandle);
void FinishMessageRegistration();

// Delivers the message to the object alone, when its class handles it.
void SendMessageToObject(Object& receiver, const MessageIdentifier& message, MessageData& data);
