/*
 * Lets scripts build, read and write meshes through functions listed in one table. A write
 * resolves the script object to its Mesh, turns a script array or list into a pointer with an
 * element count, and passes both to the mesh's setter. A read allocates a script array and fills
 * it from the mesh, or returns an empty one when the data is absent or access is refused.
 * Vertices, normals and tangents share templates driven by small descriptors, while UVs, colours
 * and triangles have functions of their own. Array and list versions of the same setter meet in a
 * common Apply function.
 */
#include "Bindings/NativeFamilies.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/BoneInfluence.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <cstring>

// The natives of the script API's Mesh: vertex channels, colours, triangles, skin and bind poses.
namespace
{
constexpr int32_t kMeshAwakeFromCode = 4;
constexpr const char kBadArrayMessage[] = "The array does not hold elements of the expected type";
// Indexed by UV channel, so the number in the name runs one ahead of the index: channel 0 is "uv"
// and channel 1 is "uv2". The index must be checked to lie in 0..3 first.
constexpr const char* kUVChannelNames[] = {"uv", "uv2", "uv3", "uv4"};

// Setters call this before they look at their array or list, so the mesh lookup comes ahead of any
// element check.
Mesh& SelfMesh(ScriptingObjectPtr self)
{
    return *RequireNativeObject<Mesh>(self);
}

// Non-readable meshes refuse script access with the message, naming the mesh.
bool CheckReadable(const Mesh& mesh, const char* format)
{
    if (mesh.IsReadable())
        return true;
    // The format must hold exactly one %s, which receives the mesh name.
    ErrorStringF(format, mesh.GetName());
    return false;
}

uint32_t VertexCount(const Mesh& mesh)
{
    return mesh.GetSharedMeshData().m_VertexData.GetVertexCount();
}

// The elements of a script array, after their type and the count are checked against it; null
// for a null or empty array.
struct ArrayElements
{
    // A null pointer goes with a count of 0, and a set pointer with at least one element. Setters
    // receive the pair as it is, so a null array reaches them as null and 0.
    const void* first = nullptr;
    uint32_t count = 0;
};

// Looks up both ends of the range through the checked accessor: a count of 3 asks for elements 0
// and 2. The pointer goes straight into the script array's storage, so nothing is copied here.
ArrayElements ElementsOf(ScriptingArrayPtr array, size_t elementSize, size_t count)
{
    // The zero test has to come before the lookups, because count - 1 on an unsigned zero would
    // wrap to the largest size_t.
    if (array == nullptr || count == 0)
        return {};
    const void* first = ScriptingArrayElementAddressChecked(array, 0, elementSize, kBadArrayMessage);
    // The address is dropped; the call is made for its check of the last element.
    ScriptingArrayElementAddressChecked(array, count - 1, elementSize, kBadArrayMessage);
    return {first, uint32_t(count)};
}

ArrayElements WholeArray(ScriptingArrayPtr array, size_t elementSize)
{
    return ElementsOf(array, elementSize, ScriptingArrayLength(array));
}

// The fields of System.Collections.Generic.List`1 after the object header.
struct ListFields
{
    // The order and widths of these fields must match the list's memory, since the object's data
    // is cast straight to this struct.
    ScriptingArrayPtr items;
    // The number of elements in use, which can be less than the length of items: a list of 3 may
    // sit in an array of 4.
    int32_t size;
    int32_t version;
};

// The used part of a list's element array; a null list has none.
ArrayElements ListElements(ScriptingObjectPtr list, size_t elementSize)
{
    if (list == nullptr)
        return {};
    const auto& fields = *static_cast<const ListFields*>(corvane::ObjectData(list));
    // A size of zero or less becomes 0, so a negative value is never converted into a huge
    // unsigned count.
    return ElementsOf(fields.items, elementSize, fields.size > 0 ? size_t(fields.size) : 0);
}

// Changes the pointer type without any check, so T must agree with the element size used to build
// the elements. UV code asks for float here while the count still counts whole vectors.
template<class T>
const T* As(const ArrayElements& elements)
{
    return static_cast<const T*>(elements.first);
}

// An empty array has no element 0 to address, so it yields null. Callers either test for that or
// run a loop that makes no passes.
template<class T>
T* NewArrayData(ScriptingArrayPtr array)
{
    return ScriptingArrayLength(array) != 0
               ? static_cast<T*>(ScriptingArrayElementAddressChecked(array, 0, sizeof(T), kBadArrayMessage))
               : nullptr;
}

// One element per vertex copied from a float channel at its stride; empty when the channel is
// absent or there is no vertex data.
template<class T>
ScriptingArrayPtr ReadDirectionChannel(Mesh& mesh, int32_t channel, ScriptingClassPtr elementClass)
{
    VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    // The number of floats in T: 12 / 4 = 3 for Vector3f and 16 / 4 = 4 for Vector4f.
    constexpr uint32_t kComponents = sizeof(T) / sizeof(float);
    StrideIterator<T> source = GetChannelBegin<T>(data, channel, kChannelFormatFloat, kComponents);
    // All three conditions must hold before the source is read. If one fails, the result has
    // length 0 and the loop below never dereferences the iterator.
    const bool present = data.HasChannel(channel) && data.GetDataPtr() != nullptr && source.pointer != nullptr;
    ScriptingArrayPtr result = ScriptingArrayNew(elementClass, present ? int64_t(data.GetVertexCount()) : 0);
    T* out = NewArrayData<T>(result);
    // The output is tightly packed, while the source iterator steps by the channel's stride, so
    // other channels interleaved in the same vertex are skipped.
    for (size_t i = 0, count = ScriptingArrayLength(result); i < count; ++i, ++source)
        out[i] = *source;
    return result;
}

// Produces the native mesh, wakes it and only then binds it to the script object, so the wrapper
// is not tied to a mesh that has yet to be awakened. If production fails, the function returns
// with nothing bound.
void Mesh_Internal_Create(ScriptingObjectPtr self)
{
    auto* mesh =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return;
    mesh->AwakeFromLoad(kMeshAwakeFromCode);
    BindScriptingWrapper(self, mesh);
}

// Unlike the channel setters, this does not ask whether the mesh is readable.
void Mesh_Clear(ScriptingObjectPtr self, bool keepVertexLayout)
{
    SelfMesh(self).Clear(keepVertexLayout);
}

// Each of these messages has one %s for CheckReadable to fill. As named constants with static
// storage, they can have their addresses held by the constexpr descriptors below.
constexpr const char kVerticesMessage[] = "Not allowed to access vertices on mesh '%s'";
constexpr const char kNormalsMessage[] = "Not allowed to access normals on mesh '%s'";
constexpr const char kTangentsMessage[] = "Not allowed to access tangents on mesh '%s'";
constexpr const char kUVMessage[] = "Not allowed to access uv on mesh '%s'";
constexpr const char kColorsMessage[] = "Not allowed to access colors on mesh '%s'";
constexpr const char kTrianglesMessage[] = "Not allowed to access triangles on mesh '%s'";
// Shared by the array and list forms of SetTriangles; kTrianglesMessage belongs to the triangles
// property.
constexpr const char kSetTrianglesMessage[] = "Not allowed to call SetTriangles() on mesh '%s'";

// A float vertex channel that script code reads and writes whole: its channel, the refusal for
// non-readable meshes, the mesh's setter and the script element class.
template<class T>
struct FloatChannelAccess
{
    int32_t channel;
    const char* message;
    // Called with the first element and the number of elements, not the number of floats or bytes.
    void (Mesh::*set)(const T*, uint32_t);
    // A pointer to a member rather than a class pointer, because the descriptor is a compile-time
    // constant and the class itself is looked up at run time.
    ScriptingClassPtr CoreScriptingClasses::*elementClass;
};

// These descriptors are template arguments by reference, which requires static storage. The
// component type, the setter and the script class must agree: three floats for positions and
// normals, four for tangents.
constexpr FloatChannelAccess<Vector3f> kVertexAccess{kShaderChannelVertex, kVerticesMessage, &Mesh::SetVertices,
                                                     &CoreScriptingClasses::vector3};
constexpr FloatChannelAccess<Vector3f> kNormalAccess{kShaderChannelNormal, kNormalsMessage, &Mesh::SetNormals,
                                                     &CoreScriptingClasses::vector3};
constexpr FloatChannelAccess<Vector4f> kTangentAccess{kShaderChannelTangent, kTangentsMessage, &Mesh::SetTangents,
                                                      &CoreScriptingClasses::vector4};

// The descriptor is a template argument because the script call supplies only self. Each
// instantiation is therefore a separate function whose address can go in the table.
template<class T, const FloatChannelAccess<T>& Access>
ScriptingArrayPtr GetFloatChannel(ScriptingObjectPtr self)
{
    Mesh& mesh = SelfMesh(self);
    // Fetched before the readability check, since a refused read also needs the class for its
    // empty array.
    ScriptingClassPtr elementClass = GetCoreScriptingClasses()->*Access.elementClass;
    if (!CheckReadable(mesh, Access.message))
        return ScriptingArrayNew(elementClass, 0);
    return ReadDirectionChannel<T>(mesh, Access.channel, elementClass);
}

// The common end of the array and list setters. No elements still means a call to the mesh's
// setter, with null and 0.
template<class T, const FloatChannelAccess<T>& Access>
void ApplyFloatChannel(Mesh& mesh, const ArrayElements& elements)
{
    if (CheckReadable(mesh, Access.message))
        (mesh.*Access.set)(As<T>(elements), elements.count);
}

template<class T, const FloatChannelAccess<T>& Access>
void SetFloatChannel(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh& mesh = SelfMesh(self);
    // WholeArray runs while the argument is being built, so the elements are checked before
    // readability is.
    ApplyFloatChannel<T, Access>(mesh, WholeArray(values, sizeof(T)));
}

// From a List`1: a null list passes no elements.
template<class T, const FloatChannelAccess<T>& Access>
void SetFloatChannelFromList(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    Mesh& mesh = SelfMesh(self);
    ApplyFloatChannel<T, Access>(mesh, ListElements(list, sizeof(T)));
}

// Reads one UV set as two-component vectors; set is added to the first texture coordinate channel,
// so 1 selects the channel after it.
ScriptingArrayPtr ReadUVs(ScriptingObjectPtr self, int32_t set)
{
    Mesh& mesh = SelfMesh(self);
    ScriptingClassPtr vector2 = GetCoreScriptingClasses()->vector2;
    if (!CheckReadable(mesh, kUVMessage))
        return ScriptingArrayNew(vector2, 0);
    const VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    const bool present = data.HasChannel(kShaderChannelTexCoord0 + set) && data.GetDataPtr() != nullptr;
    ScriptingArrayPtr result = ScriptingArrayNew(vector2, present ? int64_t(data.GetVertexCount()) : 0);
    // The mesh writes floats, two for each element, into the new array's storage. An array without
    // elements gives null and skips the call.
    if (Vector2f* out = NewArrayData<Vector2f>(result))
        mesh.GetUVs(set, &out->x, 2);
    return result;
}

ScriptingArrayPtr Mesh_get_uv(ScriptingObjectPtr self)
{
    return ReadUVs(self, 0);
}

ScriptingArrayPtr Mesh_get_uv2(ScriptingObjectPtr self)
{
    return ReadUVs(self, 1);
}

void Mesh_set_uv(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh& mesh = SelfMesh(self);
    if (!CheckReadable(mesh, kUVMessage))
        return;
    const ArrayElements elements = WholeArray(values, sizeof(Vector2f));
    // The count is in vectors: an array of 4 Vector2 values passes dimension 2 and count 4, which
    // covers 8 floats.
    mesh.SetUVs(0, As<float>(elements), 2, elements.count);
}

// The element count comes from script code: one above the array's length would read past it,
// so it is refused like a count that does not match the vertices.
void Mesh_SetUVsInternal(ScriptingObjectPtr self, ScriptingArrayPtr values, int32_t channel, int32_t dimension,
                         int32_t elementCount)
{
    Mesh& mesh = SelfMesh(self);
    if (!CheckReadable(mesh, kUVMessage))
        return;
    // Only two, three or four floats per vertex are accepted; other dimensions return without a
    // message, even when the array is null.
    if (dimension < 2 || dimension > 4)
        return;
    if (values == nullptr)
    {
        mesh.SetUVs(channel, nullptr, dimension, 0);
        return;
    }
    // The count may be smaller than the array, as with a list's element array that has spare room:
    // 5 of 8 elements is accepted here, 9 of 8 is not.
    if (elementCount < 0 || size_t(elementCount) > ScriptingArrayLength(values))
    {
        // Guards the name table. A channel outside 0..3 produces no message, but the write is
        // refused all the same.
        if (channel >= 0 && channel < 4)
            ErrorStringF("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                         "Mesh.vertices array.",
                         kUVChannelNames[channel]);
        return;
    }
    // The dimension sets the expected element size: 3 means 12 bytes, so the array must hold
    // elements of three floats. A count of 0 comes back as null and 0.
    const ArrayElements elements = ElementsOf(values, sizeof(float) * size_t(dimension), size_t(elementCount));
    mesh.SetUVs(channel, As<float>(elements), dimension, elements.count);
}

// The list's element array itself, so writes into it show through the list.
ScriptingArrayPtr Mesh_ExtractListData(ScriptingObjectPtr list)
{
    if (list == nullptr)
        return nullptr;
    // The array's length is the list's capacity, not its element count, so a caller has to carry
    // the count separately.
    return static_cast<const ListFields*>(corvane::ObjectData(list))->items;
}

void Mesh_set_colors(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh& mesh = SelfMesh(self);
    if (!CheckReadable(mesh, kColorsMessage))
        return;
    const ArrayElements elements = WholeArray(values, sizeof(ColorRGBAf));
    mesh.SetColors(As<ColorRGBAf>(elements), elements.count);
}

// The array gets one slot per vertex before GetColors32 fills it, and stays empty when the mesh
// has no colour channel or no vertex data.
ScriptingArrayPtr Mesh_get_colors32(ScriptingObjectPtr self)
{
    Mesh& mesh = SelfMesh(self);
    ScriptingClassPtr color32 = GetCoreScriptingClasses()->color32;
    if (!CheckReadable(mesh, kColorsMessage))
        return ScriptingArrayNew(color32, 0);
    const VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    const bool present = data.HasChannel(kShaderChannelColor) && data.GetDataPtr() != nullptr;
    ScriptingArrayPtr result = ScriptingArrayNew(color32, present ? int64_t(data.GetVertexCount()) : 0);
    if (ColorRGBA32* out = NewArrayData<ColorRGBA32>(result))
        mesh.GetColors32(out);
    return result;
}

// Takes packed ColorRGBA32 elements; the floating-point colours setter goes through SetColors
// instead, with a larger element size.
void ApplyColors32(Mesh& mesh, const ArrayElements& elements)
{
    if (CheckReadable(mesh, kColorsMessage))
        mesh.SetColors32(As<ColorRGBA32>(elements), elements.count);
}

void Mesh_set_colors32(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh& mesh = SelfMesh(self);
    ApplyColors32(mesh, WholeArray(values, sizeof(ColorRGBA32)));
}

void Mesh_SetColors32Internal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    Mesh& mesh = SelfMesh(self);
    ApplyColors32(mesh, ListElements(list, sizeof(ColorRGBA32)));
}

void Mesh_RecalculateBounds(ScriptingObjectPtr self)
{
    Mesh& mesh = SelfMesh(self);
    if (CheckReadable(mesh, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh.RecalculateBounds();
}

void Mesh_RecalculateNormals(ScriptingObjectPtr self)
{
    Mesh& mesh = SelfMesh(self);
    if (CheckReadable(mesh, "Not allowed to call RecalculateNormals() on mesh '%s'"))
        mesh.RecalculateNormals();
}

// Kept for script compatibility: the mesh is already in its drawing order.
void Mesh_Optimize(ScriptingObjectPtr self)
{
    // Only the object lookup runs; its result is discarded and no mesh data changes.
    SelfMesh(self);
}

// Replaces the index data of the whole mesh: a mesh with 3 submeshes ends up with one, holding the
// given triangles.
void Mesh_set_triangles(ScriptingObjectPtr self, ScriptingArrayPtr indices)
{
    Mesh& mesh = SelfMesh(self);
    if (!CheckReadable(mesh, kTrianglesMessage))
        return;
    const ArrayElements elements = WholeArray(indices, sizeof(int32_t));
    // The count is set first, so that submesh 0 exists when the triangles are written to it.
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(As<int32_t>(elements), elements.count, 0, kPrimitiveTriangles);
}

// The count passed on is the number of indices, so two triangles arrive as 6. Unlike the triangles
// property, this leaves the submesh count alone.
void ApplyTriangles(Mesh& mesh, const ArrayElements& elements, int32_t subMesh)
{
    if (CheckReadable(mesh, kSetTrianglesMessage))
        mesh.SetTriangles(As<int32_t>(elements), elements.count, uint32_t(subMesh), kPrimitiveTriangles);
}

void Mesh_SetTriangles(ScriptingObjectPtr self, ScriptingArrayPtr indices, int32_t subMesh)
{
    Mesh& mesh = SelfMesh(self);
    ApplyTriangles(mesh, WholeArray(indices, sizeof(int32_t)), subMesh);
}

void Mesh_SetTrianglesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list, int32_t subMesh)
{
    Mesh& mesh = SelfMesh(self);
    ApplyTriangles(mesh, ListElements(list, sizeof(int32_t)), subMesh);
}

ScriptingArrayPtr Mesh_GetIndices(ScriptingObjectPtr self, int32_t subMesh)
{
    Mesh& mesh = SelfMesh(self);
    ScriptingClassPtr int32Class = GetScriptingManager().GetCommonClasses().int32;
    if (!CheckReadable(mesh, "Not allowed to call GetIndices() on mesh '%s'"))
        return ScriptingArrayNew(int32Class, 0);
    // The number of indices is known only after the mesh has filled this temporary array, so the
    // script array is created afterwards and copied into.
    dynamic_array<int32_t> indices(MemoryLabel::TempAlloc);
    // On failure whatever was gathered is dropped, so the script gets an empty array and not a
    // partial one.
    if (!mesh.GetIndices(indices, uint32_t(subMesh)))
        indices.clear();
    ScriptingArrayPtr result = ScriptingArrayNew(int32Class, int64_t(indices.size()));
    if (int32_t* out = NewArrayData<int32_t>(result))
        memcpy(out, indices.data(), indices.size() * sizeof(int32_t));
    return result;
}

// Does not ask whether the mesh is readable, so the count can also be had where the vertices
// themselves are refused.
int32_t Mesh_get_vertexCount(ScriptingObjectPtr self)
{
    return int32_t(VertexCount(SelfMesh(self)));
}

void Mesh_set_subMeshCount(ScriptingObjectPtr self, int32_t count)
{
    Mesh& mesh = SelfMesh(self);
    // Must precede the unsigned cast below, where -1 would turn into 4294967295 submeshes.
    if (count < 0)
    {
        ErrorString("subMeshCount can't be set to negative value");
        return;
    }
    mesh.SetSubMeshCount(uint32_t(count));
}

// Elements are taken as BoneInfluence without conversion, so the script struct must have the same
// size and field order. Readability is not asked for here or for the bind poses.
void Mesh_set_boneWeights(ScriptingObjectPtr self, ScriptingArrayPtr weights)
{
    Mesh& mesh = SelfMesh(self);
    const ArrayElements elements = WholeArray(weights, sizeof(BoneInfluence));
    mesh.SetBoneWeights(As<BoneInfluence>(elements), elements.count);
}

void Mesh_set_bindposes(ScriptingObjectPtr self, ScriptingArrayPtr poses)
{
    Mesh& mesh = SelfMesh(self);
    const ArrayElements elements = WholeArray(poses, sizeof(Matrix4x4f));
    mesh.SetBindposes(As<Matrix4x4f>(elements), elements.count);
}

// A non-readable mesh is passed over silently, where the other guarded natives log a message.
void Mesh_MarkDynamic(ScriptingObjectPtr self)
{
    Mesh& mesh = SelfMesh(self);
    if (mesh.IsReadable())
        mesh.MarkDynamic();
}

// Adjacent string literals join, so "Clear" becomes "KestrumEngine.Mesh::Clear". An argument
// containing a comma, such as a template with two parameters, needs its own parentheses or the
// preprocessor would split it.
#define KS_MESH_NATIVE(name, function)                                                                                 \
    {                                                                                                                  \
        "KestrumEngine.Mesh::" name, reinterpret_cast<const void*>(&function)                                          \
    }

// Names must match the script declarations exactly, and the cast hides signatures from the
// compiler, so a changed parameter list needs the same change on the script side.
const InternalCallEntry kMeshNatives[] = {
    KS_MESH_NATIVE("Internal_Create", Mesh_Internal_Create),
    KS_MESH_NATIVE("Clear", Mesh_Clear),
    KS_MESH_NATIVE("get_vertices", (GetFloatChannel<Vector3f, kVertexAccess>)),
    KS_MESH_NATIVE("set_vertices", (SetFloatChannel<Vector3f, kVertexAccess>)),
    KS_MESH_NATIVE("SetVerticesInternal", (SetFloatChannelFromList<Vector3f, kVertexAccess>)),
    KS_MESH_NATIVE("get_normals", (GetFloatChannel<Vector3f, kNormalAccess>)),
    KS_MESH_NATIVE("set_normals", (SetFloatChannel<Vector3f, kNormalAccess>)),
    KS_MESH_NATIVE("SetNormalsInternal", (SetFloatChannelFromList<Vector3f, kNormalAccess>)),
    KS_MESH_NATIVE("get_tangents", (GetFloatChannel<Vector4f, kTangentAccess>)),
    KS_MESH_NATIVE("set_tangents", (SetFloatChannel<Vector4f, kTangentAccess>)),
    KS_MESH_NATIVE("SetTangentsInternal", (SetFloatChannelFromList<Vector4f, kTangentAccess>)),
    KS_MESH_NATIVE("get_uv", Mesh_get_uv),
    KS_MESH_NATIVE("get_uv2", Mesh_get_uv2),
    KS_MESH_NATIVE("set_uv", Mesh_set_uv),
    KS_MESH_NATIVE("SetUVsInternal", Mesh_SetUVsInternal),
    KS_MESH_NATIVE("ExtractListData", Mesh_ExtractListData),
    KS_MESH_NATIVE("set_colors", Mesh_set_colors),
    KS_MESH_NATIVE("get_colors32", Mesh_get_colors32),
    KS_MESH_NATIVE("set_colors32", Mesh_set_colors32),
    KS_MESH_NATIVE("SetColors32Internal", Mesh_SetColors32Internal),
    KS_MESH_NATIVE("RecalculateBounds", Mesh_RecalculateBounds),
    KS_MESH_NATIVE("RecalculateNormals", Mesh_RecalculateNormals),
    KS_MESH_NATIVE("Optimize", Mesh_Optimize),
    KS_MESH_NATIVE("set_triangles", Mesh_set_triangles),
    KS_MESH_NATIVE("SetTriangles", Mesh_SetTriangles),
    KS_MESH_NATIVE("SetTrianglesInternal", Mesh_SetTrianglesInternal),
    KS_MESH_NATIVE("GetIndices", Mesh_GetIndices),
    KS_MESH_NATIVE("get_vertexCount", Mesh_get_vertexCount),
    KS_MESH_NATIVE("set_subMeshCount", Mesh_set_subMeshCount),
    KS_MESH_NATIVE("set_boneWeights", Mesh_set_boneWeights),
    KS_MESH_NATIVE("set_bindposes", Mesh_set_bindposes),
    KS_MESH_NATIVE("MarkDynamic", Mesh_MarkDynamic),
};
}

InternalCallFamily GetMeshNatives()
{
    return MakeInternalCallFamily(kMeshNatives);
}
