#include "UISystem/Effects/Outline.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Color32;
using KestrumEngine::UIVertex;

void Outline::ModifyMesh(VertexHelper* vertices)
{
    if (!IsActive())
        return;
    VertexList* list = SharedListPool<UIVertex>::Get();
    vertices->ReadTriangleList(list);
    const int32_t count = list->get_Count();
    // Room for the four copies and the source at once, so that no pass grows the list again.
    if (list->get_Capacity() < 5 * count)
        list->set_Capacity(5 * count);
    const float x = m_ShadowOffset.x;
    const float y = m_ShadowOffset.y;
    // Each pass turns the range the previous one appended into the next copy, so the source
    // vertices end up last, drawn on top of the four copies.
    const float diagonals[4][2] = {{x, y}, {x, -y}, {-x, y}, {-x, -y}};
    for (int32_t pass = 0; pass < 4; ++pass)
        CastShadow(list, Color32(m_ShadowColor), pass * count, (pass + 1) * count, diagonals[pass][0],
                   diagonals[pass][1]);
    vertices->Reset();
    vertices->ReplaceWithTriangleList(list);
    SharedListPool<UIVertex>::Release(list);
}

CORVANE_DEFINE_CLASS(
    Outline, UISystemAssembly, "KestrumEngine.UI", "Outline", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Effects/Outline", 15)),
    CORVANE_METHOD_NAMED("ModifyMesh", static_cast<void (Outline::*)(VertexHelper*)>(&Outline::ModifyMesh)))
