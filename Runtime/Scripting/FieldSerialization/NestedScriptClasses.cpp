#include "Runtime/Scripting/FieldSerialization/NestedScriptClasses.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/Scripts/CorvaneManager.h"

namespace
{
constexpr uint32_t kClassSerializable = 0x2000;
constexpr uint32_t kObjectHeaderSize = 16;

// A new instance with its default constructor run (an exception there is logged); null when the
// runtime cannot allocate one.
ScriptingObjectPtr NewConstructedInstance(ScriptingClassPtr klass)
{
    ScriptingObjectPtr instance = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (instance != nullptr)
        ScriptingObjectInvokeDefaultConstructor(instance);
    return instance;
}
}

void* ScriptFieldAddress(const ScriptDataRef& data, uint32_t offset)
{
    KS_ASSERT(data.data != nullptr);
    return static_cast<char*>(data.data) + offset - (data.isObject ? 0 : kObjectHeaderSize);
}

bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    if (klass == nullptr || (ScriptingClassGetFlags(klass) & kClassSerializable) == 0)
        return false;
    if (ScriptingClassIsAbstract(klass) || ScriptingClassIsInterfaceOrGenericParameter(klass))
        return false;
    ScriptingImagePtr image = ScriptingClassGetImage(klass);
    if (image == ScriptingGetCoreLibraryImage())
        return false;
    const CorvaneManager* manager = GetCorvaneManager();
    return manager != nullptr && manager->GetAssemblyIndex(image) >= 0;
}

ScriptDataRef GetFieldObject(ScriptingFieldPtr field, const ScriptDataRef& holder, bool store)
{
    if (holder.data == nullptr)
        return {1, nullptr, nullptr};
    ScriptingClassPtr fieldClass = ScriptingTypeGetClass(ScriptingFieldGetType(field));
    auto* slot = static_cast<ScriptingObjectPtr*>(
        ScriptFieldAddress(holder, static_cast<uint32_t>(ScriptingFieldGetOffset(field))));
    ScriptingObjectPtr object = *slot;
    if (object == nullptr)
    {
        object = NewConstructedInstance(fieldClass);
        if (store)
            *slot = object;
    }
    return {1, object, fieldClass};
}

ScriptDataRef GetNestedFieldRef(const ScriptFieldDescription& description, const ScriptTransferState& state)
{
    const bool isStruct = description.elementTypeCode == kScriptTypeValueType;
    if (state.data.data != nullptr)
    {
        if (isStruct)
            return {0, ScriptFieldAddress(state.data, description.offset), description.typeClass};
        return GetFieldObject(description.field, state.data, true);
    }
    if (isStruct)
        return {1, nullptr, description.typeClass};
    return {1, ScriptingObjectNew(description.typeClass), description.typeClass};
}

CommandCursor TakeNestedRange(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    CommandCursor& cursor = *state.cursor;
    // Records are value-initialised when built, so a range never claims more than what follows it.
    KS_ASSERT(record.rangeCount <= cursor.remaining);
    const uint32_t count = record.rangeCount <= cursor.remaining ? record.rangeCount : cursor.remaining;
    CommandCursor range = {cursor.current, cursor.current, cursor.current + count, count, count};
    cursor.current += count;
    cursor.remaining -= count;
    return range;
}

void RunNestedCommands(CommandCursor& range, void* transfer, const ScriptDataRef& data)
{
    if (data.data == nullptr)
        return;
    RunScriptFieldCommandRange(range, transfer, data);
}

void RunNestedClassCommand(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    const ScriptDataRef nested = GetNestedFieldRef(record.description, state);
    CommandCursor range = TakeNestedRange(record, state);
    RunNestedCommands(range, state.transfer, nested);
}

void ResizeNestedArray(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, int32_t length)
{
    if (holder.count == length)
        return;
    holder.array = ScriptingArrayNew(elementClass, length);
    holder.count = length;
}

NestedArrayIterator::NestedArrayIterator(ScriptArrayHolder& holder, ScriptingClassPtr elementClass,
                                         const CommandCursor& range)
    : m_Holder(holder),
      m_Index(0),
      m_IsValueType(ScriptingClassIsValueType(elementClass)),
      m_ElementSize(ScriptingClassArrayElementSize(elementClass)),
      m_ElementClass(elementClass),
      m_Range(range)
{
}

ScriptDataRef NestedArrayIterator::Next()
{
    KS_ASSERT(HasNext());
    m_Range.current = m_Range.first;
    m_Range.remaining = m_Range.total;
    const size_t index = static_cast<size_t>(m_Index++);
    void* element = ScriptingArrayElementAddress(m_Holder.array, index, static_cast<size_t>(m_ElementSize));
    if (m_IsValueType)
        return {0, element, m_ElementClass};
    ScriptingObjectPtr object = ScriptingArrayGetObject(m_Holder.array, index);
    if (object == nullptr)
    {
        object = NewConstructedInstance(m_ElementClass);
        ScriptingArraySetReference(m_Holder.array, index, object);
    }
    return {1, object, m_ElementClass};
}

void RunNestedRangeOnEachElement(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, const CommandCursor& range,
                                 void* transfer)
{
    if (holder.array == nullptr || holder.count <= 0)
        return;
    KS_ASSERT(static_cast<size_t>(holder.count) <= ScriptingArrayLength(holder.array));
    NestedArrayIterator elements(holder, elementClass, range);
    while (elements.HasNext())
    {
        const ScriptDataRef element = elements.Next();
        RunNestedCommands(elements.Range(), transfer, element);
    }
}
