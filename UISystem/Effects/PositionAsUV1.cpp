#include "UISystem/Effects/PositionAsUV1.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/UI/UIVertex.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/UISystemAssembly.h"

void PositionAsUV1::ModifyMesh(VertexHelper* vertices)
{
    KestrumEngine::UIVertex vertex;
    for (int32_t i = 0; i < vertices->VertexCount(); ++i)
    {
        vertices->ReadVertex(vertex, i);
        vertex.uv1 = KestrumEngine::Vector2(vertex.position.x, vertex.position.y);
        vertices->WriteVertex(vertex, i);
    }
}

CORVANE_DEFINE_CLASS(
    PositionAsUV1, UISystemAssembly, "KestrumEngine.UI", "PositionAsUV1", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Effects/Position As UV1",
                                                                                           16)),
    CORVANE_METHOD_NAMED("ModifyMesh", static_cast<void (PositionAsUV1::*)(VertexHelper*)>(&PositionAsUV1::ModifyMesh)))
