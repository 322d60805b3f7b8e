#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/UI/UIVertex.h"

namespace KestrumEngine
{
class Mesh;
}

// Builds UI geometry vertex by vertex, into seven pooled lists (six vertex attributes and the
// triangle indices) that go back to the shared list pool on ReturnLists. Graphics fill one
// builder, mesh modifiers rewrite it, and it is written into the graphic's mesh. A builder whose
// lists went back raises the disposed failure on any use: the pool may have handed them on.
class VertexHelper : public corvane::Object
{
    CORVANE_CLASS(VertexHelper, corvane::Object)
    template<class T>
    using List = System::Collections::Generic::List<T>;
    using VertexList = List<KestrumEngine::UIVertex>;

    // The most vertices a UI mesh takes (its indices are 16-bit).
    static constexpr int32_t kMaxVertices = 65000;

    static VertexHelper* New();
    // A builder holding a copy of the mesh's streams and the triangles of its first sub-mesh.
    static VertexHelper* New(KestrumEngine::Mesh* mesh);

    // Empties the lists, keeping their capacity.
    void Reset();
    int32_t VertexCount();
    int32_t IndexCount();
    // Entry `index` of every attribute list; outside the lists the list's range failure.
    void ReadVertex(KestrumEngine::UIVertex& vertex, int32_t index);
    void WriteVertex(const KestrumEngine::UIVertex& vertex, int32_t index);
    void AppendVertex(KestrumEngine::Vector3 position, KestrumEngine::Color32 color, KestrumEngine::Vector2 uv0,
                      KestrumEngine::Vector2 uv1, KestrumEngine::Vector3 normal, KestrumEngine::Vector4 tangent);
    // Second uv zero, the default normal and tangent.
    void AppendVertex(KestrumEngine::Vector3 position, KestrumEngine::Color32 color, KestrumEngine::Vector2 uv0);
    void AppendVertex(const KestrumEngine::UIVertex& vertex);
    void AppendTriangle(int32_t index0, int32_t index1, int32_t index2);
    // The four vertices after the current ones, as triangles 0-1-2 and 2-3-0 of them.
    void AppendQuad(const KestrumEngine::UIVertex (&quad)[4]);
    // The attribute lists become exactly the given vertices; the given indices are appended.
    // Either list may be missing.
    void AppendIndexedStream(VertexList* vertices, List<int32_t>* indices);
    // The content becomes the vertices as an unindexed triangle list (index i is vertex i).
    void ReplaceWithTriangleList(VertexList* vertices);
    // The output becomes one vertex per index (a quad gives six).
    void ReadTriangleList(VertexList* vertices);
    // Clears the mesh, then gives it every stream and the triangles. kMaxVertices or more raise
    // the argument failure with the mesh left empty, before anything is copied.
    void WriteToMesh(KestrumEngine::Mesh* mesh);
    // Gives the lists back to the pool; the builder is unusable afterwards.
    void ReturnLists();

    // The same operations under the names the graphics call them by.
    void Clear() { Reset(); }
    int32_t get_currentVertCount() { return VertexCount(); }
    int32_t get_currentIndexCount() { return IndexCount(); }
    void AddVert(KestrumEngine::Vector3 position, KestrumEngine::Color32 color, KestrumEngine::Vector2 uv0)
    {
        AppendVertex(position, color, uv0);
    }
    void AddVert(KestrumEngine::UIVertex vertex) { AppendVertex(vertex); }
    void AddUIVertexQuad(const KestrumEngine::UIVertex (&quad)[4]) { AppendQuad(quad); }
    void AddTriangle(int32_t index0, int32_t index1, int32_t index2) { AppendTriangle(index0, index1, index2); }
    KestrumEngine::UIVertex GetVertex(int32_t index);
    void FillMesh(KestrumEngine::Mesh* mesh) { WriteToMesh(mesh); }
    void Dispose() { ReturnLists(); }

    List<KestrumEngine::Vector3>* m_Positions = nullptr;
    List<KestrumEngine::Color32>* m_Colors = nullptr;
    List<KestrumEngine::Vector2>* m_Uv0S = nullptr;
    List<KestrumEngine::Vector2>* m_Uv1S = nullptr;
    List<KestrumEngine::Vector3>* m_Normals = nullptr;
    List<KestrumEngine::Vector4>* m_Tangents = nullptr;
    List<int32_t>* m_Indices = nullptr;

private:
    // Raises the disposed failure once the lists went back.
    void RequireLists();
};
