#include "Runtime/Scripting/FieldSerialization/ScriptArrayFieldAccessor.h"

#include "Runtime/Scripting/Bridge/ScriptingApi.h"

namespace
{
template<class T>
T& FieldValue(const ScriptDataRef& data, ScriptingFieldPtr field)
{
    return *static_cast<T*>(ScriptFieldAddress(data, static_cast<uint32_t>(ScriptingFieldGetOffset(field))));
}
}

ScriptArrayFieldAccessor::ScriptArrayFieldAccessor(ScriptingFieldPtr field, const ScriptDataRef& owner)
    : m_ArrayField(field),
      m_Instance(owner),
      m_ElementClass(nullptr),
      m_IsArray(true),
      m_ListField(nullptr),
      m_ListOwner(owner),
      m_SizeField(nullptr)
{
    ScriptingTypePtr type = ScriptingFieldGetType(field);
    if (ScriptingTypeGetTypeEnum(type) != kScriptTypeArray)
    {
        ScriptingClassPtr listClass = ScriptingTypeGetClass(type);
        m_IsArray = false;
        m_ListField = field;
        m_ArrayField = ScriptingListGetItemsField(listClass);
        m_SizeField = ScriptingListGetSizeField(listClass);
        ScriptingObjectPtr list = nullptr;
        if (owner.data != nullptr)
        {
            list = FieldValue<ScriptingObjectPtr>(owner, field);
            if (list == nullptr && (list = ScriptingObjectNew(listClass)) != nullptr)
                ScriptingObjectInvokeDefaultConstructor(list);
        }
        m_Instance = {1, list, listClass};
    }
    if (m_ArrayField != nullptr)
        m_ElementClass = ScriptingTypeGetDataClass(ScriptingFieldGetType(m_ArrayField));
}

ScriptArrayHolder ScriptArrayFieldAccessor::GetArray() const
{
    if (m_Instance.data == nullptr || m_ArrayField == nullptr)
        return {nullptr, -1};
    ScriptingArrayPtr array = FieldValue<ScriptingArrayPtr>(m_Instance, m_ArrayField);
    if (array == nullptr)
        return {nullptr, -1};
    if (m_IsArray)
        return {array, static_cast<int32_t>(ScriptingArrayLength(array))};
    // A list field that held null has a new list, whose elements are not yet there.
    if (m_ListOwner.data != nullptr && FieldValue<ScriptingObjectPtr>(m_ListOwner, m_ListField) != m_Instance.data)
        return {nullptr, -1};
    return {array, m_SizeField != nullptr ? FieldValue<int32_t>(m_Instance, m_SizeField) : 0};
}

void ScriptArrayFieldAccessor::StoreArray(const ScriptArrayHolder& holder)
{
    if (m_Instance.data == nullptr || m_ArrayField == nullptr)
        return;
    FieldValue<ScriptingArrayPtr>(m_Instance, m_ArrayField) = holder.array;
    if (m_IsArray)
        return;
    if (m_SizeField != nullptr)
        FieldValue<int32_t>(m_Instance, m_SizeField) = holder.count;
    FieldValue<ScriptingObjectPtr>(m_ListOwner, m_ListField) = static_cast<ScriptingObjectPtr>(m_Instance.data);
}

ScriptArrayHolder ScriptArrayFieldAccessor::GetArrayOrEmpty() const
{
    const ScriptArrayHolder holder = GetArray();
    if (holder.count != -1)
        return holder;
    return {ScriptingArrayNew(m_ElementClass, 0), 0};
}

void RunArrayElementCommand(const ScriptFieldCommand& record, ScriptTransferState& state, ScriptArrayHolder& holder)
{
    ScriptArrayHolder* previous = state.arrayHolder;
    state.arrayHolder = &holder;
    record.elementCommand(record, state);
    state.arrayHolder = previous;
}

void RunArrayFieldReadCommand(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ScriptArrayFieldAccessor accessor(record.description.field, state.data);
    ScriptArrayHolder holder = accessor.GetArray();
    RunArrayElementCommand(record, state, holder);
    if (holder.count != -1)
        accessor.StoreArray(holder);
}
