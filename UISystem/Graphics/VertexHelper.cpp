/*
 * Collects UI geometry in parallel lists borrowed from shared pools and moves it to and from
 * meshes and vertex streams. One index addresses the same vertex in all six attribute lists, so
 * the append calls grow them together, while the triangle list holds positions in them. A builder
 * starts in New, is filled or rewritten, goes out through WriteToMesh and ends with ReturnLists.
 * The operations in between check first that the lists are still held.
 */
#include "UISystem/Graphics/VertexHelper.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::CanvasRenderer;
using KestrumEngine::Color32;
using KestrumEngine::UIVertex;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
// Takes the field itself by reference so that it can be nulled: the builder must not keep a
// pointer to a list that another user may get from the pool. A null list is skipped, which makes a
// second ReturnLists do nothing.
template<class T>
void ReleaseList(System::Collections::Generic::List<T>*& list)
{
    if (list != nullptr)
        SharedListPool<T>::Release(list);
    list = nullptr;
}

// Appends the values one by one to whatever the list holds. A null array adds nothing, so that
// attribute's list stays as it was.
template<class T>
void CopyInto(System::Collections::Generic::List<T>* list, corvane::Array<T>* values)
{
    if (values == nullptr)
        return;
    for (const T& value : *values)
        list->Add(value);
}
}

VertexHelper* VertexHelper::New()
{
    auto* made = static_cast<VertexHelper*>(corvane::NewObject(corvane::ClassOf<VertexHelper>()));
    made->m_Positions = SharedListPool<Vector3>::Get();
    made->m_Colors = SharedListPool<Color32>::Get();
    made->m_Uv0S = SharedListPool<Vector2>::Get();
    made->m_Uv1S = SharedListPool<Vector2>::Get();
    made->m_Normals = SharedListPool<Vector3>::Get();
    made->m_Tangents = SharedListPool<Vector4>::Get();
    made->m_Indices = SharedListPool<int32_t>::Get();
    return made;
}

VertexHelper* VertexHelper::New(KestrumEngine::Mesh* mesh)
{
    // Starting from the pooled builder means this one owes the same ReturnLists call. The values
    // are copied into its own lists, so later edits reach a mesh only through WriteToMesh.
    VertexHelper* made = New();
    CopyInto(made->m_Positions, mesh->get_vertices());
    CopyInto(made->m_Colors, mesh->get_colors32());
    CopyInto(made->m_Uv0S, mesh->get_uv());
    CopyInto(made->m_Uv1S, mesh->get_uv2());
    CopyInto(made->m_Normals, mesh->get_normals());
    CopyInto(made->m_Tangents, mesh->get_tangents());
    CopyInto(made->m_Indices, mesh->GetIndices(0));
    return made;
}

void VertexHelper::RequireLists()
{
    // One list can answer for all seven, because New sets them together and ReturnLists nulls them
    // together.
    if (m_Positions == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ObjectDisposedException",
                                "The vertex helper's lists were returned to the pool");
}

void VertexHelper::Reset()
{
    RequireLists();
    m_Positions->Clear();
    m_Colors->Clear();
    m_Uv0S->Clear();
    m_Uv1S->Clear();
    m_Normals->Clear();
    m_Tangents->Clear();
    m_Indices->Clear();
}

int32_t VertexHelper::VertexCount()
{
    RequireLists();
    // The position list stands for every attribute, which holds as long as the lists have equal
    // lengths.
    return m_Positions->get_Count();
}

int32_t VertexHelper::IndexCount()
{
    RequireLists();
    return m_Indices->get_Count();
}

void VertexHelper::ReadVertex(UIVertex& vertex, int32_t index)
{
    // Only the disposed state is checked here; the index is left to the lists. The same goes for
    // WriteVertex, which replaces an existing entry and cannot add one.
    RequireLists();
    vertex.position = m_Positions->get_Item(index);
    vertex.color = m_Colors->get_Item(index);
    vertex.uv0 = m_Uv0S->get_Item(index);
    vertex.uv1 = m_Uv1S->get_Item(index);
    vertex.normal = m_Normals->get_Item(index);
    vertex.tangent = m_Tangents->get_Item(index);
}

UIVertex VertexHelper::GetVertex(int32_t index)
{
    UIVertex vertex{};
    ReadVertex(vertex, index);
    return vertex;
}

void VertexHelper::WriteVertex(const UIVertex& vertex, int32_t index)
{
    RequireLists();
    m_Positions->set_Item(index, vertex.position);
    m_Colors->set_Item(index, vertex.color);
    m_Uv0S->set_Item(index, vertex.uv0);
    m_Uv1S->set_Item(index, vertex.uv1);
    m_Normals->set_Item(index, vertex.normal);
    m_Tangents->set_Item(index, vertex.tangent);
}

void VertexHelper::AppendVertex(Vector3 position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal,
                                Vector4 tangent)
{
    // All six lists must grow in the same call. Skipping one would shift that attribute against
    // the others for every later vertex.
    RequireLists();
    m_Positions->Add(position);
    m_Colors->Add(color);
    m_Uv0S->Add(uv0);
    m_Uv1S->Add(uv1);
    m_Normals->Add(normal);
    m_Tangents->Add(tangent);
}

void VertexHelper::AppendVertex(Vector3 position, Color32 color, Vector2 uv0)
{
    const UIVertex defaults = UIVertex::GetDefaultVertex();
    AppendVertex(position, color, uv0, Vector2(0.0f, 0.0f), defaults.normal, defaults.tangent);
}

void VertexHelper::AppendVertex(const UIVertex& vertex)
{
    AppendVertex(vertex.position, vertex.color, vertex.uv0, vertex.uv1, vertex.normal, vertex.tangent);
}

void VertexHelper::AppendTriangle(int32_t index0, int32_t index1, int32_t index2)
{
    // The indices are stored as given, without a check against the vertex count, so triangles may
    // be added before their vertices.
    RequireLists();
    m_Indices->Add(index0);
    m_Indices->Add(index1);
    m_Indices->Add(index2);
}

void VertexHelper::AppendQuad(const UIVertex (&quad)[4])
{
    // The count has to be read before the four vertices go in. With 4 vertices already present,
    // start is 4 and the triangles become 4-5-6 and 6-7-4, sharing the edge between 4 and 6.
    const int32_t start = VertexCount();
    for (const UIVertex& vertex : quad)
        AppendVertex(vertex);
    AppendTriangle(start, start + 1, start + 2);
    AppendTriangle(start + 2, start + 3, start);
}

void VertexHelper::AppendIndexedStream(VertexList* vertices, List<int32_t>* indices)
{
    RequireLists();
    // With no vertices given, the current attributes stay and only indices are added.
    if (vertices != nullptr)
        CanvasRenderer::WriteVertexStream(vertices, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents);
    if (indices != nullptr)
    {
        // Indices go in unchanged, with no offset added, so they must already count from the start
        // of the vertex lists.
        for (int32_t i = 0; i < indices->get_Count(); ++i)
            m_Indices->Add(indices->get_Item(i));
    }
}

void VertexHelper::ReplaceWithTriangleList(VertexList* vertices)
{
    RequireLists();
    // A missing list leaves the present content alone instead of emptying it.
    if (vertices != nullptr)
        CanvasRenderer::SplitUIVertexStreams(vertices, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents,
                                             m_Indices);
}

void VertexHelper::ReadTriangleList(VertexList* vertices)
{
    // The disposed check comes first, so a returned builder raises even when there is no output
    // list to fill.
    RequireLists();
    if (vertices != nullptr)
        CanvasRenderer::CreateUIVertexStream(vertices, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents,
                                             m_Indices);
}

void VertexHelper::WriteToMesh(KestrumEngine::Mesh* mesh)
{
    RequireLists();
    corvane::Required(mesh).Clear();
    // The comparison includes the limit itself: 64999 vertices pass and 65000 raise.
    if (m_Positions->get_Count() >= kMaxVertices)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Mesh can not have more than 65000 vertices");
    mesh->SetVertices(m_Positions);
    mesh->SetColors(m_Colors);
    mesh->SetUVs(0, m_Uv0S);
    mesh->SetUVs(1, m_Uv1S);
    mesh->SetNormals(m_Normals);
    mesh->SetTangents(m_Tangents);
    // The triangles follow the vertex streams because their indices refer to vertices the mesh
    // must already have.
    mesh->SetTriangles(m_Indices, 0);
    mesh->RecalculateBounds();
}

void VertexHelper::ReturnLists()
{
    ReleaseList(m_Positions);
    ReleaseList(m_Colors);
    ReleaseList(m_Uv0S);
    ReleaseList(m_Uv1S);
    ReleaseList(m_Normals);
    ReleaseList(m_Tangents);
    ReleaseList(m_Indices);
}

// Operations that have two names are registered under both. The calls that read, write or append
// single vertices and quads are not in this table.
CORVANE_DEFINE_CLASS(VertexHelper, UISystemAssembly, "KestrumEngine.UI", "VertexHelper", corvane::kClassPublic,
                     CORVANE_FIELD(m_Positions, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Colors, corvane::kFieldPrivate), CORVANE_FIELD(m_Uv0S, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Uv1S, corvane::kFieldPrivate), CORVANE_FIELD(m_Normals, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Tangents, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Indices, corvane::kFieldPrivate), CORVANE_METHOD(Reset), CORVANE_METHOD(Clear),
                     CORVANE_METHOD(VertexCount), CORVANE_METHOD(IndexCount), CORVANE_METHOD(get_currentVertCount),
                     CORVANE_METHOD(get_currentIndexCount), CORVANE_METHOD(AppendTriangle), CORVANE_METHOD(AddTriangle),
                     CORVANE_METHOD(AppendIndexedStream), CORVANE_METHOD(ReplaceWithTriangleList),
                     CORVANE_METHOD(ReadTriangleList), CORVANE_METHOD(WriteToMesh), CORVANE_METHOD(FillMesh),
                     CORVANE_METHOD(ReturnLists), CORVANE_METHOD(Dispose))
