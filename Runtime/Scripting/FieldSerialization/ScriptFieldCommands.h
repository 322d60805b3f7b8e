#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/Scripting/Scripts/ScriptCommandListCache.h"

#include <cstdint>

// The serialized fields of a script class as a flat list of fixed-size command records, one list
// per (class, transfer kind). The records are built once from the runtime's field metadata and run
// over every instance; each kind supplies the functions that transfer one value.

// 16-bit key of a transfer kind: the low byte is the kind number, the high byte is 1 for a kind
// that wants only the commands that can reach object references.
enum TransferKindCode : uint16_t
{
    kTransferStreamedReader = 1,
    kTransferSwappedStreamedReader = 2,
    kTransferStreamedWriter = 3,
    kTransferTypeTreeConvertingReader = 5,
    kTransferTypeTreeBuilder = 6,
    kTransferPPtrRemapper = 263,
    kTransferJsonWriter = 8,
    kTransferJsonReader = 9,
};
inline uint8_t TransferKindNumber(uint16_t code)
{
    return static_cast<uint8_t>(code & 0xFF);
}
inline bool TransferKindWantsReferencesOnly(uint16_t code)
{
    return (code >> 8) == 1;
}

// Transfer meta flags that script fields carry.
enum ScriptFieldMetaFlags : uint32_t
{
    kScriptFieldMetaFlag = 0x800,
    kScriptBoolMetaFlag = 0x100,
    kScriptCharMetaFlag = 0x2000000,
};

// Element-type codes of the runtime's type system that the builders tell apart.
enum ScriptTypeCode : uint32_t
{
    kScriptTypeBool = 2,
    kScriptTypeChar = 3,
    kScriptTypeSByte = 4,
    kScriptTypeByte = 5,
    kScriptTypeInt16 = 6,
    kScriptTypeUInt16 = 7,
    kScriptTypeInt32 = 8,
    kScriptTypeUInt32 = 9,
    kScriptTypeInt64 = 10,
    kScriptTypeUInt64 = 11,
    kScriptTypeFloat = 12,
    kScriptTypeDouble = 13,
    kScriptTypeString = 14,
    kScriptTypeValueType = 17,
    kScriptTypeClass = 18,
    kScriptTypeGenericInstance = 21,
    kScriptTypeArray = 29,
};

struct ScriptFieldDescription
{
    ScriptingFieldPtr field;
    const char* name;
    // For an array or list field, the array or list class's name.
    const char* typeName;
    ScriptingClassPtr typeClass;
    uint32_t typeCode;
    // Counts the 16-byte object header; inline value data is addressed at data + offset - 16.
    uint32_t offset;
    uint32_t metaFlags;
    // The class of the value the command transfers: the field's own, or an array's element class.
    ScriptingClassPtr elementClass;
    uint32_t elementTypeCode;
};

struct ScriptFieldCommand;
struct ScriptTransferState;
typedef void (*ScriptFieldCommandFunction)(const ScriptFieldCommand& record, ScriptTransferState& state);

// One record. Every record has the same size, so lists and nested ranges are plain arrays copied
// byte for byte; members a record does not use stay zero.
struct ScriptFieldCommand
{
    ScriptFieldCommandFunction command;
    ScriptFieldDescription description;
    // Array over nested classes: the element class's name.
    const char* elementTypeName;
    // Array command: the command it calls for the elements.
    ScriptFieldCommandFunction elementCommand;
    // Nested class, or array over nested classes: how many following records belong to it.
    uint32_t rangeCount;
    ScriptingMethodPtr callbackMethod;
    uint8_t isBeforeCallback;
    uint8_t isAfterCallback;
};

class ScriptFieldCommandList : public ScriptCommandList
{
public:
    ScriptFieldCommandList() : m_Commands(MemoryLabel::DynamicArray) {}

    // Appends a copy; the array grows by doubling.
    void Append(const ScriptFieldCommand& record) { m_Commands.push_back(record); }
    void AppendRange(const ScriptFieldCommandList& other)
    {
        for (const ScriptFieldCommand& record : other.m_Commands)
            m_Commands.push_back(record);
    }
    size_t Size() const { return m_Commands.size(); }
    bool Empty() const { return m_Commands.empty(); }
    const ScriptFieldCommand* begin() const { return m_Commands.begin(); }
    const ScriptFieldCommand* end() const { return m_Commands.end(); }
    const ScriptFieldCommand& operator[](size_t index) const { return m_Commands[index]; }
    ScriptFieldCommand& Back() { return m_Commands.back(); }

    // The depth-limit message was logged for this list (or the cache block it is built for).
    uint8_t depthLimitReported = 0;

private:
    dynamic_array<ScriptFieldCommand> m_Commands;
};

// The value commands run on: a managed object (isObject 1) or inline value data (0). Data may be
// null when an instance could not be made; no command reads or writes through it then.
struct ScriptDataRef
{
    uint8_t isObject;
    void* data;
    ScriptingClassPtr scriptClass;
};

// The range being run: a command may move current past the records it runs itself.
struct CommandCursor
{
    const ScriptFieldCommand* first;
    const ScriptFieldCommand* current;
    const ScriptFieldCommand* end;
    uint32_t remaining;
    uint32_t total;
};

// The managed array behind an array or list field and its element count (-1: the field held null).
struct ScriptArrayHolder
{
    ScriptingArrayPtr array;
    int32_t count;
};

struct ScriptTransferState
{
    ScriptDataRef data;
    CommandCursor* cursor;
    // The transfer object of the running kind.
    void* transfer;
    // Set for the element commands an array command calls.
    ScriptArrayHolder* arrayHolder;
};

// The address of a field's value inside the instance or inline data the state runs on.
void* ScriptFieldAddress(const ScriptDataRef& data, uint32_t offset);
