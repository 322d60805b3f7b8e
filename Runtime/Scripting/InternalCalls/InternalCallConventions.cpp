#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"

#include <cstring>

namespace
{
// The fields of System.Collections.Generic.List`1 that natives touch, right after the header.
struct ScriptingListFields
{
    ScriptingArrayPtr items;
    int32_t size;
    int32_t version;
};
}

void* GetNativeRecord(ScriptingObjectPtr holder)
{
    return holder != nullptr ? *static_cast<void**>(corvane::ObjectData(holder)) : nullptr;
}

void* RequireNativeRecord(ScriptingObjectPtr holder, const char* message)
{
    void* record = GetNativeRecord(holder);
    if (record == nullptr)
        RaiseNullReferenceExceptionFormat("%s", message);
    return record;
}

void SetNativeRecord(ScriptingObjectPtr holder, void* record)
{
    *static_cast<void**>(corvane::ObjectData(holder)) = record;
}

namespace
{
// The list's fields, its element array replaced by one of exactly the count when shorter.
ScriptingListFields& PrepareListForFill(ScriptingObjectPtr list, ScriptingClassPtr elementClass, size_t count)
{
    if (list == nullptr)
        RaiseArgumentExceptionFormat("%s", "The results list cannot be null");
    KS_ASSERT(ScriptingClassIsGenericList(ScriptingObjectGetClass(list)));
    auto* fields = static_cast<ScriptingListFields*>(corvane::ObjectData(list));
    if (ScriptingArrayLength(fields->items) < count)
        fields->items = ScriptingArrayNew(elementClass, static_cast<int64_t>(count));
    return *fields;
}

// The class of the list's own elements: a Component[] in a List<Button>, say, would be an array of
// another type than the one the list's readers take it for.
ScriptingClassPtr ListElementClass(ScriptingObjectPtr list)
{
    ScriptingFieldPtr items = ScriptingListGetItemsField(ScriptingObjectGetClass(list));
    KS_ASSERT(items != nullptr);
    return items->GetType().GetClass().GetElementClass();
}

void FinishListFill(ScriptingListFields& fields, size_t count)
{
    fields.size = static_cast<int32_t>(count);
    ++fields.version;
}
}

void FillScriptingList(ScriptingObjectPtr list, const ScriptingObjectPtr* objects, size_t count)
{
    if (list == nullptr)
        RaiseArgumentExceptionFormat("%s", "The results list cannot be null");
    ScriptingListFields& fields = PrepareListForFill(list, ListElementClass(list), count);
    // The count still is the previous fill's.
    const size_t previousSize = fields.size > 0 ? static_cast<size_t>(fields.size) : 0;
    for (size_t i = 0; i < count; ++i)
        ScriptingArraySetReference(fields.items, i, objects[i]);
    // Elements left from an earlier, longer fill would keep their objects alive.
    for (size_t i = count; i < previousSize && i < ScriptingArrayLength(fields.items); ++i)
        ScriptingArraySetReference(fields.items, i, nullptr);
    FinishListFill(fields, count);
}

void FillScriptingValueList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, const void* records,
                            size_t elementSize, size_t count)
{
    ScriptingListFields& fields = PrepareListForFill(list, elementClass, count);
    if (count != 0)
        memcpy(ScriptingArrayElementAddress(fields.items, 0, elementSize), records, count * elementSize);
    FinishListFill(fields, count);
}
