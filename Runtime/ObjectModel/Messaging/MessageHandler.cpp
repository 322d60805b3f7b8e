/*
 * Turns a list of named messages into dense IDs, keeps handlers per class and builds the bit
 * matrix that tells whether a class handles a message. The order matters: identifiers collect
 * themselves during static initialisation, Initialize gives them IDs, handlers are registered
 * against those IDs, and FinishRegistration fills in inheritance and the matrix. After that, a
 * send tests one matrix bit and then calls through the class's record. The identifier list and the
 * handler are two process-wide objects with separate lifetimes, and the free functions at the end
 * forward to the handler when it exists.
 */
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

namespace
{
// Built by the first identifier's constructor (static initialisation), freed at the runtime clean-up.
MessageIdentifierList* s_IdentifierList = nullptr;
// Null until MessageHandler::Initialize and again after Cleanup, so the free functions below test
// it before each use.
MessageHandler* s_MessageHandler = nullptr;

// Frees only the array of pointers; the identifiers themselves are not owned by the list.
void DestroyIdentifierList(void*)
{
    KS_DELETE(s_IdentifierList, MemoryLabel::NewDelete);
    s_IdentifierList = nullptr;
}

void DestroyMessageHandler(void*)
{
    MessageHandler::Cleanup();
}

// Runs during static initialisation and registers clean-up callbacks only: the list is built on
// first use and the handler by an explicit Initialize call.
const int s_CleanupRegistered = [] {
    RegisterRuntimeInitializeAndCleanup(nullptr, &DestroyIdentifierList, 0, nullptr);
    RegisterRuntimeInitializeAndCleanup(nullptr, &DestroyMessageHandler, 0, nullptr);
    return 0;
}();

// Differs from -1, which PendingRecord stores when no component class was found, so an empty
// result is not computed again.
constexpr int32_t kNotComputed = -2;

// Only ever enlarges. The new tail is uninitialised after the resize, so it is filled with T(), a
// null handler or type 0, which the lookups read as "nothing registered".
template<class T>
void GrowTo(dynamic_array<T>& array, size_t count)
{
    const size_t oldSize = array.size();
    if (count <= oldSize)
        return;
    array.resize_uninitialized(count);
    for (size_t i = oldSize; i < count; ++i)
        array[i] = T();
}

// A record's array reaches only as far as its highest registered message, so the bounds test comes
// first. A negative ID becomes a huge size_t and yields false.
bool HasSpecificHandler(const ClassMessageHandlers& record, int32_t messageID)
{
    return static_cast<size_t>(messageID) < record.handlers.size() && record.handlers[messageID] != nullptr;
}

// Shared by the parameter type and parameter class checks; a definition that differs in both is
// reported twice.
void LogParameterConflict(const char* name)
{
    ErrorStringF("There are conflicting definitions of the message: %s. The parameter of one message has to be the "
                 "same across all definitions of that message.",
                 name);
}
}

// The list stores the address of this object, so a registered identifier must stay where it is for
// as long as the list is used. Temporaries pass kKeepOutOfList.
MessageIdentifier::MessageIdentifier(const char* name_, int32_t parameterType_, int32_t options_,
                                     const char* parameterClassName_, Registration registration)
    : name(name_),
      parameterClassName(parameterClassName_),
      messageID(-1),
      parameterType(parameterType_),
      options(options_)
{
    if (registration == kRegisterInList)
        GetMessageIdentifierList().push_back(this);
}

// Built on first use because identifiers in different translation units are constructed in no
// fixed order; whichever comes first finds the null pointer and creates the list.
MessageIdentifierList& GetMessageIdentifierList()
{
    if (s_IdentifierList == nullptr)
        s_IdentifierList = KS_NEW(MessageIdentifierList, MemoryLabel::NewDelete)(MemoryLabel::NewDelete);
    return *s_IdentifierList;
}

MessageHandler::MessageHandler()
    : m_SupportMatrix(MemoryLabel::Permanent),
      m_ClassCount(0),
      m_MessageCount(0),
      m_Messages(MemoryLabel::NewDelete),
      m_HighestComponentClassID(kNotComputed)
{
}

// A repeated call keeps the existing handler and assigns the IDs again from the current list.
void MessageHandler::Initialize()
{
    if (s_MessageHandler == nullptr)
        s_MessageHandler = KS_NEW(MessageHandler, MemoryLabel::NewDelete)();
    s_MessageHandler->AssignMessageIDs(GetMessageIdentifierList());
}

void MessageHandler::Cleanup()
{
    KS_DELETE(s_MessageHandler, MemoryLabel::NewDelete);
    s_MessageHandler = nullptr;
}

MessageHandler* MessageHandler::Get()
{
    return s_MessageHandler;
}

// Works in three passes: pick one definition per name, copy those into the table in sorted order,
// then write the IDs back to every identifier. Sorting makes the IDs independent of registration
// order: with only OnJointBreak, ForceRecreateCollider and OnAnimatorIK in the list, they get 2, 0
// and 1.
void MessageHandler::AssignMessageIDs(MessageIdentifierList& identifiers)
{
    // The first definition of every name, in byte-wise name order.
    std::map<const char*, const MessageIdentifier*, CStringLess,
             stl_allocator<std::pair<const char* const, const MessageIdentifier*>, MemoryLabel::NewDelete>>
        kept;
    for (const MessageIdentifier* identifier : identifiers)
    {
        // Skipped before the name is claimed, so such a definition is neither kept nor compared
        // with others.
        if (identifier->options & kDontSendToScripts)
            continue;
        // emplace leaves an existing entry untouched, which is what makes the first definition
        // win.
        const auto [position, inserted] = kept.emplace(identifier->name, identifier);
        if (inserted)
            continue;
        const MessageIdentifier* first = position->second;
        // Parameter class names are compared as pointers: one definition shares one text.
        if (first->parameterType != identifier->parameterType)
            LogParameterConflict(identifier->name);
        if (first->parameterClassName != identifier->parameterClassName)
            LogParameterConflict(identifier->name);
        if (first->options != identifier->options)
            ErrorStringF("There are conflicting options of the message: %s", identifier->name);
    }

    m_Messages.clear();
    m_MessageIDs.clear();
    for (const auto& [name, identifier] : kept)
    {
        // The table holds copies, so the copy needs its ID set here; the original still has its
        // old one until the last pass.
        MessageIdentifier& copy = m_Messages.push_back();
        copy = *identifier;
        copy.messageID = static_cast<int32_t>(m_Messages.size() - 1);
        // The key is the name pointer, not a copy of the text, so the names must outlive this map.
        m_MessageIDs.emplace(copy.name, copy.messageID);
    }
    m_MessageCount = static_cast<uint32_t>(m_Messages.size());

    // Every definition of a name shares its ID; messages kept out of the table keep -1.
    for (MessageIdentifier* identifier : identifiers)
    {
        if (identifier->options & kDontSendToScripts)
            continue;
        // Looked up by name rather than by position, so a duplicate that lost in the first pass
        // still gets the winner's ID.
        identifier->messageID = MessageNameToID(identifier->name);
    }
}

// Sizes the records for all component classes at once, so registrations seldom reallocate. With a
// highest component ID of 230, class 56 gives 231 records, while class 300 grows them to 301. The
// returned reference is valid only until a later call grows the vector.
ClassMessageHandlers& MessageHandler::PendingRecord(int32_t classID)
{
    if (m_HighestComponentClassID == kNotComputed)
    {
        dynamic_array<int32_t> components(MemoryLabel::Default);
        ClassRegistry::FindAllDerivedClasses(Kestrum::Component::kClassID, components,
                                             DerivedClasses::kIncludingAbstract);
        m_HighestComponentClassID = components.empty() ? -1 : components.back();
    }
    const size_t count =
        static_cast<size_t>(classID > m_HighestComponentClassID ? classID : m_HighestComponentClassID) + 1;
    if (m_PendingRecords.size() < count)
        m_PendingRecords.resize(count);
    return m_PendingRecords[static_cast<size_t>(classID)];
}

// Needs the IDs from AssignMessageIDs, since the message ID is the array index. Registering the
// same class and message again replaces the earlier handler.
void MessageHandler::RegisterHandler(int32_t classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                                     int32_t parameterType)
{
    KS_ERROR_RETURN_IF(classID < 0 || message.messageID < 0, ,
                       "The message %s has no message ID and cannot be handled by classID: %d.", message.name, classID);
    ClassMessageHandlers& record = PendingRecord(classID);
    // Both arrays grow together so that one message ID indexes the handler and its declared type.
    GrowTo(record.handlers, static_cast<size_t>(message.messageID) + 1);
    GrowTo(record.parameterTypes, static_cast<size_t>(message.messageID) + 1);
    record.handlers[message.messageID] = handler;
    record.parameterTypes[message.messageID] = parameterType;
}

// A class has one generic handler; a second registration replaces both the handler and its
// can-handle callback.
void MessageHandler::RegisterGenericHandler(int32_t classID, MessageHandlerFunction handler,
                                            CanHandleMessageFunction canHandle)
{
    if (classID < 0)
        return;
    ClassMessageHandlers& record = PendingRecord(classID);
    record.genericHandler = handler;
    record.canHandle = canHandle;
}

// Moves the pending registrations into their final form. Handlers must be registered before this
// call, because the matrix and the lookups read only the finished records.
void MessageHandler::FinishRegistration()
{
    int32_t highestClassID = -1;
    for (int32_t classID = 0; classID < ClassRegistry::kClassCount; ++classID)
    {
        if (ClassRegistry::FindClass(classID) != nullptr)
            highestClassID = classID;
    }
    // One record per class ID up to the highest registered class; gaps in the numbering keep empty
    // records.
    m_PendingRecords.resize(static_cast<size_t>(highestClassID + 1));

    // Inheritance: a class takes, for every message it has no handler for, its nearest base's.
    for (int32_t classID = 0; classID <= highestClassID; ++classID)
    {
        const ClassRegistry::ClassRecord* klass = ClassRegistry::FindClass(classID);
        if (klass == nullptr)
            continue;
        ClassMessageHandlers& record = m_PendingRecords[static_cast<size_t>(classID)];
        // Walks from the nearest base upwards and fills only empty slots, so the nearest handler
        // wins. The result doesn't depend on whether a base has already been processed, as the
        // whole chain is visited either way. The walk stops before Object, whose handlers are not
        // inherited.
        for (const ClassRegistry::ClassRecord* base = klass->base; base != nullptr && base->classID != Object::kClassID;
             base = base->base)
        {
            const ClassMessageHandlers& baseRecord = m_PendingRecords[static_cast<size_t>(base->classID)];
            for (size_t messageID = 0; messageID < baseRecord.handlers.size(); ++messageID)
            {
                if (baseRecord.handlers[messageID] == nullptr ||
                    HasSpecificHandler(record, static_cast<int32_t>(messageID)))
                    continue;
                GrowTo(record.handlers, baseRecord.handlers.size());
                GrowTo(record.parameterTypes, baseRecord.handlers.size());
                record.handlers[messageID] = baseRecord.handlers[messageID];
                record.parameterTypes[messageID] = baseRecord.parameterTypes[messageID];
            }
            // Only the handler is taken over, not canHandle; WillHandle relies on this null.
            if (record.genericHandler == nullptr)
                record.genericHandler = baseRecord.genericHandler;
        }
    }

    m_ClassRecords = std::move(m_PendingRecords);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    m_PendingRecords.clear();
    m_ClassCount = static_cast<uint32_t>(m_ClassRecords.size());
    const size_t bitCount = static_cast<size_t>(m_ClassCount) * m_MessageCount;
    // Rounds up to whole 32-bit words: 3 classes and 11 messages need 33 bits, so (33 + 31) / 32
    // gives 2 words.
    const size_t wordCount = (bitCount + 31) / 32;
    m_SupportMatrix.resize_uninitialized(wordCount);
    if (wordCount != 0)
        memset(m_SupportMatrix.data(), 0, wordCount * sizeof(uint32_t));

    for (uint32_t classID = 0; classID < m_ClassCount; ++classID)
    {
        const ClassMessageHandlers& record = m_ClassRecords[classID];
        for (uint32_t messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const MessageIdentifier& message = m_Messages[messageID];
            const bool specific = HasSpecificHandler(record, static_cast<int32_t>(messageID));
            // A generic handler serves only messages that scripts may receive; others need a
            // specific handler.
            const bool generic = record.genericHandler != nullptr && (message.options & kSendToScripts) != 0;
            if (!specific && !generic)
                continue;
            const int32_t declared = messageID < record.parameterTypes.size() ? record.parameterTypes[messageID] : 0;
            // A declared type of 0 skips the check. On a mismatch the bit stays clear, so
            // SendMessageToObject never passes the handler data of another type.
            if (declared != 0 && declared != message.parameterType)
            {
                ErrorStringF("The message: %s in the class with classID: %d uses a parameter type that is different "
                             "from the message's parameter type: %d != %d.",
                             message.name, static_cast<int32_t>(classID), declared, message.parameterType);
                continue;
            }
            // Bits are grouped by message, with one bit per class. With 231 classes, class 56 and
            // message 3 use bit 56 + 231 * 3 = 749, which is word 23, bit 13. HasMessageCallback
            // and SetMessageSupported must use the same formula.
            const size_t bit = classID + static_cast<size_t>(m_ClassCount) * messageID;
            m_SupportMatrix[bit >> 5] |= 1u << (bit & 31);
        }
    }
}

// The unsigned cast rejects negative IDs together with those past the end. Before
// FinishRegistration there are no records, so the result is null.
const ClassMessageHandlers* MessageHandler::FindRecord(int32_t classID) const
{
    if (static_cast<uint32_t>(classID) >= m_ClassRecords.size())
        return nullptr;
    return &m_ClassRecords[static_cast<size_t>(classID)];
}

// Changes the bit of this exact class; derived classes have bits of their own. The handler records
// stay as they are, so switching back on needs no new registration.
void MessageHandler::SetMessageSupported(int32_t classID, int32_t messageID, bool supported)
{
    if (static_cast<uint32_t>(classID) >= m_ClassCount || static_cast<uint32_t>(messageID) >= m_MessageCount)
        return;
    const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(m_ClassCount) * messageID;
    if (supported)
        m_SupportMatrix[bit >> 5] |= 1u << (bit & 31);
    else
        m_SupportMatrix[bit >> 5] &= ~(1u << (bit & 31));
}

// Reads the records and not the matrix, so SetMessageSupported has no effect on the answer. A
// specific handler settles it without asking canHandle.
bool MessageHandler::WillHandle(Object* receiver, int32_t classID, int32_t messageID) const
{
    const ClassMessageHandlers* record = FindRecord(classID);
    if (record == nullptr)
        return false;
    if (HasSpecificHandler(*record, messageID))
        return true;
    if (record->genericHandler == nullptr || static_cast<uint32_t>(messageID) >= m_MessageCount ||
        (m_Messages[messageID].options & kSendToScripts) == 0)
        return false;
    // A generic handler without a can-handle callback (an inherited one) takes every message it
    // may receive, as the support matrix says.
    return record->canHandle == nullptr || record->canHandle(receiver, messageID);
}

// Tests neither the matrix nor the message options; callers ask HasMessageCallback first, as
// SendMessageToObject does. Without any handler the call does nothing.
void MessageHandler::HandleMessage(int32_t classID, Object* receiver, int32_t messageID, MessageData& data) const
{
    const ClassMessageHandlers* record = FindRecord(classID);
    if (record == nullptr)
        return;
    if (HasSpecificHandler(*record, messageID))
        record->handlers[messageID](receiver, messageID, &data);
    else if (record->genericHandler != nullptr)
        record->genericHandler(receiver, messageID, &data);
}

const char* MessageHandler::MessageName(int32_t messageID) const
{
    return static_cast<uint32_t>(messageID) < m_MessageCount ? m_Messages[messageID].name : "";
}

int32_t MessageHandler::MessageParameterType(int32_t messageID) const
{
    return static_cast<uint32_t>(messageID) < m_MessageCount ? m_Messages[messageID].parameterType : 0;
}

MessageIdentifier MessageHandler::MessageByID(int32_t messageID) const
{
    if (static_cast<uint32_t>(messageID) < m_MessageCount)
        return m_Messages[messageID];
    // Must stay out of the list, which would otherwise keep a pointer to this temporary.
    return MessageIdentifier("", kNoMessageParameter, 0, nullptr, MessageIdentifier::kKeepOutOfList);
}

int32_t MessageHandler::MessageNameToID(const char* name) const
{
    // The map compares names with strcmp, which must not be given null.
    if (name == nullptr)
        return -1;
    const auto found = m_MessageIDs.find(name);
    return found != m_MessageIDs.end() ? found->second : -1;
}

void RegisterMessageHandler(int32_t classID, const MessageIdentifier& message, MessageHandlerFunction handler,
                            int32_t parameterType)
{
    if (MessageHandler* handlers = MessageHandler::Get())
        handlers->RegisterHandler(classID, message, handler, parameterType);
}

void RegisterGenericMessageHandler(int32_t classID, MessageHandlerFunction handler, CanHandleMessageFunction canHandle)
{
    if (MessageHandler* handlers = MessageHandler::Get())
        handlers->RegisterGenericHandler(classID, handler, canHandle);
}

void FinishMessageRegistration()
{
    if (MessageHandler* handlers = MessageHandler::Get())
        handlers->FinishRegistration();
}

// An identifier without an ID, or a call before Initialize, ends here silently. The handler
// receives a pointer to the caller's data, so whatever it writes there is visible to the sender.
void SendMessageToObject(Object& receiver, const MessageIdentifier& message, MessageData& data)
{
    const MessageHandler* handler = MessageHandler::Get();
    if (handler == nullptr || message.messageID < 0)
        return;
    const int32_t classID = receiver.GetClassID();
    if (handler->HasMessageCallback(classID, message.messageID))
        handler->HandleMessage(classID, &receiver, message.messageID, data);
}
