/*
 * Converts between a list of whole UI vertices and parallel lists that each hold one vertex field,
 * and passes rectangle and pixel queries on to RectTransformUtility. Access to a script list goes
 * through CheckedStreamList, which verifies the element type and exposes the list's own fields;
 * StreamListSize and StreamListData build on it for reading, WriteStreamList for writing. The
 * conversions check their lists first, gather the output in temporary native buffers and write to
 * the lists last. A list of the wrong type or an index out of range is therefore reported before
 * any list has changed.
 */
#include "Bindings/NativeFamilies.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/TextRendering/UIVertex.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/RectTransformUtility.h"

#include <cstdarg>
#include <cstring>

// The natives of the script API's UI vertex streams (CanvasRenderer) and RectTransformUtility.
namespace
{
using UI::Canvas;
using UI::RectTransform;

// The fields of System.Collections.Generic.List`1 after the object header.
struct StreamListFields
{
    // May be null, so both StreamListData and WriteStreamList test it before use.
    ScriptingArrayPtr items;
    // The number of elements in use, which can be smaller than the length of items.
    int32_t size;
    // The list's enumerators compare this number to notice that the list changed while they were
    // running.
    int32_t version;
};

// The element type a stream list must have: records of another size would be written past the
// list's array.
struct StreamElementType
{
    // Compared as text with the namespace and name of the list's element class.
    const char* namespaceName;
    const char* name;
    // The bytes in one record. It is compared with the script type's element size and then used as
    // the stride of the copy in WriteStreamList.
    size_t size;
};
// Each size comes from the native type, so a script struct whose size no longer matches its native
// twin is refused instead of being copied wrongly.
constexpr StreamElementType kUIVertexElement{"KestrumEngine", "UIVertex", sizeof(UIVertex)};
constexpr StreamElementType kVector2Element{"KestrumEngine", "Vector2", sizeof(Vector2f)};
constexpr StreamElementType kVector3Element{"KestrumEngine", "Vector3", sizeof(Vector3f)};
constexpr StreamElementType kVector4Element{"KestrumEngine", "Vector4", sizeof(Vector4f)};
constexpr StreamElementType kColor32Element{"KestrumEngine", "Color32", sizeof(ColorRGBA32)};
constexpr StreamElementType kInt32Element{"System", "Int32", sizeof(int32_t)};

// Declared apart from its definition because GCC doesn't accept an attribute in this position on a
// definition. The format attribute lets the compiler check the arguments against the format
// string.
[[noreturn]] void RaiseIndexOutOfRange(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseIndexOutOfRange(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The [[noreturn]] promise above holds only as long as this call doesn't return.
    RaiseExceptionFormatV("System", "IndexOutOfRangeException", format, arguments);
}

// The list's fields once its element type is checked; a null list or a list of another type
// raises System.ArgumentException.
StreamListFields& CheckedStreamList(ScriptingObjectPtr list, const StreamElementType& type)
{
    if (list == nullptr)
        RaiseArgumentNullException("list");
    ScriptingClassPtr listClass = ScriptingObjectGetClass(list);
    // This test comes first because GetGenericArgument(0) below needs a class that has a generic
    // argument.
    if (!ScriptingClassIsGenericList(listClass) || listClass->GetGenericArgumentCount() != 1)
        RaiseArgumentExceptionFormat("A List<%s> is expected", type.name);
    const corvane::Class& element = listClass->GetGenericArgument(0);
    // Name, namespace and size must all agree. The names tell apart types of equal size, and the
    // size catches a type of the right name with a different layout length.
    if (strcmp(element.GetName(), type.name) != 0 || strcmp(element.GetNamespace(), type.namespaceName) != 0 ||
        element.GetArrayElementSize() != type.size)
        RaiseArgumentExceptionFormat("A List<%s> is expected, not a List<%s>", type.name, element.GetName());
    // This is a reference into the script object itself, past its header, so writing to the fields
    // changes the list directly.
    return *static_cast<StreamListFields*>(corvane::ObjectData(list));
}

size_t StreamListSize(ScriptingObjectPtr list, const StreamElementType& type)
{
    const StreamListFields& fields = CheckedStreamList(list, type);
    // A negative size counts as empty; cast directly to size_t it would become a huge count.
    return fields.size > 0 ? size_t(fields.size) : 0;
}

// The first element; null for a list without an element array (then its size is 0).
const void* StreamListData(ScriptingObjectPtr list, const StreamElementType& type)
{
    const StreamListFields& fields = CheckedStreamList(list, type);
    // The pointer leads into the list's present array. WriteStreamList may give the list another
    // array, so fetch the pointer again after a write.
    return fields.items != nullptr ? fields.items->GetElements() : nullptr;
}

// Replaces a shorter element array with one of exactly count elements, writes the records, sets
// the size and bumps the version; a longer array keeps its elements past count.
void WriteStreamList(ScriptingObjectPtr list, const StreamElementType& type, const void* records, size_t count)
{
    StreamListFields& fields = CheckedStreamList(list, type);
    // With count 4, an array of length 10 is kept and one of length 3 is replaced by a new array
    // of 4. A null array is replaced even when count is 0.
    if (fields.items == nullptr || ScriptingArrayLength(fields.items) < count)
        fields.items = ScriptingArrayNew(&ScriptingObjectGetClass(list)->GetGenericArgument(0), int64_t(count));
    // An empty buffer may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count != 0)
        memcpy(fields.items->GetElements(), records, count * type.size);
    fields.size = int32_t(count);
    // Raised even when the same records are written again, so an enumerator that was started
    // earlier sees the list as modified.
    ++fields.version;
}

// Copies one field out of every vertex into a packed buffer and writes that buffer to the list. T
// must be the native type behind the given element type, because WriteStreamList reads count *
// type.size bytes from the buffer.
template<class T, class Field>
void WriteChannel(ScriptingObjectPtr list, const StreamElementType& type, const UIVertex* vertices, size_t count,
                  Field field)
{
    dynamic_array<T> values(MemoryLabel::TempAlloc);
    // Leaving the elements uninitialised is fine because the loop below sets every one of them.
    values.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = vertices[i].*field;
    WriteStreamList(list, type, values.data(), count);
}

// Splits each vertex into its six fields. Every output list ends up with as many elements as
// verts, and an empty verts empties them all.
void CanvasRenderer_SplitUIVertexStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions,
                                                 ScriptingObjectPtr colors, ScriptingObjectPtr uv0s,
                                                 ScriptingObjectPtr uv1s, ScriptingObjectPtr normals,
                                                 ScriptingObjectPtr tangents)
{
    const size_t count = StreamListSize(verts, kUIVertexElement);
    // Checked before anything is written, so a wrong list changes none of them.
    CheckedStreamList(positions, kVector3Element);
    CheckedStreamList(normals, kVector3Element);
    CheckedStreamList(colors, kColor32Element);
    CheckedStreamList(uv0s, kVector2Element);
    CheckedStreamList(uv1s, kVector2Element);
    CheckedStreamList(tangents, kVector4Element);
    // The vertices are copied out first, so the writes below, which may create new script arrays,
    // don't depend on the array behind verts.
    dynamic_array<UIVertex> vertices(MemoryLabel::TempAlloc);
    vertices.resize_uninitialized(count);
    if (count != 0)
        memcpy(vertices.data(), StreamListData(verts, kUIVertexElement), count * sizeof(UIVertex));
    // If one list is passed for two channels of the same type, the later write wins: normals
    // replace positions, and uv1s replace uv0s.
    WriteChannel<Vector3f>(positions, kVector3Element, vertices.data(), count, &UIVertex::position);
    WriteChannel<Vector3f>(normals, kVector3Element, vertices.data(), count, &UIVertex::normal);
    WriteChannel<ColorRGBA32>(colors, kColor32Element, vertices.data(), count, &UIVertex::color);
    WriteChannel<Vector2f>(uv0s, kVector2Element, vertices.data(), count, &UIVertex::uv0);
    WriteChannel<Vector2f>(uv1s, kVector2Element, vertices.data(), count, &UIVertex::uv1);
    WriteChannel<Vector4f>(tangents, kVector4Element, vertices.data(), count, &UIVertex::tangent);
}

// Writes the trivial index list in which each vertex is used once, in order: 4 vertices give 0, 1,
// 2, 3. Only the length of verts matters, not its contents.
void CanvasRenderer_SplitIndiciesStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr indices)
{
    const size_t count = StreamListSize(verts, kUIVertexElement);
    CheckedStreamList(indices, kInt32Element);
    dynamic_array<int32_t> values(MemoryLabel::TempAlloc);
    values.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = int32_t(i);
    WriteStreamList(indices, kInt32Element, values.data(), count);
}

// The reverse of the split, with indexing resolved: one vertex is produced per index, not per
// stream element. Streams of 4 elements with indices 0, 1, 2, 2, 3, 0 give 6 vertices, with
// elements 0 and 2 repeated.
void CanvasRenderer_CreateUIVertexStreamInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions,
                                                 ScriptingObjectPtr colors, ScriptingObjectPtr uv0s,
                                                 ScriptingObjectPtr uv1s, ScriptingObjectPtr normals,
                                                 ScriptingObjectPtr tangents, ScriptingObjectPtr indices)
{
    // Only the check matters here. The old contents of verts are never read, but a wrong list
    // should fail before any work is done.
    CheckedStreamList(verts, kUIVertexElement);
    const size_t count = StreamListSize(indices, kInt32Element);
    const size_t available[] = {StreamListSize(positions, kVector3Element), StreamListSize(normals, kVector3Element),
                                StreamListSize(colors, kColor32Element),    StreamListSize(uv0s, kVector2Element),
                                StreamListSize(uv1s, kVector2Element),      StreamListSize(tangents, kVector4Element)};
    // An index must be valid in all six streams, so the shortest sets the limit. With lengths 4,
    // 4, 4, 4, 3 and 4, index 3 is refused although five streams have it.
    size_t shortest = available[0];
    for (size_t length : available)
        shortest = std::min(shortest, length);
    const auto* indexData = static_cast<const int32_t*>(StreamListData(indices, kInt32Element));
    // All indices are checked before the first vertex is built. The sign is tested before the cast
    // to size_t.
    for (size_t j = 0; j < count; ++j)
        if (indexData[j] < 0 || size_t(indexData[j]) >= shortest)
            RaiseIndexOutOfRange("Index %d at position %zu is outside the vertex streams (%zu elements)", indexData[j],
                                 j, shortest);
    // A pointer may be null for an empty stream, but then shortest is 0 and any index has already
    // raised, so the loop below doesn't run.
    const auto* p = static_cast<const Vector3f*>(StreamListData(positions, kVector3Element));
    const auto* n = static_cast<const Vector3f*>(StreamListData(normals, kVector3Element));
    const auto* c = static_cast<const ColorRGBA32*>(StreamListData(colors, kColor32Element));
    const auto* t0 = static_cast<const Vector2f*>(StreamListData(uv0s, kVector2Element));
    const auto* t1 = static_cast<const Vector2f*>(StreamListData(uv1s, kVector2Element));
    const auto* tg = static_cast<const Vector4f*>(StreamListData(tangents, kVector4Element));
    dynamic_array<UIVertex> vertices(MemoryLabel::TempAlloc);
    vertices.resize_uninitialized(count);
    for (size_t j = 0; j < count; ++j)
    {
        const size_t k = size_t(indexData[j]);
        // The values are given by position, so their order has to follow UIVertex: position,
        // normal, colour, first uv, second uv, tangent.
        vertices[j] = UIVertex{p[k], n[k], c[k], t0[k], t1[k], tg[k]};
    }
    WriteStreamList(verts, kUIVertexElement, vertices.data(), count);
}

// For arguments that a script may leave out: a null wrapper becomes a null pointer without being
// looked into. The cast isn't checked at run time, so T must fit the wrapped object.
template<class T>
T* OptionalNative(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? static_cast<T*>(ScriptingObjectGetCachedPtr(wrapper)) : nullptr;
}

bool RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint(ScriptingObjectPtr rect, const Vector2f* point,
                                                                     ScriptingObjectPtr camera)
{
    // The camera travels as an instance ID, not as a pointer. The ID is 0 both for a null wrapper
    // and for a wrapper that has no native object behind it.
    const int32_t cameraID = OptionalNative<Object>(camera) != nullptr ? ScriptingObjectGetInstanceID(camera) : 0;
    return RectTransformUtility::RectangleContainsScreenPoint(OptionalNative<RectTransform>(rect), *point, cameraID);
}

void RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint(const Vector2f* point, ScriptingObjectPtr transform,
                                                         ScriptingObjectPtr canvas, Vector2f* result)
{
    *result = RectTransformUtility::PixelAdjustPoint(*point, OptionalNative<Transform>(transform),
                                                     OptionalNative<Canvas>(canvas));
}

void RectTransformUtility_INTERNAL_CALL_PixelAdjustRect(ScriptingObjectPtr rect, ScriptingObjectPtr canvas,
                                                        Rectf* result)
{
    *result =
        RectTransformUtility::PixelAdjustRect(OptionalNative<RectTransform>(rect), OptionalNative<Canvas>(canvas));
}

// Builds both the script name and the function name from the same two words, so a function must be
// called class_method. Renaming one therefore changes the name it is bound under, spelling
// included.
#define KS_STREAM_NATIVE(klass, name)                                                                                  \
    {                                                                                                                  \
        "KestrumEngine." #klass "::" #name, reinterpret_cast<const void*>(&klass##_##name)                             \
    }
const InternalCallEntry kUIVertexStreamNatives[] = {
    KS_STREAM_NATIVE(CanvasRenderer, SplitUIVertexStreamsInternal),
    KS_STREAM_NATIVE(CanvasRenderer, SplitIndiciesStreamsInternal),
    KS_STREAM_NATIVE(CanvasRenderer, CreateUIVertexStreamInternal),
    KS_STREAM_NATIVE(RectTransformUtility, INTERNAL_CALL_RectangleContainsScreenPoint),
    KS_STREAM_NATIVE(RectTransformUtility, INTERNAL_CALL_PixelAdjustPoint),
    KS_STREAM_NATIVE(RectTransformUtility, INTERNAL_CALL_PixelAdjustRect),
};
#undef KS_STREAM_NATIVE
}

InternalCallFamily GetUIVertexStreamNatives()
{
    return MakeInternalCallFamily(kUIVertexStreamNatives);
}
