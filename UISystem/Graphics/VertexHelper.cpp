#include "UISystem/Graphics/VertexHelper.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Color32;
using KestrumEngine::UIVertex;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
template<class T>
void ReleaseList(System::Collections::Generic::List<T>*& list)
{
    if (list != nullptr)
        SharedListPool<T>::Release(list);
    list = nullptr;
}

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
    made->TakeLists();
    return made;
}

VertexHelper* VertexHelper::New(KestrumEngine::Mesh* mesh)
{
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

void VertexHelper::TakeLists()
{
    if (m_Positions != nullptr)
        return;
    m_Positions = SharedListPool<Vector3>::Get();
    m_Colors = SharedListPool<Color32>::Get();
    m_Uv0S = SharedListPool<Vector2>::Get();
    m_Uv1S = SharedListPool<Vector2>::Get();
    m_Normals = SharedListPool<Vector3>::Get();
    m_Tangents = SharedListPool<Vector4>::Get();
    m_Indices = SharedListPool<int32_t>::Get();
}

void VertexHelper::Clear()
{
    TakeLists();
    m_Positions->Clear();
    m_Colors->Clear();
    m_Uv0S->Clear();
    m_Uv1S->Clear();
    m_Normals->Clear();
    m_Tangents->Clear();
    m_Indices->Clear();
}

int32_t VertexHelper::get_currentVertCount()
{
    return m_Positions != nullptr ? m_Positions->get_Count() : 0;
}

int32_t VertexHelper::get_currentIndexCount()
{
    return m_Indices != nullptr ? m_Indices->get_Count() : 0;
}

void VertexHelper::AddVert(UIVertex vertex)
{
    TakeLists();
    m_Positions->Add(vertex.position);
    m_Colors->Add(vertex.color);
    m_Uv0S->Add(vertex.uv0);
    m_Uv1S->Add(vertex.uv1);
    m_Normals->Add(vertex.normal);
    m_Tangents->Add(vertex.tangent);
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv0)
{
    UIVertex vertex = UIVertex::GetDefaultVertex();
    vertex.position = position;
    vertex.color = color;
    vertex.uv0 = uv0;
    vertex.uv1 = Vector2(0.0f, 0.0f);
    AddVert(vertex);
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4])
{
    const int32_t start = get_currentVertCount();
    for (const UIVertex& vertex : quad)
        AddVert(vertex);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddTriangle(int32_t index0, int32_t index1, int32_t index2)
{
    TakeLists();
    m_Indices->Add(index0);
    m_Indices->Add(index1);
    m_Indices->Add(index2);
}

UIVertex VertexHelper::GetVertex(int32_t index)
{
    UIVertex vertex;
    vertex.position = m_Positions->get_Item(index);
    vertex.normal = m_Normals->get_Item(index);
    vertex.color = m_Colors->get_Item(index);
    vertex.uv0 = m_Uv0S->get_Item(index);
    vertex.uv1 = m_Uv1S->get_Item(index);
    vertex.tangent = m_Tangents->get_Item(index);
    return vertex;
}

void VertexHelper::WriteToMesh(KestrumEngine::Mesh* mesh)
{
    TakeLists();
    if (m_Positions->get_Count() >= kMaxVertices)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Mesh can not have more than 65000 vertices");
    corvane::Required(mesh).Clear();
    mesh->SetVertices(m_Positions);
    mesh->SetColors(m_Colors);
    mesh->SetUVs(0, m_Uv0S);
    mesh->SetUVs(1, m_Uv1S);
    mesh->SetNormals(m_Normals);
    mesh->SetTangents(m_Tangents);
    mesh->SetTriangles(m_Indices, 0);
    mesh->RecalculateBounds();
}

void VertexHelper::Dispose()
{
    ReleaseList(m_Positions);
    ReleaseList(m_Colors);
    ReleaseList(m_Uv0S);
    ReleaseList(m_Uv1S);
    ReleaseList(m_Normals);
    ReleaseList(m_Tangents);
    ReleaseList(m_Indices);
}

CORVANE_DEFINE_CLASS(VertexHelper, UISystemAssembly, "KestrumEngine.UI", "VertexHelper", corvane::kClassPublic,
                     CORVANE_FIELD(m_Positions, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Colors, corvane::kFieldPrivate), CORVANE_FIELD(m_Uv0S, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Uv1S, corvane::kFieldPrivate), CORVANE_FIELD(m_Normals, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Tangents, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Indices, corvane::kFieldPrivate), CORVANE_METHOD(Clear),
                     CORVANE_METHOD(get_currentVertCount), CORVANE_METHOD(get_currentIndexCount),
                     CORVANE_METHOD(AddTriangle), CORVANE_METHOD(Dispose))
