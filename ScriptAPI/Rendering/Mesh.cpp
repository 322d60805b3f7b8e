/*
 * Forwards mesh data between script code and the engine, with the natives found by signature
 * string. Vertex data can come in two forms: arrays go to a native typed for their element, while
 * lists go through an Internal method that takes a plain object. Texture coordinates given as a
 * list differ, since SetUVs first takes the list's array out and sends it with an explicit count.
 * Nothing is cached or checked against other mesh data here, so the engine sees the data in the
 * order the caller sets it.
 */
#include "ScriptAPI/Rendering/Mesh.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

// Each wrapper reaches the native of its name in "KestrumEngine.Mesh::".
#define KS_MESH_CALL(member, ...) KS_INTERNAL_CALL("KestrumEngine.Mesh::" member, __VA_ARGS__)

namespace KestrumEngine
{
// Allocates the script object first and then has Internal_Create make the engine mesh for it.
// Until the second step is done the object has no mesh behind it.
Mesh* Mesh::New()
{
    auto* mesh = static_cast<Mesh*>(corvane::NewObject(corvane::ClassOf<Mesh>()));
    Internal_Create(mesh);
    return mesh;
}

void Mesh::Internal_Create(Mesh* twin)
{
    KS_MESH_CALL("Internal_Create(KestrumEngine.Mesh)", void(Mesh*))(twin);
}

void Mesh::Clear(bool keepVertexLayout)
{
    KS_MESH_CALL("Clear(System.Boolean)", void(Mesh*, bool))(this, keepVertexLayout);
}

// The array comes from the engine on each call. A loop that indexes get_vertices() directly would
// ask for it again on each turn, so keep the result in a local.
corvane::Array<Vector3>* Mesh::get_vertices()
{
    return KS_MESH_CALL("get_vertices()", corvane::Array<Vector3> * (Mesh*))(this);
}

void Mesh::set_vertices(corvane::Array<Vector3>* value)
{
    KS_MESH_CALL("set_vertices(KestrumEngine.Vector3[])", void(Mesh*, corvane::Array<Vector3>*))(this, value);
}

// The typed parameter fixes the element type on the C++ side. From SetVerticesInternal on, the
// list is a plain object and the compiler can no longer tell a list of Vector3 from another list.
void Mesh::SetVertices(List<Vector3>* inVertices)
{
    SetVerticesInternal(inVertices);
}

// Takes System.Object because its native does, so call it through SetVertices to keep the element
// type checked.
void Mesh::SetVerticesInternal(corvane::Object* vertices)
{
    KS_MESH_CALL("SetVerticesInternal(System.Object)", void(Mesh*, corvane::Object*))(this, vertices);
}

corvane::Array<Vector3>* Mesh::get_normals()
{
    return KS_MESH_CALL("get_normals()", corvane::Array<Vector3> * (Mesh*))(this);
}

void Mesh::set_normals(corvane::Array<Vector3>* value)
{
    KS_MESH_CALL("set_normals(KestrumEngine.Vector3[])", void(Mesh*, corvane::Array<Vector3>*))(this, value);
}

// Follows the same path as SetVertices: typed here, a plain object from the next call on.
void Mesh::SetNormals(List<Vector3>* inNormals)
{
    SetNormalsInternal(inNormals);
}

void Mesh::SetNormalsInternal(corvane::Object* normals)
{
    KS_MESH_CALL("SetNormalsInternal(System.Object)", void(Mesh*, corvane::Object*))(this, normals);
}

corvane::Array<Vector4>* Mesh::get_tangents()
{
    return KS_MESH_CALL("get_tangents()", corvane::Array<Vector4> * (Mesh*))(this);
}

void Mesh::set_tangents(corvane::Array<Vector4>* value)
{
    KS_MESH_CALL("set_tangents(KestrumEngine.Vector4[])", void(Mesh*, corvane::Array<Vector4>*))(this, value);
}

// Tangents have four components, so this takes Vector4 where the normals take Vector3.
void Mesh::SetTangents(List<Vector4>* inTangents)
{
    SetTangentsInternal(inTangents);
}

void Mesh::SetTangentsInternal(corvane::Object* tangents)
{
    KS_MESH_CALL("SetTangentsInternal(System.Object)", void(Mesh*, corvane::Object*))(this, tangents);
}

corvane::Array<Vector2>* Mesh::get_uv()
{
    return KS_MESH_CALL("get_uv()", corvane::Array<Vector2> * (Mesh*))(this);
}

// Has no channel argument, unlike SetUVs, which names its channel and takes a list.
void Mesh::set_uv(corvane::Array<Vector2>* value)
{
    KS_MESH_CALL("set_uv(KestrumEngine.Vector2[])", void(Mesh*, corvane::Array<Vector2>*))(this, value);
}

corvane::Array<Vector2>* Mesh::get_uv2()
{
    return KS_MESH_CALL("get_uv2()", corvane::Array<Vector2> * (Mesh*))(this);
}

void Mesh::SetUVs(int32_t channel, List<Vector2>* uvs)
{
    // Two components per element; the count is read after the array, as a null list only fails
    // when its count is asked for.
    constexpr int32_t kComponents = 2;
    // Called before the null test, so a null list does reach this native first.
    corvane::ArrayBase* data = ExtractListData(uvs);
    if (uvs == nullptr)
        corvane::Raise(nullptr);
    // The count is sent apart from the array because a list's array may have spare room at its
    // end: with 5 elements in an array of 8, arraySize is 5. For channel 1 that list gives
    // SetUVsInternal(data, 1, 2, 5).
    SetUVsInternal(data, channel, kComponents, uvs->get_Count());
}

// Static, as it works on the list alone and touches no mesh. The result is an untyped array, which
// is why SetUVs has to state the number of components itself.
corvane::ArrayBase* Mesh::ExtractListData(corvane::Object* list)
{
    return KS_MESH_CALL("ExtractListData(System.Object)", corvane::ArrayBase * (corvane::Object*))(list);
}

// The last three arguments are all 32-bit integers, so a swapped pair would still compile. The
// order is channel, components per element, element count.
void Mesh::SetUVsInternal(corvane::ArrayBase* uvs, int32_t channel, int32_t dim, int32_t arraySize)
{
    KS_MESH_CALL("SetUVsInternal(System.Array,System.Int32,System.Int32,System.Int32)",
                 void(Mesh*, corvane::ArrayBase*, int32_t, int32_t, int32_t))
    (this, uvs, channel, dim, arraySize);
}

void Mesh::set_colors(corvane::Array<Color>* value)
{
    KS_MESH_CALL("set_colors(KestrumEngine.Color[])", void(Mesh*, corvane::Array<Color>*))(this, value);
}

corvane::Array<Color32>* Mesh::get_colors32()
{
    return KS_MESH_CALL("get_colors32()", corvane::Array<Color32> * (Mesh*))(this);
}

void Mesh::set_colors32(corvane::Array<Color32>* value)
{
    KS_MESH_CALL("set_colors32(KestrumEngine.Color32[])", void(Mesh*, corvane::Array<Color32>*))(this, value);
}

// Takes Color32 elements despite its plain name, and so ends in SetColors32Internal. Color values
// go in through set_colors, as an array.
void Mesh::SetColors(List<Color32>* inColors)
{
    SetColors32Internal(inColors);
}

void Mesh::SetColors32Internal(corvane::Object* colors)
{
    KS_MESH_CALL("SetColors32Internal(System.Object)", void(Mesh*, corvane::Object*))(this, colors);
}

// None of the vertex setters here calls this, so a caller that wants new bounds after changing
// vertices has to ask for them.
void Mesh::RecalculateBounds()
{
    KS_MESH_CALL("RecalculateBounds()", void(Mesh*))(this);
}

// Like the bounds, normals are recalculated on request; set_vertices and SetVertices do not
// trigger it.
void Mesh::RecalculateNormals()
{
    KS_MESH_CALL("RecalculateNormals()", void(Mesh*))(this);
}

void Mesh::Optimize()
{
    KS_MESH_CALL("Optimize()", void(Mesh*))(this);
}

// Names no submesh, unlike SetTriangles, which passes one on.
void Mesh::set_triangles(corvane::Array<int32_t>* value)
{
    KS_MESH_CALL("set_triangles(System.Int32[])", void(Mesh*, corvane::Array<int32_t>*))(this, value);
}

// The array overload has a typed native of its own. A bare nullptr is ambiguous between this and
// the list overload, so a null argument needs a typed pointer.
void Mesh::SetTriangles(corvane::Array<int32_t>* triangles, int32_t submesh)
{
    KS_MESH_CALL("SetTriangles(System.Int32[],System.Int32)", void(Mesh*, corvane::Array<int32_t>*, int32_t))
    (this, triangles, submesh);
}

// The list overload takes the object route through SetTrianglesInternal instead of the typed
// native above.
void Mesh::SetTriangles(List<int32_t>* triangles, int32_t submesh)
{
    SetTrianglesInternal(triangles, submesh);
}

void Mesh::SetTrianglesInternal(corvane::Object* triangles, int32_t submesh)
{
    KS_MESH_CALL("SetTrianglesInternal(System.Object,System.Int32)", void(Mesh*, corvane::Object*, int32_t))
    (this, triangles, submesh);
}

// Reads back one submesh at a time, using the same kind of index that SetTriangles takes.
corvane::Array<int32_t>* Mesh::GetIndices(int32_t submesh)
{
    return KS_MESH_CALL("GetIndices(System.Int32)", corvane::Array<int32_t> * (Mesh*, int32_t))(this, submesh);
}

int32_t Mesh::get_vertexCount()
{
    return KS_MESH_CALL("get_vertexCount()", int32_t(Mesh*))(this);
}

void Mesh::set_subMeshCount(int32_t value)
{
    KS_MESH_CALL("set_subMeshCount(System.Int32)", void(Mesh*, int32_t))(this, value);
}

// Sent separately from the bind poses, and neither setter looks at the other's data, so keeping
// the two consistent is up to the caller.
void Mesh::set_boneWeights(corvane::Array<BoneWeight>* value)
{
    KS_MESH_CALL("set_boneWeights(KestrumEngine.BoneWeight[])", void(Mesh*, corvane::Array<BoneWeight>*))(this, value);
}

void Mesh::set_bindposes(corvane::Array<Matrix4x4>* value)
{
    KS_MESH_CALL("set_bindposes(KestrumEngine.Matrix4x4[])", void(Mesh*, corvane::Array<Matrix4x4>*))(this, value);
}

void Mesh::MarkDynamic()
{
    KS_MESH_CALL("MarkDynamic()", void(Mesh*))(this);
}
}

#undef KS_MESH_CALL

using KestrumEngine::Mesh;

// Clear and SetTriangles are overloaded and need a cast for each entry; the other members are
// registered by name alone. Giving one of those a second overload makes its plain entry ambiguous,
// so it then needs casts too.
CORVANE_DEFINE_CLASS(
    KestrumEngine::Mesh, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Mesh",
    corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(New), CORVANE_METHOD(Internal_Create),
    CORVANE_METHOD_NAMED("Clear", static_cast<void (Mesh::*)(bool)>(&Mesh::Clear)),
    CORVANE_METHOD_NAMED("Clear", static_cast<void (Mesh::*)()>(&Mesh::Clear)), CORVANE_METHOD(get_vertices),
    CORVANE_METHOD(set_vertices), CORVANE_METHOD(SetVertices), CORVANE_METHOD(SetVerticesInternal),
    CORVANE_METHOD(get_normals), CORVANE_METHOD(set_normals), CORVANE_METHOD(SetNormals),
    CORVANE_METHOD(SetNormalsInternal), CORVANE_METHOD(get_tangents), CORVANE_METHOD(set_tangents),
    CORVANE_METHOD(SetTangents), CORVANE_METHOD(SetTangentsInternal), CORVANE_METHOD(get_uv), CORVANE_METHOD(set_uv),
    CORVANE_METHOD(get_uv2), CORVANE_METHOD(SetUVs), CORVANE_METHOD(ExtractListData), CORVANE_METHOD(SetUVsInternal),
    CORVANE_METHOD(set_colors), CORVANE_METHOD(get_colors32), CORVANE_METHOD(set_colors32), CORVANE_METHOD(SetColors),
    CORVANE_METHOD(SetColors32Internal), CORVANE_METHOD(RecalculateBounds), CORVANE_METHOD(RecalculateNormals),
    CORVANE_METHOD(Optimize), CORVANE_METHOD(set_triangles),
    CORVANE_METHOD_NAMED("SetTriangles",
                         static_cast<void (Mesh::*)(corvane::Array<int32_t>*, int32_t)>(&Mesh::SetTriangles)),
    CORVANE_METHOD_NAMED("SetTriangles",
                         static_cast<void (Mesh::*)(Mesh::List<int32_t>*, int32_t)>(&Mesh::SetTriangles)),
    CORVANE_METHOD(SetTrianglesInternal), CORVANE_METHOD(GetIndices), CORVANE_METHOD(get_vertexCount),
    CORVANE_METHOD(set_subMeshCount), CORVANE_METHOD(set_boneWeights), CORVANE_METHOD(set_bindposes),
    CORVANE_METHOD(MarkDynamic))
