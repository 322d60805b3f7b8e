#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/UI/UIVertex.h"

namespace KestrumEngine
{
class Mesh;
}

// Builds UI geometry vertex by vertex, into pooled lists that go back to the pool on Dispose.
// Graphics fill one shared builder in turn and write it into a mesh.
class VertexHelper : public corvane::Object
{
    CORVANE_CLASS(VertexHelper, corvane::Object)
    template<class T>
    using List = System::Collections::Generic::List<T>;

    // The most vertices a UI mesh takes (its indices are 16-bit).
    static constexpr int32_t kMaxVertices = 65000;

    static VertexHelper* New();
    // A builder holding a copy of the mesh's streams and triangles.
    static VertexHelper* New(KestrumEngine::Mesh* mesh);

    void Clear();
    int32_t get_currentVertCount();
    int32_t get_currentIndexCount();
    // Second uv zero, the default normal and tangent.
    void AddVert(KestrumEngine::Vector3 position, KestrumEngine::Color32 color, KestrumEngine::Vector2 uv0);
    void AddVert(KestrumEngine::UIVertex vertex);
    // Triangles 0-1-2 and 2-3-0 after the current count.
    void AddUIVertexQuad(const KestrumEngine::UIVertex (&quad)[4]);
    void AddTriangle(int32_t index0, int32_t index1, int32_t index2);
    // The vertex at the index, as one record.
    KestrumEngine::UIVertex GetVertex(int32_t index);
    // Clears the mesh and gives it every stream and the triangles. More than kMaxVertices - 1
    // vertices raise the argument failure and leave the mesh alone.
    void WriteToMesh(KestrumEngine::Mesh* mesh);
    void FillMesh(KestrumEngine::Mesh* mesh) { WriteToMesh(mesh); }
    // Returns the lists to their pools; the builder takes new ones when used again.
    void Dispose();

    List<KestrumEngine::Vector3>* m_Positions = nullptr;
    List<KestrumEngine::Color32>* m_Colors = nullptr;
    List<KestrumEngine::Vector2>* m_Uv0S = nullptr;
    List<KestrumEngine::Vector2>* m_Uv1S = nullptr;
    List<KestrumEngine::Vector3>* m_Normals = nullptr;
    List<KestrumEngine::Vector4>* m_Tangents = nullptr;
    List<int32_t>* m_Indices = nullptr;

private:
    void TakeLists();
};
