#include "UISystem/Effects/Shadow.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>

using KestrumEngine::Color32;
using KestrumEngine::UIVertex;
using KestrumEngine::Vector2;

void Shadow::DirtyVertices()
{
    if (ui_graphics::Exists(get_graphic()))
        m_Graphic->SetVerticesDirty();
}

void Shadow::set_shadowColor(KestrumEngine::Color value)
{
    m_ShadowColor = value;
    DirtyVertices();
}

void Shadow::set_shadowOffset(Vector2 value)
{
    const Vector2 kept(std::clamp(value.x, -kMaxOffset, kMaxOffset), std::clamp(value.y, -kMaxOffset, kMaxOffset));
    if (kept == m_ShadowOffset)
        return;
    m_ShadowOffset = kept;
    DirtyVertices();
}

void Shadow::set_multiplyByGraphicAlpha(bool value)
{
    m_MultiplyByGraphicAlpha = value;
    DirtyVertices();
}

void Shadow::CastShadow(VertexList* vertices, Color32 color, int32_t start, int32_t end, float x, float y)
{
    // One growth to the final size, rather than doubling repeatedly while the copies are appended.
    const int32_t needed = vertices->get_Count() + end - start;
    if (vertices->get_Capacity() < needed)
        vertices->set_Capacity(needed);
    for (int32_t i = start; i < end; ++i)
    {
        UIVertex vertex = vertices->get_Item(i);
        vertices->Add(vertex);
        vertex.position.x += x;
        vertex.position.y += y;
        Color32 tint = color;
        if (m_MultiplyByGraphicAlpha)
            tint.a = static_cast<uint8_t>(tint.a * vertices->get_Item(i).color.a / 255);
        vertex.color = tint;
        vertices->set_Item(i, vertex);
    }
}

void Shadow::ModifyMesh(VertexHelper* vertices)
{
    if (!IsActive())
        return;
    VertexList* list = SharedListPool<UIVertex>::Get();
    vertices->ReadTriangleList(list);
    CastShadow(list, Color32(m_ShadowColor), 0, list->get_Count(), m_ShadowOffset.x, m_ShadowOffset.y);
    vertices->Reset();
    vertices->ReplaceWithTriangleList(list);
    SharedListPool<UIVertex>::Release(list);
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

CORVANE_DEFINE_CLASS(
    Shadow, UISystemAssembly, "KestrumEngine.UI", "Shadow", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Effects/Shadow", 14)),
    CORVANE_FIELD(m_ShadowColor, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ShadowOffset, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_MultiplyByGraphicAlpha, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_METHOD(get_shadowColor), CORVANE_METHOD(set_shadowColor), CORVANE_METHOD(get_shadowOffset),
    CORVANE_METHOD(set_shadowOffset), CORVANE_METHOD(get_multiplyByGraphicAlpha),
    CORVANE_METHOD(set_multiplyByGraphicAlpha), CORVANE_METHOD(CastShadow),
    CORVANE_METHOD_NAMED("ModifyMesh", static_cast<void (Shadow::*)(VertexHelper*)>(&Shadow::ModifyMesh)))
