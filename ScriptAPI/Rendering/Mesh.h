#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Rendering/BoneWeight.h"

#include <cstdint>

namespace System::Collections::Generic
{
template<class T>
class List;
}

namespace KestrumEngine
{
// The twin of an engine mesh: vertex channels, index lists per submesh, skin and bounds. The
// engine checks every channel and index list and logs what it refuses, leaving the mesh as it was.
// The list setters hand the list itself to the engine, which reads its elements in place.
class Mesh : public Object
{
    CORVANE_CLASS(Mesh, Object)
    template<class T>
    using List = System::Collections::Generic::List<T>;

    // A new, empty engine mesh bound to a new twin.
    static Mesh* New();
    // Makes the engine mesh of the twin and binds them.
    static void Internal_Create(Mesh* twin);

    // Removes vertices, indices and bone weights, leaving one empty submesh; the set of vertex
    // channels stays when keepVertexLayout is true.
    void Clear(bool keepVertexLayout);
    void Clear() { Clear(true); }

    corvane::Array<Vector3>* get_vertices();
    void set_vertices(corvane::Array<Vector3>* value);
    void SetVertices(List<Vector3>* inVertices);
    void SetVerticesInternal(corvane::Object* vertices);

    corvane::Array<Vector3>* get_normals();
    void set_normals(corvane::Array<Vector3>* value);
    void SetNormals(List<Vector3>* inNormals);
    void SetNormalsInternal(corvane::Object* normals);

    corvane::Array<Vector4>* get_tangents();
    void set_tangents(corvane::Array<Vector4>* value);
    void SetTangents(List<Vector4>* inTangents);
    void SetTangentsInternal(corvane::Object* tangents);

    corvane::Array<Vector2>* get_uv();
    void set_uv(corvane::Array<Vector2>* value);
    corvane::Array<Vector2>* get_uv2();
    // Texture coordinates of the channel (0 to 3) from the list's first Count elements; an empty
    // list removes the channel, a null list raises the null-reference exception.
    void SetUVs(int32_t channel, List<Vector2>* uvs);
    // The list's element array, null for a null list.
    static corvane::ArrayBase* ExtractListData(corvane::Object* list);
    void SetUVsInternal(corvane::ArrayBase* uvs, int32_t channel, int32_t dim, int32_t arraySize);

    void set_colors(corvane::Array<Color>* value);
    corvane::Array<Color32>* get_colors32();
    void set_colors32(corvane::Array<Color32>* value);
    void SetColors(List<Color32>* inColors);
    void SetColors32Internal(corvane::Object* colors);

    void RecalculateBounds();
    void RecalculateNormals();
    // Kept for older scripts: the engine leaves the mesh as it is.
    void Optimize();

    // One submesh with these indices.
    void set_triangles(corvane::Array<int32_t>* value);
    void SetTriangles(corvane::Array<int32_t>* triangles, int32_t submesh);
    void SetTriangles(List<int32_t>* triangles, int32_t submesh);
    void SetTrianglesInternal(corvane::Object* triangles, int32_t submesh);
    corvane::Array<int32_t>* GetIndices(int32_t submesh);

    int32_t get_vertexCount();
    void set_subMeshCount(int32_t value);
    // One record per vertex.
    void set_boneWeights(corvane::Array<BoneWeight>* value);
    void set_bindposes(corvane::Array<Matrix4x4>* value);
    void MarkDynamic();
};
}
